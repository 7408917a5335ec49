// The person at the display: message boxes with their caption, icon and buttons, the file,
// input and font dialogs, the insert-object question and popup menus, as Qt dialogs. Texts
// arrive and leave as GBK; paths cross as the module's drive paths.
#pragma once

#include "platform/win/user.h"

class CQtUser : public IUser {
 public:
  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override;
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override;
  std::optional<std::string> AskText(const INPUTREQUEST& request) override;
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override;
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override;
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override;
};
