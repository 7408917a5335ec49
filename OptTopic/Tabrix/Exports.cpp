// The nine exports. Each is thin: it sets up module-wide state and hands over to the workspace.
// Texts returned to the host live in the buffers below until the next call of the same export.
#include "OptTopic/Tabrix/Exports.h"

#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/Tabrix/AnswerLayout.h"
#include "OptTopic/Tabrix/DescriptionSource.h"
#include "OptTopic/Tabrix/ExcelApp.h"
#include "OptTopic/Tabrix/Module.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/metrics.h"
#include "platform/win/window_focus.h"
#include "platform/win/window_pos.h"

namespace {

constexpr short kModuleKind = 258;
constexpr size_t kNameBufferSize = 64;

CString g_strReport;
CString g_strResultFile;

// The EnumTestInfo cache: the header and records of the file being enumerated.
struct EnumCache {
  OptHeader header;
  std::vector<OptRecord> records;
};
std::optional<EnumCache> g_EnumCache;

// Stores a folder argument with a final "\"; an empty or null argument leaves it unchanged.
// A last double-byte character whose trail byte is 0x5C is no separator.
void StoreFolder(CString& folder, const char* argument) {
  if (argument == nullptr || *argument == '\0') return;
  folder = argument;
  if (!g_SysTool.EndsWithSeparator(folder)) folder += "\\";
}

// Ends a pending answering run and lets the spreadsheet go, as closing the answering window
// does. Spreadsheet processes are terminated only when the module had connected one: a
// spreadsheet the candidate or anyone else runs is not the module's to end.
void EndPendingRun() { g_AnswerWnd.EndAndRelease(); }

// Creates the answering window in the bottom-right corner of the primary screen.
BOOL CreateAnswerWindow() {
  const RECT rect = AnswerWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return g_AnswerWnd.CreateEx(WS_EX_TOOLWINDOW, CAnswerWnd::ClassName(), "试题描述",
                              WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME, rect, GetDesktopWindow(), 0);
}

// Opens the question in the new answering window; on failure the window closes, which ends
// the run and lets the spreadsheet go.
int OpenAnsweringRun(const char* questionFile, const char* operationDir) {
  if (!g_AnswerWnd.OpenQuestion(questionFile ? questionFile : "",
                                operationDir ? operationDir : "")) {
    g_AnswerWnd.SendMessage(WM_CLOSE);
    return -1;
  }
  if (g_Excel.m_bConnected) {
    try {
      Application(g_Excel.m_App).SetVisible(TRUE);
    } catch (const CDispatchException&) {
      // The candidate's workbook is open; showing it maximized below is all that is left.
    }
    ShowWindow(g_Excel.m_hMainWnd, SW_SHOWMAXIMIZED);
  }
  g_AnswerWnd.BringWindowToTop();
  g_AnswerWnd.SetActiveWindow();
  g_AnswerWnd.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return 0;
}

int StartAnsweringRun(HWND hostWnd, const char* questionFile, const char* operationDir,
                      int questionTimeLimit, int examTimeLimit, int allowGrading) {
  g_Excel.KillStaleExcel();
  g_AnswerWnd.m_hHostWnd = hostWnd;
  g_AnswerWnd.m_nQuestionTime = questionTimeLimit;
  g_AnswerWnd.m_nExamTime = examTimeLimit;
  g_AnswerWnd.m_bAllowGrading = allowGrading;
  if (g_Operation.m_bOptOpened && !g_Excel.ConnectExcel()) return -1;
  g_AnswerWnd.m_hExcelWnd = g_Excel.m_hMainWnd;
  if (!CreateAnswerWindow()) {
    g_Excel.ReleaseExcel(g_AnswerWnd.m_hExcelWnd, TRUE);
    return -1;
  }
  return OpenAnsweringRun(questionFile, operationDir);
}

// Creates the authoring window beside the connected spreadsheet. FALSE when it cannot be made;
// the spreadsheet is then let go, so that no instance stays behind without a window to end it.
bool CreateAuthoringWindow() {
  g_MakeTopicWnd.m_hExcelWnd = g_Excel.m_hMainWnd;
  if (g_MakeTopicWnd.CreateAuthoringWindow()) return true;
  g_Excel.ReleaseExcel(g_Excel.m_hMainWnd, FALSE);
  return false;
}

// Shows the spreadsheet maximized; restoreFirst: a maximized one is restored before, so that
// maximizing moves it again and the authoring window docks.
void ShowExcelMaximized(bool restoreFirst) {
  Application(g_Excel.m_App).SetVisible(TRUE);
  const HWND excel = g_Excel.m_hMainWnd;
  if (restoreFirst) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(excel, &placement) && placement.showCmd == SW_SHOWMAXIMIZED) {
      placement.showCmd = SW_SHOWNORMAL;
      SetWindowPlacement(excel, &placement);
    }
  }
  ShowWindow(excel, SW_SHOWMAXIMIZED);
}

