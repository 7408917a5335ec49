// Top-level windows and panes: the mouse, typing and closing handed on as messages.
#include "platform/display/peer_panes.h"

#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <algorithm>
#include <deque>
#include <utility>

#include "platform/display/peer_text.h"
#include "platform/display/peer_rich_text.h"
#include "platform/display/peer_typing.h"
#include "platform/mfc/rich_edit_view.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

LPARAM PointParam(const QPoint& point) {
  return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y()));
}

// A person's move or resize of the Qt window goes to the window as SetWindowPos (the module
// gets WM_MOVE and WM_SIZE); the window system's answers to the display's own requests do not.
class CTopLevelWidget : public QWidget {
 public:
  explicit CTopLevelWidget(HWND hwnd) : m_hWnd(hwnd) {}

  // The display is about to ask for rect (the window's client area on the screen).
  void Requesting(const QRect& rect) {
    if (!m_dqRequested.empty() && m_dqRequested.back() == rect) return;
    m_dqRequested.push_back(rect);
    if (m_dqRequested.size() > kRemembered) m_dqRequested.pop_front();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The window decides whether it closes; the peer goes when the window does.
    event->ignore();
    PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
  }
  void moveEvent(QMoveEvent* event) override {
    if (event->spontaneous()) FollowPerson();
  }
  void resizeEvent(QResizeEvent* event) override {
    if (event->spontaneous()) FollowPerson();
  }

 private:
  static constexpr size_t kRemembered = 8;

  void FollowPerson() {
    const QRect client = geometry();
    if (std::find(m_dqRequested.begin(), m_dqRequested.end(), client) != m_dqRequested.end()) {
      return;
    }
    // The frame around the client area stays as the window manager has it.
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    RECT inside{};
    GetClientRect(m_hWnd, &inside);
    POINT origin{0, 0};
    ClientToScreen(m_hWnd, &origin);
    const int left = static_cast<int>(origin.x - window.left);
    const int top = static_cast<int>(origin.y - window.top);
    const int right = static_cast<int>(window.right - origin.x - inside.right);
    const int bottom = static_cast<int>(window.bottom - origin.y - inside.bottom);
    m_dqRequested.push_back(client);
    SetWindowPos(m_hWnd, nullptr, client.x() - left, client.y() - top,
                 client.width() + left + right, client.height() + top + bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND m_hWnd;
  std::deque<QRect> m_dqRequested;
};
class CPaneWidget : public QWidget {
 public:
  explicit CPaneWidget(HWND hwnd) : m_hWnd(hwnd) { setMouseTracking(true); }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_MOUSEMOVE, 0, PointParam(event->position().toPoint()));
  }
  void mousePressEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONDOWN, 0, PointParam(event->position().toPoint()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONUP, 0, PointParam(event->position().toPoint()));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONDBLCLK, 0, PointParam(event->position().toPoint()));
  }

 private:
  HWND m_hWnd;
};

// The spin's two arrows, the upper half up and the lower half down, as the window takes clicks.
class CSpinWidget : public CPaneWidget {
 public:
  using CPaneWidget::CPaneWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int half = height() / 2;
    for (const auto& [area, arrow] :
         {std::pair{QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp},
          std::pair{QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown}}) {
      option.rect = area;
      style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
      style()->drawPrimitive(arrow, &option, &painter, this);
    }
  }
};

// The tip shows its window's text by the mouse while there is one (the window itself is a
// hidden popup).
class CToolTipPeer : public CPeer {
 public:
  CToolTipPeer(HWND hwnd, QLabel* label) : CPeer(hwnd, label), m_pLabel(label) {
    label->setWindowFlags(Qt::ToolTip);
    label->setTextFormat(Qt::PlainText);
    label->setMargin(kTipMargin);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setForegroundRole(QPalette::ToolTipText);
  }

