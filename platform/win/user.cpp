// The current user, the user that refuses every question, and MessageBoxA.
#include "platform/win/user.h"

#include <algorithm>
#include <atomic>

#include "platform/win/text.h"

namespace {

// Stands in until a user is installed: a question nobody can answer is an error, not a silent
// default.
class CRefusingUser : public IUser {
 public:
  // The message is converted from GBK to UTF-8 because it ends up in exception text, not in a
  // dialog. Throwing also means MessageBoxA never reaches its fallback to the default button when
  // nobody is installed.
  int AskMessageBox(HWND, const std::string& text, const std::string& caption, UINT) override {
    throw CUnexpectedPrompt("no user to answer message box \"" + GbkToUtf8(text) +
                            "\" (caption \"" + GbkToUtf8(caption) + "\")");
  }
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& r) override {
    throw CUnexpectedPrompt(std::string("no user to answer a file ") + (r.bOpen ? "open" : "save") +
                            " dialog");
  }
  std::optional<std::string> AskText(const INPUTREQUEST& r) override {
    throw CUnexpectedPrompt("no user to answer input dialog \"" + GbkToUtf8(r.strPrompt) + "\"");
  }
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST&) override {
    throw CUnexpectedPrompt("no user to answer a font dialog");
  }
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST&) override {
    throw CUnexpectedPrompt("no user to answer an object dialog");
  }
  UINT AskMenuChoice(const POPUPMENUREQUEST&) override {
    throw CUnexpectedPrompt("no user to answer a popup menu");
  }
};

CRefusingUser g_refusingUser;
// Null means that the refusing user is in force. The atomic covers only the pointer, so an
// installed user must stay alive until it has been replaced and no thread is still asking it.
std::atomic<IUser*> g_pInstalled{nullptr};

}  // namespace

// Only the low four bits select the buttons, so icon and default-button bits may stay in type:
// 0x124 masks to 4 and gives Yes and No. Unknown values yield OK alone, so the list is never
// empty, which MessageBoxDefaultButton relies on when it calls front().
std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

int MessageBoxDefaultButton(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // The shift turns the MB_DEFBUTTON bits into a zero-based index. For 0x124 it is 1, which picks
  // IDNO; MB_DEFBUTTON4 gives 3, which is past the end of a three-button box, so the first button
  // is used.
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

const char* MessageBoxButtonName(int result) {
  switch (result) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "Abort";
    case IDRETRY:
      return "Retry";
    case IDIGNORE:
      return "Ignore";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    case IDTRYAGAIN:
      return "Try Again";
    case IDCONTINUE:
      return "Continue";
    default:
      return "?";
  }
}

IUser& CurrentUser() {
  IUser* user = g_pInstalled.load();
  return user ? *user : g_refusingUser;
}

void SetCurrentUser(IUser* user) { g_pInstalled.store(user); }

// The initializer runs before the body, so the old user is saved before it is replaced. Nested
// scopes must end in reverse order, or a destructor puts back a user that is no longer meant to be
// in force.
CScopedUser::CScopedUser(IUser& user) : m_pPrevious(g_pInstalled.load()) { SetCurrentUser(&user); }

CScopedUser::~CScopedUser() { SetCurrentUser(m_pPrevious); }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // The platform's box shows "Error" when no caption is given.
  const int result =
      CurrentUser().AskMessageBox(owner, text ? text : "", caption ? caption : "Error", type);
  const std::vector<int> buttons = MessageBoxButtons(type);
  // For example, IDCANCEL answered to a plain MB_YESNO box is not in the list and becomes IDYES,
  // the first button.
  if (std::find(buttons.begin(), buttons.end(), result) == buttons.end()) {
    return MessageBoxDefaultButton(type);
  }
  return result;
}
