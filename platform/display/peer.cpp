// The common part of every peer: geometry, visibility, enabled state and text.
#include "platform/display/peer.h"

#include <QSignalBlocker>

#include "platform/display/peer_text.h"
#include "platform/win/window.h"
#include "platform/win/window_pos.h"

CPeer::CPeer(HWND hwnd, QWidget* widget) : m_hWnd(hwnd), m_pWidget(widget) {}

// When Qt has already deleted the widget with its parent, the QPointer is null and the delete does
// nothing.
CPeer::~CPeer() { delete m_pWidget.data(); }

void CPeer::Update(QWidget* parent) {
  QWidget* widget = m_pWidget;
  if (widget == nullptr) return;
  // Signals stay blocked until Update returns, so state copied from the window is not sent back to
  // it as a person's action.
  const QSignalBlocker blocker(widget);
  if (parent != nullptr && widget->parentWidget() != parent) widget->setParent(parent);
  const QRect geometry = WantedGeometry();
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  widget->setEnabled(IsWindowEnabled(m_hWnd) != FALSE);
  const std::string text = WindowTextOf(m_hWnd);
  // The flag makes the first call show even an empty text, which would otherwise equal the initial
  // m_strText.
  if (!m_bTextKnown || text != m_strText) {
    m_strText = text;
    m_bTextKnown = true;
    ShowText(text);
  }
  UpdateContent();
  const bool visible = WantedVisible();
  // This comes last because setParent and a changed window flag both hide the widget.
  if (widget->isHidden() == visible) widget->setVisible(visible);
}

std::string CPeer::ShownText() const { return m_strText; }

void CPeer::ShowText(const std::string& /*text*/) {}

bool CPeer::WantedVisible() const { return (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

QRect CPeer::WantedGeometry() const {
  RECT rect{};
  GetWindowRect(m_hWnd, &rect);
  POINT corner{rect.left, rect.top};
  HWND parent = GetParent(m_hWnd);
  const bool child = (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0;
  // A popup's GetParent is its owner, and its position stays in screen coordinates.
  if (parent != nullptr && child) ScreenToClient(parent, &corner);
  return QRect(static_cast<int>(corner.x), static_cast<int>(corner.y),
               static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top));
}
