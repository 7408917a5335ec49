// SpecialCells: the cells of a range that hold constants or formulas, by the kind of value,
// joined into runs along the rows; a single cell stands for the used range, and finding
// nothing fails as in the application.
#include "om_test_support.h"

using namespace om_test;

namespace {

constexpr long kConstants = 2, kFormulas = -4123, kEveryValue = 23, kTexts = 2, kNumbers = 1;

TEST_F(ExcelTest, SpecialCellsFindsTheStoredCellsOfTheWantedKind) {
  for (auto [address, text] : {std::pair{"A1", "1"},
                               {"B1", "x"},
                               {"C1", "=A1*2"},
                               {"E1", "TRUE"},
                               {"A3", "5"},
                               {"IV65536", "7"}}) {
    Put(Range(address), "Formula", S(text));
  }
  Put(Range("B2"), "NumberFormat", S("0.00"));  // a format alone is no constant
  struct Case {
    const char* range;
    long type, values;
    const char* found;  // Address of the result; nullptr when the call fails
  } cases[] = {
      {"A:IV", kConstants, kEveryValue, "$A$1:$B$1,$E$1,$A$3,$IV$65536"},
      {"A:IV", kFormulas, kEveryValue, "$C$1"},
      {"A1:E1", kConstants, kTexts, "$B$1"},
      {"A1:IV1", kFormulas, kNumbers, "$C$1"},
      {"B2", kConstants, kEveryValue, "$A$1:$B$1,$E$1,$A$3,$IV$65536"},  // one cell: the used range
      {"B2:D2", kConstants, kEveryValue, nullptr},
      {"A1:B1", kFormulas, kEveryValue, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " " + std::to_string(c.type));
    if (c.found == nullptr) {
      EXPECT_THROW(
          CallObj(Range(c.range), "SpecialCells", {VARIANT::I4(c.type), VARIANT::I4(c.values)}),
          CDispatchException);
      continue;
    }
    auto found =
        CallObj(Range(c.range), "SpecialCells", {VARIANT::I4(c.type), VARIANT::I4(c.values)});
    EXPECT_EQ(Get(found, "Address").GetBstrUtf8(), c.found);
  }
  EXPECT_THROW(Call(Range("A:IV"), "SpecialCells", {VARIANT::I4(4)}), CDispatchException)
      << "blanks are not supported";
}

}  // namespace
