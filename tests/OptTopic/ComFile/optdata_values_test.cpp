// The small rules: the score of one record, the payload layouts and readers, and the
// comparison of two automation values.
#include <gtest/gtest.h>

#include <cstring>

#include "OptTopic/ComFile/OptScore.h"
#include "OptTopic/ComFile/Payload.h"
#include "OptTopic/ComFile/VariantEqual.h"

namespace {

// Checks the scoring, payload and value-comparison rules by calling the functions directly,
// without a workspace. Tables of cases cover scores, payload kinds and comparisons, with
// SCOPED_TRACE identifying the row that fails. The payload readers get blocks laid out by hand,
// some cut short, to fix what they return when the bytes run out.
TEST(ScoreRule, Cases) {
  struct Case {
    const char* name;
    DWORD code, result, weight, score, percent;
  };
  // Only the low 24 bits count as sub-items. Code 0x07000007 has three and result 0x5 achieves
  // two, so weight 30 gives 30 * 2 / 3 = 20, weight 10 gives 6, and the percentage is 200 / 3 =
  // 66, all truncated. A code without sub-item bits gives 0 instead of dividing by zero.
  const Case cases[] = {
      {"three bits, two achieved, weight 30", 0x07000007, 0x5, 30, 20, 66},
      {"three bits, two achieved, weight 10 truncates", 0x07000007, 0x3, 10, 6, 66},
      {"no sub-item bits", 0x07000000, 0x0, 30, 0, 0},
      {"all achieved", 0x10000003, 0x3, 100, 100, 100},
      {"two bits, one achieved", 0x07000003, 0x2, 100, 50, 50},
      {"category bits are not sub-items", 0xFF000001, 0xFF000001, 40, 40, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OptRecordScore(c.code, c.result, c.weight), c.score);
    EXPECT_EQ(OptRecordPercent(c.code, c.result), c.percent);
  }
}

TEST(Payload, KindByCategory) {
  const std::pair<DWORD, OptPayloadKind> cases[] = {
      {0x01000001, PAYLOAD_TEXT},        {0x14000002, PAYLOAD_TEXT},
      {0x02000001, PAYLOAD_NONE},        {0x03000004, PAYLOAD_NONE},
      {0x04000001, PAYLOAD_AREA_LIST},   {0x11000008, PAYLOAD_AREA_LIST},
      {0x12000001, PAYLOAD_TEXT_NUMBER}, {0x13000002, PAYLOAD_TEXT_NUMBER},
      {0x00000001, PAYLOAD_INVALID},     {0x15000001, PAYLOAD_INVALID},
  };
  for (auto [code, kind] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(PayloadKindOf(code), kind);
  }
}

TEST(Payload, AreaListHeaderKeepsAtMost31BytesOfANames) {
  std::string forty(40, 'n');
  AreaListHeader header = MakeAreaListHeader(2, forty.c_str(), "Sheet1");
  EXPECT_EQ(header.wCount, 2);
  // Comparing all 32 bytes, not just the text, shows that the terminator is present and the unused
  // tail is zeroed.
  EXPECT_EQ(std::string(header.szBook, 32), std::string(31, 'n') + '\0');
  EXPECT_EQ(std::string(header.szSheet, 32), std::string("Sheet1") + std::string(26, '\0'));
}

TEST(Payload, ReadersStayInsideTheBlock) {
  // Two areas declared, the block holds one and a half.
  BYTE block[66 + 18] = {};
  AreaListHeader header = MakeAreaListHeader(2, "b", "s");
  std::memcpy(block, &header, sizeof header);
  CellArea area{2, 5, 2, 3};
  std::memcpy(block + 66, &area, sizeof area);
  int count = -1;
  // The block has 84 - 66 = 18 bytes after the header, room for one whole 12-byte area, so the
  // declared count of 2 is lowered to 1.
  const CellArea* areas = PayloadAreas(block, sizeof block, &count);
  ASSERT_EQ(count, 1);
  // The area starts at offset 66, not a multiple of 4, so the value is copied to a local before
  // EXPECT_EQ binds a reference to it.
  LONG lastRow = areas[0].nLastRow;
  EXPECT_EQ(lastRow, 5);
  // One byte short of a header gives no areas, and the count is set to 0 rather than left at 1.
  EXPECT_EQ(PayloadAreas(block, 65, &count), nullptr);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(PayloadText(reinterpret_cast<const BYTE*>("abc"), 3), CString("abc"));  // no terminator
  EXPECT_EQ(PayloadText(reinterpret_cast<const BYTE*>("ab\0c"), 4), CString("ab"));

  const BYTE hidden[] = {'S', 'h', 'e', 'e', 't', '1', 0, 5, 0, 0, 0};
  CString sheet;
  LONG number = 0;
  ASSERT_TRUE(PayloadTextNumber(hidden, sizeof hidden, &sheet, &number));
  EXPECT_EQ(sheet, CString("Sheet1"));
  EXPECT_EQ(number, 5);
  // Ten bytes leave only three for the number, and six bytes end before the terminator; both are
  // refused.
  EXPECT_FALSE(PayloadTextNumber(hidden, sizeof hidden - 1, &sheet, &number));
  EXPECT_FALSE(PayloadTextNumber(hidden, 6, &sheet, &number));
}

TEST(VariantEqual, Cases) {
  struct Case {
    const char* name;
    VARIANT a, b;
    bool equal;
  };
  // Types must match before values are compared. Floating values may differ slightly: 5e-8 passes
  // and 2e-7 does not. The currency pair differing by 1 << 32 would look equal if only the low
  // half were compared. Decimals, I1 and object pointers are unequal even to an identical value.
  const Case cases[] = {
      {"R8 within 1e-7", VARIANT::R8(1.0), VARIANT::R8(1.00000005), true},
      {"R8 beyond 1e-7", VARIANT::R8(1.0), VARIANT::R8(1.0000002), false},
      {"I4 and I2 differ in type", VARIANT::I4(1), VARIANT::I2(1), false},
      {"two empties", VARIANT::Empty(), VARIANT::Empty(), true},
      {"two nulls", VARIANT::Null(), VARIANT::Null(), true},
      {"I2 equal", VARIANT::I2(7), VARIANT::I2(7), true},
      {"I4 differ", VARIANT::I4(7), VARIANT::I4(8), false},
      {"bools", VARIANT::Bool(true), VARIANT::Bool(true), true},
      {"bools differ", VARIANT::Bool(true), VARIANT::Bool(false), false},
      {"errors", VARIANT::Error(0x800A07E7), VARIANT::Error(0x800A07E7), true},
      {"R4 within", VARIANT::R4(2.5f), VARIANT::R4(2.5f), true},
      {"dates within", VARIANT::Date(37000.5), VARIANT::Date(37000.50000001), true},
      {"currency", VARIANT::Cy(CY{15000}), VARIANT::Cy(CY{15000}), true},
      {"currency high half differs", VARIANT::Cy(CY{15000}),
       VARIANT::Cy(CY{15000 + (LONGLONG{1} << 32)}), false},
      {"strings", VARIANT::BstrUtf8("Sheet1"), VARIANT::BstrUtf8("Sheet1"), true},
      {"strings are ordinal", VARIANT::BstrUtf8("Sheet1"), VARIANT::BstrUtf8("sheet1"), false},
      {"null string is empty", VARIANT::AttachBstr(nullptr), VARIANT::BstrUtf8(""), true},
      {"bytes", VARIANT::UI1(200), VARIANT::UI1(200), true},
      {"decimals never", VARIANT::Decimal(DECIMAL{}), VARIANT::Decimal(DECIMAL{}), false},
      {"I1 never", VARIANT::I1(1), VARIANT::I1(1), false},
      {"null objects never", VARIANT::Dispatch(nullptr), VARIANT::Dispatch(nullptr), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VariantEqual(c.a, c.b), c.equal);
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(VariantEqual(c.b, c.a), c.equal);
  }
}

}  // namespace
