// COptCatalog::ColourName: the name of a spreadsheet colour for a description.
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/PhraseTables.h"

CString COptCatalog::ColourName(LONG nColour) {
  if (const char* pszName = LookupPhraseText(g_phraseColours, nColour)) return pszName;
  auto dwColour = static_cast<DWORD>(nColour);
  CString strName;
  strName.Format("RGB(%d,%d,%d)", static_cast<int>(dwColour & 0xFF), static_cast<int>((dwColour >> 8) & 0xFF),
                 static_cast<int>((dwColour >> 16) & 0xFF));
  return strName;
}
