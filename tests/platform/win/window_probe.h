// Test windows that record the messages they get. A CProbe passed as the creation parameter
// logs every message (with the window's name) into a shared log and may answer a message
// itself; everything else goes to the default window procedure.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/message.h"
#include "platform/win/window.h"

struct CLoggedMessage {
  std::string strWindow;
  UINT nMsg;
  WPARAM wParam;
  LPARAM lParam;
};

class CMessageLog {
 public:
  void Add(CLoggedMessage m) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vec.push_back(std::move(m));
  }
  std::vector<CLoggedMessage> All() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vec;
  }
  // "name:msg" entries of the given messages only, in order.
  std::vector<std::string> Of(std::initializer_list<UINT> wanted) const {
    std::vector<std::string> out;
    for (const CLoggedMessage& m : All()) {
      for (UINT w : wanted) {
        if (m.nMsg == w) out.push_back(m.strWindow + ":" + std::to_string(m.nMsg));
      }
    }
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vec.clear();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<CLoggedMessage> m_vec;
};

struct CProbe {
  std::string strName;
  CMessageLog* pLog = nullptr;
  // Returns a result to answer the message instead of the default procedure.
  std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> onMessage;
  std::thread::id lastThread;
};

inline LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* probe = reinterpret_cast<CProbe*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (probe) {
    probe->lastThread = std::this_thread::get_id();
    if (probe->pLog) probe->pLog->Add(CLoggedMessage{probe->strName, msg, wParam, lParam});
    if (probe->onMessage) {
      if (const auto answer = probe->onMessage(hwnd, msg, wParam, lParam)) return *answer;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline const char* ProbeClass() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "TestProbe";
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
  return "TestProbe";
}

inline HWND CreateProbe(CProbe* probe, DWORD style, RECT r, HWND parent = nullptr,
                        DWORD exStyle = 0, const char* title = "") {
  return CreateWindowExA(exStyle, ProbeClass(), title, style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, nullptr, nullptr, probe);
}

// Dispatches everything queued for the calling thread without waiting.
inline int PumpPending() {
  MSG msg;
  int n = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++n;
  }
  return n;
}