 protected:
  void ShowText(const std::string& text) override {
    m_pLabel->setText(QStringFromGbk(text));
    m_pLabel->adjustSize();
    m_pLabel->move(QCursor::pos() + QPoint(kTipOffset, kTipOffset));
  }
  QRect WantedGeometry() const override { return m_pLabel->geometry(); }
  bool WantedVisible() const override { return !LastText().empty(); }

 private:
  static constexpr int kTipMargin = 2;
  static constexpr int kTipOffset = 16;
  QLabel* m_pLabel;
};
// Shows the text and types into the window; it never edits itself. The window lays its text
// out in cells of a fixed size (its headless layout), so the mouse reaches it at the cell of the
// character under the pointer, and a click places the window's caret there (EM_SETSEL); the
// caret shown is the window's (EM_GETSEL).
class CTypingView : public QPlainTextEdit {
 public:
  CTypingView(HWND hwnd, QWidget* parent) : QPlainTextEdit(parent), m_hWnd(hwnd) {
    const DWORD style = StyleOf(hwnd);
    setFrameShape((style & WS_BORDER) != 0 ? QFrame::Box : QFrame::NoFrame);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
  }

  // Shows the window's selection as the cursor; nothing for a window that keeps none.
  void ShowWindowSelection() {
    DWORD start = kNoSelection;
    DWORD end = kNoSelection;
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (start == kNoSelection || end == kNoSelection) return;
    const int last = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::min(static_cast<int>(start), last));
    cursor.setPosition(std::min(static_cast<int>(end), last), QTextCursor::KeepAnchor);
    if (cursor != textCursor()) setTextCursor(cursor);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override { TypeKey(m_hWnd, *event); }
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!event->commitString().isEmpty()) TypeText(m_hWnd, event->commitString());
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override {
    setFocus();
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(at.position()),
                 static_cast<LPARAM>(at.position()));
    SendMessageA(m_hWnd, WM_LBUTTONDOWN, 0, CellOf(at));
    ShowWindowSelection();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONUP, 0, CellOf(cursorForPosition(event->position().toPoint())));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONDBLCLK, 0,
                 CellOf(cursorForPosition(event->position().toPoint())));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_MOUSEMOVE, 0, CellOf(cursorForPosition(event->position().toPoint())));
  }

 private:
  static constexpr DWORD kNoSelection = 0xFFFFFFFF;
  static constexpr int kCellWidth = 8;  // the window's character cells
  static constexpr int kCellHeight = 16;

  // The middle of the window's cell for the character at.
  static LPARAM CellOf(const QTextCursor& at) {
    return PointParam(QPoint(at.positionInBlock() * kCellWidth + kCellWidth / 2,
                             at.blockNumber() * kCellHeight + kCellHeight / 2));
  }

  HWND m_hWnd;
};

class CTopLevelPeer : public CPeer {
 public:
  CTopLevelPeer(HWND hwnd, QWidget* widget) : CPeer(hwnd, widget) {}

