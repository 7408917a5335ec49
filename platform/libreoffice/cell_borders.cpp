// A range's cells are found by their sheet's name and their address in the workbook's
// document; each edge is a BorderLine2 property of the cell range.
#include "platform/libreoffice/cell_borders.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

namespace table = css::table;

constexpr long kLineStyleNone = -4142;
constexpr long kContinuous = 1;
constexpr long kDash = -4115;
constexpr long kDashDot = 4;
constexpr long kDashDotDot = 5;
constexpr long kDot = -4118;
constexpr long kDouble = -4119;
constexpr long kSlantDashDot = 13;

// Of a line, the embedded application's style.
struct StylePair {
  sal_Int16 office;
  long application;
};
constexpr StylePair kStyles[] = {
    {table::BorderLineStyle::SOLID, kContinuous},
    {table::BorderLineStyle::DASHED, kDash},
    {table::BorderLineStyle::FINE_DASHED, kDash},
    {table::BorderLineStyle::DASH_DOT, kDashDot},
    {table::BorderLineStyle::DASH_DOT_DOT, kDashDotDot},
    {table::BorderLineStyle::DOTTED, kDot},
    {table::BorderLineStyle::DOUBLE, kDouble},
    {table::BorderLineStyle::DOUBLE_THIN, kDouble},
};

const char* EdgeProperty(long edge) {
  switch (edge) {
    case 5: return "DiagonalTLBR2";  // xlDiagonalDown
    case 6: return "DiagonalBLTR2";  // xlDiagonalUp
    case 7: return "LeftBorder2";
    case 8: return "TopBorder2";
    case 9: return "BottomBorder2";
    case 10: return "RightBorder2";
    default: break;
  }
  FailCall("Borders: edge " + std::to_string(edge) + " is not one the application has");
}

Reference<css::beans::XPropertySet> CellsOf(VbaObject& range) {
  return Reference<css::beans::XPropertySet>(CalcRangeOf(range), css::uno::UNO_QUERY_THROW);
}

long StyleOf(const table::BorderLine2& line) {
  if (line.LineWidth == 0 && line.OuterLineWidth == 0) return kLineStyleNone;
  for (const StylePair& style : kStyles) {
    if (style.office == line.LineStyle) return style.application;
  }
  return kContinuous;
}

// The style of the edge property of cells; nothing when the cells' lines differ.
std::optional<long> StyleOfCells(const Reference<css::table::XCellRange>& cells, const OUString& property) {
  table::BorderLine2 line;
  Reference<css::beans::XPropertySet> properties(cells, css::uno::UNO_QUERY_THROW);
  if (!(properties->getPropertyValue(property) >>= line)) return std::nullopt;
  return StyleOf(line);
}

// The cells along one outer edge of a range and the neighbours across it, which share the
// edge: a line either side draws shows.
struct Strip {
  Reference<css::table::XCellRange> own;
  Reference<css::table::XCellRange> neighbours;  // null at the border of the sheet
  OUString opposite;  // the neighbours' property of the shared edge
  sal_Int32 length;
  bool vertical;      // a left or right edge: the cells lie in one column
};

// Nothing for a diagonal; no neighbours for an edge at the border of the sheet.
std::optional<Strip> EdgeStrip(const Reference<css::table::XCellRange>& cells, long edge) {
  Reference<css::sheet::XCellRangeAddressable> addressable(cells, css::uno::UNO_QUERY_THROW);
  const table::CellRangeAddress a = addressable->getRangeAddress();
  Reference<css::sheet::XSheetCellRange> sheetRange(cells, css::uno::UNO_QUERY_THROW);
  Reference<css::table::XCellRange> sheet(sheetRange->getSpreadsheet(), css::uno::UNO_QUERY_THROW);
  constexpr sal_Int32 kLastColumn = 16383;
  constexpr sal_Int32 kLastRow = 1048575;
  auto strip = [&](sal_Int32 l, sal_Int32 t, sal_Int32 r, sal_Int32 b, sal_Int32 dc, sal_Int32 dr,
                   const char* opposite) {
    const bool inside = l + dc >= 0 && t + dr >= 0 && r + dc <= kLastColumn && b + dr <= kLastRow;
    return Strip{sheet->getCellRangeByPosition(l, t, r, b),
                 inside ? sheet->getCellRangeByPosition(l + dc, t + dr, r + dc, b + dr) : nullptr,
                 OUString::createFromAscii(opposite), std::max(r - l, b - t) + 1, dc != 0};
  };
  switch (edge) {
    case 7: return strip(a.StartColumn, a.StartRow, a.StartColumn, a.EndRow, -1, 0, "RightBorder2");
    case 10: return strip(a.EndColumn, a.StartRow, a.EndColumn, a.EndRow, 1, 0, "LeftBorder2");
    case 8: return strip(a.StartColumn, a.StartRow, a.EndColumn, a.StartRow, 0, -1, "BottomBorder2");
    case 9: return strip(a.StartColumn, a.EndRow, a.EndColumn, a.EndRow, 0, 1, "TopBorder2");
    default: return std::nullopt;
  }
}

