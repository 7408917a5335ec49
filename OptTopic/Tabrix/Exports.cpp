// The nine exports. Each is thin: it sets up module-wide state and hands over to the workspace.
// Texts returned to the host live in the buffers below until the next call of the same export.
#include "OptTopic/Tabrix/Exports.h"

#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/Tabrix/DescriptionSource.h"
#include "OptTopic/Tabrix/ExcelApp.h"
#include "OptTopic/Tabrix/Module.h"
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
void StoreFolder(CString& folder, const char* argument) {
  if (argument == nullptr || *argument == '\0') return;
  folder = argument;
  if (folder.Right(1) != "\\") folder += "\\";
}

// Ends a pending answering run and lets the spreadsheet go, as closing the answering window
// does.
void EndPendingRun() {
  g_Operation.EndTest();
  g_Excel.ReleaseExcel(g_Excel.m_hMainWnd, FALSE);
  g_Excel.KillStaleExcel();
}

// The answering window is not part of this build: a run that needs one fails as a run whose
// window cannot be created does, and the spreadsheet is let go again.
int StartWithoutWindow() {
  g_Excel.ReleaseExcel(g_Excel.m_hMainWnd, FALSE);
  return 0;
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

__attribute__((visibility("default"))) int Answer(HWND, const char* questionFile, const char*, int,
                                                  int, int scoreOnly, int) {
  return Guarded("Answer", scoreOnly != 0 ? 0 : -1, [&] {
    if (scoreOnly != 0) {
      int score = g_Operation.GetScore(questionFile ? questionFile : "");
      EndPendingRun();
      return score;
    }
    g_Excel.KillStaleExcel();
    if (g_Operation.m_bOptOpened && !g_Excel.ConnectExcel()) return -1;
    return StartWithoutWindow() == 0 ? -1 : 0;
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
    if (g_MakeTopicWnd.m_hWnd == nullptr) return 0;
    if (IsWindow(g_MakeTopicWnd.m_hWnd)) {
      g_MakeTopicWnd.SendMessage(WM_CLOSE);
    } else {
      g_MakeTopicWnd.ReleaseExcel();
    }
    return 0;
  });
}

}  // extern "C"
