// CRichEditCtrl: character formats between the CHARFORMAT structure of the interface (GBK face
// name, height in twips) and the document model (UTF-16 face name, half-points).
#include <algorithm>
#include <cstring>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/text.h"

using richtext::CharFormat;

namespace {

// The face name's GBK bytes, cut before LF_FACESIZE - 1 bytes without splitting a character.
void CopyFaceName(const std::u16string& strFace, char (&szFaceName)[LF_FACESIZE]) {
  std::string strGbk = Utf16ToGbk(strFace);
  std::size_t nLength = 0;
  while (nLength < strGbk.size()) {
    // Steps over whole characters. With LF_FACESIZE at 32, sixteen two-byte characters need 32
    // bytes, so the copy stops after fifteen, at 30.
    std::size_t nChar = IsGbkLeadByte(static_cast<unsigned char>(strGbk[nLength])) ? 2 : 1;
    if (nLength + nChar > LF_FACESIZE - 1) break;
    nLength += nChar;
  }
  // Zeroing the whole array supplies the terminator, as at most LF_FACESIZE - 1 bytes are copied.
  std::memset(szFaceName, 0, LF_FACESIZE);
  // A lone lead byte at the end would count as two and carry nLength past the string, hence the
  // minimum.
  std::memcpy(szFaceName, strGbk.data(), std::min(nLength, strGbk.size()));
}

// Changes just the fields named in dwMask, so one attribute can be set over mixed text without
// flattening the others.
void ApplyCharFormat(const CHARFORMAT& cf, CharFormat& format) {
  if (cf.dwMask & CFM_BOLD) format.bold = (cf.dwEffects & CFE_BOLD) != 0;
  if (cf.dwMask & CFM_ITALIC) format.italic = (cf.dwEffects & CFE_ITALIC) != 0;
  if (cf.dwMask & CFM_UNDERLINE) format.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  if (cf.dwMask & CFM_STRIKEOUT) format.strike = (cf.dwEffects & CFE_STRIKEOUT) != 0;
  if (cf.dwMask & CFM_COLOR) {
    format.auto_colour = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
    // An automatic colour is stored with colour 0, so two automatic formats do not differ by a
    // leftover value.
    format.colour = format.auto_colour ? 0 : (cf.crTextColor & 0x00FFFFFF);
  }
  if (cf.dwMask & CFM_SIZE) {
    // Ten twips make a half-point, and adding 5 rounds to the nearest: 214 gives 21 and 215 gives
    // 22. A height of 0 or less is raised to 1.
    long nHalfPoints = (static_cast<long>(cf.yHeight) + 5) / 10;
    format.size_half_points =
        static_cast<int>(std::clamp<long>(nHalfPoints, 1, richtext::kMaxSizeHalfPoints));
  }
  if (cf.dwMask & CFM_FACE) {
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    std::size_t nLength = strnlen(cf.szFaceName, LF_FACESIZE);
    format.face = GbkToUtf16(std::string_view(cf.szFaceName, nLength));
  }
}

// Every field here is filled whatever dwMask says; the mask only tells the caller which values
// hold for the whole range.
void FillCharFormat(const CharFormat& format, DWORD dwMask, CHARFORMAT& cf) {
  cf.dwMask = dwMask;
  cf.dwEffects = (format.bold ? CFE_BOLD : 0) | (format.italic ? CFE_ITALIC : 0) |
                 (format.underline ? CFE_UNDERLINE : 0) | (format.strike ? CFE_STRIKEOUT : 0) |
                 (format.auto_colour ? CFE_AUTOCOLOR : 0);
  cf.yHeight = format.size_half_points * 10;
  cf.yOffset = 0;
  cf.crTextColor = format.auto_colour ? 0 : format.colour;
  cf.bCharSet = GB2312_CHARSET;
  cf.bPitchAndFamily = 0;
  CopyFaceName(format.face, cf.szFaceName);
}

// The dwMask bits on which a and b agree.
DWORD SameFields(const CharFormat& a, const CharFormat& b) {
  DWORD dwMask = 0;
  if (a.bold == b.bold) dwMask |= CFM_BOLD;
  if (a.italic == b.italic) dwMask |= CFM_ITALIC;
  if (a.underline == b.underline) dwMask |= CFM_UNDERLINE;
  if (a.strike == b.strike) dwMask |= CFM_STRIKEOUT;
  // Two automatic colours agree without comparing colour, and an automatic one never agrees with
  // an explicit one.
  if (a.auto_colour == b.auto_colour && (a.auto_colour || a.colour == b.colour)) {
    dwMask |= CFM_COLOR;
  }
  if (a.size_half_points == b.size_half_points) dwMask |= CFM_SIZE;
  if (a.face == b.face) dwMask |= CFM_FACE;
  return dwMask;
}

}  // namespace

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
  if (cf.cbSize != sizeof(CHARFORMAT)) return FALSE;
  m_Document.ChangeFormat(m_nSelMin, m_nSelMax,
                          [&cf](CharFormat& format) { ApplyCharFormat(cf, format); });
  // Applied even when text is selected, so a following ReplaceSel uses the new format. The next
  // SetSel computes the insertion format afresh from the text.
  ApplyCharFormat(cf, m_cfInsertion);
  return TRUE;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
  if (cf.cbSize != sizeof(CHARFORMAT)) return 0;
  std::size_t nEnd = std::min(m_nSelMax, m_Document.Length());
  if (m_nSelMin >= nEnd) {
    FillCharFormat(m_cfInsertion, CFM_ALL, cf);
    return CFM_ALL;
  }
  const CharFormat& first = m_Document.FormatAt(m_nSelMin);
  DWORD dwMask = CFM_ALL;
  // Each character is compared with the first, and a bit once lost stays lost. If one of three
  // characters is italic, CFM_ITALIC is cleared. The scan stops early when no bit is left.
  for (std::size_t i = m_nSelMin + 1; i < nEnd && dwMask != 0; ++i) {
    dwMask &= SameFields(first, m_Document.FormatAt(i));
  }
  FillCharFormat(first, dwMask, cf);
  return dwMask;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
  if (cf.cbSize != sizeof(CHARFORMAT)) return FALSE;
  ApplyCharFormat(cf, m_cfDefault);
  // Existing text keeps its formats. With no text, the insertion format has to follow the default,
  // or the next ReplaceSel would use the old one.
  if (m_Document.Empty()) m_cfInsertion = m_cfDefault;
  return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const {
  if (cf.cbSize != sizeof(CHARFORMAT)) return 0;
  FillCharFormat(m_cfDefault, CFM_ALL, cf);
  return CFM_ALL;
}
