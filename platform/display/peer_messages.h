// The messages and notifications the peers send and read, by their numbers (the report list's
// and the rich edit control's are their controls' own, in platform/mfc).
#pragma once

#include "platform/win/message_ids.h"
#include "platform/win/win_types.h"

namespace peer_messages {

constexpr UINT kButtonClick = 0x00F5;         // BM_CLICK
constexpr UINT kComboGetCount = 0x0146;       // CB_GETCOUNT
constexpr UINT kComboGetSelection = 0x0147;   // CB_GETCURSEL
constexpr UINT kComboGetText = 0x0148;        // CB_GETLBTEXT
constexpr UINT kComboGetTextLength = 0x0149;  // CB_GETLBTEXTLEN
constexpr UINT kComboSetSelection = 0x014E;   // CB_SETCURSEL
constexpr WORD kComboSelectionChange = 1;     // CBN_SELCHANGE
constexpr UINT kListGetText = 0x0189;         // LB_GETTEXT
constexpr UINT kListGetTextLength = 0x018A;   // LB_GETTEXTLEN
constexpr UINT kListGetCount = 0x018B;        // LB_GETCOUNT
constexpr UINT kListGetCheck = WM_USER + 0x100;
constexpr UINT kListSetCheck = WM_USER + 0x101;   // acts as a person's tick
constexpr WORD kEditChange = 0x0300;              // EN_CHANGE
constexpr DWORD kButtonTypeMask = 0x000F;
constexpr DWORD kCheckBox = 0x0002;      // BS_CHECKBOX
constexpr DWORD kAutoCheckBox = 0x0003;  // BS_AUTOCHECKBOX
constexpr DWORD kReadOnly = 0x0800;      // ES_READONLY

}  // namespace peer_messages
