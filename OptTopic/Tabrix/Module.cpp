// Definitions of the module-wide objects. C++ builds the objects of one file in the order they
// are defined, which gives the module its load order: catalogue, workspace, windows, the
// spreadsheet's driver, the application object.
#include "OptTopic/Tabrix/Module.h"

CSysTool g_SysTool;

COptCatalog g_Catalog;
COperation g_Operation;
CMakeTopicWnd g_MakeTopicWnd;
CAnswerWnd g_AnswerWnd;
CExcelConnection g_Excel;
// The workspace drives the module's spreadsheet through g_Excel, which in turn closes the
// workbooks through the workspace when it lets the spreadsheet go.
static const bool g_bExcelSet = (g_Operation.SetExcel(&g_Excel), g_Operation.SetCatalog(&g_Catalog),
                                 g_Excel.SetCloseAll([] { g_Operation.CloseAll(); }),
                                 g_MakeTopicWnd.SetWorkspace(&g_Operation, &g_Excel, &g_Catalog),
                                 g_AnswerWnd.SetWorkspace(&g_Operation, &g_Excel), true);
CTabrixApp theApp;
