// The report list's rows read by message and painted; the mouse handed on as messages.
#include "platform/display/peer_list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "platform/display/peer_messages.h"
#include "platform/display/peer_text.h"
#include "platform/mfc/list_view.h"
#include "platform/win/message.h"

using namespace peer_messages;

namespace {

// Bounds the search for columns in ReadRows, which otherwise ends only at a width that is not
// positive.
constexpr int kMaxColumns = 32;
constexpr int kTextPadding = 2;

// A snapshot of what the list shows, compared whole to decide on a repaint. Each entry of cells
// has as many texts as widths has columns, which paintEvent relies on when it indexes them. A
// selected of -1 matches no row.
struct Rows {
  std::vector<int> widths;
  std::vector<std::vector<QString>> cells;
  int selected = -1;

  bool operator==(const Rows&) const = default;
};

QString CellText(HWND hwnd, int row, int column) {
  // Zeroed, so a message that writes nothing gives an empty text.
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  SendMessageA(hwnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return QStringFromGbk(buffer);
}

Rows ReadRows(HWND hwnd) {
  Rows rows;
  for (int column = 0; column < kMaxColumns; ++column) {
    const auto width = static_cast<int>(
        SendMessageA(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    // Columns are found by asking for widths until one is not positive: answers of 80, 60 and 0
    // give two columns.
    if (width <= 0) break;
    rows.widths.push_back(width);
  }
  const auto count = static_cast<int>(SendMessageA(hwnd, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<QString> cells;
    for (int column = 0; column < static_cast<int>(rows.widths.size()); ++column) {
      cells.push_back(CellText(hwnd, row, column));
    }
    rows.cells.push_back(cells);
  }
  // Starting from item -1 searches from the first row on; the answer is -1 when no row is
  // selected.
  rows.selected = static_cast<int>(
      SendMessageA(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  return rows;
}

// The cast keeps the low 16 bits, so a negative coordinate, as when a drag leaves the widget on
// the left, survives as a signed word: -3 travels as 0xFFFD.
LPARAM PointParam(const QPoint& point) {
  return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y()));
}

class CListViewWidget : public QWidget {
 public:
  explicit CListViewWidget(HWND hwnd) : m_hWnd(hwnd) {
    // The base colour is filled in by Qt before paintEvent, which itself paints only the selected
    // row's background and the texts.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::ClickFocus);  // a click gives the list the focus, as the control takes it
  }
  void SetRows(const Rows& rows) {
    // Every Update brings a fresh snapshot, so an equal one is dropped here to avoid a repaint.
    if (rows == m_rows) return;
    m_rows = rows;
    update();
  }
  const Rows& GetRows() const { return m_rows; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int row = 0; row < static_cast<int>(m_rows.cells.size()); ++row) {
      const int top = row * CListView::kRowHeight;
      if (row == m_rows.selected) {
        painter.fillRect(0, top, width(), CListView::kRowHeight, palette().highlight());
      }
      painter.setPen(row == m_rows.selected ? palette().highlightedText().color()
                                            : palette().text().color());
      int left = 0;
      for (size_t column = 0; column < m_rows.widths.size(); ++column) {
        // The padding narrows only the text: a column 60 wide that starts at 80 draws from 82 over
        // 56 pixels. The next column still starts at 140, which keeps the columns where the window
        // has them.
        const QRect cell(left + kTextPadding, top, m_rows.widths[column] - 2 * kTextPadding,
                         CListView::kRowHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, m_rows.cells[row][column]);
        left += m_rows.widths[column];
      }
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Any button other than the right one is handed on as the left.
    const UINT message = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    SendMessageA(m_hWnd, message, 0, PointParam(event->position().toPoint()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const UINT message = event->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
    SendMessageA(m_hWnd, message, 0, PointParam(event->position().toPoint()));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    SendMessageA(m_hWnd, WM_LBUTTONDBLCLK, 0, PointParam(event->position().toPoint()));
  }

 private:
  HWND m_hWnd;
  Rows m_rows;
};

class CListViewPeer : public CPeer {
 public:
  CListViewPeer(HWND hwnd, CListViewWidget* list) : CPeer(hwnd, list), m_pList(list) {}

 protected:
  void UpdateContent() override { m_pList->SetRows(ReadRows(Window())); }

 private:
  CListViewWidget* m_pList;
};

}  // namespace

std::unique_ptr<CPeer> MakeListViewPeer(HWND hwnd) {
  return std::make_unique<CListViewPeer>(hwnd, new CListViewWidget(hwnd));
}
