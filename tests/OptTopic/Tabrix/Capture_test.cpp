// The capture bench of the capture tests (Capture_test.h).
#include "Capture_test.h"

#include <gtest/gtest.h>

#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// Runs the workspace's capture on a live teacher's workbook and keeps what it traced, hinted and
// sent. The constructor directs the workspace's items to a notify window and its hints to a list,
// Select sets the selection, and Capture then works on it. The window procedure is a plain
// function, so the items lie in a file-wide list that a new bench empties; benches must therefore
// not overlap.
constexpr const char* kNotifyClass = "CaptureBenchNotify";
std::vector<COptItem> g_items;

LRESULT NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_OPTITEM) {
    // The text is copied, so the list does not depend on the sender's buffer.
    g_items.push_back({wParam, reinterpret_cast<const char*>(lParam)});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

CaptureBench::CaptureBench(const std::string& start, const std::string& teacher) {
  g_items.clear();
  WNDCLASSA wc{};
  wc.lpfnWndProc = NotifyProc;
  wc.lpszClassName = kNotifyClass;
  RegisterClassA(&wc);
  notify_ = CreateWindowExA(0, kNotifyClass, "notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  op().m_hNotifyWnd = notify_;
  op().SetHintSink([this](COLORREF colour, const CString& text) { hints_.push_back({colour, text.str()}); });
  if (!start.empty()) {
    Workbook snapshot = excel_.Open(start, "start");
    op().m_Target = snapshot;
  }
  teacher_ = excel_.Open(teacher, "teacher", true);
  if (!teacher_.IsEmpty()) teacher_.Activate();
}

CaptureBench::~CaptureBench() {
  // The snapshot is released before excel_ is destroyed, since that ends the running instances.
  op().m_Target.ReleaseDispatch();
  if (IsWindow(notify_)) DestroyWindow(notify_);
  // The class can only be unregistered once its window is destroyed.
  UnregisterClassA(kNotifyClass, nullptr);
  EXPECT_EQ(user_.Pending(), 0u) << "a dialog the test expected was not shown";
}

void CaptureBench::Select(const char* sheet, const char* address) {
  Worksheet ws = SheetOf(teacher_, sheet);
  ws.InvokeMethod("Activate");
  Range range = ws.GetRange(XlText(address));
  range.InvokeMethod("Select");
}

int CaptureBench::Capture(DWORD& code) {
  testing::internal::CaptureStdout();
  const int result = op().CaptureOperation(code);
  trace_ = testing::internal::GetCapturedStdout();
  return result;
}

const std::vector<COptItem>& CaptureBench::items() const { return g_items; }

std::vector<BYTE> CaptureBench::Payload(int i) {
  const BYTE* block = op().m_pPayload[i];
  const DWORD size = op().m_Records[i].dwPayloadSize;
  return block == nullptr ? std::vector<BYTE>() : std::vector<BYTE>(block, block + size);
}
