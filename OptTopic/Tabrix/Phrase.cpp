// COptCatalog::MakePhrase: words the captured value of one property sub-item, as in
// "字号设为10.50、". One row per (category, sub-item bit) reads its values in order and formats
// them; every phrase but two fixed ones ends with the enumeration comma "、", so capture can
// simply concatenate them.
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/PhraseTables.h"

namespace {

// Margins come in points and are worded in centimetres (1 / 28.35).
constexpr double kCentimetresPerPoint = 0.03527336860670194;

// The values of one call. A row that reads a value the caller did not pass, or a text where a
// number belongs (or the other way round), fails instead of wording something made up.
class CPhraseArgs {
 public:
  // The span is a view, not a copy, so the caller's values must outlive this object; MakePhrase
  // keeps it on its own stack for the length of one call.
  explicit CPhraseArgs(std::span<const CPhraseValue> values) : m_values(values) {}

  // The index is checked before the element is touched, so a row that wants more values than were
  // passed gets false instead of reading past the end.
  bool Long(size_t nIndex, LONG& nValue) const { return nIndex < m_values.size() && m_values[nIndex].GetLong(nValue); }
  bool Double(size_t nIndex, double& dValue) const {
    return nIndex < m_values.size() && m_values[nIndex].GetDouble(dValue);
  }
  bool Text(size_t nIndex, CString& strValue) const {
    return nIndex < m_values.size() && m_values[nIndex].GetText(strValue);
  }
  // A Boolean is set when its 32 bits are non-zero; some spreadsheet members are read only by
  // their low 16 bits.
  bool Flag(size_t nIndex, bool& bValue, bool bLow16Only = false) const {
    LONG nValue = 0;
    // A missing value or a text fails here and leaves bValue as the caller set it, so a row can
    // tell "not set" from "not readable".
    if (!Long(nIndex, nValue)) return false;
    // 0x00010000 shows the difference: it is set when all 32 bits count and clear when only the
    // low 16 do. A true of -1 or 1 is set either way.
    bValue = bLow16Only ? (nValue & 0xFFFF) != 0 : nValue != 0;
    return true;
  }

