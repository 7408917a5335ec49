// The working state of one capture routine and the steps every routine shares: the error text
// of the stage in force, the sub-item loop with its not-done list, refusals, and the end that
// stores the operation and tells the authoring window. Used by the capture sources only.
#pragma once

#include <functional>

#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/Operation.h"

// Ends a capture routine with a refusal; text is what the message line shows in red.
struct CCaptureRefusal {
  CString text;
};

// What one requested sub-item came to.
enum class CaptureResult {
  kChanged,    // the teacher changed it: captured
  kNotDone,    // unchanged (or mixed inside the selection): on the not-done list
  kDropped,    // neither captured nor listed
  kUnhandled,  // the routine knows no such sub-item: the capture is refused
};

class CCapture {
 public:
  CCapture(COperation& op, DWORD& code);

  COperation& Op() const { return m_op; }
  // The category value (category << 24) and the sub-item bits requested.
  DWORD Category() const { return m_dwCategory; }
  DWORD Requested() const { return m_dwRequested; }

  // The error text of the stage that starts; a refusal shows it.
  void Stage(const CString& error) { m_strError = error; }
  const CString& Error() const { return m_strError; }
  [[noreturn]] void Refuse() const { throw CCaptureRefusal{m_strError}; }
  [[noreturn]] void Refuse(const CString& text) const { throw CCaptureRefusal{text}; }
  // Refuses with the error text in force unless ok.
  void Require(bool ok) const {
    if (!ok) Refuse();
  }

  // The sub-item loop: handle is called with the bit value of every requested sub-item, from
  // bit 0 up. An unhandled bit refuses with "操作%08X系统没有定义!" and the bits not yet handled.
  void ForEachSubItem(const std::function<CaptureResult(DWORD bit)>& handle);
  // The category value with the bits captured so far.
  DWORD Captured() const { return m_dwCaptured; }
  bool AnyCaptured() const { return (m_dwCaptured & OPT_SUBITEM_MASK) != 0; }
  const CString& NotDone() const { return m_strNotDone; }

  // Refuses with "你还没进行相应的操作，没有操作可添加！" when nothing was captured, then
  // warns in dark red of the not-done sub-items (the list's last "、" dropped unless kept).
  void RequireCapturedAndWarn(bool keepLastSeparator = false);
  // The end after AddOperation gave stored: refuses with "保存操作失败!" when it is 0 (so no
  // stage needs that text), else sends WM_OPTITEM with description, clears the sub-item bits of
  // the caller's code and shows the ready line in blue (unless shown already). Returns 1.
  int Finish(BOOL stored, const CString& description, bool readyShown = false);
  // Shows "请选择要添加的操作" in blue.
  void ShowReady() const;

  // The description under construction.
  CString m_strText;

 private:
  COperation& m_op;
  DWORD& m_dwCode;
  DWORD m_dwCategory;
  DWORD m_dwRequested;
  DWORD m_dwCaptured;
  CString m_strError;
  CString m_strNotDone;  // catalogue names, each followed by "、"
};

// The description's suffix that leaves the details to the teacher.
extern const char* const OPTTEXT_TEACHER_EXAMPLE;  // "(由老师给出具体操作描述或示例)"
