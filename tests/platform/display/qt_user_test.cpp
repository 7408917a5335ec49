// The Qt user: a message box shows its caption, text, icon and the type's buttons, and returns
// the button the person pressed; dismissing it gives the default button; the input dialog
// hands its text back as GBK.
#include "platform/display/qt_user.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "tests/platform/display/test_display.h"

namespace {

// Runs act on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  // The timer only queues act, so WhenModal is called before the blocking Ask call; act then runs
  // inside the event loop which that dialog spins.
  QTimer::singleShot(20, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) {
      // With no dialog up yet it arms another 20 ms timer, so a slow start delays act instead of
      // losing it.
      WhenModal(act);
      return;
    }
    act(dialog);
  });
}

// The whole label is compared, so a shortcut mark as in "&No" would not match "No"; null means no
// such button.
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
  // The third row presses nothing and must still yield IDCANCEL. The last makes the second button,
  // No, the default yet presses Cancel, so an answer taken from the default instead of the press
  // would fail.
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, "No", IDNO, QMessageBox::Question, 2},
      {MB_OK | MB_ICONINFORMATION, "OK", IDOK, QMessageBox::Information, 1},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, nullptr, IDCANCEL, QMessageBox::Warning, 2},
      {MB_YESNOCANCEL | MB_ICONHAND | MB_DEFBUTTON2, "Cancel", IDCANCEL, QMessageBox::Critical, 3},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that what one case recorded cannot satisfy the checks of the
    // next.
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Capturing by reference works because AskMessageBox returns only after the box is closed,
    // while these locals still live.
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
  // Cancelling must give an empty optional, which callers can tell apart from an accepted empty
  // text.
  WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(user.AskText(request), std::nullopt);
}

TEST(QtUser, APopupMenuGivesTheChosenItemsIdAndGreysWhatCannotBeChosen) {
  TheDisplay();
  CQtUser user;
  POPUPMENUREQUEST request;
  request.pt = POINT{200, 200};
  // As the checks below show, the three flags are greyed, checked and separator in that order; 462
  // sets the first, 463 the second.
  request.items = {{461, Utf8ToGbk("删除"), false, false, false},
                   {0, "", false, false, true},
                   {462, Utf8ToGbk("上移"), true, false, false},
                   {463, Utf8ToGbk("下移"), false, true, false}};
  struct Shown {
    QString text;
    bool separator;
    bool enabled;
    bool checked;
  };
  std::vector<Shown> shown;
  const auto chooseLast = [&shown] {
    // A popup menu is not a modal widget, so WhenModal would not find it; a timer started just
    // before the call does the job.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      shown.push_back(
          {action->text(), action->isSeparator(), action->isEnabled(), action->isChecked()});
    }
    // Making the last item active and pressing Return chooses it as a keyboard user would, hence
    // 463 below.
    menu->setActiveAction(menu->actions().last());
    QTest::keyClick(menu, Qt::Key_Return);
  };
  QTimer::singleShot(50, chooseLast);
  EXPECT_EQ(user.AskMenuChoice(request), 463u);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("删除"));
  EXPECT_TRUE(shown[1].separator);
  EXPECT_FALSE(shown[2].enabled) << "greyed";
  EXPECT_TRUE(shown[3].checked);
  QTimer::singleShot(50, [] { QApplication::activePopupWidget()->close(); });
  EXPECT_EQ(user.AskMenuChoice(request), 0u) << "dismissed";
}

TEST(QtUser, TheFileDialogShowsTheFiltersAndGivesTheModulesPath) {
  TheDisplay();
  CQtUser user;
  // A real file is laid down because the dialog is to accept its name; its content does not
  // matter, as only the path is tested.
  const std::string folder = ::testing::TempDir() + "qt_user_file";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/成绩表.xlsx") << "x";
  FILEDIALOGREQUEST request;
  request.bOpen = true;
  request.strTitle = Utf8ToGbk("打开工作簿");
  request.strFilter = Utf8ToGbk("工作簿|*.xls;*.xlsx|所有文件|*.*||");
  request.strInitialDir = LinuxToModulePath(folder);
  QStringList filters;
  QString title;
  WhenModal([&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    // Rejecting an unexpected dialog first lets AskFileName return, so the assertion after it
    // reports a failure instead of the test hanging.
    if (files == nullptr) qobject_cast<QDialog*>(dialog)->reject();
    ASSERT_NE(files, nullptr) << dialog->metaObject()->className();
    filters = files->nameFilters();
    title = files->windowTitle();
    // As a person types the name into the dialog's name field.
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromUtf8("成绩表.xlsx"));
    // QFileDialog makes accept() protected; through QDialog it is public, and being virtual it
    // still runs the file dialog's own version.
    static_cast<QDialog*>(files)->accept();
    // If accept() left the dialog open, rejecting it ends the blocking call and chosen comes back
    // empty.
    if (files->isVisible()) files->reject();
  });
  const std::optional<std::string> chosen = user.AskFileName(request);
  EXPECT_EQ(title, QString::fromUtf8("打开工作簿"));
  // Each "name|patterns" pair of the request becomes one Qt filter, with the patterns in brackets
  // and the semicolon between them turned into a space.
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("工作簿 (*.xls *.xlsx)"),
                                  QString::fromUtf8("所有文件 (*.*)")}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, LinuxToModulePath(folder + "/成绩表.xlsx")) << "the module's own path";
  WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(user.AskFileName(request), std::nullopt);
}

TEST(QtUser, TheFontDialogStartsAtTheGivenFontAndGivesTheChosenOne) {
  TheDisplay();
  CQtUser user;
  FONTREQUEST request;
  request.initial.strFaceName = Utf8ToGbk("宋体");
  // Sizes are in tenths of a point: 120 shows as 12 below, and the 14 chosen comes back as 140.
  request.initial.nPointSizeTenths = 120;
  request.initial.lWeight = 700;
  request.initial.crColor = 0x0000FF;
  QFont shown;
  WhenModal([&](QWidget* dialog) {
    auto* fonts = qobject_cast<QFontDialog*>(dialog);
    if (fonts == nullptr) qobject_cast<QDialog*>(dialog)->reject();
    ASSERT_NE(fonts, nullptr);
    shown = fonts->currentFont();
    QFont chosen = fonts->currentFont();
    chosen.setPointSize(14);
    // Clearing bold is what turns the initial weight of 700 into the 400 expected below.
    chosen.setBold(false);
    chosen.setItalic(true);
    fonts->setCurrentFont(chosen);
    fonts->accept();
  });
  const std::optional<FONTCHOICE> choice = user.AskFont(request);
  EXPECT_EQ(shown.pointSize(), 12);  // (the face and its styles depend on the fonts installed)
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->nPointSizeTenths, 140);
  EXPECT_EQ(choice->lWeight, 400);
  EXPECT_TRUE(choice->bItalic);
  EXPECT_EQ(choice->crColor, 0x0000FFu) << "the colour is kept: the dialog does not choose one";
  WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(user.AskFont(request), std::nullopt);
}

}  // namespace