 private:
  std::span<const CPhraseValue> m_values;
};

using PFNPHRASE = bool (*)(const CPhraseArgs& args, CString& strPhrase);

// Phrases that only look a value up; a value without a text gives "".
bool FromTable(const CPhraseArgs& args, std::span<const PHRASECODETEXT> table, CString& strPhrase) {
  LONG nValue = 0;
  // False means that the value could not be read, while true with "" means that the code has no
  // row. PaperSize relies on this difference; MakePhrase returns an empty string for both.
  if (!args.Long(0, nValue)) return false;
  const char* pszText = LookupPhraseText(table, nValue);
  strPhrase = pszText ? pszText : "";
  return true;
}

// A prefix followed by the names of the flags that are set, or by "无" when none is.
bool FlagList(const CPhraseArgs& args, const char* pszPrefix, std::initializer_list<const char*> names,
              bool bLow16Only, CString& strPhrase) {
  CString strSet;
  size_t nIndex = 0;
  // Names and values run in parallel, so the order of the list is the order in which the caller
  // must pass the flags. One unreadable flag fails the whole phrase, even when others are set: a
  // partial list would claim that the rest are off.
  for (const char* pszName : names) {
    bool bSet = false;
    if (!args.Flag(nIndex++, bSet, bLow16Only)) return false;
    if (bSet) strSet += pszName;
  }
  strPhrase = CString(pszPrefix) + (strSet.IsEmpty() ? CString("无") : strSet);
  return true;
}

// A colour read from a double is truncated to its integer value first.
bool FormatColour(const CPhraseArgs& args, const char* pszPrefix, CString& strPhrase) {
  LONG nColour = 0;
  // Long also accepts doubles, so 4278190080.0 arrives as 0xFF000000 and is looked up as that
  // colour, not as an out-of-range number.
  if (!args.Long(0, nColour)) return false;
  strPhrase.Format("%s%s、", pszPrefix, COptCatalog::ColourName(nColour).c_str());
  return true;
}

bool FormatDouble(const CPhraseArgs& args, const char* pszPrefix, CString& strPhrase) {
  double dValue = 0.0;
  // Integers are accepted too and get the same two decimals: 12 after "字号设为" becomes "字号设为12.00、".
  if (!args.Double(0, dValue)) return false;
  strPhrase.Format("%s%.2f、", pszPrefix, dValue);
  return true;
}

// pszPrefix"text"、 with the text between ASCII double quotes.
bool FormatQuoted(const CPhraseArgs& args, const char* pszPrefix, CString& strPhrase) {
  CString strText;
  // Only a missing or non-text value fails; an empty text still gives a phrase, with nothing
  // between the quotes.
  if (!args.Text(0, strText)) return false;
  strPhrase.Format("%s\"%s\"、", pszPrefix, strText.c_str());
  return true;
}

// Stops at the first value that is not a text, which may leave the array partly filled, so callers
// must return before using it when this gives false.
bool ThreeTexts(const CPhraseArgs& args, CString (&arrTexts)[3]) {
  return args.Text(0, arrTexts[0]) && args.Text(1, arrTexts[1]) && args.Text(2, arrTexts[2]);
}

bool ChartStyle(const CPhraseArgs& args, CString& strPhrase) {
  LONG nType = 0;
  // The chart-type texts are bare names, unlike the alignment rows, so the prefix and the closing
  // "、" are added here instead of the row being copied by FromTable.
  if (!args.Long(0, nType)) return false;
  strPhrase.Format("图表样式设为%s、", COptCatalog::ChartTypeName(nType).c_str());
  return true;
}

// The rows hold whole phrases, prefix and "、" included: -4108 gives "水平对齐设为居中、" unchanged.
bool HorizontalAlignment(const CPhraseArgs& args, CString& strPhrase) {
  return FromTable(args, g_phraseHorizontalAlignments, strPhrase);
}

// Needs its own table because the codes overlap: -4108 is a row in both alignment tables, with a
// different phrase in each.
bool VerticalAlignment(const CPhraseArgs& args, CString& strPhrase) {
  return FromTable(args, g_phraseVerticalAlignments, strPhrase);
}

bool Indent(const CPhraseArgs& args, CString& strPhrase) {
  LONG nLevel = 0;
  if (!args.Long(0, nLevel)) return false;
  // The cast makes the argument the int that %d expects; LONG need not be that type, and variable
  // arguments are not converted.
  strPhrase.Format("缩进为%d、", static_cast<int>(nLevel));
  return true;
}

bool TextOrientation(const CPhraseArgs& args, CString& strPhrase) {
  constexpr LONG kUpward = -4171, kDownward = -4170, kHorizontal = -4128;
  LONG nOrientation = 0;
  if (!args.Long(0, nOrientation)) return false;
  // The three special constants must be tested before the general case, which would word -4171 as
  // an angle. Other values are degrees with an explicit sign, so 45 gives "+45度" and -30 gives
  // "-30度".
  if (nOrientation == kUpward) strPhrase = "文字方向为90度、";
  else if (nOrientation == kDownward) strPhrase = "文字方向为-90度、";
  else if (nOrientation == kHorizontal) strPhrase = "文字方向为0度、";
  else strPhrase.Format("文字方向为%+d度、", static_cast<int>(nOrientation));
  return true;
}

bool TextControl(const CPhraseArgs& args, CString& strPhrase) {
  // The values are merge, wrap and shrink, in that order, each judged by its low 16 bits.
  return FlagList(args, "文本设置设为", {"合并单元格、", "自动换行、", "缩小字体填充、"}, true, strPhrase);
}

bool FontName(const CPhraseArgs& args, CString& strPhrase) {
  CString strName;
  if (!args.Text(0, strName)) return false;
  strPhrase.Format("字体改为%s、", strName.c_str());
  return true;
}

bool FontStyle(const CPhraseArgs& args, CString& strPhrase) {
  bool bBold = false, bItalic = false;
  // Both flags are read before anything is worded, bold first and italic second, so a missing
  // italic never passes for plain bold.
  if (!args.Flag(0, bBold, true) || !args.Flag(1, bItalic, true)) return false;
  if (bBold && bItalic) strPhrase = "字型设为倾斜并加粗、";
  else if (bBold) strPhrase = "字型设为加粗、";
  else if (bItalic) strPhrase = "字型设为倾斜、";
  else strPhrase = "字型设为常规、";
  return true;
}

bool FontSize(const CPhraseArgs& args, CString& strPhrase) { return FormatDouble(args, "字号设为", strPhrase); }

bool FontColour(const CPhraseArgs& args, CString& strPhrase) { return FormatColour(args, "字体颜色设为", strPhrase); }

bool Underline(const CPhraseArgs& args, CString& strPhrase) { return FromTable(args, g_phraseUnderlines, strPhrase); }

bool FontEffects(const CPhraseArgs& args, CString& strPhrase) {
  // The values are strikethrough, subscript and superscript, in that order; 1, 0, 1 gives
  // "特殊效果设为删除线、上标、".
  return FlagList(args, "特殊效果设为", {"删除线、", "下标、", "上标、"}, true, strPhrase);
}

bool BackgroundColour(const CPhraseArgs& args, CString& strPhrase) {
  return FormatColour(args, "背景色设为", strPhrase);
}

bool Pattern(const CPhraseArgs& args, CString& strPhrase) { return FromTable(args, g_phrasePatterns, strPhrase); }

bool PatternColour(const CPhraseArgs& args, CString& strPhrase) {
  return FormatColour(args, "图案色设为", strPhrase);
}

// The width is worded in the unit it arrives in, without the centimetre conversion that Margins
// applies.
bool ColumnWidth(const CPhraseArgs& args, CString& strPhrase) { return FormatDouble(args, "宽度", strPhrase); }

bool RowHeight(const CPhraseArgs& args, CString& strPhrase) { return FormatDouble(args, "高度", strPhrase); }

bool CommentText(const CPhraseArgs& args, CString& strPhrase) { return FormatQuoted(args, "批注内容为", strPhrase); }

bool LinkAddress(const CPhraseArgs& args, CString& strPhrase) { return FormatQuoted(args, "链接地址为", strPhrase); }

bool LinkText(const CPhraseArgs& args, CString& strPhrase) { return FormatQuoted(args, "显示文本为", strPhrase); }

bool LinkScreenTip(const CPhraseArgs& args, CString& strPhrase) { return FormatQuoted(args, "屏幕提示为", strPhrase); }

bool PageOrientation(const CPhraseArgs& args, CString& strPhrase) {
  constexpr LONG kPortrait = 1;
  LONG nOrientation = 0;
  if (!args.Long(0, nOrientation)) return false;
  // Every value other than 1 is worded as landscape.
  strPhrase.Format("页面方向设为%s、", nOrientation == kPortrait ? "纵向" : "横向");
  return true;
}

// A zoom of 0 means the page is fitted to a number of pages wide and tall.
bool PageZoom(const CPhraseArgs& args, CString& strPhrase) {
  LONG nZoom = 0, nWide = 0, nTall = 0;
  if (!args.Long(0, nZoom)) return false;
  // The two page counts are read only when the zoom is 0, so a caller with a percentage may pass
  // that value alone: 85 gives "缩放比例设为85%、". A Boolean false also reads as 0 and takes the fitted
  // branch, where 0, 1, 2 gives " 调整为1宽、2高、".
  if (nZoom != 0) {
    strPhrase.Format("缩放比例设为%d%%、", static_cast<int>(nZoom));
    return true;
  }
  if (!args.Long(1, nWide) || !args.Long(2, nTall)) return false;
  strPhrase.Format(" 调整为%d宽、%d高、", static_cast<int>(nWide), static_cast<int>(nTall));
  return true;
}

bool PaperSize(const CPhraseArgs& args, CString& strPhrase) {
  if (!FromTable(args, g_phrasePapers, strPhrase)) return false;
  // FromTable succeeded but found no row, so a readable but unlisted size is still reported, where
  // the other table phrases stay empty.
  if (strPhrase.IsEmpty()) strPhrase = "纸张大小为未知纸张、";
  return true;
}

bool FirstPageNumber(const CPhraseArgs& args, CString& strPhrase) {
  constexpr LONG kAutomatic = -4105;
  LONG nNumber = 0;
  if (!args.Long(0, nNumber)) return false;
  // The automatic constant is tested first, as it would otherwise be printed as page number -4105.
  if (nNumber == kAutomatic) strPhrase = "起始页码设为自动";
  else strPhrase.Format("起始页码设为%d、", static_cast<int>(nNumber));
  return true;
}

bool Margins(const CPhraseArgs& args, CString& strPhrase) {
  double dTop = 0, dBottom = 0, dLeft = 0, dRight = 0;
  // The order is top, bottom, left, right, and all four are needed for a phrase. A margin of 72
  // points becomes 72 × 0.035273 = 2.5397, worded as 2.54.
  if (!args.Double(0, dTop) || !args.Double(1, dBottom) || !args.Double(2, dLeft) || !args.Double(3, dRight))
    return false;
  strPhrase.Format("上边距为%.2f、下边距为%.2f、左边距为%.2f、右边距为%.2f、", dTop * kCentimetresPerPoint,
                   dBottom * kCentimetresPerPoint, dLeft * kCentimetresPerPoint, dRight * kCentimetresPerPoint);
  return true;
}

bool HeaderFooterMargins(const CPhraseArgs& args, CString& strPhrase) {
  double dHeader = 0, dFooter = 0;
  if (!args.Double(0, dHeader) || !args.Double(1, dFooter)) return false;
  strPhrase.Format("页眉高为%.2f、页脚高为%.2f、", dHeader * kCentimetresPerPoint, dFooter * kCentimetresPerPoint);
  return true;
}

bool Centring(const CPhraseArgs& args, CString& strPhrase) {
  // Unlike the cell and font flags, these are judged by all 32 bits.
  return FlagList(args, "居中方式为", {"水平居中、", "垂直居中、"}, false, strPhrase);
}

bool PageHeader(const CPhraseArgs& args, CString& strPhrase) {
  CString arrTexts[3];
  if (!ThreeTexts(args, arrTexts)) return false;
  // The brackets keep an empty section visible: "", "A", "" gives "左页眉为[]、中页眉为[A]、右页眉为[]、".
  strPhrase.Format("左页眉为[%s]、中页眉为[%s]、右页眉为[%s]、", arrTexts[0].c_str(), arrTexts[1].c_str(),
                   arrTexts[2].c_str());
  return true;
}

bool PageFooter(const CPhraseArgs& args, CString& strPhrase) {
  CString arrTexts[3];
  if (!ThreeTexts(args, arrTexts)) return false;
  strPhrase.Format("左页脚为[%s]、中页脚为[%s]、右页脚为[%s]、", arrTexts[0].c_str(), arrTexts[1].c_str(),
                   arrTexts[2].c_str());
  return true;
}

bool PrintArea(const CPhraseArgs& args, CString& strPhrase) {
  CString strArea;
  if (!args.Text(0, strArea)) return false;
  strPhrase.Format("打印区域设为%s、", strArea.c_str());
  return true;
}

bool PrintTitles(const CPhraseArgs& args, CString& strPhrase) {
  CString strRows, strColumns;
  // Title rows come first and title columns second; both must be texts, though either may be
  // empty.
  if (!args.Text(0, strRows) || !args.Text(1, strColumns)) return false;
  strPhrase.Format("顶端标题区域为%s、左端标题区域为%s、", strRows.c_str(), strColumns.c_str());
  return true;
}

// Any value other than the two named ones is worded as printed where shown on the sheet.
const char* PrintCommentsWording(LONG nComments) {
  constexpr LONG kAtEnd = 1, kNone = -4142;
  if (nComments == kAtEnd) return "在工作表末尾";
  if (nComments == kNone) return "不";
  return "如同工作表中显示";
}

bool PrintOptions(const CPhraseArgs& args, CString& strPhrase) {
  bool bGridlines = false, bHeadings = false, bBlackAndWhite = false, bDraft = false;
  LONG nComments = 0;
  // The fourth value is a constant rather than a flag, so it is read with Long and worded by
  // PrintCommentsWording. For 1, 0, 1, -4142, 0 the phrase is
  // "打印设置:打网格线、不打行号标题、单色打印、不打印批注、不按草稿方式、".
  if (!args.Flag(0, bGridlines) || !args.Flag(1, bHeadings) || !args.Flag(2, bBlackAndWhite) ||
      !args.Long(3, nComments) || !args.Flag(4, bDraft))
    return false;
  strPhrase.Format("打印设置:%s打网格线、%s打行号标题、%s色打印、%s打印批注、%s按草稿方式、", bGridlines ? "" : "不",
                   bHeadings ? "" : "不", bBlackAndWhite ? "单" : "彩", PrintCommentsWording(nComments),
                   bDraft ? "" : "不");
  return true;
}

bool PrintOrder(const CPhraseArgs& args, CString& strPhrase) {
  constexpr LONG kDownThenOver = 1;
  LONG nOrder = 0;
  if (!args.Long(0, nOrder)) return false;
  // Only 1 means down the columns first; any other value is worded as rows first.
  strPhrase.Format("打印顺序为%s、", nOrder == kDownThenOver ? "先列后行" : "先行后列");
  return true;
}

// A row is keyed by category and bit together, since the same bits recur in every category: 0x1 is
// the font name in 7 but the margins in 15.
struct PHRASEROW {
  int nCategory;
  DWORD dwBit;
  PFNPHRASE pfnPhrase;
};

// A new sub-item needs its function and a row here; without the row MakePhrase returns an empty
// string for it. The first matching row wins, so a second row with the same key would never run.
const PHRASEROW kPhraseRows[] = {
    {3, 0x1, ChartStyle},
    {6, 0x1, HorizontalAlignment},
    {6, 0x2, VerticalAlignment},
    {6, 0x4, Indent},
    {6, 0x8, TextOrientation},
    {6, 0x10, TextControl},
    {7, 0x1, FontName},
    {7, 0x2, FontStyle},
    {7, 0x4, FontSize},
    {7, 0x8, FontColour},
    {7, 0x10, Underline},
    {7, 0x20, FontEffects},
    {9, 0x1, BackgroundColour},
    {9, 0x2, Pattern},
    {9, 0x4, PatternColour},
    {10, 0x1, ColumnWidth},
    {10, 0x2, RowHeight},
    {11, 0x1, CommentText},
    {13, 0x1, LinkAddress},
    {13, 0x2, LinkText},
    {13, 0x4, LinkScreenTip},
    {14, 0x1, PageOrientation},
    {14, 0x2, PageZoom},
    {14, 0x4, PaperSize},
    {14, 0x8, FirstPageNumber},
    {15, 0x1, Margins},
    {15, 0x2, HeaderFooterMargins},
    {15, 0x4, Centring},
    {16, 0x1, PageHeader},
    {16, 0x2, PageFooter},
    {17, 0x1, PrintArea},
    {17, 0x2, PrintTitles},
    {17, 0x4, PrintOptions},
    {17, 0x8, PrintOrder},
};

}  // namespace

CString COptCatalog::MakePhrase(DWORD dwCategory, DWORD dwBit, std::span<const CPhraseValue> values) {
  CPhraseArgs args(values);
  for (const PHRASEROW& row : kPhraseRows) {
    // The row stores a plain category number while the caller passes a category value, so the
    // number goes through OptCategoryValue before the two are compared.
    if (OptCategoryValue(row.nCategory) != dwCategory || row.dwBit != dwBit) continue;
    CString strPhrase;
    // A failed row yields an empty string, just as an unknown pair does, so it adds nothing when
    // phrases are concatenated, and whatever the row had put in strPhrase is dropped.
    return row.pfnPhrase(args, strPhrase) ? strPhrase : CString();
  }
  return CString();
}
