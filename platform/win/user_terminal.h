// A user at a terminal: each question is printed to the error stream (UTF-8) and the answer
// read as one line from the input stream (UTF-8, handed on as GBK). The end of the input
// cancels what can be cancelled and otherwise takes the default button.
#pragma once

#include <iosfwd>

#include "platform/win/user.h"

class CTerminalUser : public IUser {
 public:
  // Reads answers from in and writes questions to out (standard input and error by default).
  CTerminalUser();
  CTerminalUser(std::istream& in, std::ostream& out);

  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override;
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override;
  std::optional<std::string> AskText(const INPUTREQUEST& request) override;
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override;
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override;
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override;

 private:
  // One answer line in GBK, or nullopt at the end of the input.
  std::optional<std::string> ReadLine();

  std::istream& m_in;
  std::ostream& m_out;
};
