// The number format changes a workbook keeps: found for the same format and code only, never
// kept from or to the default format or past the table, and forgotten by a table that lost
// formats.
#include <gtest/gtest.h>

#include <optional>

#include "platform/excel/object_model/format_changes.h"

namespace {

using tabrix::excel::CellFormat;
using tabrix::excel::StyleTable;
using tabrix::excel::om::FormatChanges;

StyleTable TableOfFour() {
  StyleTable styles;
  for (const char* code : {"0.00", "#,##0", "0%"}) {
    CellFormat format;
    format.numberFormat = code;
    styles.Add(format);
  }
  return styles;
}

TEST(FormatChanges, FoundForTheSameFormatAndCodeOnly) {
  const StyleTable styles = TableOfFour();
  FormatChanges changes;
  changes.Keep(styles, 1, "0%", 3);
  changes.Keep(styles, 3, "0.00", 1);
  changes.Keep(styles, 0, "0.00", 1);  // from the default
  changes.Keep(styles, 1, "General", 0);  // to the default
  changes.Keep(styles, 4, "0.00", 1);  // from past the table
  changes.Keep(styles, 2, "0.00", 4);  // to past the table
  struct Case {
    uint32_t from;
    const char* code;
    std::optional<uint32_t> to;
  } cases[] = {
      {1, "0%", 3}, {3, "0.00", 1}, {1, "0.00", std::nullopt}, {2, "0%", std::nullopt},
      {0, "0.00", std::nullopt}, {1, "General", std::nullopt}, {4, "0.00", std::nullopt},
      {2, "0.00", std::nullopt}, {1, "0%%", std::nullopt}, {1, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.code);
    EXPECT_EQ(changes.Find(styles, c.from, c.code), c.to);
  }
}

TEST(FormatChanges, TheOldestGoesWhenAllPlacesAreTaken) {
  const StyleTable styles = TableOfFour();
  FormatChanges changes;
  const std::string codes[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  for (const std::string& code : codes) changes.Keep(styles, 1, code, 2);
  EXPECT_EQ(changes.Find(styles, 1, "a"), std::nullopt);
  for (size_t i = 1; i < std::size(codes); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(changes.Find(styles, 1, codes[i]), 2u);
  }
}

TEST(FormatChanges, ATableThatLostFormatsFindsNone) {
  StyleTable styles = TableOfFour();
  FormatChanges changes;
  changes.Keep(styles, 1, "0%", 3);
  styles.Clear();
  EXPECT_EQ(changes.Find(styles, 1, "0%"), std::nullopt);
}

}  // namespace
