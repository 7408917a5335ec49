// The module-wide objects of libTabrix.so. They are defined in Module.cpp, in the order they
// must be built at load (and destroyed, in reverse, at unload).
#pragma once

#include "OptTopic/Tabrix/AnswerWnd.h"
#include "OptTopic/Tabrix/MakeTopicWnd.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/Operation.h"
#include "OptTopic/Tabrix/SysTool.h"
#include "OptTopic/Tabrix/ExcelConnection.h"
#include "platform/mfc/win_app.h"

class CTabrixApp : public CWinApp {};

extern COptCatalog g_Catalog;             // the operation catalogue; read-only
extern COperation g_Operation;            // the question workspace
extern CAnswerWnd g_AnswerWnd;           // the answering window; its window exists during a run
extern CMakeTopicWnd g_MakeTopicWnd;      // the authoring window; its window exists while authoring
extern CExcelConnection g_Excel;          // the spreadsheet's Application driver and main window
extern CTabrixApp theApp;
extern CSysTool g_SysTool;                // the stateless file and path routines
