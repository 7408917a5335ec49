// Definitions of the module-wide objects. C++ builds the objects of one file in the order they
// are defined, which gives the module its load order: catalogue, workspace, windows, the
// spreadsheet's driver, the application object.
#include "OptTopic/Tabrix/Module.h"

#include "OptTopic/ComFile/OptNames.h"

namespace {

// The catalogue as the workspace's reports see it.
class CCatalogNames : public IOptNames {
 public:
  explicit CCatalogNames(const COptCatalog& catalog) : m_catalog(catalog) {}
  CString GetCategoryName(DWORD dwCategory) const override {
    return m_catalog.GetCategoryName(dwCategory);
  }
  CString GetSubItemName(DWORD dwCategory, DWORD dwBits) const override {
    return m_catalog.GetSubItemName(dwCategory, dwBits);
  }
  CString GetKnowledge(DWORD dwCode) const override { return m_catalog.GetKnowledge(dwCode); }

 private:
  const COptCatalog& m_catalog;
};

}  // namespace

CSysTool g_SysTool;

COptCatalog g_Catalog;
static const CCatalogNames g_CatalogNames(g_Catalog);
COperation g_Operation;
static const bool g_bNamesSet = (g_Operation.SetNames(&g_CatalogNames), true);
CExcelConnection g_Excel;
// The workspace drives the module's spreadsheet through g_Excel, which in turn closes the
// workbooks through the workspace when it lets the spreadsheet go.
static const bool g_bExcelSet = (g_Operation.SetExcel(&g_Excel), g_Operation.SetCatalog(&g_Catalog),
                                 g_Excel.SetCloseAll([] { g_Operation.CloseAll(); }), true);
CTabrixApp theApp;
