// Capture in a live instance of the embedded spreadsheet application: the starting workbook
// (a fixture) opened hidden as the workspace's starting snapshot, the teacher's workbook (a
// fixture, changed through the object model where a test needs it) open and active with a
// selection, the message line, the notify window's WM_OPTITEM and a scripted user for the
// dialogs capture asks.
#pragma once

#include <string>
#include <vector>

#include "LiveGrading_test.h"
#include "platform/win/user_scripted.h"

struct CHintLine {
  COLORREF colour;
  std::string text;  // GBK
};

struct COptItem {
  WPARAM wParam;
  std::string text;  // GBK
};

class CaptureBench {
 public:
  // start: the fixture of the starting snapshot (none when empty); teacher: the fixture the
  // teacher works in.
  CaptureBench(const std::string& start, const std::string& teacher);
  ~CaptureBench();
  CaptureBench(const CaptureBench&) = delete;
  CaptureBench& operator=(const CaptureBench&) = delete;

  COperation& op() { return excel_.op(); }
  LiveSpreadsheet& excel() { return excel_; }
  CScriptedUser& user() { return user_; }
  const Workbook& teacher() const { return teacher_; }
  // Activates sheet of the teacher's workbook and selects address on it ("A1,B1:B5").
  void Select(const char* sheet, const char* address);
  // CaptureOperation with code; what it traced, showed and sent is kept.
  int Capture(DWORD& code);

  const std::string& trace() const { return trace_; }
  const std::vector<CHintLine>& hints() const { return hints_; }
  // The last line shown; an empty line when nothing was.
  CHintLine LastHint() const { return hints_.empty() ? CHintLine{0, ""} : hints_.back(); }
  const std::vector<COptItem>& items() const;
  // The payload block of record i.
  std::vector<BYTE> Payload(int i);

 private:
  LiveSpreadsheet excel_;
  CScriptedUser user_;
  CScopedUser scopedUser_{user_};
  Workbook teacher_;
  HWND notify_ = nullptr;
  std::string trace_;
  std::vector<CHintLine> hints_;
};
