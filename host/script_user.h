// The person of a session script as the module's user: it answers the prompts the script
// expects, in order (message boxes, input, file, font and object dialogs, popup menus), prints
// each one answered, and records the first prompt it did not expect (the script then fails with
// that prompt's text). Texts at its interface are UTF-8; the module asks in GBK.
#pragma once

#include <deque>
#include <string>

#include "platform/win/user.h"

class ScriptUser : public IUser {
 public:
  // The next prompt must show text (UTF-8; a final '*' matches any rest) and gets answer:
  //   message box     a button: OK, Cancel, Yes, No, Retry, Abort, Ignore
  //   input dialog    the text typed (Cancel cancels)
  //   file dialog     text: its title ("打开" or "另存为" when it has none); answer: a path,
  //                   a Linux one given in the module's form (Cancel cancels)
  //   font dialog     text "字体"; answer: FACE SIZE [bold] [italic] [underline] [strikeout]
  //   object dialog   text "插入对象"; answer: new PROGID | file PATH [link] [icon]
  //   popup menu      text "菜单"; answer: the text of the item chosen (Cancel dismisses)
  void Expect(const std::string& text, const std::string& answer);
  // The text of the first prompt nobody expected, or "" when every prompt was expected.
  const std::string& Unexpected() const { return unexpected_; }
  bool HasPending() const { return !expected_.empty(); }

  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override;
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override;
  std::optional<std::string> AskText(const INPUTREQUEST& request) override;
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override;
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override;
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override;

 private:
  struct Expectation {
    std::string text;
    std::string answer;
  };
  // Takes the expectation for a prompt of this UTF-8 text; throws CUnexpectedPrompt.
  Expectation Take(const std::string& text);
  [[noreturn]] void Refuse(const std::string& text);

  std::deque<Expectation> expected_;
  std::string unexpected_;
};

// A prompt's text on one line: line feeds as \n, tabs as \t.
std::string OneLine(const std::string& text);
// Prints a prompt answered, as every user of examhost prints it (UTF-8, the text on one line):
//   prompt CAPTION: TEXT -> ANSWER
void PrintPrompt(const std::string& caption, const std::string& text, const std::string& answer);
