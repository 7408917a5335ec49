// The fixture workbooks (saved by a real spreadsheet application) opened through
// Workbooks.Open and read by late-bound calls, as the module reads them: every fact of each
// props.json checked in the application's own units and enumeration values. Where the
// object model and the oracle cannot agree, DIFFERENCES.md ("Through the object model") says why.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <tuple>

#include "../fixture_truth.h"
#include "om_test_support.h"
#include "platform/excel/model/units.h"
#include "platform/win/paths.h"

using namespace om_test;
using nlohmann::json;

namespace {

// The environment variable wins over the path built into the test, so the data can be moved
// without recompiling. The result may be a relative path.
std::string DataDir() {
  const char* dir = std::getenv("TABRIX_TEST_DATA");
  return dir != nullptr ? dir : TABRIX_TEST_DATA_DIR;
}

// The same fixtures saved in another kind of file: a folder under workbooks and an extension.
struct FixtureKind {
  const char* folder;     // under workbooks: "" for the xlsx fixtures, "ods", "xls"
  const char* extension;  // ".xlsx", ".fods", ".ods", ".xls"
  // ReadOracle hands this to FileTruth. The OpenDocument kinds use "xlsx" here although their
  // folder is "ods", so the part can't be derived from the folder or the extension.
  const char* part;       // the part of their props.json that reports them: "xlsx", "xls"
};

std::string WorkbooksDir(const FixtureKind& kind) { return DataDir() + "/workbooks/" + kind.folder; }

// The listing does not descend into subfolders, so the xlsx kind, whose folder is workbooks
// itself, does not pick up the files under ods or xls. Directory order is unspecified, hence the
// sort, which keeps runs comparable. A missing folder throws.
std::vector<std::string> FixtureNames(const FixtureKind& kind) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(WorkbooksDir(kind))) {
    // The whole extension must match, so ".ods" does not take "a.fods", and "a.props.json" is
    // passed over because its extension is ".json".
    if (entry.path().extension() == kind.extension) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The facts lie beside the workbook: "a.xlsx" and "a.props.json" share a stem. If the json file is
// missing, the text stays empty and json::parse throws, so a fixture without facts fails instead
// of passing unchecked.
json ReadOracle(const FixtureKind& kind, const std::string& name) {
  std::ifstream in(WorkbooksDir(kind) + "/" + name + ".props.json");
  std::stringstream text;
  text << in.rdbuf();
  return tabrix::excel::testing::FileTruth(json::parse(text.str()), kind.part);
}

// 0xRRGGBB text of the oracle as the application's 0x00BBGGRR colour; automatic reads black.
double BgrOf(const std::string& rgbText) {
  if (rgbText == "auto") return 0;
  unsigned long rgb = std::stoul(rgbText, nullptr, 16);
  // Swaps the outer bytes and keeps the middle one: 0xFF8000 gives 0x00 shifted up, 0x8000 in
  // place and 0xFF at the bottom, so 0x0080FF. The result is a double because the Color properties
  // are checked as VT_R8.
  return double(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

long HorizontalValue(const std::string& name) {
  static const std::map<std::string, long> values = {
      {"general", 1}, {"left", -4131}, {"center", -4108}, {"right", -4152}, {"fill", 5},
      {"justify", -4130}, {"centerContinuous", 7}, {"distributed", -4117}};
  // An unknown name makes at() throw, so a new value in the facts fails the test instead of being
  // compared with a default. The vertical, underline and border tables work the same way.
  return values.at(name);
}

long VerticalValue(const std::string& name) {
  static const std::map<std::string, long> values = {
      {"top", -4160}, {"center", -4108}, {"bottom", -4107}, {"justify", -4130}, {"distributed", -4117}};
  return values.at(name);
}

long UnderlineValue(const std::string& name) {
  static const std::map<std::string, long> values = {
      {"none", -4142}, {"single", 2}, {"double", -4119}, {"singleAccounting", 4}, {"doubleAccounting", 5}};
  return values.at(name);
}

// Rotation in the file's encoding (0-90 up, 91-180 down, 255 stacked) as Range.Orientation.
long OrientationValue(int rotation) {
  // The special values must be tested before the general rule, which would turn 90 into 90, 180
  // into -90 and 255 into -165. Other angles become signed degrees: 45 stays 45, and 135 becomes
  // 90 - 135 = -45.
  if (rotation == 0) return -4128;    // xlHorizontal
  if (rotation == 255) return -4166;  // xlVertical
  if (rotation == 90) return -4171;   // xlUpward
  if (rotation == 180) return -4170;  // xlDownward
  return rotation <= 90 ? rotation : 90 - rotation;
}

struct LineStyle {
  long lineStyle;
  long weight;
};

// Style and weight are needed together to tell borders apart: hair, thin, medium and thick share
// line style 1 and differ in weight, while thin and dashed share weight 2 and differ in style.
LineStyle BorderValue(const std::string& style) {
  static const std::map<std::string, LineStyle> values = {
      {"hair", {1, 1}},           {"thin", {1, 2}},           {"medium", {1, -4138}},
      {"thick", {1, 4}},          {"dashed", {-4115, 2}},     {"mediumDashed", {-4115, -4138}},
      {"dotted", {-4118, 2}},     {"double", {-4119, 4}},     {"dashDot", {4, 2}},
      {"mediumDashDot", {4, -4138}}, {"dashDotDot", {5, 2}}, {"mediumDashDotDot", {5, -4138}},
      {"slantDashDot", {13, -4138}}};
  return values.at(style);
}

// A header or footer section without its font codes (&"Name,Style", &10, &B, ...); &P stands
// for page 1, as the oracle renders it.
std::string SectionPlainText(const std::string& section) {
  // For example, &"Arial,Bold"&12Page &P gives "Page 1": the quoted font and the size are skipped,
  // plain characters are copied and the page code becomes 1. Codes without a branch of their own,
  // such as &B, vanish.
  std::string out;
  for (size_t i = 0; i < section.size(); ++i) {
    // An ampersand at the very end has no code after it and is kept as text; this test also keeps
    // the read of the next character in range.
    if (section[i] != '&' || i + 1 == section.size()) {
      out += section[i];
      continue;
    }
    char code = section[++i];
    if (code == '"') {
      // Jumps to the closing quote, and the loop's increment then steps past it. Without a closing
      // quote the rest of the section is dropped.
      i = section.find('"', i + 1);
      if (i == std::string::npos) break;
    } else if (std::isdigit(static_cast<unsigned char>(code))) {
      while (i + 1 < section.size() && std::isdigit(static_cast<unsigned char>(section[i + 1]))) ++i;
    } else if (code == 'P') {
      out += '1';
    } else if (code == '&') {
      out += '&';
    }
  }
  return out;
}

std::string WithoutLeadingSpaces(const std::string& text) {
  // For empty or all-blank text the search returns npos, which substr would reject by throwing;
  // the minimum turns it into the length, giving an empty string.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string WithoutQuotes(std::string text) {
  // Removes all apostrophes, so 'Data'!R1C2 and Data!R1C2 compare equal. It is applied to both
  // sides, and a comparison made this way says nothing about quoting.
  std::erase(text, '\'');
  return text;
}

// "Data!$B$2:$B$5" as the application's R1C1 reference "Data!R2C2:R5C2"; an error value
// ("#N/A") stays as it is.
std::string R1C1Of(const std::string& a1) {
  if (a1.starts_with("#")) return a1;
  // The last exclamation mark ends the sheet name, so a name that contains one stays whole.
  // Without a sheet name, npos + 1 wraps to 0 and the entire text is taken as the reference.
  size_t bang = a1.rfind('!');
  std::string out = a1.substr(0, bang + 1);
  std::string refs = a1.substr(bang + 1);
  std::string cell;
  // Converts the cell collected so far and empties the buffer for the next. Dollar signs are
  // neither letters nor digits and drop out, so $AB$5 becomes R5C28.
  auto flush = [&]() {
    std::string letters, digits;
    for (char c : cell) {
      if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
      else if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    long col = 0;
    // Column letters count in base 26 with A as 1, not 0: AB is 1 * 26 + 2 = 28.
    for (char c : letters) col = col * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    out += "R" + digits + "C" + std::to_string(col);
    cell.clear();
  };
  for (char c : refs) {
    if (c == ':') {
      flush();
      out += ':';
    } else {
      cell += c;
    }
  }
  // No colon follows the last cell, so it has to be written out here; for a single cell this is
  // the only call.
  flush();
  return out;
}

// Column letters and row number of an A1 cell ("B14" -> 14, 2).
std::pair<long, long> CellOf(const std::string& a1) {
  // The row comes first in the returned pair, though the letters come first in the text.
  // Characters other than letters and digits are ignored, so $B$14 gives the same result as B14.
  long row = 0, col = 0;
  for (char c : a1) {
    if (std::isalpha(static_cast<unsigned char>(c))) col = col * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    else if (std::isdigit(static_cast<unsigned char>(c))) row = row * 10 + (c - '0');
  }
  return {row, col};
}

// Whether the area "A1:E1" holds the cell "C1".
bool AreaHolds(const std::string& area, const std::string& cell) {
  size_t colon = area.find(':');
  auto [r1, c1] = CellOf(area.substr(0, colon));
  // An area without a colon is one cell, so both corners coincide. The first corner is taken as
  // the top left one: A1:E1 holds C1 because row 1 lies in 1 to 1 and column 3 in 1 to 5.
  auto [r2, c2] = colon == std::string::npos ? std::pair(r1, c1) : CellOf(area.substr(colon + 1));
  auto [r, c] = CellOf(cell);
  return r >= r1 && r <= r2 && c >= c1 && c <= c2;
}

// "A1:E20" as "$A$1:$E$20".
std::string AbsoluteA1(const std::string& ref) {
  std::string out;
  // A dollar sign goes before the first letter of a cell and before its first digit; this flag
  // stops a second one inside a longer row number. The colon resets it: AB12:C3 becomes
  // $AB$12:$C$3. The input must be relative, since dollar signs already there would be doubled.
  bool inDigits = false;
  for (char c : ref) {
    bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (c == ':') {
      inDigits = false;
    } else if (!digit && !inDigits && (out.empty() || out.back() == ':')) {
      out += '$';
    } else if (digit && !inDigits) {
      out += '$';
      inDigits = true;
    }
    out += c;
  }
  return out;
}

// The border drawn on one edge of a cell: its own, or else the facing edge of the neighbour,
// as a border between two cells is one line in the application (see DIFFERENCES.md).
const json& EdgeSeen(const json& cells, const std::string& address, const std::string& edge) {
  // The function returns references, so the empty result must outlive the call; a local value
  // would leave the caller with a dangling reference. The other results point into the caller's
  // json, which must stay alive as well.
  static const json kNone;
  // Indexing a const json with an absent key is undefined, so the address must be a recorded cell
  // and the edge one of its border names.
  const json& own = cells[address]["borders"][edge];
  if (!own.is_null()) return own;
  auto [row, col] = CellOf(address);
  static const std::map<std::string, std::tuple<long, long, const char*>> kFacing = {
      {"left", {0, -1, "right"}}, {"right", {0, 1, "left"}}, {"top", {-1, 0, "bottom"}}, {"bottom", {1, 0, "top"}}};
  auto [dr, dc, facing] = kFacing.at(edge);
  // Cells in row 1 or column A have no neighbour above or to the left.
  if (row + dr < 1 || col + dc < 1) return kNone;
  std::string letters;
  // Turns a column number back into letters, last letter first. For 28, (28 - 1) % 26 = 1 gives B,
  // then 27 / 26 = 1 gives A, so AB. Taking one off each time is needed because there is no letter
  // for zero.
  for (long c = col + dc; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  std::string neighbour = letters + std::to_string(row + dr);
  // The facts list recorded cells only; the neighbour may be absent, and must be looked for before
  // it is indexed.
  if (!cells.contains(neighbour)) return kNone;
  return cells[neighbour]["borders"][facing];
}

class FixtureOracleTest : public ExcelTest, public ::testing::WithParamInterface<FixtureKind> {
 protected:
  // Opens the fixture by its module-form path, as the module opens workbooks.
  CComPtr<IDispatch> OpenFixture(const std::string& name) {
    std::string file = WorkbooksDir(GetParam()) + "/" + name + GetParam().extension;
    // Made absolute before the translation, since the data folder may be given relative to the
    // current directory.
    std::string path = LinuxToModulePath(std::filesystem::absolute(file).string());
    return CallObj(Obj(app_, "Workbooks"), "Open", {VARIANT::BstrGbk(path)});
  }

  CComPtr<IDispatch> SheetOf(IDispatch* book, const std::string& name) {
    return CallObj(Obj(book, "Sheets"), "Item", {S(name.c_str())});
  }

  CComPtr<IDispatch> RangeOf(IDispatch* sheet, const std::string& address) {
    return Obj(sheet, "Range", {S(address.c_str())});
  }

  // Runs check for every sheet of every fixture, then closes the fixture.
  template <class Check>
  void ForEachSheet(Check check) {
    auto names = FixtureNames(GetParam());
    // Without a lower bound, an empty or wrong folder would run the loop zero times and the test
    // would pass having checked nothing.
    ASSERT_GE(names.size(), 35u);
    for (const std::string& name : names) {
      SCOPED_TRACE("fixture " + name);
      json oracle = ReadOracle(GetParam(), name);
      CComPtr<IDispatch> book = OpenFixture(name);
      for (const json& s : oracle["sheets"]) {
        SCOPED_TRACE("sheet " + s["name"].get<std::string>());
        // The sheet's temporary pointer lives until check returns, so check must not keep it. A
        // fatal assertion inside check leaves that call alone: the next sheet still runs and the
        // workbook is still closed.
        check(SheetOf(book, s["name"]), s);
      }
      Call(book, "Close", {VARIANT::Bool(false)});
    }
  }

  // Visits the cells recorded in the facts, keyed by address, on top of ForEachSheet. A fatal
  // assertion in check gives up that one cell and goes on to the next.
  template <class Check>
  void ForEachCell(Check check) {
    ForEachSheet([&](IDispatch* sheet, const json& s) {
      for (const auto& [address, expected] : s["cells"].items()) {
        SCOPED_TRACE("cell " + address);
        check(RangeOf(sheet, address), expected);
      }
    });
  }
};

// The type is asserted before the value is read, because a late-bound caller sees the variant's
// type too: 1 as a double would be wrong here. The fatal assertion leaves this helper only, so the
// caller still checks its next property.
void ExpectLong(IDispatch* object, const char* member, long expected) {
  SCOPED_TRACE(member);
  VARIANT v = Get(object, member);
  ASSERT_EQ(v.Type(), VT_I4) << Describe(v);
  EXPECT_EQ(v.GetI4(), expected);
}

void ExpectBool(IDispatch* object, const char* member, bool expected) {
  SCOPED_TRACE(member);
  VARIANT v = Get(object, member);
  ASSERT_EQ(v.Type(), VT_BOOL) << Describe(v);
  // A variant's true is -1, not 1, so the value is reduced to zero or nonzero before the
  // comparison.
  EXPECT_EQ(v.GetBool() != 0, expected);
}

// With the default tolerance of 0 the comparison demands an exact match; pass a tolerance where
// the file's units don't convert exactly.
void ExpectDouble(IDispatch* object, const char* member, double expected, double tolerance = 0) {
  SCOPED_TRACE(member);
  VARIANT v = Get(object, member);
  ASSERT_EQ(v.Type(), VT_R8) << Describe(v);
  EXPECT_NEAR(v.GetR8(), expected, tolerance);
}

void ExpectText(IDispatch* object, const char* member, const std::string& expected) {
  SCOPED_TRACE(member);
  VARIANT v = Get(object, member);
  ASSERT_EQ(v.Type(), VT_BSTR) << Describe(v);
  EXPECT_EQ(v.GetBstrUtf8(), expected);
}

bool IsDateCode(const json& numberFormat) {
  for (const json& t : numberFormat["types"]) {
    if (t == "DATE" || t == "TIME" || t == "DATETIME") return true;
  }
  return false;
}

bool IsCurrencyCode(const json& numberFormat) {
  for (const json& t : numberFormat["types"]) {
    if (t == "CURRENCY") return true;
  }
  return false;
}

// The cell's number format decides the type Value returns, so one stored number may be read as a
// date, a currency or a plain double. Dates are tested before currency. A cell of kind "unwritten"
// is not checked, and kinds not named here must read as empty.
void CheckValue(IDispatch* cell, const json& expected) {
  VARIANT value = Get(cell, "Value");
  std::string kind = expected["kind"];
  if (kind == "text") {
    ASSERT_EQ(value.Type(), VT_BSTR) << Describe(value);
    EXPECT_EQ(value.GetBstrUtf8(), expected["value"].get<std::string>());
  } else if (kind == "number") {
    double number = expected["value"];
    if (IsDateCode(expected["number_format"])) {
      ASSERT_EQ(value.Type(), VT_DATE) << Describe(value);
      EXPECT_NEAR(value.GetDate(), number, 1e-9);
    } else if (IsCurrencyCode(expected["number_format"])) {
      ASSERT_EQ(value.Type(), VT_CY) << Describe(value);
      // A currency value is an integer count of ten-thousandths, so 12.5 is stored as 125000.
      // Rounding absorbs the floating-point error of the multiplication.
      EXPECT_EQ(value.GetCy().int64, std::llround(number * 10000));
    } else {
      ASSERT_EQ(value.Type(), VT_R8) << Describe(value);
      EXPECT_NEAR(value.GetR8(), number, 1e-9);
    }
  } else if (kind == "bool") {
    ASSERT_EQ(value.Type(), VT_BOOL) << Describe(value);
    EXPECT_EQ(value.GetBool() != 0, expected["value"].get<bool>());
  } else if (kind == "error") {
    ASSERT_EQ(value.Type(), VT_ERROR) << Describe(value);
    // The variant holds an error code while the facts hold its text, so the comparison goes
    // through Text.
    EXPECT_EQ(Get(cell, "Text").GetBstrUtf8(), expected["value"].get<std::string>());
  } else if (kind != "unwritten") {
    EXPECT_EQ(value.Type(), VT_EMPTY) << Describe(value);
  }
}

void CheckFormula(IDispatch* cell, const json& expected) {
  std::string formula = Get(cell, "Formula").GetBstrUtf8();
  // The typed TRUE reads back in the oracle as =TRUE(); the file holds the constant.
  bool typedBool = expected["kind"] == "bool" && expected.value("formula_excel", "") == "=TRUE()" &&
                   !formula.starts_with("=");
  // The exception needs a Boolean cell, =TRUE() in the facts and a formula read back without an
  // equals sign. A cell whose file really holds =TRUE() fails the last condition and is checked as
  // a formula.
  if (expected.contains("formula_excel") && !typedBool) {
    EXPECT_EQ(formula, expected["formula_excel"].get<std::string>());
    ExpectBool(cell, "HasFormula", true);
  } else {
    EXPECT_FALSE(formula.starts_with("=")) << formula;
    ExpectBool(cell, "HasFormula", false);
  }
}

TEST_P(FixtureOracleTest, CellValuesTextsAndFormulas) {
  ForEachCell([](IDispatch* cell, const json& expected) {
    CheckValue(cell, expected);
    // A Boolean shows TRUE or FALSE here; Calc shows a Boolean formula's result as 1 or 0.
    std::string text = expected["displayed"];
    if (expected["kind"] == "bool") text = expected["value"].get<bool>() ? "TRUE" : "FALSE";
    if (expected["kind"] != "unwritten") ExpectText(cell, "Text", text);
    CheckFormula(cell, expected);
    VARIANT local = Get(cell, "NumberFormatLocal");
    EXPECT_EQ(local.Type(), VT_BSTR) << Describe(local);
    // The local spelling is compared for General alone; for other codes it is enough that a string
    // comes back.
    if (expected["number_format"]["code"] == "General") {
      EXPECT_EQ(local.GetBstrUtf8(), "G/通用格式");
    }
  });
}

TEST_P(FixtureOracleTest, CellFonts) {
  ForEachCell([](IDispatch* cell, const json& expected) {
    CComPtr<IDispatch> font = Obj(cell, "Font");
    const json& f = expected["font"];
    ExpectText(font, "Name", f["name"]);
    ExpectDouble(font, "Size", f["size_pt"]);
    ExpectBool(font, "Bold", f["bold"]);
    ExpectBool(font, "Italic", f["italic"]);
    ExpectBool(font, "Strikethrough", f["strikeout"]);
    ExpectLong(font, "Underline", UnderlineValue(f["underline"]));
    ExpectDouble(font, "Color", BgrOf(f["colour"]));
    // The facts may hold something other than a string here, which counts as baseline; both flags
    // must then read false.
    std::string escapement = f["escapement"].is_string() ? f["escapement"].get<std::string>() : "baseline";
    if (!escapement.starts_with("mixed")) {  // rich text: see DIFFERENCES.md
      ExpectBool(font, "Superscript", escapement == "superscript");
      ExpectBool(font, "Subscript", escapement == "subscript");
    }
  });
}

TEST_P(FixtureOracleTest, CellFillsAndBorders) {
  static const std::pair<const char*, long> kEdges[] = {
      {"left", 7}, {"top", 8}, {"bottom", 9}, {"right", 10}};
  // The short indices 1-4 (left, right, top, bottom) name the same edges of one cell.
  static const std::pair<const char*, long> kShortEdges[] = {{"left", 1}, {"right", 2}, {"top", 3}, {"bottom", 4}};
  // This walks the cells itself instead of using ForEachCell, because EdgeSeen needs the whole
  // cell table to look at neighbours.
  ForEachSheet([this](IDispatch* sheet, const json& s) {
   for (const auto& [address, expected] : s["cells"].items()) {
    SCOPED_TRACE("cell " + address);
    CComPtr<IDispatch> cell = RangeOf(sheet, address);
    CComPtr<IDispatch> interior = Obj(cell, "Interior");
    const json& fill = expected["fill"];
    // A cell without a fill still has to report a colour, and it must be white.
    if (fill["colour"].is_null()) {
      ExpectLong(interior, "Pattern", -4142);
      ExpectDouble(interior, "Color", 0xFFFFFF);
    } else {
      ExpectLong(interior, "Pattern", 1);
      ExpectDouble(interior, "Color", BgrOf(fill["colour"]));
    }
    CComPtr<IDispatch> borders = Obj(cell, "Borders");
    // Both tables must have the same number of entries: the span's type includes the array's
    // length, and the braced list needs a single type. An edge added to one table alone would not
    // compile.
    for (const auto& edges : {std::span(kEdges), std::span(kShortEdges)}) {
      for (const auto& [edge, index] : edges) {
        SCOPED_TRACE(std::string("edge ") + edge + " Item(" + std::to_string(index) + ")");
        CComPtr<IDispatch> border = CallObj(borders, "Item", {VARIANT::I4(index)});
        // If B2 records no left border but A2 has a thin right one, the thin line is expected from
        // B2 too. Where neither cell has one, weight and colour are not compared.
        const json& e = EdgeSeen(s["cells"], address, edge);
        if (e.is_null()) {
          ExpectLong(border, "LineStyle", -4142);
          continue;
        }
        LineStyle style = BorderValue(e["excel_style_derived"]);
        ExpectLong(border, "LineStyle", style.lineStyle);
        ExpectLong(border, "Weight", style.weight);
        ExpectDouble(border, "Color", BgrOf(e["colour"]));
      }
    }
   }
  });
}

TEST_P(FixtureOracleTest, CellAlignmentAndMerges) {
  ForEachSheet([this](IDispatch* sheet, const json& s) {
    for (const auto& [address, expected] : s["cells"].items()) {
      SCOPED_TRACE("cell " + address);
      CComPtr<IDispatch> cell = RangeOf(sheet, address);
      const json& a = expected["alignment"];
      ExpectLong(cell, "HorizontalAlignment", HorizontalValue(a["horizontal"]));
      ExpectLong(cell, "VerticalAlignment", VerticalValue(a["vertical"]));
      ExpectLong(cell, "IndentLevel", a["indent"]);
      ExpectLong(cell, "Orientation", OrientationValue(a["rotation"]));
      ExpectBool(cell, "WrapText", a["wrap"]);
      ExpectBool(cell, "ShrinkToFit", a["shrink"]);
      bool merged = std::any_of(s["merged"].begin(), s["merged"].end(),
                                [&](const json& m) { return AreaHolds(m, address); });
      ExpectBool(cell, "MergeCells", merged);
    }
    // The loop above asks single cells; this one asks for each merged area as a whole, which must
    // give a plain true and not a Null for mixed content.
    for (const json& m : s["merged"]) {
      SCOPED_TRACE("merge " + m.get<std::string>());
      ExpectBool(RangeOf(sheet, m), "MergeCells", true);
    }
  });
}

TEST_P(FixtureOracleTest, ColumnWidthsRowHeightsAndHiddenFlags) {
  ForEachSheet([this](IDispatch* sheet, const json& s) {
    for (const json& c : s["columns"]) {
      std::string col = c["col"];
      SCOPED_TRACE("column " + col);
      CComPtr<IDispatch> cell = RangeOf(sheet, col + "1");
      bool hidden = c["hidden"];
      ExpectBool(Obj(cell, "EntireColumn"), "Hidden", hidden);
      // The file holds Calc's width in points / 7; the application reads it in whole pixels.
      double points = c["width_pt"];
      // The facts are allowed 0.1 point of error either way. Both ends pass through the same
      // conversion as a file's width, so the bounds are values the application could report: 70
      // points gives the range from 69.9 / 7 to 70.1 / 7, each converted.
      double narrow = tabrix::excel::ColumnWidthFromFile((points - 0.1) / 7.0);
      double wide = tabrix::excel::ColumnWidthFromFile((points + 0.1) / 7.0);
      VARIANT width = Get(cell, "ColumnWidth");
      ASSERT_EQ(width.Type(), VT_R8) << Describe(width);
      if (hidden) {
        EXPECT_EQ(width.GetR8(), 0);
      } else {
        EXPECT_GE(width.GetR8(), narrow);
        EXPECT_LE(width.GetR8(), wide);
      }
    }
    for (const json& r : s["rows"]) {
      std::string row = std::to_string(r["row"].get<int>());
      SCOPED_TRACE("row " + row);
      CComPtr<IDispatch> cell = RangeOf(sheet, "A" + row);
      bool hidden = r["hidden"];
      ExpectBool(Obj(cell, "EntireRow"), "Hidden", hidden);
      // A hidden row must read exactly 0. A shown row is compared only if its height was set by
      // hand, so automatic heights go unchecked.
      if (hidden) ExpectDouble(cell, "RowHeight", 0);
      else if (r["custom_height"].get<bool>()) ExpectDouble(cell, "RowHeight", r["height_pt"], 0.05);
    }
  });
}

TEST_P(FixtureOracleTest, SheetNamesOrderAndVisibility) {
  for (const std::string& name : FixtureNames(GetParam())) {
    SCOPED_TRACE("fixture " + name);
    json oracle = ReadOracle(GetParam(), name);
    CComPtr<IDispatch> book = OpenFixture(name);
    CComPtr<IDispatch> sheets = Obj(book, "Sheets");
    std::vector<std::string> names = oracle["sheet_names"];
    ExpectLong(sheets, "Count", long(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE("sheet " + names[i]);
      // Item counts from 1 while the vector counts from 0, so this checks the order of the sheets
      // as well as their names.
      CComPtr<IDispatch> sheet = CallObj(sheets, "Item", {VARIANT::I4(long(i + 1))});
      ExpectText(sheet, "Name", names[i]);
      ExpectLong(sheet, "Visible", oracle["sheet_visibility"][names[i]].get<bool>() ? -1 : 0);
    }
    Call(book, "Close", {VARIANT::Bool(false)});
  }
}

TEST_P(FixtureOracleTest, CommentsAndHyperlinks) {
  ForEachSheet([this](IDispatch* sheet, const json& s) {
    for (const json& c : s["comments"]) {
      SCOPED_TRACE("comment " + c["cell"].get<std::string>());
      CComPtr<IDispatch> comment = Obj(RangeOf(sheet, c["cell"]), "Comment");
      // Stops before a member is called on a null pointer; the remaining comments and the
      // hyperlinks of this sheet are then skipped.
      ASSERT_TRUE(comment);
      VARIANT text = Call(comment, "Text");
      ASSERT_EQ(text.Type(), VT_BSTR) << Describe(text);
      EXPECT_EQ(text.GetBstrUtf8(), c["text"].get<std::string>());
    }
    for (const json& h : s["hyperlinks"]) {
      SCOPED_TRACE("hyperlink " + h["cell"].get<std::string>());
      CComPtr<IDispatch> links = Obj(RangeOf(sheet, h["cell"]), "Hyperlinks");
      ExpectLong(links, "Count", 1);
      CComPtr<IDispatch> link = CallObj(links, "Item", {VARIANT::I4(1)});
      ExpectText(link, "Address", h["url"]);
      ExpectText(link, "ScreenTip", "");  // the files carry no tooltip
    }
  });
}

TEST_P(FixtureOracleTest, PageSetup) {
  bool openDocument = std::string(GetParam().folder) == "ods";
  ForEachSheet([openDocument](IDispatch* sheet, const json& s) {
    const json& page = s["page"];
    // A header or footer of automatic height has no height in an OpenDocument file; the oracle
    // has the one Calc laid out (see DIFFERENCES.md).
    bool laidOut = openDocument && page["header_dynamic_height_raw"].get<bool>() && page["header_on"].get<bool>();
    CComPtr<IDispatch> setup = Obj(sheet, "PageSetup");
    const json& inches = page["excel_margins_inch_derived"];
    const std::pair<const char*, const char*> margins[] = {
        {"left", "LeftMargin"}, {"right", "RightMargin"}, {"top", "TopMargin"},
        {"bottom", "BottomMargin"}, {"header", "HeaderMargin"}, {"footer", "FooterMargin"}};
    for (const auto& [name, member] : margins) {
      // The other four margins are still compared for such a page; top and bottom are left out
      // because the height of the header or footer enters into them.
      if (laidOut && (std::string(name) == "top" || std::string(name) == "bottom")) continue;
      // Inches become points at 72 to the inch, so 0.75 is 54 points, and the tolerance of 0.002
      // inch is 0.144 point. A margin missing from the facts is skipped.
      if (!inches[name].is_null()) ExpectDouble(setup, member, inches[name].get<double>() * 72, 0.002 * 72);
    }
    ExpectLong(setup, "Orientation", page["orientation"] == "landscape" ? 2 : 1);
    ExpectLong(setup, "PaperSize", page["excel_paper_size"]);
    // Zoom changes type with the mode: a Boolean false when the page is fitted to a number of
    // pages, otherwise an integer percentage.
    if (page["fit_to_pages"].get<bool>()) {
      ExpectBool(setup, "Zoom", false);
      ExpectLong(setup, "FitToPagesWide", page["fit_width_pages"]);
      ExpectLong(setup, "FitToPagesTall", page["fit_height_pages"]);
    } else {
      ExpectLong(setup, "Zoom", page["scale_percent"]);
    }
    int first = page["first_page_number"];
    VARIANT firstRead = Get(setup, "FirstPageNumber");
    ASSERT_EQ(firstRead.Type(), VT_I4) << Describe(firstRead);
    // An unset first page number reads 1 here (see DIFFERENCES.md).
    EXPECT_EQ(firstRead.GetI4(), first);
    ExpectLong(setup, "Order", page["page_order"] == "overThenDown" ? 2 : 1);
    ExpectBool(setup, "PrintGridlines", page["print_grid"]);
    ExpectBool(setup, "PrintHeadings", page["print_headings"]);
    ExpectBool(setup, "CenterHorizontally", page["centre_horizontally"]);
    ExpectBool(setup, "CenterVertically", page["centre_vertically"]);
    const std::tuple<const char*, const char*, const char*> sections[] = {
        {"header", "left", "LeftHeader"},  {"header", "centre", "CenterHeader"}, {"header", "right", "RightHeader"},
        {"footer", "left", "LeftFooter"},  {"footer", "centre", "CenterFooter"}, {"footer", "right", "RightFooter"}};
    for (const auto& [part, where, member] : sections) {
      SCOPED_TRACE(member);
      const json& expected = page[part][where];
      // Calc renders fields other than the page number as "???"; only those sections compare.
      bool comparable = std::all_of(expected["fields"].begin(), expected["fields"].end(),
                                    [](const json& f) { return f == "PageNumber"; });
      VARIANT text = Get(setup, member);
      ASSERT_EQ(text.Type(), VT_BSTR) << Describe(text);
      // A section without any fields counts as comparable, because all_of is true for an empty
      // list. For the others the check ends with the type.
      if (comparable) {
        // Leading spaces aside: one in the xlsx oracle separates a size code from digits (&10 2024).
        EXPECT_EQ(WithoutLeadingSpaces(SectionPlainText(text.GetBstrUtf8())),
                  WithoutLeadingSpaces(expected["text"].get<std::string>()));
      }
    }
    std::string area;
    if (!page["print_area"].empty()) {
      // Only the first print area is compared. Its sheet name is cut off at the last exclamation
      // mark, so Data!A1:E20 is expected as $A$1:$E$20; without any area the property must be an
      // empty string.
      std::string ref = page["print_area"][0];
      area = AbsoluteA1(ref.substr(ref.rfind('!') + 1));
    }
    ExpectText(setup, "PrintArea", area);
    ExpectText(setup, "PrintTitleRows", page["print_title_rows"].is_null() ? "" : page["print_title_rows"]);
    ExpectText(setup, "PrintTitleColumns", page["print_title_columns"].is_null() ? "" : page["print_title_columns"]);
  });
}

long ChartTypeValue(const std::string& derived) {
  if (derived == "line") return 4;                                   // xlLine
  if (derived == "bar (barDir=col)") return 51;                      // xlColumnClustered
  if (derived == "bar (barDir=bar)") return 57;                      // xlBarClustered
  // A function that returns a value can't use a fatal assertion, so the failure is recorded and 0
  // is returned for the caller to compare.
  ADD_FAILURE() << "chart type " << derived;
  return 0;
}

TEST_P(FixtureOracleTest, ChartsTypesOrientationAndSeries) {
  ForEachSheet([](IDispatch* sheet, const json& s) {
    CComPtr<IDispatch> objects = CallObj(sheet, "ChartObjects");
    ExpectLong(objects, "Count", long(s["charts"].size()));
    for (size_t i = 0; i < s["charts"].size(); ++i) {
      const json& c = s["charts"][i];
      SCOPED_TRACE("chart " + std::to_string(i + 1));
      CComPtr<IDispatch> chart = Obj(CallObj(objects, "Item", {VARIANT::I4(long(i + 1))}), "Chart");
      ExpectLong(chart, "ChartType", ChartTypeValue(c["chart_types"][0]["excel_type_derived"]));
      ExpectLong(chart, "PlotBy", c["data_series_in"] == "rows" ? 1 : 2);
      ExpectLong(CallObj(chart, "SeriesCollection"), "Count", long(c["series"].size()));
      for (size_t k = 0; k < c["series"].size(); ++k) {
        SCOPED_TRACE("series " + std::to_string(k + 1));
        const json& e = c["series"][k]["excel"];
        // The categories come from the chart and are shared by its series, while name and values
        // are per series. With label Data!$B$1 the formula starts =SERIES(Data!R1C2, and the last
        // argument is the position counted from 1.
        std::string formula = "=SERIES(" + R1C1Of(e["label"]) + "," + R1C1Of(c["categories_excel"]) + "," +
                              R1C1Of(e["values-y"]) + "," + std::to_string(k + 1) + ")";
        CComPtr<IDispatch> series = CallObj(chart, "SeriesCollection", {VARIANT::I4(long(k + 1))});
        VARIANT read = Get(series, "FormulaR1C1");
        ASSERT_EQ(read.Type(), VT_BSTR) << Describe(read);
        EXPECT_EQ(WithoutQuotes(read.GetBstrUtf8()), WithoutQuotes(formula));
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Kinds, FixtureOracleTest,
                         ::testing::Values(FixtureKind{"", ".xlsx", "xlsx"}, FixtureKind{"ods", ".fods", "xlsx"},
                                           FixtureKind{"ods", ".ods", "xlsx"}, FixtureKind{"xls", ".xls", "xls"}),
                         [](const ::testing::TestParamInfo<FixtureKind>& kind) {
                           // Skips the dot, since test names may hold only letters, digits and
                           // underscores. The extension names the suite because the folder would
                           // not be unique: two kinds share "ods".
                           return std::string(kind.param.extension + 1);
                         });

// A bracketed locale tag ([$-409]) is not a currency symbol: such cells read doubles.
TEST_F(ExcelTest, LocaleTagsDoNotMakeCurrencyValues) {
  // What decides is whether a symbol stands between the dollar sign and the hyphen: none gives a
  // double, one gives a currency value. The last case shows that a tag does not keep a date format
  // from giving a date.
  struct Case { const char* format; VARTYPE type; } cases[] = {
      {"[$-409]0.00%", VT_R8},
      {"[$-409]#,##0.00;[RED]\\-#,##0.00", VT_R8},
      {"[$-804]0.0", VT_R8},
      {"[$\xC2\xA5-804]#,##0.00", VT_CY},
      {"[$\xE2\x82\xAC-1809]0", VT_CY},
      {"[$-409]yyyy\\-mm\\-dd", VT_DATE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    CComPtr<IDispatch> cell = Range("B2");
    Put(cell, "NumberFormat", S(c.format));
    // The same number is written for all formats, so a difference in type can only come from the
    // format set just before.
    Put(cell, "Value", VARIANT::R8(0.875));
    EXPECT_EQ(Get(cell, "Value").Type(), c.type) << Describe(Get(cell, "Value"));
  }
}

// Hidden columns read 0 wide and hidden rows 0 high; shown again, they keep their sizes.
TEST_F(ExcelTest, HiddenColumnsAndRowsReadZeroSize) {
  // The sizes are set through C1 and A4 but read through C2 and B4, which shows that they belong
  // to the whole column and the whole row.
  Put(Range("C1"), "ColumnWidth", VARIANT::R8(12));
  Put(Range("A4"), "RowHeight", VARIANT::R8(30));
  struct Case { const char* cell; const char* whole; const char* member; double shown; } cases[] = {
      {"C2", "EntireColumn", "ColumnWidth", 12},
      {"B4", "EntireRow", "RowHeight", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Put(Obj(Range(c.cell), c.whole), "Hidden", VARIANT::Bool(true));
    EXPECT_EQ(Describe(Get(Range(c.cell), c.member)), "VT_R8 0");
    Put(Obj(Range(c.cell), c.whole), "Hidden", VARIANT::Bool(false));
    EXPECT_EQ(Get(Range(c.cell), c.member).GetR8(), c.shown);
  }
  // A range over a hidden and a shown column differs within: Null.
  Put(Obj(Range("D1"), "EntireColumn"), "Hidden", VARIANT::Bool(true));
  // Column C was shown again by the loop and is 12 wide, while D now reads 0, so there is no
  // single width to return.
  EXPECT_TRUE(Get(Range("C1:D1"), "ColumnWidth").IsNull());
}

}  // namespace
