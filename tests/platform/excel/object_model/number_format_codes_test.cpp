// The classification and local form of number format codes, asked again and again over more
// codes than are kept between calls: every answer stays that of the code it is asked about.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/excel/object_model/number_format.h"
#include "platform/excel/object_model/recent_text_cache.h"

namespace {

using namespace tabrix::excel::om;

// Checks that answers about number format codes do not depend on which codes were asked about
// before. One table of codes goes through the date and currency tests and both conversions in an
// order that keeps coming back to earlier codes, so an answer handed out for the wrong code would
// show. The other tests use RecentTextCache directly with room for three and two entries, where
// counted or throwing computations make hits, replacements and failures visible.
struct Code {
  const char* code;
  bool date;
  bool currency;
  const char* local;
};

// Near misses sit beside the real cases: [$-409] has a dollar sign but names no symbol, a quoted
// "$" or "General" is literal text, and yyyy"$" is therefore a date and no currency.
const Code kCodes[] = {
    {"General", false, false, "G/通用格式"},
    {"0.00", false, false, "0.00"},
    {"yyyy-m-d", true, false, "yyyy-m-d"},
    {"h:mm", true, false, "h:mm"},
    {"\xC2\xA5#,##0.00", false, true, "\xC2\xA5#,##0.00"},
    {"$#,##0_);($#,##0)", false, true, "$#,##0_);($#,##0)"},
    {"[$-409]0", false, false, "[$-409]0"},
    {"0.00;[Red]General", false, false, "0.00;[Red]G/通用格式"},
    {"\"General\"0", false, false, "\"General\"0"},
    {"[$\xE2\x82\xAC-1809]0", false, true, "[$\xE2\x82\xAC-1809]0"},
    {"yyyy\"$\"", true, false, "yyyy\"$\""},
    {"general", false, false, "G/通用格式"},
};

TEST(NumberFormatCodes, AnswersStayTheirCodesAcrossManyCodes) {
  // Forwards, backwards and every third code: kept answers, replaced ones and new ones mix.
  std::vector<size_t> order;
  for (size_t round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(kCodes); ++i) order.push_back(i);
    // The test compares before it decrements, so index 0 is still visited and the unsigned counter
    // never wraps inside the body.
    for (size_t i = std::size(kCodes); i-- > 0;) order.push_back(i);
    for (size_t i = 0; i < std::size(kCodes); i += 3) order.push_back(i);
  }
  for (size_t i : order) {
    const Code& c = kCodes[i];
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsDateFormat(c.code), c.date);
    EXPECT_EQ(IsCurrencyFormat(c.code), c.currency);
    EXPECT_EQ(LocalFromFormat(c.code), c.local);
    // The way back gives the standard spelling "General", so the lower-case code does not survive
    // the round trip.
    if (std::string(c.code) != "general") {
      EXPECT_EQ(FormatFromLocal(c.local), c.code);
    }
  }
}

// Entries leave in the order they were computed, and a hit does not renew one: "a" is read again
// before "c" arrives, yet "d" replaces it. Asking for "a" then pushes out "b", which is computed
// again next.
TEST(NumberFormatCodes, TheCacheComputesOnlyTextsItDoesNotHold) {
  RecentTextCache<std::string, 3> cache;
  int computed = 0;
  auto ask = [&](const std::string& key) {
    return cache.Get(key, [&] {
      ++computed;
      return "<" + key + ">";
    });
  };
  struct Step {
    const char* key;
    bool computes;
  } steps[] = {
      {"a", true}, {"b", true}, {"a", false}, {"c", true}, {"b", false},
      {"d", true},   // replaces the oldest entry, "a"
      {"c", false}, {"a", true}, {"b", true}, {"", true}, {"", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    const int before = computed;
    EXPECT_EQ(ask(step.key), std::string("<") + step.key + ">");
    EXPECT_EQ(computed - before, step.computes ? 1 : 0);
  }
}

TEST(NumberFormatCodes, AFailedComputationKeepsNothing) {
  RecentTextCache<int, 2> cache;
  EXPECT_EQ(cache.Get("one", [] { return 1; }), 1);
  EXPECT_THROW(cache.Get("two", []() -> int { throw std::runtime_error("no"); }),
               std::runtime_error);
  // The -1 would show if the kept entry had been lost to the failed computation. "two" is computed
  // afresh after it.
  EXPECT_EQ(cache.Get("one", [] { return -1; }), 1);
  EXPECT_EQ(cache.Get("two", [] { return 2; }), 2);
}

}  // namespace
