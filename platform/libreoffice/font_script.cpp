// A character is raised when its escapement is above 0 and lowered below 0.
#include "platform/libreoffice/font_script.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include <string_view>
#include <vector>

#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// SetScript values are signed like the office's escapement: PutScript writes 33 for superscript,
// -33 for subscript and 0 for neither, while reading goes by the sign alone.
constexpr sal_Int16 kRaised = 33;    // percent of the font height, as the office raises text
constexpr sal_Int16 kLowered = -33;
constexpr sal_Int8 kSmaller = 58;    // percent: the raised or lowered characters' size
constexpr sal_Int8 kFullSize = 100;

// A font reaches its cells through its parent object. GetScript and PutScript both come through
// here, so a font without a Range above it raises the error before a cell is read or changed.
VbaObject& RangeOfFont(VbaObject& font) {
  VbaObject* range = font.Parent();
  if (range == nullptr || std::string_view(range->GetTypeName()) != "Range") FailCall("Font: its range is not known");
  return *range;
}

sal_Int64 CellCount(const Reference<css::table::XCellRange>& cells) {
  Reference<css::sheet::XCellRangeAddressable> addressable(cells, UNO_QUERY_THROW);
  const css::table::CellRangeAddress a = addressable->getRangeAddress();
  // The first factor is widened before the multiplication: a whole sheet of 1048576 rows and 16384
  // columns has 17179869184 cells, too many for 32 bits.
  return sal_Int64(a.EndRow - a.StartRow + 1) * (a.EndColumn - a.StartColumn + 1);
}

// The cells of cells holding content of kinds (CellFlags).
std::vector<Reference<XInterface>> CellsWith(const Reference<css::table::XCellRange>& cells, sal_Int16 kinds) {
  Reference<css::sheet::XCellRangesQuery> query(cells, UNO_QUERY_THROW);
  Reference<css::sheet::XSheetCellRanges> found = query->queryContentCells(kinds);
  std::vector<Reference<XInterface>> each;
  // getCells lists single cells, whereas the query result itself is made of rectangular ranges.
  Reference<css::container::XEnumeration> all = found->getCells()->createEnumeration();
  while (all->hasMoreElements()) each.emplace_back(all->nextElement(), UNO_QUERY);
  return each;
}

// Of one text cell: whether every character (1), none (0) or some (-1) is raised or lowered.
int ShareIn(const Reference<XInterface>& cell, Script script) {
  // A cell's text enumerates its paragraphs, and a paragraph its portions, each with uniform
  // formatting. One look at a portion therefore settles all its characters.
  Reference<css::container::XEnumerationAccess> text(cell, UNO_QUERY_THROW);
  bool some = false;
  bool all = true;
  Reference<css::container::XEnumeration> paragraphs = text->createEnumeration();
  while (paragraphs->hasMoreElements()) {
    Reference<css::container::XEnumerationAccess> paragraph(paragraphs->nextElement(), UNO_QUERY);
    if (!paragraph.is()) continue;
    Reference<css::container::XEnumeration> portions = paragraph->createEnumeration();
    while (portions->hasMoreElements()) {
      Reference<css::beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
      // Zero stays for a portion that cannot be read, which counts as neither raised nor lowered.
      sal_Int16 escapement = 0;
      if (portion.is()) portion->getPropertyValue("CharEscapement") >>= escapement;
      const bool is = script == Script::kSuper ? escapement > 0 : escapement < 0;
      some = some || is;
      all = all && is;
    }
  }
  // Without a portion all is still true but some is false, so an empty text gives 0 and not 1.
  return all && some ? 1 : some ? -1 : 0;
}

}  // namespace

VARIANT GetScript(VbaObject& font, Script script) {
  Reference<css::table::XCellRange> cells = CalcRangeOf(RangeOfFont(font));
  const std::vector<Reference<XInterface>> texts = CellsWith(cells, css::sheet::CellFlags::STRING);
  bool some = false;
  // Cells without text have no raised characters, so a range can be wholly raised only if each of
  // its cells is a text cell. With A1 raised and B1 empty there is 1 text for 2 cells: all starts
  // false, some becomes true, and the result is Null.
  bool all = !texts.empty() && sal_Int64(texts.size()) == CellCount(cells);
  for (const Reference<XInterface>& cell : texts) {
    const int share = ShareIn(cell, script);
    // One mixed cell already makes the whole range mixed, so the remaining cells need no reading.
    if (share < 0) return VARIANT::Null();
    some = some || share > 0;
    all = all && share > 0;
  }
  if (all) return VARIANT::Bool(true);
  return some ? VARIANT::Null() : VARIANT::Bool(false);
}

void PutScript(VbaObject& font, Script script, bool on) {
  const char* member = script == Script::kSuper ? "Font.Superscript" : "Font.Subscript";
  Reference<css::table::XCellRange> cells = CalcRangeOf(RangeOfFont(font));
  namespace flags = css::sheet::CellFlags;
  // The whole range is checked before the first change, so a refused call leaves its text cells as
  // they were.
  if (!CellsWith(cells, flags::VALUE | flags::DATETIME | flags::FORMULA).empty()) {
    FailCall(std::string(member) + ": the office raises or lowers only the characters of text cells");
  }
  const sal_Int16 escapement = !on ? 0 : script == Script::kSuper ? kRaised : kLowered;
  for (const Reference<XInterface>& cell : CellsWith(cells, flags::STRING)) {
    Reference<css::text::XText> text(cell, UNO_QUERY_THROW);
    Reference<css::text::XTextCursor> cursor = text->createTextCursor();
    // The first move collapses the cursor at the start and the second extends it to the end, so
    // the properties below apply to the cell's whole text.
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    Reference<css::beans::XPropertySet> characters(cursor, UNO_QUERY_THROW);
    // Turning one off leaves the other alone.
    sal_Int16 now = 0;
    characters->getPropertyValue("CharEscapement") >>= now;
    const bool other = script == Script::kSuper ? now < 0 : now > 0;
    // Superscript set to False on lowered text (-33) skips the cell; on raised text (33) it goes
    // on and writes 0.
    if (!on && other) continue;
    characters->setPropertyValue("CharEscapement", Any(escapement));
    // The size goes with the position: 58 percent while raised or lowered, and back to 100 when
    // turned off, as the characters would otherwise stay small.
    characters->setPropertyValue("CharEscapementHeight", Any(on ? kSmaller : kFullSize));
  }
}

}  // namespace lo
