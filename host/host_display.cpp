// examhost's display: the Qt display, the printing Qt user, the peer listing and screenshots.
#include "host/host_display.h"

#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <stdexcept>

#include "host/script_user.h"
#include "host/window_actions.h"
#include "platform/display/qt_display.h"
#include "platform/display/qt_user.h"
#include "platform/win/display_hook.h"
#include "platform/win/message.h"
#include "platform/win/text.h"
#include "platform/win/window.h"

namespace {

// Keeps the run's Qt display behind two file-level pointers that a HostDisplay sets when it is
// built and clears when it goes. The free functions reach the display through them, so they depend
// on a living HostDisplay: without one, serving does nothing, while printing and screenshots
// throw. Both of those first pass through ShownWindow, which syncs the peers and checks that the
// window is visible.
CQtDisplay* g_display = nullptr;
IUser* g_user = nullptr;

// The Qt user, with each answered prompt printed as the scripted users print theirs.
class PrintingQtUser : public IUser {
 public:
  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override {
    const int answer = qt_.AskMessageBox(owner, text, caption, type);
    Print(caption, text, MessageBoxButtonName(answer));
    return answer;
  }
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override {
    const auto answer = qt_.AskFileName(request);
    // The answer comes back in GBK and Print converts only the caption and the text, so it is
    // converted here. No answer prints as "Cancel".
    Print(request.strTitle, "file", answer ? GbkToUtf8(*answer) : "Cancel");
    return answer;
  }
  std::optional<std::string> AskText(const INPUTREQUEST& request) override {
    const auto answer = qt_.AskText(request);
    Print(request.strCaption, request.strPrompt, answer ? GbkToUtf8(*answer) : "Cancel");
    return answer;
  }
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override {
    return qt_.AskFont(request);
  }
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override {
    return qt_.AskObject(request);
  }
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override {
    return qt_.AskMenuChoice(request);
  }

 private:
  static void Print(const std::string& caption, const std::string& text,
                    const std::string& answer) {
    PrintPrompt(GbkToUtf8(caption), GbkToUtf8(text), answer);
  }

  CQtUser qt_;
};

CQtDisplay& Display() {
  if (g_display == nullptr) throw std::runtime_error("no display (examhost runs headless)");
  return *g_display;
}

// Syncs before the lookup, so that a window created or shown since the last turn has its peer. A
// null window skips the lookup and ends in the same error as a hidden one.
QWidget* ShownWindow(HWND window) {
  Display().Sync();
  QWidget* widget = window != nullptr ? Display().PeerWidget(window) : nullptr;
  if (widget == nullptr || !widget->isVisible()) {
    throw std::runtime_error("the window is not shown on the display");
  }
  return widget;
}

}  // namespace

bool HostHasDisplay() { return g_display != nullptr; }

HostDisplay::HostDisplay()
    : display_(std::make_unique<CQtDisplay>()), user_(std::make_unique<PrintingQtUser>()) {
  // These pointers only borrow; display_ and user_ keep the ownership.
  g_display = display_.get();
  g_user = user_.get();
  SetDisplayHook(display_.get());
}

HostDisplay::~HostDisplay() {
  // Members are destroyed after this body, so the hook and both pointers are cleared while the
  // display still exists.
  SetDisplayHook(nullptr);
  g_display = nullptr;
  g_user = nullptr;
}

IUser& HostDisplay::user() { return *user_; }

IUser* HostDisplayUser() { return g_user; }

void ServeHostDisplay() {
  if (g_display != nullptr) g_display->ServeEvents();
}

void RunUntilClosed(bool (*stillOpen)()) {
  MSG msg{};
  // GetMessageA gives 0 for WM_QUIT and -1 on an error, and either ends the loop. stillOpen()
  // comes first, so a window that is already closed causes no wait.
  while (stillOpen() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PrintDisplay(HWND window) {
  ShownWindow(window);
  std::printf("display \"%s\"\n", WindowText(window).c_str());
  for (const PEERVIEW& peer : Display().PeersOf(window)) {
    char name[256] = {};
    GetClassNameA(peer.hwnd, name, sizeof name);
    // "%*s" with an empty string pads by depth * 2: a peer at depth 2 is indented by four blanks.
    std::printf("%*s%s %ld \"%s\" %d,%d %dx%d %s\n", peer.depth * 2, "", name,
                static_cast<long>(GetWindowLongA(peer.hwnd, GWL_ID)),
                OneLine(GbkToUtf8(peer.text)).c_str(), peer.rect.x(), peer.rect.y(),
                peer.rect.width(), peer.rect.height(), peer.visible ? "visible" : "hidden");
  }
}

void WriteScreenshot(HWND window, const std::string& path) {
  QWidget* widget = ShownWindow(window);
  // The format is fixed to PNG, whatever the extension of path.
  if (!widget->grab().save(QString::fromStdString(path), "PNG")) {
    throw std::runtime_error("cannot write the screenshot " + path);
  }
}
