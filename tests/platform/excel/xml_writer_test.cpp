// The XML writer: numbers in the shortest text that reads back (the short fixed path must give
// what std::to_chars gives), escaping of text and attributes, and end tags that do not depend
// on the caller keeping the element name alive.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// The tests build small pieces of XML in memory and compare the whole string that comes out.
// ToChars is the reference for numbers: it returns the standard library's shortest text that reads
// back, and the random sweep holds FormatNumber to it for finite, non-zero values. Zero, negative
// zero, infinity and NaN are left out of that sweep and pinned by the table of known texts
// instead. The markup tests rely on Finish to close the elements that are still open, so they can
// stop after the last content call.
std::string ToChars(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(XmlWriterNumbers, KnownTexts) {
  struct Case { double value; const char* text; };
  // Exponent form is expected only where it is strictly shorter: 100000 becomes 1e+05 (five
  // characters against six), 120000 stays because 1.2e+05 would take seven, and 0.001 stays
  // because 1e-03 only ties with it.
  const Case cases[] = {
      {0, "0"},           {-0.0, "0"},         {307, "307"},       {-307, "-307"},
      {0.1, "0.1"},       {0.1 + 0.2, "0.30000000000000004"},      {95.25, "95.25"},
      {-0.75, "-0.75"},   {0.01, "0.01"},      {0.001, "0.001"},   {0.0001, "1e-04"},
      {1e-05, "1e-05"},   {10000, "10000"},    {100000, "1e+05"},  {120000, "120000"},
      {1200000, "1200000"}, {12000000, "1.2e+07"}, {123456.000001, "123456.000001"},      {1.0000001, "1.0000001"},
      {999999999999999, "999999999999999"},    {1e15, "1e+15"},    {1234567890123456, "1234567890123456"},
      {2.5e-3, "0.0025"}, {1.0 / 3, "0.3333333333333333"},         {12.5, "12.5"},
      {INFINITY, "0"},    {NAN, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

TEST(XmlWriterNumbers, SameAsToCharsOverManyShapes) {
  std::mt19937_64 random(20240611);
  auto check = [](double value) {
    // The two functions differ here by design: std::to_chars writes -0, inf and nan where
    // FormatNumber writes 0.
    if (value == 0 || !std::isfinite(value)) return;
    ASSERT_EQ(FormatNumber(value), ToChars(value)) << ToChars(value);
  };
  const double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int i = 0; i < 30000; ++i) {
    // Decimals of every length, integers with runs of zeros, values at the edges of the
    // short path, and arbitrary doubles.
    uint64_t mantissa = random() % 1000000000000000ull >> (random() % 50);
    double decimal = double(mantissa) / scales[random() % 9];
    check(decimal);
    check(-decimal);
    check(double(random() % 1000) * scales[random() % 9] * scales[random() % 9]);
    check(std::nextafter(decimal, 0.0));
    check(std::nextafter(decimal, 1e300));
    // Doubles just below 1e15 are 1/8 apart, so this picks among the last thousand values up to
    // that bound.
    check(1e15 - double(random() % 1000) / 8);
    check(0.01 + double(random() % 1000) * 1e-9);
    uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    check(any);
  }
}

TEST(XmlWriterText, EscapesTextAndAttributes) {
  struct Case { const char* in; const char* text; const char* attribute; };
  // A parser turns a raw carriage return into a line feed, and a raw tab or line feed in an
  // attribute into a space, so those are written as references. The bell has no legal form in XML
  // 1.0 and is dropped.
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {"a&b<c>d", "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
      {"one\ntwo\tthree\rfour", "one\ntwo\tthree&#13;four", "one&#10;two&#9;three&#13;four"},
      {"bell\x07gone", "bellgone", "bellgone"},
      {"&", "&amp;", "&amp;"},
      {"\xE5\x88\x97 1", "\xE5\x88\x97 1", "\xE5\x88\x97 1"},
  };
  for (const Case& c : cases) {
    XmlWriter text(false);
    text.Open("t").Text(c.in);
    EXPECT_EQ(text.Finish(), std::string("<t>") + c.text + "</t>") << c.in;
    XmlWriter attribute(false);
    attribute.Open("t").Attr("v", c.in);
    EXPECT_EQ(attribute.Finish(), std::string("<t v=\"") + c.attribute + "\"/>") << c.in;
  }
}

TEST(XmlWriterText, EndTagsOutliveTheNamesGiven) {
  XmlWriter xml(false);
  // Each temporary string dies at the end of its Open statement, long before the end tags are
  // written.
  for (const char* name : {"conditionalFormatting", "cfRule", "formula"}) xml.Open(std::string(name));
  xml.Text("A1>0").Close().Leaf("x");
  xml.Open("n").Attr("count", 12LL).AttrNumber("width", 12.5).Close();
  EXPECT_EQ(xml.Finish(),
            "<conditionalFormatting><cfRule><formula>A1&gt;0</formula><x/><n count=\"12\" width=\"12.5\"/>"
            "</cfRule></conditionalFormatting>");
}

}  // namespace
}  // namespace tabrix::excel
