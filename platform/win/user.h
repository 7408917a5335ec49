// The person in front of the system: one pluggable interface for everything a person answers
// (message boxes, file, input, font and object dialogs, popup menus). Tests and examhost
// scripts install a scripted user, interactive runs a terminal user; until one is installed
// every question fails loudly instead of being answered by nobody. All texts are GBK bytes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

// MessageBox types: buttons, icon, default button, modality.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

// Dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// The results a message box of this type can end with, in button order.
std::vector<int> MessageBoxButtons(UINT type);
// The button that Enter would press (MB_DEFBUTTONn, the first when out of range).
int MessageBoxDefaultButton(UINT type);
// "OK", "Cancel", "Yes", ... for a result.
const char* MessageBoxButtonName(int result);

// File dialog options.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct FILEDIALOGREQUEST {
  bool bOpen = true;  // open dialog; false: save dialog
  HWND hwndOwner = nullptr;
  std::string strTitle;   // empty: the dialog's standard title
  std::string strFilter;  // "description|pattern|description|pattern||"
  std::string strInitialDir;
  std::string strFileName;  // proposed name
  std::string strDefExt;    // without the dot; empty for none
  DWORD dwFlags = 0;        // OFN_ flags as given by the caller
};

struct INPUTREQUEST {
  HWND hwndOwner = nullptr;
  std::string strCaption;
  std::string strPrompt;
  std::string strInitial;
};

struct FONTCHOICE {
  std::string strFaceName;
  int nPointSizeTenths = 100;  // 10 points
  LONG lWeight = 400;          // 700 is bold
  bool bItalic = false;
  bool bUnderline = false;
  bool bStrikeOut = false;
  COLORREF crColor = 0;
};

struct FONTREQUEST {
  HWND hwndOwner = nullptr;
  FONTCHOICE initial;
  DWORD dwFlags = 0;  // CF_ flags as given by the caller
};

struct OBJECTCHOICE {
  bool bCreateNew = true;    // create a new object of strClassName; false: from strFileName
  std::string strClassName;  // the ProgID of the object to create
  std::string strFileName;   // valid when !bCreateNew
  bool bLink = false;        // link to the file instead of embedding it
  bool bAsIcon = false;      // show the object as an icon
};

struct OBJECTREQUEST {
  HWND hwndOwner = nullptr;
  DWORD dwFlags = 0;
};

struct POPUPMENUITEM {
  UINT nId = 0;
  std::string strText;
  bool bGrayed = false;  // shown but cannot be chosen
  bool bChecked = false;
  bool bSeparator = false;
};

struct POPUPMENUREQUEST {
  HWND hwndOwner = nullptr;
  POINT pt{0, 0};   // screen coordinates
  UINT nFlags = 0;  // TPM_ flags
  std::vector<POPUPMENUITEM> items;
};

// Raised when a user is asked something it has no answer for; the message names the question.
class CUnexpectedPrompt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IUser {
 public:
  virtual ~IUser() = default;
  // One of MessageBoxButtons(type).
  virtual int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                            UINT type) = 0;
  // The chosen path, or nullopt when the dialog is cancelled.
  virtual std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) = 0;
  virtual std::optional<std::string> AskText(const INPUTREQUEST& request) = 0;
  virtual std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) = 0;
  virtual std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) = 0;
  // The id of an item that is not greyed, or 0 when the menu is dismissed.
  virtual UINT AskMenuChoice(const POPUPMENUREQUEST& request) = 0;
};

// The user in force; one that refuses every question (CUnexpectedPrompt) unless one was set.
IUser& CurrentUser();
// Installs user (nullptr restores the refusing user). Not owned.
void SetCurrentUser(IUser* user);

// RAII helper: installs a user for the lifetime of the object, then restores the previous one.
class CScopedUser {
 public:
  explicit CScopedUser(IUser& user);
  ~CScopedUser();
  CScopedUser(const CScopedUser&) = delete;
  CScopedUser& operator=(const CScopedUser&) = delete;

 private:
  IUser* m_pPrevious;
};

// Asks the current user. A result that the type does not offer is treated as the default
// button's, so callers only ever see results they asked for.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
