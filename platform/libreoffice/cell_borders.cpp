// A range's cells are found by their sheet's name and their address in the workbook's
// document; each edge is a BorderLine2 property of the cell range.
#include "platform/libreoffice/cell_borders.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>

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

}  // namespace

VARIANT GetLineStyle(VbaObject& range, long edge) {
  table::BorderLine2 line;
  if (!(CellsOf(range)->getPropertyValue(OUString::createFromAscii(EdgeProperty(edge))) >>= line)) {
    return VARIANT::Null();  // the cells' lines differ
  }
  if (line.LineWidth == 0 && line.OuterLineWidth == 0) return VARIANT::I4(kLineStyleNone);
  for (const StylePair& style : kStyles) {
    if (style.office == line.LineStyle) return VARIANT::I4(style.application);
  }
  return VARIANT::I4(kContinuous);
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
}

}  // namespace lo
