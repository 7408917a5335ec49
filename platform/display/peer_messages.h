// The messages and notifications the peers send and read, by their numbers.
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
constexpr UINT kListViewGetCount = 0x1004;        // LVM_GETITEMCOUNT
constexpr UINT kListViewGetNext = 0x100C;         // LVM_GETNEXTITEM
constexpr UINT kListViewGetColumnWidth = 0x101D;  // LVM_GETCOLUMNWIDTH
constexpr UINT kListViewGetText = 0x102D;         // LVM_GETITEMTEXTA
constexpr LPARAM kListViewSelected = 0x0002;      // LVNI_SELECTED
constexpr int kListViewRowHeight = 16;            // rows from the top, without a header
constexpr WORD kEditChange = 0x0300;              // EN_CHANGE
constexpr DWORD kButtonTypeMask = 0x000F;
constexpr DWORD kCheckBox = 0x0002;      // BS_CHECKBOX
constexpr DWORD kAutoCheckBox = 0x0003;  // BS_AUTOCHECKBOX
constexpr DWORD kMultiLine = 0x0004;     // ES_MULTILINE
constexpr DWORD kReadOnly = 0x0800;      // ES_READONLY

// lParam of LVM_GETITEMTEXTA.
struct ListViewItem {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

}  // namespace peer_messages