// No export lets an exception reach the host: an unexpected one is traced with the export's
// name and the export gives its failure result.
template <typename Result, typename Body>
Result Guarded(const char* exportName, Result failure, Body body) {
  // A body returning a CString would hand the host a pointer into a temporary.
  static_assert(std::is_same_v<decltype(body()), Result>);
  try {
    return body();
  } catch (...) {
    g_SysTool.Trace(exportName, nullptr, 0);
    return failure;
  }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int SetTQ(HWND hostWnd, const char* questionDir,
                                                 const char* descriptionDir,
                                                 const char* descriptionSource) {
  return Guarded("SetTQ", 0, [&] {
    g_Excel.KillStaleExcel();
    StoreFolder(g_Operation.m_strQuestionDir, questionDir);
    StoreFolder(g_Operation.m_strDescDir, descriptionDir);
    g_MakeTopicWnd.m_hHostWnd = hostWnd;
    if (!g_Excel.ConnectExcel()) return 0;
    if (!CreateAuthoringWindow()) return 0;
    ShowExcelMaximized(true);
    LoadDescriptionSource(g_MakeTopicWnd.GetDescriptionView()->GetRichEditCtrl(),
                          descriptionSource);
    return BringWindowToTop(g_MakeTopicWnd.m_hWnd) ? 1 : 0;
  });
}

__attribute__((visibility("default"))) int EditDatFile(HWND hostWnd, const char* questionFile,
                                                       const char* descriptionDir) {
  return Guarded("EditDatFile", 0, [&] {
    g_Excel.KillStaleExcel();
    StoreFolder(g_Operation.m_strDescDir, descriptionDir);
    g_MakeTopicWnd.m_hHostWnd = hostWnd;
    if (!g_Excel.ConnectExcel()) return 0;
    if (!CreateAuthoringWindow()) return 0;
    ShowExcelMaximized(false);
    BringWindowToTop(g_MakeTopicWnd.m_hWnd);
    if (!g_Operation.EditQuestion(questionFile ? questionFile : "",
                                  g_MakeTopicWnd.GetOptList().GetListCtrl(),
                                  g_MakeTopicWnd.GetDescriptionView()->GetRichEditCtrl())) {
      ClearBefExit();
      return 0;
    }
    return 1;
  });
}

__attribute__((visibility("default"))) int Answer(HWND hostWnd, const char* questionFile,
                                                  const char* operationDir, int questionTimeLimit,
                                                  int examTimeLimit, int scoreOnly,
                                                  int allowGrading) {
  return Guarded("Answer", scoreOnly != 0 ? 0 : -1, [&] {
    if (scoreOnly != 0) {
      int score = g_Operation.GetScore(questionFile ? questionFile : "");
      EndPendingRun();
      return score;
    }
    return StartAnsweringRun(hostWnd, questionFile, operationDir, questionTimeLimit, examTimeLimit,
                             allowGrading);
  });
}

__attribute__((visibility("default"))) const char* GetDesc(short* kind) {
  if (kind != nullptr) *kind = kModuleKind;
  return "Excel";
}

__attribute__((visibility("default"))) int EnumTestInfo(const char* answerFile, short index,
                                                        short* kind, int* category, int* percent,
                                                        char* name) {
  return Guarded("EnumTestInfo", 0, [&] {
    if (!g_EnumCache) {
      EnumCache cache;
      if (!COptData::ReadRecordTable(answerFile ? answerFile : "", cache.header, cache.records)) {
        return 0;
      }
      g_EnumCache = std::move(cache);
    }
    if (index < 0 || static_cast<size_t>(index) >= g_EnumCache->records.size()) {
      g_EnumCache.reset();
      return 0;
    }
    const OptRecord& record = g_EnumCache->records[static_cast<size_t>(index)];
    if (kind != nullptr) *kind = kModuleKind;
    if (category != nullptr) *category = static_cast<int>(record.dwCode & 0xFF000000);
    if (percent != nullptr)
      *percent = static_cast<int>(OptRecordPercent(record.dwCode, record.dwResult));
    if (name != nullptr) {
      // The host's buffer holds 64 bytes: keep the last one for the terminator.
      CString categoryName = g_Catalog.GetCategoryName(record.dwCode & 0xFF000000);
      std::strncpy(name, categoryName, kNameBufferSize - 1);
      name[kNameBufferSize - 1] = '\0';
    }
    return 1;
  });
}

__attribute__((visibility("default"))) const char* GetStuInfo(const char* answerFile) {
  return Guarded("GetStuInfo", static_cast<const char*>(""), [&]() -> const char* {
    g_strReport = g_Operation.GetStuInfo(answerFile ? answerFile : "");
    return g_strReport;
  });
}

__attribute__((visibility("default"))) int ClearTest(const char* questionFile,
                                                     const char* workDir) {
  return Guarded("ClearTest", 0, [&] {
    return g_Operation.ClearTest(questionFile ? questionFile : "", workDir ? workDir : "");
  });
}

__attribute__((visibility("default"))) const char* GetResultFile(const char* fileName) {
  return Guarded("GetResultFile", static_cast<const char*>(""), [&]() -> const char* {
    g_strResultFile = g_Operation.GetResultFile(fileName ? fileName : "");
    return g_strResultFile;
  });
}

__attribute__((visibility("default"))) void ClearBefExit() {
  Guarded("ClearBefExit", 0, [] {
    if (g_MakeTopicWnd.m_hWnd != nullptr) {
      if (IsWindow(g_MakeTopicWnd.m_hWnd)) {
        g_MakeTopicWnd.SendMessage(WM_CLOSE);
      } else {
        g_MakeTopicWnd.ReleaseExcel();
      }
    } else if (g_AnswerWnd.m_hWnd != nullptr) {
      if (IsWindow(g_AnswerWnd.m_hWnd)) {
        g_AnswerWnd.SendMessage(WM_CLOSE);
      } else {
        g_AnswerWnd.EndAndRelease();
      }
    }
    return 0;
  });
}

}  // extern "C"
