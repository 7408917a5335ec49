// The structures and constants of the rich edit control's interface: stream formats and the
// stream callback, character formats, ranges, search and embedded-object records. Narrow
// (GBK) versions only, as the module uses them.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

using DWORD_PTR = std::uintptr_t;
using LPBYTE = BYTE*;

// Stream formats and flags.
constexpr int SF_TEXT = 0x0001;
constexpr int SF_RTF = 0x0002;
constexpr int SF_RTFNOOBJS = 0x0003;
constexpr int SF_UNICODE = 0x0010;
constexpr int SFF_SELECTION = 0x8000;

// Reads or writes up to cb bytes at pbBuff and stores the count in *pcb; a nonzero result is an
// error that stops the stream and is left in EDITSTREAM::dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

struct EDITSTREAM {
  DWORD_PTR dwCookie;  // handed to the callback unchanged
  DWORD dwError;       // set by the control: the callback's error, or 0
  EDITSTREAMCALLBACK pfnCallback;
};

// dwError values of the control's own (the callback's own results are passed on unchanged).
constexpr DWORD E_RICHEDIT_INVALIDARG = 0x80070057;  // no callback, or an unknown format
constexpr DWORD E_RICHEDIT_BADCOUNT = 0x8007001D;    // the callback reported a count outside 0..cb,
                                                     // or took no bytes of a chunk written out

constexpr int LF_FACESIZE = 32;

// dwMask bits.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_ALL =
    CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;

// dwEffects bits.
constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_STRIKEOUT = 0x00000008;
constexpr DWORD CFE_PROTECTED = 0x00000010;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

constexpr BYTE GB2312_CHARSET = 134;

struct CHARFORMAT {
  UINT cbSize;                   // sizeof(CHARFORMAT); other values are refused
  DWORD dwMask;                  // which of the fields below are valid
  DWORD dwEffects;               // CFE_* bits, valid as dwMask says
  LONG yHeight;                  // twips, with CFM_SIZE
  LONG yOffset;                  // not kept
  COLORREF crTextColor;          // with CFM_COLOR, unless dwEffects has CFE_AUTOCOLOR
  BYTE bCharSet;                 // reported as GB2312_CHARSET; not kept
  BYTE bPitchAndFamily;          // not kept
  char szFaceName[LF_FACESIZE];  // GBK, zero-terminated, with CFM_FACE
};

struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;  // -1: to the end of the text
};

// FindText flags.
constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;

struct FINDTEXTEX {
  CHARRANGE chrg;      // where to search
  LPCSTR lpstrText;    // GBK text to find
  CHARRANGE chrgText;  // set by FindText: the range found, or -1, -1
};

// GetTextLengthEx flags.
constexpr DWORD GTL_DEFAULT = 0;
constexpr DWORD GTL_USECRLF = 1;
constexpr DWORD GTL_NUMCHARS = 8;
constexpr DWORD GTL_NUMBYTES = 16;

// Display aspects of embedded objects.
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DVASPECT_ICON = 4;

using SIZEL = SIZE;

// An embedded object as the control reports it.
struct REOBJECT {
  DWORD cbStruct;  // sizeof(REOBJECT)
  LONG cp;         // character position of the object
  SIZEL sizel;     // size in HIMETRIC (0.01 mm); 0 when the object declares none
  DWORD dvaspect;  // DVASPECT_CONTENT or DVASPECT_ICON
  DWORD dwFlags;   // not kept, 0
  DWORD dwUser;    // not kept, 0
};
