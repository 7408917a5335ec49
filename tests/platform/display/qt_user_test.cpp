// The Qt user: a message box shows its caption, text, icon and the type's buttons, and returns
// the button the person pressed; dismissing it gives the default button; the input dialog
// hands its text back as GBK.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/display/qt_user.h"
#include "platform/win/text.h"
#include "tests/platform/display/test_display.h"

namespace {

// Runs act on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(20, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) {
      WhenModal(act);
      return;
    }
    act(dialog);
  });
}

QAbstractButton* ButtonNamed(QMessageBox* box, const char* name) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == QLatin1String(name)) return button;
  }
  return nullptr;
}

TEST(QtUser, AMessageBoxShowsItsCaptionTextIconAndButtons) {
  TheDisplay();
  CQtUser user;
  struct Case {
    UINT type;
    const char* press;  // null: closed with Escape
    int expected;
    QMessageBox::Icon icon;
    int buttons;
  };
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, "No", IDNO, QMessageBox::Question, 2},
      {MB_OK | MB_ICONINFORMATION, "OK", IDOK, QMessageBox::Information, 1},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, nullptr, IDCANCEL, QMessageBox::Warning, 2},
      {MB_YESNOCANCEL | MB_ICONHAND | MB_DEFBUTTON2, "Cancel", IDCANCEL, QMessageBox::Critical, 3},
  };
  for (const Case& c : cases) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    WhenModal([&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      if (c.press == nullptr) {
        box->reject();
      } else {
        ASSERT_NE(ButtonNamed(box, c.press), nullptr) << c.press;
        ButtonNamed(box, c.press)->click();
      }
    });
    EXPECT_EQ(user.AskMessageBox(nullptr, Utf8ToGbk("是否重考本题?"), Utf8ToGbk("提示"), c.type),
              c.expected)
        << c.type;
    EXPECT_EQ(caption, QString::fromUtf8("提示"));
    EXPECT_EQ(text, QString::fromUtf8("是否重考本题?"));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
  }
}

TEST(QtUser, TheInputDialogGivesItsTextOrNothingWhenCancelled) {
  TheDisplay();
  CQtUser user;
  INPUTREQUEST request;
  request.strCaption = Utf8ToGbk("隐藏行");
  request.strPrompt = Utf8ToGbk("行号:");
  WhenModal([](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    ASSERT_NE(input, nullptr);
    input->setTextValue(QString::fromUtf8("第3行"));
    input->accept();
  });
  EXPECT_EQ(user.AskText(request), Utf8ToGbk("第3行"));
  WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(user.AskText(request), std::nullopt);
}

}  // namespace
