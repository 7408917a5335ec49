// CRichEditCtrl: finding text and the line operations. Lines end at paragraph breaks and line
// breaks, since a control without a window does not wrap.
#include <algorithm>
#include <vector>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/mfc/rich_text_plain.h"
#include "platform/win/text.h"

namespace {

// Case folding of the letters a search ignores the case of: ASCII, full-width Latin and the
// Latin-1 capitals.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= u'\uFF21' && c <= u'\uFF3A') return static_cast<char16_t>(c + 0x20);
  // U+00D7, the multiplication sign, sits among the capitals but is no letter. Adding 0x20 would
  // make it equal to the division sign U+00F7.
  if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') return static_cast<char16_t>(c + 0x20);
  return c;
}

bool IsWordCharacter(char16_t c) {
  // Underscore counts as part of a word. Chinese characters do not, so a whole-word search still
  // finds a Latin word standing directly between them.
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_' || (c >= u'\u00C0' && c < u'\u0250' && c != u'\u00D7' && c != u'\u00F7') ||
         (c >= u'\uFF10' && c <= u'\uFF19') || (c >= u'\uFF21' && c <= u'\uFF3A') ||
         (c >= u'\uFF41' && c <= u'\uFF5A');
}

// The caller must make sure that cp plus the pattern length stays within the text, as the loop
// does no bounds check.
bool MatchesAt(const std::u16string& strText, std::size_t cp, const std::u16string& strPattern,
               DWORD dwFlags) {
  for (std::size_t i = 0; i < strPattern.size(); ++i) {
    char16_t a = strText[cp + i];
    char16_t b = strPattern[i];
    if (!(dwFlags & FR_MATCHCASE)) {
      a = FoldCase(a);
      b = FoldCase(b);
    }
    if (a != b) return false;
  }
  if (dwFlags & FR_WHOLEWORD) {
    std::size_t nEnd = cp + strPattern.size();
    // The start and end of the text count as word boundaries.
    if (cp > 0 && IsWordCharacter(strText[cp - 1])) return false;
    if (nEnd < strText.size() && IsWordCharacter(strText[nEnd])) return false;
  }
  return true;
}

bool EndsLine(char16_t c) { return c == richtext::kParagraphBreak || c == richtext::kLineBreak; }

std::vector<std::size_t> LineStarts(const std::u16string& strText) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < strText.size(); ++i) {
    if (EndsLine(strText[i])) starts.push_back(i + 1);
  }
  return starts;
}

}  // namespace

long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
  if (pFindText == nullptr) return -1;
  // Set before the other checks, so every failure after this point leaves -1, -1 in chrgText.
  pFindText->chrgText = CHARRANGE{-1, -1};
  if (pFindText->lpstrText == nullptr) return -1;
  // The pattern goes through the same conversion as inserted text, so a CR LF in it becomes the
  // single character the document holds.
  std::u16string strPattern = richtext::CharactersFromPlainText(GbkToUtf16(pFindText->lpstrText));
  const std::u16string& strText = m_Document.Text();
  std::size_t nLength = strText.size();
  std::size_t nPattern = strPattern.size();
  if (nPattern == 0 || nPattern > nLength) return -1;

  long cpMin = pFindText->chrg.cpMin;
  long cpMax = pFindText->chrg.cpMax;
  // A cpMax of -1 searches forward even when FR_DOWN is clear.
  bool bBackward = !(dwFlags & FR_DOWN) && cpMax >= 0 && cpMax < cpMin;
  long nFound = -1;
  if (bBackward) {
    std::size_t nLow = std::min<std::size_t>(static_cast<std::size_t>(cpMax), nLength);
    std::size_t nHigh = std::min<std::size_t>(static_cast<std::size_t>(cpMin), nLength);
    // Here cp is the end of the candidate, so the match nearest cpMin wins: "bc" in "abcabc" from
    // 6 down to 0 is found at 4. The pattern is not empty, so the bound is at least 1 and the
    // unsigned cp cannot wrap below zero.
    for (std::size_t cp = nHigh; cp >= nLow + nPattern; --cp) {
      if (MatchesAt(strText, cp - nPattern, strPattern, dwFlags)) {
        nFound = static_cast<long>(cp - nPattern);
        break;
      }
    }
  } else {
    std::size_t nLow =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(cpMin, 0L)), nLength);
    std::size_t nHigh =
        cpMax < 0 ? nLength : std::min<std::size_t>(static_cast<std::size_t>(cpMax), nLength);
    // The whole match must lie inside the range. In "abcabc" from 2 to 5, "bc" at 4 would end at 6
    // and is not found.
    for (std::size_t cp = nLow; cp + nPattern <= nHigh; ++cp) {
      if (MatchesAt(strText, cp, strPattern, dwFlags)) {
        nFound = static_cast<long>(cp);
        break;
      }
    }
  }
  if (nFound >= 0) {
    pFindText->chrgText = CHARRANGE{static_cast<LONG>(nFound),
                                    static_cast<LONG>(nFound + static_cast<long>(nPattern))};
  }
  return nFound;
}

int CRichEditCtrl::GetLineCount() const {
  return static_cast<int>(LineStarts(m_Document.Text()).size());
}

int CRichEditCtrl::LineIndex(int nLine) const {
  std::vector<std::size_t> starts = LineStarts(m_Document.Text());
  // The line of the selection's start always exists in starts, since both count the same breaks.
  if (nLine < 0) nLine = LineFromChar(-1);
  if (static_cast<std::size_t>(nLine) >= starts.size()) return -1;
  return static_cast<int>(starts[static_cast<std::size_t>(nLine)]);
}

int CRichEditCtrl::LineFromChar(long nIndex) const {
  const std::u16string& strText = m_Document.Text();
  std::size_t cp = nIndex < 0
                       ? m_nSelMin
                       : std::min<std::size_t>(static_cast<std::size_t>(nIndex), strText.size());
  return static_cast<int>(
      std::count_if(strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(cp), EndsLine));
}

std::string CRichEditCtrl::GetLine(int nIndex) const {
  const std::u16string& strText = m_Document.Text();
  std::vector<std::size_t> starts = LineStarts(strText);
  if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= starts.size()) return std::string();
  std::size_t nStart = starts[static_cast<std::size_t>(nIndex)];
  // One less than the next line's start leaves out the break. The last line has no break and runs
  // to the end of the text.
  std::size_t nEnd = static_cast<std::size_t>(nIndex) + 1 < starts.size()
                         ? starts[static_cast<std::size_t>(nIndex) + 1] - 1
                         : strText.size();
  return richtext::PlainTextGbk(m_Document, nStart, nEnd);
}
