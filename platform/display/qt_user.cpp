// The prompts as Qt dialogs.
#include "platform/display/qt_user.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <map>

#include "platform/display/peer_text.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
  // The mask leaves only the icon bits, so the button and default-button bits in the same value
  // don't disturb the match.
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The role only guides how Qt places and treats the button; AskMessageBox finds the answer through
// its own map, so two buttons may share a role.
QMessageBox::ButtonRole RoleOf(int result) {
  switch (result) {
    case IDOK:
    case IDYES:
    case IDRETRY:
    case IDTRYAGAIN:
      return QMessageBox::AcceptRole;
    case IDCANCEL:
    case IDABORT:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::ActionRole;
  }
}

// "Sheets|*.xls;*.xlsx|All|*.*||" as Qt's "Sheets (*.xls *.xlsx);;All (*.*)".
QString QtFilter(const std::string& filter) {
  const QStringList parts = QStringFromGbk(filter).split('|');
  QStringList kinds;
  // Parts go in pairs of name and patterns. The example splits into six parts, the last two empty:
  // i = 0 and i = 2 give the two kinds, and the empty name at i = 4 ends the loop. An empty filter
  // has a single part and gives an empty result.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    kinds << parts[i] + " (" + patterns.replace(';', ' ') + ")";
  }
  return kinds.join(";;");
}

QString LinuxPathOf(const std::string& modulePath) {
  std::string linuxPath;
  // A path that has no Linux form is still used, as its plain text.
  if (ModuleToLinuxPath(modulePath, &linuxPath)) return QString::fromStdString(linuxPath);
  return QStringFromGbk(modulePath);
}

}  // namespace

int CQtUser::AskMessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
  QMessageBox box(IconOf(type), QStringFromGbk(caption), QStringFromGbk(text));
  // Ties each Qt button to the result it stands for, since exec's own return value isn't used.
  std::map<QAbstractButton*, int> results;
  const int preferred = MessageBoxDefaultButton(type);
  for (int result : MessageBoxButtons(type)) {
    QPushButton* button = box.addButton(MessageBoxButtonName(result), RoleOf(result));
    results[button] = result;
    if (result == preferred) box.setDefaultButton(button);
  }
  box.exec();
  auto chosen = results.find(box.clickedButton());
  // A button that isn't in the map, or null, means that the box was closed some other way.
  if (chosen != results.end()) return chosen->second;
  // Closed without a button: cancelled where the box can be cancelled.
  for (const auto& [button, result] : results) {
    if (result == IDCANCEL) return IDCANCEL;
  }
  // Without a cancel button, closing the box counts as the preferred answer.
  return preferred;
}

std::optional<std::string> CQtUser::AskFileName(const FILEDIALOGREQUEST& request) {
  const QString title = QStringFromGbk(request.strTitle);
  // The folder may be empty; the file name then stands alone, so that no leading "/" turns it into
  // a path from the root.
  QString start = LinuxPathOf(request.strInitialDir);
  if (!request.strFileName.empty()) {
    start = start.isEmpty() ? QStringFromGbk(request.strFileName)
                            : start + "/" + QStringFromGbk(request.strFileName);
  }
  const QString filter = QtFilter(request.strFilter);
  QFileDialog::Options options;
  // Qt asks before overwriting unless told not to, so the absence of the flag is what sets an
  // option. Only the save dialog receives it.
  if ((request.dwFlags & OFN_OVERWRITEPROMPT) == 0) options |= QFileDialog::DontConfirmOverwrite;
  const QString path =
      request.bOpen ? QFileDialog::getOpenFileName(nullptr, title, start, filter)
                    : QFileDialog::getSaveFileName(nullptr, title, start, filter, nullptr, options);
  // Qt returns an empty path when the dialog is cancelled.
  if (path.isEmpty()) return std::nullopt;
  return LinuxToModulePath(path.toStdString());
}

std::optional<std::string> CQtUser::AskText(const INPUTREQUEST& request) {
  bool ok = false;
  const QString text = QInputDialog::getText(nullptr, QStringFromGbk(request.strCaption),
                                             QStringFromGbk(request.strPrompt), QLineEdit::Normal,
                                             QStringFromGbk(request.strInitial), &ok);
  // ok tells a cancelled dialog from an empty text that was confirmed: the first gives nullopt,
  // the second "".
  if (!ok) return std::nullopt;
  return GbkFromQString(text);
}

std::optional<FONTCHOICE> CQtUser::AskFont(const FONTREQUEST& request) {
  QFont initial(QStringFromGbk(request.initial.strFaceName));
  // Sizes cross in tenths of a point: 105 shows as 10.5.
  initial.setPointSizeF(request.initial.nPointSizeTenths / 10.0);
  initial.setBold(request.initial.lWeight >= 700);
  initial.setItalic(request.initial.bItalic);
  initial.setUnderline(request.initial.bUnderline);
  initial.setStrikeOut(request.initial.bStrikeOut);
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial);
  if (!ok) return std::nullopt;
  // Starting from the request keeps the values of any fields that the dialog doesn't set.
  FONTCHOICE choice = request.initial;
  choice.strFaceName = GbkFromQString(font.family());
  // Adding 0.5 before the cast rounds to the nearest tenth, so a product that falls just under 105
  // still gives 105.
  choice.nPointSizeTenths = static_cast<int>(font.pointSizeF() * 10 + 0.5);
  // Only two weights come back: a font requested at 900 opens as bold and returns as 700.
  choice.lWeight = font.bold() ? 700 : 400;
  choice.bItalic = font.italic();
  choice.bUnderline = font.underline();
  choice.bStrikeOut = font.strikeOut();
  return choice;
}

std::optional<OBJECTCHOICE> CQtUser::AskObject(const OBJECTREQUEST&) {
  bool ok = false;
  const QString progId = QInputDialog::getText(nullptr, QString::fromUtf8("插入对象"),
                                               QString::fromUtf8("对象类型 (ProgID):"),
                                               QLineEdit::Normal, QString(), &ok);
  // Unlike in AskText, a confirmed but empty answer also counts as no choice, as there is no class
  // to name.
  if (!ok || progId.isEmpty()) return std::nullopt;
  OBJECTCHOICE choice;
  choice.strClassName = GbkFromQString(progId);
  return choice;
}

UINT CQtUser::AskMenuChoice(const POPUPMENUREQUEST& request) {
  QMenu menu;
  std::map<QAction*, UINT> ids;
  for (const POPUPMENUITEM& item : request.items) {
    if (item.bSeparator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QStringFromGbk(item.strText));
    action->setEnabled(!item.bGrayed);
    // Qt ignores setChecked on an action that isn't checkable, so this has to come first;
    // unchecked items stay plain.
    action->setCheckable(item.bChecked);
    action->setChecked(item.bChecked);
    // Separators never get here, so only real items can yield an id.
    ids[action] = item.nId;
  }
  // exec waits until the menu closes and returns null when nothing was picked; null isn't in ids,
  // so the answer is then 0. The actions belong to menu, which outlives the lookup.
  QAction* chosen =
      menu.exec(QPoint(static_cast<int>(request.pt.x), static_cast<int>(request.pt.y)));
  auto found = ids.find(chosen);
  return found != ids.end() ? found->second : 0;
}