 protected:
  void ShowText(const std::string& text) override {
    Widget()->setWindowTitle(QStringFromGbk(text));
  }
  void UpdateContent() override {
    // Changing a flag hides the window; the visibility is set again right after.
    const bool topmost = (GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    SetFlag(Qt::WindowStaysOnTopHint, topmost);
    // A window without a caption has no frame, on the desktop either.
    const bool frameless = (GetWindowLongA(Window(), GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
    SetFlag(Qt::FramelessWindowHint, frameless);
  }
  QRect WantedGeometry() const override {
    RECT client{};
    GetClientRect(Window(), &client);
    POINT origin{0, 0};
    ClientToScreen(Window(), &origin);
    const QRect rect(static_cast<int>(origin.x), static_cast<int>(origin.y),
                     static_cast<int>(client.right), static_cast<int>(client.bottom));
    static_cast<CTopLevelWidget*>(Widget())->Requesting(rect);
    return rect;
  }

 private:
  void SetFlag(Qt::WindowType flag, bool on) {
    if (Widget()->windowFlags().testFlag(flag) != on) Widget()->setWindowFlag(flag, on);
  }
};

// A pane shows its text in a text view (a multi-line window, which takes typing) or as a
// caption (a flat button, a title), under its children; the mouse goes to the pane.
class CPanePeer : public CPeer {
 public:
  CPanePeer(HWND hwnd, CPaneWidget* pane, bool typing) : CPeer(hwnd, pane) {
    if (!typing) return;
    if ((StyleOf(hwnd) & ES_MULTILINE) != 0) {  // a text view, not a caption
      m_pView = new CTypingView(hwnd, pane);
      m_pContent = m_pView;
      pane->setFocusProxy(m_pView);
    } else {
      m_pCaption = new QLabel(pane);
      m_pCaption->setTextFormat(Qt::PlainText);
      m_pCaption->setAlignment(Qt::AlignCenter);
      m_pCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
      m_pContent = m_pCaption;
    }
  }

  std::string ShownText() const override {
    if (m_pCaption != nullptr) return GbkFromQString(m_pCaption->text());
    if (m_pView == nullptr) return LastText();
    QString text = m_pView->toPlainText();
    if (LastText().find("\r\n") != std::string::npos) text.replace('\n', "\r\n");
    return GbkFromQString(text);
  }

 protected:
  void ShowText(const std::string& text) override {
    if (m_pView != nullptr && !ShowFormattedText()) m_pView->setPlainText(QStringFromGbk(text));
    if (m_pCaption != nullptr) m_pCaption->setText(QStringFromGbk(text));
  }
  void UpdateContent() override {
    if (m_pContent == nullptr) return;
    if (m_pView != nullptr) {
      ShowFormattedText();  // a format may change where the text does not
      m_pView->ShowWindowSelection();
    }
    QSize size = Widget()->size();
    // A caption is centred in what its parent lets be seen of the pane (a hint laid over a
    // drop-down list shows in the list's field).
    if (m_pCaption != nullptr && Widget()->parentWidget() != nullptr) {
      const int seen = Widget()->parentWidget()->height() - Widget()->y();
      size.setHeight(std::clamp(seen, 0, size.height()));
    }
    if (m_pContent->size() != size) m_pContent->resize(size);
    // A caption shows only on a pane without children (a flat button, a title).
    const bool shown = m_pView != nullptr || GetWindow(Window(), GW_CHILD) == nullptr;
    if (m_pContent->isHidden() == shown) m_pContent->setVisible(shown);
    m_pContent->lower();
  }

 private:
  // Shows the window's text with its formats when the window gives them (a rich edit control)
  // and they changed; false when it gives none.
  bool ShowFormattedText() {
    const std::string rtf = StreamedRtf(Window());
    if (rtf.empty()) return false;
    if (rtf != m_strRtf) {
      m_strRtf = rtf;
      ShowRichText(*m_pView, rtf);
    }
    return true;
  }

  std::string m_strRtf;
  CTypingView* m_pView = nullptr;
  QLabel* m_pCaption = nullptr;
  QWidget* m_pContent = nullptr;
};

class CStandInPeer : public CPeer {
 public:
  explicit CStandInPeer(HWND hwnd) : CPeer(hwnd, new QWidget) {}

 protected:
  bool WantedVisible() const override { return false; }
};

}  // namespace

std::unique_ptr<CPeer> MakeStandInPeer(HWND hwnd) { return std::make_unique<CStandInPeer>(hwnd); }

std::unique_ptr<CPeer> MakeTopLevelPeer(HWND hwnd) {
  return std::make_unique<CTopLevelPeer>(hwnd, new CTopLevelWidget(hwnd));
}

std::unique_ptr<CPeer> MakeSpinPeer(HWND hwnd) {
  return std::make_unique<CPanePeer>(hwnd, new CSpinWidget(hwnd), false);
}

std::unique_ptr<CPeer> MakeToolTipPeer(HWND hwnd) {
  return std::make_unique<CToolTipPeer>(hwnd, new QLabel);
}

std::unique_ptr<CPeer> MakePanePeer(HWND hwnd, bool typing) {
  return std::make_unique<CPanePeer>(hwnd, new CPaneWidget(hwnd), typing);
}