// The style of the edge property of each cell along a strip, asked once per block of cells
// formatted alike.
std::vector<long> StylesAlong(const Reference<css::table::XCellRange>& cells, const OUString& property,
                              sal_Int32 length, bool vertical) {
  if (length == 1) {
    table::BorderLine2 line;
    Reference<css::beans::XPropertySet>(cells, css::uno::UNO_QUERY_THROW)->getPropertyValue(property) >>= line;
    return {StyleOf(line)};
  }
  const table::CellRangeAddress origin =
      Reference<css::sheet::XCellRangeAddressable>(cells, css::uno::UNO_QUERY_THROW)->getRangeAddress();
  Reference<css::sheet::XCellFormatRangesSupplier> supplier(cells, css::uno::UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> blocks = supplier->getCellFormatRanges();
  std::vector<long> styles(static_cast<size_t>(length), kLineStyleNone);
  for (sal_Int32 b = 0; b < blocks->getCount(); ++b) {
    Reference<XInterface> block(blocks->getByIndex(b), css::uno::UNO_QUERY_THROW);
    const table::CellRangeAddress a =
        Reference<css::sheet::XCellRangeAddressable>(block, css::uno::UNO_QUERY_THROW)->getRangeAddress();
    table::BorderLine2 line;
    Reference<css::beans::XPropertySet>(block, css::uno::UNO_QUERY_THROW)->getPropertyValue(property) >>= line;
    const long style = StyleOf(line);
    const sal_Int32 first = vertical ? a.StartRow - origin.StartRow : a.StartColumn - origin.StartColumn;
    const sal_Int32 last = vertical ? a.EndRow - origin.StartRow : a.EndColumn - origin.StartColumn;
    for (sal_Int32 i = std::max<sal_Int32>(first, 0); i <= last && i < length; ++i) styles[size_t(i)] = style;
  }
  return styles;
}

// Each cell's own line, or where it has none its neighbour's: one style, or Null when they
// differ. The office reads a range's edge as one line even where its cells' lines differ.
VARIANT ShownStyle(const Strip& strip, const OUString& property) {
  std::vector<long> shown = StylesAlong(strip.own, property, strip.length, strip.vertical);
  const bool someNone = std::find(shown.begin(), shown.end(), kLineStyleNone) != shown.end();
  if (someNone && strip.neighbours.is()) {
    const std::vector<long> theirs = StylesAlong(strip.neighbours, strip.opposite, strip.length, strip.vertical);
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == kLineStyleNone) shown[i] = theirs[i];
    }
  }
  for (long style : shown) {
    if (style != shown.front()) return VARIANT::Null();
  }
  return VARIANT::I4(shown.empty() ? kLineStyleNone : shown.front());
}

}  // namespace

VARIANT GetLineStyle(VbaObject& range, long edge) {
  Reference<css::table::XCellRange> cells = CalcRangeOf(range);
  const OUString property = OUString::createFromAscii(EdgeProperty(edge));
  std::optional<Strip> strip = EdgeStrip(cells, edge);
  if (!strip) {
    std::optional<long> style = StyleOfCells(cells, property);
    return style ? VARIANT::I4(*style) : VARIANT::Null();
  }
  return ShownStyle(*strip, property);
}

void PutLineStyle(VbaObject& range, long edge, long lineStyle) {
  Reference<css::beans::XPropertySet> cells = CellsOf(range);
  const OUString property = OUString::createFromAscii(EdgeProperty(edge));
  table::BorderLine2 line;
  cells->getPropertyValue(property) >>= line;
  if (lineStyle == kLineStyleNone) {
    line = table::BorderLine2();
    line.LineStyle = table::BorderLineStyle::NONE;
  } else {
    line.LineStyle = table::BorderLineStyle::SOLID;
    for (const StylePair& style : kStyles) {
      if (style.application == lineStyle) {
        line.LineStyle = style.office;
        break;
      }
    }
    if (lineStyle == kSlantDashDot) line.LineStyle = table::BorderLineStyle::DASH_DOT;
    if (line.LineWidth == 0) line.LineWidth = 26;  // a thin line, in 1/100 mm
  }
  cells->setPropertyValue(property, Any(line));
  // The neighbours' side of the shared edge no longer decides what shows.
  std::optional<Strip> strip = EdgeStrip(CalcRangeOf(range), edge);
  if (strip && strip->neighbours.is()) {
    table::BorderLine2 none;
    none.LineStyle = table::BorderLineStyle::NONE;
    Reference<css::beans::XPropertySet>(strip->neighbours, css::uno::UNO_QUERY_THROW)
        ->setPropertyValue(strip->opposite, Any(none));
  }
}

}  // namespace lo
