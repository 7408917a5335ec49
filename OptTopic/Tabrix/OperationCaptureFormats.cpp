// Capture of the cell formats: alignment, font, border, pattern and size of the selected cells.
// A sub-item is captured when its value is one over the whole selection and differs from the
// starting workbook's; that value words the sub-item's phrase. A value that differs inside the
// selection (Null) puts the sub-item on the not-done list, as an unchanged one does.
#include <algorithm>
#include <vector>

#include "OptTopic/Tabrix/OperationCaptureCells.h"

namespace {

constexpr DWORD kAlignment = OptCategoryValue(6);
constexpr DWORD kFont = OptCategoryValue(7);
constexpr DWORD kBorder = OptCategoryValue(8);
constexpr DWORD kPattern = OptCategoryValue(9);
constexpr DWORD kSize = OptCategoryValue(10);

constexpr DWORD kPatternColourBit = 0x4;
constexpr LONG xlPatternNone = -4142;

constexpr const char* kNoFont = "在选中的单元格中无法获得字体属性";
constexpr const char* kNoBorders = "在选中的单元格中无法获得边框属性";
constexpr const char* kNoInterior = "在选中的单元格中无法获得图案属性";

// How the phrase generator takes a member's value.
enum class CValueKind { kInteger, kBoolean, kDouble, kText };

using CValues = std::vector<VARIANT>;

// One format sub-item: the members it reads from the selection, in the order its phrase takes
// them.
struct CFormatItem {
  DWORD dwBit;
  CValueKind kind;
  std::function<CValues()> read;
};

std::vector<CFormatItem> AlignmentItems(const Range& r) {
  return {
      {0x01, CValueKind::kInteger, [r] { return CValues{r.GetHorizontalAlignment()}; }},
      {0x02, CValueKind::kInteger, [r] { return CValues{r.GetVerticalAlignment()}; }},
      {0x04, CValueKind::kInteger, [r] { return CValues{r.GetIndentLevel()}; }},
      {0x08, CValueKind::kInteger, [r] { return CValues{r.GetOrientation()}; }},
      {0x10, CValueKind::kBoolean,
       [r] {
         return CValues{r.GetMergeCells(), r.GetWrapText(), r.GetShrinkToFit()};
       }},
  };
}

std::vector<CFormatItem> FontItems(const Font& f) {
  return {
      {0x01, CValueKind::kText, [f] { return CValues{f.GetName()}; }},
      {0x02, CValueKind::kBoolean,
       [f] {
         return CValues{f.GetBold(), f.GetItalic()};
       }},
      {0x04, CValueKind::kDouble, [f] { return CValues{f.GetSize()}; }},
      {0x08, CValueKind::kDouble, [f] { return CValues{f.GetColor()}; }},
      {0x10, CValueKind::kInteger, [f] { return CValues{f.GetUnderline()}; }},
      {0x20, CValueKind::kBoolean,
       [f] {
         return CValues{f.GetStrikethrough(), f.GetSubscript(), f.GetSuperscript()};
       }},
  };
}

std::vector<CFormatItem> PatternItems(const Interior& i) {
  return {
      {0x01, CValueKind::kDouble, [i] { return CValues{i.GetColor()}; }},
      {0x02, CValueKind::kInteger, [i] { return CValues{i.GetPattern()}; }},
      {kPatternColourBit, CValueKind::kDouble, [i] { return CValues{i.GetPatternColor()}; }},
  };
}

std::vector<CFormatItem> SizeItems(const Range& r) {
  return {
      {0x01, CValueKind::kDouble, [r] { return CValues{r.GetColumnWidth()}; }},
      {0x02, CValueKind::kDouble, [r] { return CValues{r.GetRowHeight()}; }},
  };
}

CPhraseValue PhraseValueOf(const VARIANT& value, CValueKind kind) {
  switch (kind) {
    case CValueKind::kInteger:
      return CPhraseValue(XlToLong(value));
    case CValueKind::kBoolean:
      return CPhraseValue(XlToBool(value) ? LONG{-1} : LONG{0});
    case CValueKind::kDouble:
      return CPhraseValue(XlToDouble(value));
    case CValueKind::kText:
      break;
  }
  return CPhraseValue(XlToText(value));
}

CaptureResult CaptureFormatItem(CCapture& capture, const CCellSelection& cells,
                                const CFormatItem& item) {
  const CValues values = item.read();
  if (std::ranges::any_of(values, [](const VARIANT& v) { return v.IsNull(); })) {
    return CaptureResult::kNotDone;
  }
  if (CellsUnchanged(capture, cells, item.dwBit)) return CaptureResult::kNotDone;
  std::vector<CPhraseValue> phraseValues;
  for (const VARIANT& value : values) phraseValues.push_back(PhraseValueOf(value, item.kind));
  capture.m_strText += COptCatalog::MakePhrase(capture.Category(), item.dwBit,
                                               std::span<const CPhraseValue>(phraseValues));
  return CaptureResult::kChanged;
}

// A pattern colour means nothing without a pattern: the sub-item is then left out silently.
bool WithoutPattern(const Interior& interior) {
  const VARIANT pattern = interior.GetPattern();
  return !pattern.IsNull() && XlToLong(pattern) == xlPatternNone;
}

void CaptureItems(CCapture& capture, const CCellSelection& cells,
                  const std::vector<CFormatItem>& items, const Interior& interior = Interior()) {
  capture.ForEachSubItem([&](DWORD bit) {
    const auto item = std::ranges::find(items, bit, &CFormatItem::dwBit);
    if (item == items.end()) return CaptureResult::kUnhandled;
    if (capture.Category() == kPattern && bit == kPatternColourBit && WithoutPattern(interior)) {
      return CaptureResult::kDropped;
    }
    return CaptureFormatItem(capture, cells, *item);
  });
}

// Borders word no values: whichever of shape, line style and colour changed, the text is one.
void CaptureBorders(CCapture& capture, const CCellSelection& cells) {
  capture.ForEachSubItem([&](DWORD bit) {
    if (bit > 0x4) return CaptureResult::kUnhandled;
    return CellsUnchanged(capture, cells, bit) ? CaptureResult::kNotDone : CaptureResult::kChanged;
  });
  capture.m_strText += "边框按要求进行设置";
}

}  // namespace

void CaptureCellFormats(CCapture& capture, const CCellSelection& cells) {
  const Range& selection = cells.m_Selection;
  switch (capture.Category()) {
    case kAlignment:
      CaptureItems(capture, cells, AlignmentItems(selection));
      break;
    case kFont: {
      const Font font = selection.GetFont();
      if (font.IsEmpty()) capture.Refuse(kNoFont);
      CaptureItems(capture, cells, FontItems(font));
      break;
    }
    case kBorder:
      if (selection.GetBorders().IsEmpty()) capture.Refuse(kNoBorders);
      CaptureBorders(capture, cells);
      break;
    case kPattern: {
      const Interior interior = selection.GetInterior();
      if (interior.IsEmpty()) capture.Refuse(kNoInterior);
      CaptureItems(capture, cells, PatternItems(interior), interior);
      break;
    }
    case kSize:
      CaptureItems(capture, cells, SizeItems(selection));
      break;
    default:
      capture.ForEachSubItem([](DWORD) { return CaptureResult::kUnhandled; });
  }
  capture.m_strText += OPTTEXT_TEACHER_EXAMPLE;
}
