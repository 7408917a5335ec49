// The style table's Intern must give the index a front-to-back search of the table gives (the
// first equal format), whatever mix of Add, Intern, Clear and changes to the default came first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/excel/model/style.h"

namespace tabrix::excel {
namespace {

// A format that is not in the table gives the table's size, which is the index it would get if
// appended. One return value thus predicts both outcomes of Intern: found and added.
uint32_t FirstEqual(const StyleTable& table, const CellFormat& format) {
  const auto& all = table.All();
  auto found = std::find(all.begin(), all.end(), format);
  return found == all.end() ? uint32_t(all.size()) : uint32_t(found - all.begin());
}

CellFormat Bold() {
  CellFormat format;
  format.font.bold = true;
  return format;
}

CellFormat Percent() {
  CellFormat format;
  format.numberFormat = "0%";
  return format;
}

// The steps share one table and build on each other, so their order matters. With P for plain and
// B for bold, the table grows from P to P B, then P B B after the duplicate. Setting the default
// to bold makes it B B B, so bold is now found at 0, and the plain format is appended as 3. With
// the default set back, P B B P, bold is found at 1 again.
TEST(StyleTable, InternFindsTheFirstEqualFormat) {
  enum class Op { kAdd, kIntern, kSetDefault, kClear };
  // The format is unused by kClear; it is there because the steps share one shape.
  struct Step { const char* what; Op op; CellFormat format; };
  const std::vector<Step> steps = {
      {"default interns to 0", Op::kIntern, CellFormat{}},
      {"new format appended", Op::kIntern, Bold()},
      {"same format found again", Op::kIntern, Bold()},
      {"duplicate added on purpose", Op::kAdd, Bold()},
      {"earlier of two duplicates wins", Op::kIntern, Bold()},
      {"default changed to bold", Op::kSetDefault, Bold()},
      {"changed default beats a later copy", Op::kIntern, Bold()},
      {"old default is now a new format", Op::kIntern, CellFormat{}},
      {"default changed back", Op::kSetDefault, CellFormat{}},
      {"bold found past the default again", Op::kIntern, Bold()},
      {"another format", Op::kIntern, Percent()},
      {"cleared", Op::kClear, CellFormat{}},
      {"index emptied with the table", Op::kIntern, Percent()},
      {"and refilled", Op::kIntern, Bold()},
  };
  StyleTable table;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    switch (step.op) {
      case Op::kAdd: table.Add(step.format); break;
      // Default gives a reference, so this assignment changes entry 0 without any call that tells
      // the table about it. A lookup structure inside the table has to cope with an entry that
      // changed behind its back.
      case Op::kSetDefault: table.Default() = step.format; break;
      case Op::kClear: table.Clear(); break;
      case Op::kIntern: {
        // Worked out before Intern may append. In the step "another format" the table has four
        // entries, none of them a percent format, so 4 is expected.
        const uint32_t expected = FirstEqual(table, step.format);
        EXPECT_EQ(table.Intern(step.format), expected);
        // A right index is not enough: the slot has to hold the format, which for a new one shows
        // that it was really appended.
        EXPECT_EQ(table.At(expected), step.format);
        break;
      }
    }
  }
}

// Each case changes one field of a default format. If equality, or a hash used for the lookup,
// left that field out of the comparison, Intern would find the default and give 0.
TEST(StyleTable, EveryFieldTellsFormatsApart) {
  struct Case { const char* field; void (*change)(CellFormat&); };
  const Case cases[] = {
      {"number format", [](CellFormat& f) { f.numberFormat = "0.00"; }},
      {"font size", [](CellFormat& f) { f.font.size = 12; }},
      {"font scheme", [](CellFormat& f) { f.font.scheme = "minor"; }},
      {"font colour", [](CellFormat& f) { f.font.colour = Colour::Rgb(0xFF0000); }},
      {"fill pattern", [](CellFormat& f) { f.fill.pattern = Pattern::kSolid; }},
      {"fill background", [](CellFormat& f) { f.fill.background = Colour::Rgb(0x00FF00); }},
      {"diagonal edge", [](CellFormat& f) { f.borders.diagonal.style = BorderStyle::kThin; }},
      {"diagonal up", [](CellFormat& f) { f.borders.diagonalUp = true; }},
      {"rotation", [](CellFormat& f) { f.alignment.rotation = 45; }},
      {"shrink", [](CellFormat& f) { f.alignment.shrink = true; }},
      {"hidden", [](CellFormat& f) { f.protection.hidden = true; }},
  };
  // One table for all cases, so a format is also told apart from those of the earlier cases and
  // not just from the default.
  StyleTable table;
  std::vector<uint32_t> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Made anew in each pass; carrying it over would pile up changes, and a field that is ignored
    // could hide behind an earlier one.
    CellFormat format;
    c.change(format);
    const uint32_t index = table.Intern(format);
    EXPECT_NE(index, 0u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), index), 0);
    // The second call has to find the entry, not add another, so telling formats apart must not go
    // as far as treating equal ones as different.
    EXPECT_EQ(table.Intern(format), index);
    seen.push_back(index);
  }
}

}  // namespace
}  // namespace tabrix::excel
