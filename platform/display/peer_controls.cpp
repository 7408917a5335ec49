// Buttons, statics, edits, combo boxes and check lists: what each shows and what a person's
// action on it sends to the window.
#include "platform/display/peer_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "platform/display/peer_messages.h"
#include "platform/display/peer_text.h"
#include "platform/display/peer_typing.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace peer_messages;

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Tells the parent of hwnd what happened to it, as a control does.
void NotifyParent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  const auto id = static_cast<WORD>(GetWindowLongA(hwnd, GWL_ID));
  // The low word carries the control's id and the high word the code: id 5 with kEditChange gives
  // 0x03000005.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

// The texts of a list's items, read by message.
std::vector<std::string> ItemTexts(HWND hwnd, UINT countMessage, UINT lengthMessage,
                                   UINT textMessage) {
  std::vector<std::string> texts;
  const LRESULT count = SendMessageA(hwnd, countMessage, 0, 0);
  // A negative count, the answer for an error, gives an empty list.
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageA(hwnd, lengthMessage, static_cast<WPARAM>(i), 0);
    // The extra byte is room for the terminator the control writes, and the resize below cuts it
    // off: for "abc" the length is 3, the buffer 4 bytes and the result 3.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length < 0 || SendMessageA(hwnd, textMessage, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(text.data())) < 0) {
      text.clear();
    }
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    // An item that cannot be read still takes its place, so indexes here stay equal to the
    // window's item indexes.
    texts.push_back(text);
  }
  return texts;
}

class CButtonPeer : public CPeer {
 public:
  CButtonPeer(HWND hwnd, QAbstractButton* button) : CPeer(hwnd, button), m_pButton(button) {
    // The lambda holds the handle and not the peer, so a click whose handling destroys the peer
    // touches none of its members afterwards.
    QObject::connect(button, &QAbstractButton::clicked,
                     [hwnd] { SendMessageA(hwnd, kButtonClick, 0, 0); });
  }

  std::string ShownText() const override { return GbkFromQString(m_pButton->text()); }

 protected:
  void ShowText(const std::string& text) override { m_pButton->setText(QStringFromGbk(text)); }

 private:
  QAbstractButton* m_pButton;
};

class CStaticPeer : public CPeer {
 public:
  CStaticPeer(HWND hwnd, QLabel* label) : CPeer(hwnd, label), m_pLabel(label) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel guesses the format, and a text that looks like markup would lose its
    // tags.
    label->setTextFormat(Qt::PlainText);
  }

  std::string ShownText() const override { return GbkFromQString(m_pLabel->text()); }

 protected:
  void ShowText(const std::string& text) override { m_pLabel->setText(QStringFromGbk(text)); }

 private:
  QLabel* m_pLabel;
};

// A one-line field: typing goes to the window as characters, and the parent hears of each
// change of the text as EN_CHANGE.
class CTypingLineEdit : public QLineEdit {
 public:
  explicit CTypingLineEdit(HWND hwnd) : m_hWnd(hwnd) { setAttribute(Qt::WA_InputMethodEnabled); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Read before TypeKey, since the typed characters can change the window's text at once and
    // AfterTyping compares against the old one.
    const std::string before = WindowTextOf(m_hWnd);
    if (!TypeKey(m_hWnd, *event)) {
      QLineEdit::keyPressEvent(event);  // moving the cursor, selecting
      return;
    }
    AfterTyping(before);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    const std::string before = WindowTextOf(m_hWnd);
    // While an input method is still composing, the commit string is empty and nothing is sent;
    // only finished text reaches the window.
    if (!event->commitString().isEmpty()) TypeText(m_hWnd, event->commitString());
    event->accept();
    AfterTyping(before);
  }

 private:
  // The handle is tested before each use, because the typing or the parent's answer to kEditChange
  // may destroy the window. The parent is told first and the field set afterwards, so it shows
  // what the window finally holds, including a character the window refused or a text the parent
  // replaced.
  void AfterTyping(const std::string& before) {
    if (IsWindow(m_hWnd) && WindowTextOf(m_hWnd) != before) NotifyParent(m_hWnd, kEditChange);
    if (IsWindow(m_hWnd)) setText(QStringFromGbk(WindowTextOf(m_hWnd)));
  }

  HWND m_hWnd;
};

class CEditPeer : public CPeer {
 public:
  CEditPeer(HWND hwnd, QLineEdit* edit) : CPeer(hwnd, edit), m_pEdit(edit) {
    edit->setReadOnly((StyleOf(hwnd) & kReadOnly) != 0);
  }

  std::string ShownText() const override { return GbkFromQString(m_pEdit->text()); }

 protected:
  void ShowText(const std::string& text) override {
    const QString shown = QStringFromGbk(text);
    // Setting an equal text would still move the cursor to the end and drop the selection.
    if (m_pEdit->text() != shown) m_pEdit->setText(shown);
  }

 private:
  QLineEdit* m_pEdit;
};

