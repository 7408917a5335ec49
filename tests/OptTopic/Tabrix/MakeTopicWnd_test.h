// The authoring window on a live instance of the embedded spreadsheet application: a workspace
// with its folders in scratch folders, a host window that keeps what it is told, a scripted
// user that fails at the first question nobody expected, and the docking library installed.
#pragma once

#include <string>
#include <vector>

#include "LiveGrading_test.h"
#include "OptTopic/Tabrix/MakeTopicWnd.h"
#include "platform/win/user_scripted.h"

// What the host window received as WM_USER + 1.
struct CHostNote {
  WPARAM wParam;
  std::string text;  // the zero-terminated text lParam points at
  LPARAM lParam;
};

class AuthoringWindowBench {
 public:
  AuthoringWindowBench();
  ~AuthoringWindowBench();
  AuthoringWindowBench(const AuthoringWindowBench&) = delete;
  AuthoringWindowBench& operator=(const AuthoringWindowBench&) = delete;

  CMakeTopicWnd& wnd() { return wnd_; }
  COperation& op() { return excel_.op(); }
  HWND excelWnd() const { return excelWnd_; }
  CScriptedUser& user() { return user_; }
  const std::vector<CHostNote>& notes() const;
  const COptCatalog& catalog() const { return catalog_; }
  const ScratchFolder& questions() const { return questions_; }
  const ScratchFolder& temp() const { return temp_; }

  // Handles every posted message.
  static void Pump();
  // The teacher's workbook: a copy of a fixture, open, visible and active.
  Workbook OpenTeacherBook(const std::string& fixture);
  Workbook& teacher() { return teacher_; }
  void Select(const char* sheet, const char* address);
  // A person's choice of category number n (1-20) in the combo; then the posted command runs.
  void ChooseCategory(int n);
  // Ticks exactly the sub-items whose names are given.
  void TickOnly(const std::vector<std::string>& names);
  // Sends the authoring window a command.
  void Command(UINT id);
  // Records an operation directly in the workspace and tells the window, as a capture does.
  void AddRecorded(DWORD code, const char* text);
  // The message line's text.
  std::string Hint() const;
  // A child's rectangle in the authoring window's client coordinates.
  RECT ChildRect(const CWnd& child) const;

 private:
  LiveSpreadsheet excel_;
  ScratchFolder temp_;
  ScratchFolder questions_;
  ScratchFolder descs_;
  ScratchFolder books_;
  COptCatalog catalog_;
  CScriptedUser user_;
  CScopedUser scopedUser_{user_};
  HWND host_ = nullptr;
  HWND excelWnd_ = nullptr;
  Workbook teacher_;
  CMakeTopicWnd wnd_;
};
