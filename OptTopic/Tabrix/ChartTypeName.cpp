// COptCatalog::ChartTypeName: the name of a spreadsheet chart type for a description.
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/PhraseTables.h"

CString COptCatalog::ChartTypeName(LONG nChartType) {
  const char* pszName = LookupPhraseText(g_phraseChartTypes, nChartType);
  return pszName ? CString(pszName) : CString("未知类型");
}