// The window of a drop-down list is as tall as the list when open; the peer is its field.
class CComboPeer : public CPeer {
 public:
  CComboPeer(HWND hwnd, QComboBox* combo) : CPeer(hwnd, combo), m_pCombo(combo) {
    // QComboBox emits activated for a person's choice only, not for setCurrentIndex. Setting the
    // selection by message does not notify the parent, so that is done separately, and second, so
    // that the parent already finds the new selection when it asks.
    QObject::connect(combo, &QComboBox::activated, [hwnd](int index) {
      SendMessageA(hwnd, kComboSetSelection, static_cast<WPARAM>(index), 0);
      NotifyParent(hwnd, kComboSelectionChange);
    });
  }

 protected:
  QRect WantedGeometry() const override {
    QRect rect = CPeer::WantedGeometry();
    // A window 200 high with a size hint of 24 gives a field 24 high; a window lower than the hint
    // keeps its own height.
    rect.setHeight(std::min(rect.height(), m_pCombo->sizeHint().height()));
    return rect;
  }
  void UpdateContent() override {
    const std::vector<std::string> items =
        ItemTexts(Window(), kComboGetCount, kComboGetTextLength, kComboGetText);
    // The box is refilled only when the texts differ, so an unchanged list is not torn down on
    // each Update.
    if (items != m_vecItems) {
      m_vecItems = items;
      m_pCombo->clear();
      for (const std::string& item : items) m_pCombo->addItem(QStringFromGbk(item));
    }
    const auto selection = static_cast<int>(SendMessageA(Window(), kComboGetSelection, 0, 0));
    // Applied after the fill, because the first item added to an empty box becomes the current
    // one. An answer of -1, no selection, clears the field.
    if (m_pCombo->currentIndex() != selection) m_pCombo->setCurrentIndex(selection);
  }

 private:
  QComboBox* m_pCombo;
  std::vector<std::string> m_vecItems;
};

class CCheckListPeer : public CPeer {
 public:
  CCheckListPeer(HWND hwnd, QListWidget* list) : CPeer(hwnd, list), m_pList(list) {
    // QListWidget emits itemChanged for changes made by code too, so UpdateContent relies on the
    // signal blocker in CPeer::Update. Without it, the Unchecked state given to new items would go
    // to the window and clear its ticks before they are read.
    QObject::connect(list, &QListWidget::itemChanged, [hwnd, list](QListWidgetItem* item) {
      const int row = list->row(item);
      const WPARAM checked = item->checkState() == Qt::Checked ? 1 : 0;
      SendMessageA(hwnd, kListSetCheck, static_cast<WPARAM>(row), static_cast<LPARAM>(checked));
    });
  }

 protected:
  void UpdateContent() override {
    const std::vector<std::string> items =
        ItemTexts(Window(), kListGetCount, kListGetTextLength, kListGetText);
    if (items != m_vecItems) {
      m_vecItems = items;
      m_pList->clear();
      for (const std::string& text : items) {
        // Passing the list to the constructor appends the item and makes the list its owner, so
        // clear() above deletes the items.
        auto* item = new QListWidgetItem(QStringFromGbk(text), m_pList);
        // Leaving out ItemIsSelectable means a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An item has no check box until it is given a state; the loop below then copies the
        // window's own.
        item->setCheckState(Qt::Unchecked);
      }
    }
    // Ticks are compared on every update, not only after a refill, because they can change while
    // the texts stay the same.
    for (int row = 0; row < m_pList->count(); ++row) {
      const bool checked = SendMessageA(Window(), kListGetCheck, static_cast<WPARAM>(row), 0) != 0;
      const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
      if (m_pList->item(row)->checkState() != state) m_pList->item(row)->setCheckState(state);
    }
  }

 private:
  QListWidget* m_pList;
  std::vector<std::string> m_vecItems;
};

}  // namespace

std::unique_ptr<CPeer> MakeButtonPeer(HWND hwnd) {
  // The button type is a number in the low four bits, not a set of flags, so it is masked out and
  // compared whole: style 0x50010003 gives 3, a check box.
  const DWORD type = StyleOf(hwnd) & kButtonTypeMask;
  QAbstractButton* button = nullptr;
  if (type == kCheckBox || type == kAutoCheckBox) {
    button = new QCheckBox;
  } else {
    // Any other button type is shown as a push button.
    button = new QPushButton;
  }
  return std::make_unique<CButtonPeer>(hwnd, button);
}

std::unique_ptr<CPeer> MakeStaticPeer(HWND hwnd) {
  // The widget starts without a parent and belongs to the peer, which deletes it; Update later
  // puts it under the parent peer's widget.
  return std::make_unique<CStaticPeer>(hwnd, new QLabel);
}

std::unique_ptr<CPeer> MakeEditPeer(HWND hwnd) {
  return std::make_unique<CEditPeer>(hwnd, new CTypingLineEdit(hwnd));
}

std::unique_ptr<CPeer> MakeComboPeer(HWND hwnd) {
  return std::make_unique<CComboPeer>(hwnd, new QComboBox);
}

std::unique_ptr<CPeer> MakeCheckListPeer(HWND hwnd) {
  return std::make_unique<CCheckListPeer>(hwnd, new QListWidget);
}
