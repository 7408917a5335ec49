// The object model's semantics as the module relies on them, from one table, against the
// embedded application and LibreOffice Calc. Each case works on cells of its own of one new
// workbook and reads one value; both spreadsheets must give the same one, except for the
// deliberate differences, which name what the office gives and why it is left so.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/win/paths.h"

namespace backend_test {
namespace {

using om_test::Call;
using om_test::CallObj;
using om_test::Describe;
using om_test::Get;
using om_test::Obj;
using om_test::Put;
using om_test::S;

// These are the values of Excel's own enumerations. They come back in the table as Describe()
// text, so kDash set on a border is expected as "VT_I4 -4115".
constexpr long kCenter = -4108;
// Excel keeps red in the lowest byte of a colour, so 255 is pure red.
constexpr long kRed = 255;
constexpr long kEdgeBottom = 9;
constexpr long kDash = -4115;
constexpr long kDouble = -4119;
constexpr long kEdgeLeft = 7;
constexpr long kEdgeTop = 8;
constexpr long kLineStyleNone = -4142;
constexpr long kEdgeRight = 10;
constexpr long kLandscape = 2;
constexpr long kPrintSheetEnd = 1;
constexpr long kPrintInPlace = 16;

// One row of the table. With office left null both backends must give expected; with it set, only
// LibreOffice is held to office, and why is printed if that fails.
struct SemanticsCase {
  const char* what;
  // May throw: the test turns a CDispatchException into the text "error 0x...", which is how a row
  // can expect an error.
  std::function<VARIANT(IDispatch* sheet)> act;
  const char* expected;           // Describe() of the value read
  const char* office = nullptr;   // what LibreOffice gives instead, when it deliberately differs
  const char* why = nullptr;      // and why
};

CComPtr<IDispatch> At(IDispatch* sheet, const char* address) { return Obj(sheet, "Range", {S(address)}); }

// Writes through one Range object and reads through a second one, so the value has to come from
// the cell and not from something the first object kept.
VARIANT PutThenGet(IDispatch* sheet, const char* address, const char* member, VARIANT value) {
  Put(At(sheet, address), member, value);
  return Get(At(sheet, address), member);
}

VARIANT FontPutThenGet(IDispatch* sheet, const char* address, const char* member, VARIANT value) {
  Put(Obj(At(sheet, address), "Font"), member, value);
  return Get(Obj(At(sheet, address), "Font"), member);
}

// Page setup belongs to the sheet and not to a cell, so the cases using it see what earlier cases
// set. Those that read a default have to stand before the ones that change the same member.
VARIANT PagePutThenGet(IDispatch* sheet, const char* member, VARIANT value) {
  Put(Obj(sheet, "PageSetup"), member, value);
  return Get(Obj(sheet, "PageSetup"), member);
}

// Hyperlinks.Add(Anchor, then the rest of args) on the cell at address.
void AddLink(IDispatch* sheet, const char* address, std::initializer_list<VARIANT> rest) {
  // The anchor comes first and the rest follows by position: address, sub-address, screen tip,
  // text to display. A caller fills a place it does not use with VARIANT::Missing().
  std::vector<VARIANT> args{VARIANT::Dispatch(At(sheet, address))};
  args.insert(args.end(), rest.begin(), rest.end());
  Obj(At(sheet, address), "Hyperlinks")->Invoke("Add", DISPATCH_METHOD, args);
}

// Items count from 1, so this is the cell's first link; it stands for the only one where a cell
// has just one.
CComPtr<IDispatch> FirstLink(IDispatch* sheet, const char* address) {
  return CallObj(Obj(At(sheet, address), "Hyperlinks"), "Item", {VARIANT::I4(1)});
}

// Borders.Item(edge) of the range at address, as the module asks for one edge.
CComPtr<IDispatch> Edge(IDispatch* sheet, const char* address, long edge) {
  return CallObj(Obj(At(sheet, address), "Borders"), "Item", {VARIANT::I4(edge)});
}

// The rows run in this order on one sheet, and some build on earlier ones: the array bounds are
// read from the B1:C2 filled just before, "superscript turned off" undoes D13, and three link
// cases read the link made on M1. Keep such rows in order, and give a new case cells that no other
// row touches.
const SemanticsCase kCases[] = {
    {"a number", [](IDispatch* s) { return PutThenGet(s, "A1", "Value", VARIANT::R8(3.5)); },
     "VT_R8 3.5"},
    {"a whole number reads as a double",
     [](IDispatch* s) { return PutThenGet(s, "A2", "Value", VARIANT::I4(7)); }, "VT_R8 7"},
    {"a text", [](IDispatch* s) { return PutThenGet(s, "A3", "Value", S("abc")); }, "VT_BSTR \"abc\""},
    {"an empty cell", [](IDispatch* s) { return Get(At(s, "Z99"), "Value"); }, "VT_EMPTY"},
    {"a formula's value",
     [](IDispatch* s) {
       // The formula goes in through Formula and is read through Value, so the result must be
       // calculated by the time of the read.
       Put(At(s, "A4"), "Formula", S("=1+2"));
       return Get(At(s, "A4"), "Value");
     },
     "VT_R8 3"},
    {"a formula's text", [](IDispatch* s) { return PutThenGet(s, "A5", "Formula", S("=2*3")); },
     "VT_BSTR \"=2*3\""},
    {"the values of several cells",
     [](IDispatch* s) {
       // Only two opposite corners are filled. The empty ones show that the array is laid out row
       // by row and that an empty cell stays VT_EMPTY within it.
       Put(At(s, "B1"), "Value", VARIANT::R8(1));
       Put(At(s, "C2"), "Value", S("x"));
       return Get(At(s, "B1:C2"), "Value");
     },
     "VT_ARRAY [[VT_R8 1, VT_EMPTY], [VT_EMPTY, VT_BSTR \"x\"]]"},
    {"the values' array counts from 1",
     [](IDispatch* s) {
       // Packs both lower bounds into one number: 1 * 10 + 1 = 11, where an array counting from 0
       // would give 0.
       VARIANT values = Get(At(s, "B1:C2"), "Value");
       return VARIANT::I4(values.GetArray().GetLBound(1) * 10 + values.GetArray().GetLBound(2));
     },
     "VT_I4 11"},
    {"bold", [](IDispatch* s) { return FontPutThenGet(s, "D1", "Bold", VARIANT::Bool(true)); },
     "VT_BOOL true"},
    {"italic off by default", [](IDispatch* s) { return Get(Obj(At(s, "D2"), "Font"), "Italic"); },
     "VT_BOOL false"},
    {"a font colour", [](IDispatch* s) { return FontPutThenGet(s, "D3", "Color", VARIANT::I4(kRed)); },
     "VT_R8 255"},
    {"the font colour of cells that differ",
     [](IDispatch* s) {
       // D5 keeps its default colour, so the two cells disagree and the range has no single value
       // to give, which reads as null. The other "cells that differ" cases work the same way.
       Put(Obj(At(s, "D4"), "Font"), "Color", VARIANT::I4(kRed));
       return Get(Obj(At(s, "D4:D5"), "Font"), "Color");
     },
     "VT_NULL"},
    {"a font size", [](IDispatch* s) { return FontPutThenGet(s, "D6", "Size", VARIANT::R8(14)); },
     "VT_R8 14"},
    {"the font size of cells that differ",
     [](IDispatch* s) {
       // Relies on the default size of D8 being something other than 14.
       Put(Obj(At(s, "D7"), "Font"), "Size", VARIANT::R8(14));
       return Get(Obj(At(s, "D7:D8"), "Font"), "Size");
     },
     "VT_NULL"},
    {"bold of cells that differ",
     [](IDispatch* s) {
       Put(Obj(At(s, "D9"), "Font"), "Bold", VARIANT::Bool(true));
       return Get(Obj(At(s, "D9:D10"), "Font"), "Bold");
     },
     "VT_NULL"},
    {"the font name of cells that differ",
     [](IDispatch* s) {
       // Both names are set, so the outcome does not depend on what the default font is.
       Put(Obj(At(s, "D11"), "Font"), "Name", S("Arial"));
       Put(Obj(At(s, "D12"), "Font"), "Name", S("Courier New"));
       return Get(Obj(At(s, "D11:D12"), "Font"), "Name");
     },
     "VT_NULL"},
    {"superscript text", [](IDispatch* s) {
       // The cell needs text first, because the office can raise only the characters of a text;
       // the number in D18 shows what happens otherwise.
       Put(At(s, "D13"), "Value", S("x2"));
       return FontPutThenGet(s, "D13", "Superscript", VARIANT::Bool(true));
     },
     "VT_BOOL true"},
    {"subscript text", [](IDispatch* s) {
       Put(At(s, "D14"), "Value", S("H2O"));
       return FontPutThenGet(s, "D14", "Subscript", VARIANT::Bool(true));
     },
     "VT_BOOL true"},
    {"superscript turned off", [](IDispatch* s) { return FontPutThenGet(s, "D13", "Superscript", VARIANT::Bool(false)); },
     "VT_BOOL false"},
    {"superscript of cells that differ", [](IDispatch* s) {
       Put(At(s, "D15"), "Value", S("y"));
       Put(Obj(At(s, "D15"), "Font"), "Superscript", VARIANT::Bool(true));
       // D16 gets text as well but is not raised, so the two cells differ in nothing but the
       // superscript and their letters.
       Put(At(s, "D16"), "Value", S("z"));
       return Get(Obj(At(s, "D15:D16"), "Font"), "Superscript");
     },
     "VT_NULL"},
    {"no subscript", [](IDispatch* s) { return Get(Obj(At(s, "D17"), "Font"), "Subscript"); }, "VT_BOOL false"},
    {"a number made superscript", [](IDispatch* s) {
       Put(At(s, "D18"), "Value", VARIANT::R8(2));
       return FontPutThenGet(s, "D18", "Superscript", VARIANT::Bool(true));
     },
     "VT_BOOL true", "error 0x800A03EC",
     "the office raises only the characters of text: a number would have to become text, so the "
     "call raises the application's error"},
    {"a fill colour",
     [](IDispatch* s) {
       Put(Obj(At(s, "E1"), "Interior"), "Color", VARIANT::I4(kRed));
       return Get(Obj(At(s, "E1"), "Interior"), "Color");
     },
     "VT_R8 255"},
    {"a fill of one colour is solid",
     [](IDispatch* s) {
       // Only the colour is set; the pattern has to turn solid by itself.
       Put(Obj(At(s, "E2"), "Interior"), "Color", VARIANT::I4(kRed));
       return Get(Obj(At(s, "E2"), "Interior"), "Pattern");
     },
     "VT_I4 1"},
    {"a number format", [](IDispatch* s) { return PutThenGet(s, "F1", "NumberFormat", S("0.00")); },
     "VT_BSTR \"0.00\""},
    {"a horizontal alignment",
     [](IDispatch* s) { return PutThenGet(s, "F2", "HorizontalAlignment", VARIANT::I4(kCenter)); },
     "VT_I4 -4108"},
    {"general alignment", [](IDispatch* s) { return Get(At(s, "F3"), "HorizontalAlignment"); },
     "VT_I4 1"},
    {"the alignment of cells that differ",
     [](IDispatch* s) {
       // F5 keeps general alignment, which reads as 1 by itself, so the two cells together read as
       // null.
       Put(At(s, "F4"), "HorizontalAlignment", VARIANT::I4(kCenter));
       return Get(At(s, "F4:F5"), "HorizontalAlignment");
     },
     "VT_NULL"},
    {"a comment that is not there", [](IDispatch* s) { return Get(At(s, "J9"), "Comment"); },
     "VT_DISPATCH null"},
    {"a hidden row",
     [](IDispatch* s) {
       Put(Obj(At(s, "A7"), "EntireRow"), "Hidden", VARIANT::Bool(true));
       return Get(Obj(At(s, "A7"), "EntireRow"), "Hidden");
     },
     "VT_BOOL true"},
    {"a column width",
     [](IDispatch* s) { return PutThenGet(s, "H1", "ColumnWidth", VARIANT::R8(20)); }, "VT_R8 20",
     "VT_R8 19.99",
     "the office keeps widths in hundredths of a millimetre: a width in characters reads back "
     "within 0.01 of what was set"},
    {"a row height", [](IDispatch* s) { return PutThenGet(s, "A8", "RowHeight", VARIANT::R8(30)); },
     "VT_R8 30"},
    {"a hidden column",
     [](IDispatch* s) {
       Put(Obj(At(s, "K1"), "EntireColumn"), "Hidden", VARIANT::Bool(true));
       return Get(Obj(At(s, "K1"), "EntireColumn"), "Hidden");
     },
     "VT_BOOL true"},
    {"a bottom border's line style",
     [](IDispatch* s) {
       // Asks for the edge as an argument of Borders, where Edge() goes through Item; the table
       // covers both ways. The border is fetched anew for the read.
       CComPtr<IDispatch> border = Obj(At(s, "L1"), "Borders", {VARIANT::I4(kEdgeBottom)});
       Put(border, "LineStyle", VARIANT::I4(kDash));
       return Get(Obj(At(s, "L1"), "Borders", {VARIANT::I4(kEdgeBottom)}), "LineStyle");
     },
     "VT_I4 -4115"},
    {"a border set on every edge",
     [](IDispatch* s) {
       // Set on the whole collection, the style goes to each edge; the left one is read as a
       // sample.
       Put(Obj(At(s, "L5"), "Borders"), "LineStyle", VARIANT::I4(kDouble));
       return Get(CallObj(Obj(At(s, "L5"), "Borders"), "Item", {VARIANT::I4(kEdgeLeft)}), "LineStyle");
     },
     "VT_I4 -4119"},
    {"no border", [](IDispatch* s) {
       // L3 touches neither L1 nor L5, whose borders were set above. A cell right beside one of
       // them could show that cell's border as its own.
       return Get(Obj(At(s, "L3"), "Borders", {VARIANT::I4(kEdgeBottom)}), "LineStyle");
     },
     "VT_I4 -4142"},
    {"a border its neighbour draws", [](IDispatch* s) {
       // The bottom of P10 and the top of P11 are the same line, so a style set from one side must
       // be seen from the other.
       Put(Edge(s, "P10", kEdgeBottom), "LineStyle", VARIANT::I4(kDash));
       return Get(Edge(s, "P11", kEdgeTop), "LineStyle");
     },
     "VT_I4 -4115"},
    {"a border one neighbour of several draws", [](IDispatch* s) {
       // Q10 draws the line above Q11 only. R11 has none, so the top edge of the two cells
       // together is mixed and reads as null.
       Put(Edge(s, "Q10", kEdgeBottom), "LineStyle", VARIANT::I4(kDash));
       return Get(Edge(s, "Q11:R11", kEdgeTop), "LineStyle");
     },
     "VT_NULL"},
    {"a shared border taken away", [](IDispatch* s) {
       // The line is drawn from U10 and removed from U11, and U10 must then report none: either
       // neighbour can take away a shared border.
       Put(Edge(s, "U10", kEdgeBottom), "LineStyle", VARIANT::I4(kDash));
       Put(Edge(s, "U11", kEdgeTop), "LineStyle", VARIANT::I4(kLineStyleNone));
       return Get(Edge(s, "U10", kEdgeBottom), "LineStyle");
     },
     "VT_I4 -4142"},
    {"a left border shared with the cell before", [](IDispatch* s) {
       // The same sharing between columns: the right edge of S12 is the left edge of T12.
       Put(Edge(s, "S12", kEdgeRight), "LineStyle", VARIANT::I4(kDouble));
       return Get(Edge(s, "T12", kEdgeLeft), "LineStyle");
     },
     "VT_I4 -4119"},
    {"a page header", [](IDispatch* s) {
       Put(Obj(s, "PageSetup"), "CenterHeader", S("Title"));
       return Get(Obj(s, "PageSetup"), "CenterHeader");
     },
     "VT_BSTR \"Title\""},
    {"landscape", [](IDispatch* s) {
       Put(Obj(s, "PageSetup"), "Orientation", VARIANT::I4(kLandscape));
       return Get(Obj(s, "PageSetup"), "Orientation");
     },
     "VT_I4 2"},
    {"no print titles", [](IDispatch* s) { return Get(Obj(s, "PageSetup"), "PrintTitleColumns"); },
     "VT_BSTR \"\""},
    {"no comments printed by default", [](IDispatch* s) { return Get(Obj(s, "PageSetup"), "PrintComments"); },
     "VT_I4 -4142"},
    {"print title rows",
     [](IDispatch* s) { return PagePutThenGet(s, "PrintTitleRows", S("$1:$2")); }, "VT_BSTR \"$1:$2\""},
    {"print title columns",
     [](IDispatch* s) { return PagePutThenGet(s, "PrintTitleColumns", S("$B:$C")); }, "VT_BSTR \"$B:$C\""},
    {"print title rows removed",
     [](IDispatch* s) {
       Put(Obj(s, "PageSetup"), "PrintTitleRows", S("$3:$3"));
       return PagePutThenGet(s, "PrintTitleRows", S(""));
     },
     "VT_BSTR \"\""},
    {"gridlines printed",
     [](IDispatch* s) { return PagePutThenGet(s, "PrintGridlines", VARIANT::Bool(true)); }, "VT_BOOL true"},
    {"comments printed at the end",
     [](IDispatch* s) { return PagePutThenGet(s, "PrintComments", VARIANT::I4(kPrintSheetEnd)); }, "VT_I4 1"},
    {"black and white off",
     [](IDispatch* s) { return PagePutThenGet(s, "BlackAndWhite", VARIANT::Bool(false)); }, "VT_BOOL false"},
    {"draft off by default", [](IDispatch* s) { return Get(Obj(s, "PageSetup"), "Draft"); }, "VT_BOOL false"},
    {"black and white on",
     [](IDispatch* s) { return PagePutThenGet(s, "BlackAndWhite", VARIANT::Bool(true)); }, "VT_BOOL true",
     "error 0x800A03EC",
     "the office has no black-and-white printing: turning it on raises the application's error "
     "rather than passing for done"},
    {"draft on",
     [](IDispatch* s) { return PagePutThenGet(s, "Draft", VARIANT::Bool(true)); }, "VT_BOOL true",
     "error 0x800A03EC", "the office has no draft printing: turning it on raises the application's error"},
    {"comments printed in place",
     [](IDispatch* s) { return PagePutThenGet(s, "PrintComments", VARIANT::I4(kPrintInPlace)); }, "VT_I4 16",
     "error 0x800A03EC", "the office prints comments only at the end of the sheet"},
    {"a link added with its text", [](IDispatch* s) {
       // The two missing values hold the places of the sub-address and the screen tip, so that
       // "Example" arrives as the text to display. M1 was empty, so the cell takes that text as
       // its value.
       AddLink(s, "M1", {S("https://example.org/a.html"), VARIANT::Missing(), VARIANT::Missing(), S("Example")});
       return Get(At(s, "M1"), "Value");
     },
     "VT_BSTR \"Example\""},
    {"a link's address", [](IDispatch* s) { return Get(FirstLink(s, "M1"), "Address"); },
     "VT_BSTR \"https://example.org/a.html\""},
    {"a link's text to display", [](IDispatch* s) { return Get(FirstLink(s, "M1"), "TextToDisplay"); },
     "VT_BSTR \"Example\""},
    {"a link without a screen tip", [](IDispatch* s) { return Get(FirstLink(s, "M1"), "ScreenTip"); },
     "VT_BSTR \"\""},
    {"a link into the workbook", [](IDispatch* s) {
       AddLink(s, "M2", {S(""), S("Sheet1!A1")});
       return Get(FirstLink(s, "M2"), "SubAddress");
     },
     "VT_BSTR \"Sheet1!A1\""},
    {"a link on a cell's text keeps the text", [](IDispatch* s) {
       Put(At(s, "M3"), "Value", S("site"));
       AddLink(s, "M3", {S("https://example.org/")});
       return Get(FirstLink(s, "M3"), "TextToDisplay");
     },
     "VT_BSTR \"https://example.org/\"", "VT_BSTR \"site\"",
     "the office's link is the cell's text, so the text it displays is the text the cell keeps; "
     "the embedded application reads the address it was not given a text for"},
    {"a link replacing another", [](IDispatch* s) {
       AddLink(s, "M4", {S("https://one.example/")});
       AddLink(s, "M4", {S("https://two.example/"), VARIANT::Missing(), VARIANT::Missing(), S("two")});
       // Tens hold the number of links and the last digit whether the second address won. One link
       // with the new address gives 11; the old one kept gives 10, and both kept would give 20 or
       // more. ChangeType lets the count come in another number type.
       return VARIANT::I4(Get(Obj(At(s, "M4"), "Hyperlinks"), "Count").ChangeType(VT_I4).GetI4() * 10 +
                          (Get(FirstLink(s, "M4"), "Address").GetBstrUtf8() == "https://two.example/"));
     },
     "VT_I4 11"},
    {"a link with a screen tip", [](IDispatch* s) {
       // One missing value stands for the sub-address, which puts "tip" in the place of the screen
       // tip.
       AddLink(s, "M5", {S("https://example.org/"), VARIANT::Missing(), S("tip")});
       return Get(FirstLink(s, "M5"), "ScreenTip");
     },
     "VT_BSTR \"tip\"", "error 0x800A03EC",
     "the office's cell links have no screen tip: one given raises the application's error "
     "rather than being dropped"},
    {"the sheet's name", [](IDispatch* s) { return Get(s, "Name"); }, "VT_BSTR \"Sheet1\""},
    {"a new workbook is not read-only", [](IDispatch* s) { return Get(Obj(s, "Parent"), "ReadOnly"); },
     "VT_BOOL false"},
    {"a comment's text",
     [](IDispatch* s) {
       // Text is a method of the comment and not a property, hence Call for the read.
       Call(At(s, "J1"), "AddComment", {S("note")});
       return Call(Obj(At(s, "J1"), "Comment"), "Text");
     },
     "VT_BSTR \"note\""},
};

TEST_P(BothBackends, ObjectModelSemantics) {
  CComPtr<IDispatch> sheet = Sheet1();
  for (const SemanticsCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The embedded application is held to expected in each row, also in those where the office
    // differs.
    const bool differs = GetParam() == Backend::kLibreOffice && c.office != nullptr;
    std::string got;
    // Caught for each row, so one failing call does not keep the rest of the table from running.
    try {
      got = Describe(c.act(sheet));
    } catch (const CDispatchException& e) {
      char code[16];
      // HRESULT is signed, while %X takes an unsigned value. The text needs 11 bytes with its end:
      // "0x", eight digits and the null.
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e.GetHResult()));
      got = std::string("error ") + code;
      // An error in a row that should agree is reported with its full description, which the code
      // alone would not give. Where a difference is declared, the error may be the very value
      // expected, so the comparison below decides.
      if (!differs) ADD_FAILURE() << e.ToString();
    }
    EXPECT_EQ(got, differs ? c.office : c.expected) << (differs ? c.why : "");
  }
}

TEST_P(BothBackends, AWorkbookSavedAndOpenedAgainKeepsItsCells) {
  const std::string folder = ::testing::TempDir();
  // The Linux path becomes a path on drive Z: with backslashes: "/tmp/" leads to
  // "Z:\tmp\backend-embedded.xlsx". The backend's name in it keeps the two runs of this test from
  // sharing a file.
  const std::string path = "Z:" + folder + "backend-" + BackendName(GetParam()) + ".xlsx";
  std::string modulePath = path;
  for (char& c : modulePath) c = c == '/' ? '\\' : c;
  Put(Range("A1"), "Value", S("kept"));
  Put(Obj(Range("A1"), "Font"), "Bold", VARIANT::Bool(true));
  Call(book_, "SaveAs", {S(modulePath.c_str())});
  // The workbook must report the very path it was given. Describing both sides compares the
  // variant's type along with its text.
  EXPECT_EQ(Describe(Get(book_, "FullName")), Describe(S(modulePath.c_str())));
  // Closed without saving, so what is read below can come only from the file that SaveAs wrote.
  Call(book_, "Close", {VARIANT::Bool(false)});
  // Putting the reopened workbook in book_ makes Range() read from it and leaves it to TearDown to
  // close.
  book_ = CallObj(Obj(app_, "Workbooks"), "Open", {S(modulePath.c_str())});
  EXPECT_EQ(Describe(Get(Range("A1"), "Value")), "VT_BSTR \"kept\"");
  EXPECT_EQ(Describe(Get(Obj(Range("A1"), "Font"), "Bold")), "VT_BOOL true");
}

TEST_P(BothBackends, AWorkbookHasOneWindowThatCanBeHidden) {
  CComPtr<IDispatch> windows = Obj(book_, "Windows");
  EXPECT_EQ(Describe(Get(windows, "Count")), "VT_I4 1");
  CComPtr<IDispatch> window = CallObj(windows, "Item", {VARIANT::I4(1)});
  Put(window, "Visible", VARIANT::Bool(false));
  EXPECT_EQ(Describe(Get(window, "Visible")), "VT_BOOL false");
  // Windows count from 1 and there is one, so index 2 must raise an error and not return something
  // empty.
  EXPECT_THROW(Call(windows, "Item", {VARIANT::I4(2)}), CDispatchException);
}

TEST_P(BothBackends, ClosingTheActiveWorkbookMakesAnotherActive) {
  // The fixture's workbook stays open throughout and must be the active one again at the end.
  const std::string first = Describe(Get(book_, "Name"));
  CComPtr<IDispatch> saved = CallObj(Obj(app_, "Workbooks"), "Add");
  const std::string path =
      LinuxToModulePath(::testing::TempDir() + "active-" + BackendName(GetParam()) + ".xlsx");
  Call(saved, "SaveAs", {VARIANT::BstrGbk(path)});
  // Closed and then opened from its file, so the test covers a workbook that came through Open as
  // well as one made by Add.
  Call(saved, "Close", {VARIANT::Bool(false)});
  CComPtr<IDispatch> opened = CallObj(Obj(app_, "Workbooks"), "Open", {VARIANT::BstrGbk(path)});
  EXPECT_EQ(Describe(Get(Obj(app_, "ActiveWorkbook"), "Name")), Describe(Get(opened, "Name")));
  Call(opened, "Close", {VARIANT::Bool(false)});
  EXPECT_EQ(Describe(Get(Obj(app_, "ActiveWorkbook"), "Name")), first);
}

// The range a script selects is the application's selection, also over merged cells and with
// several areas in the order given, until
// another sheet is activated.
TEST_P(BothBackends, ASelectedRangeIsTheSelection) {
  Call(Range("B2:C3"), "Select");
  EXPECT_EQ(Describe(Get(Obj(app_, "Selection"), "Address")), "VT_BSTR \"$B$2:$C$3\"");
  Call(Range("A5:C5"), "Merge");
  // A5:B6 cuts through the merged A5:C5. The selection must keep the address asked for and not
  // widen to column C.
  Call(Range("A5:B6"), "Select");
  EXPECT_EQ(Describe(Get(Obj(app_, "Selection"), "Address")), "VT_BSTR \"$A$5:$B$6\"");
  // E9 is named first although it lies to the right of the other area: the areas must come back as
  // given, not sorted.
  Call(Range("E9,A8:B9"), "Select");
  EXPECT_EQ(Describe(Get(Obj(app_, "Selection"), "Address")), "VT_BSTR \"$E$9,$A$8:$B$9\"");
  // Here the range that cuts through the merged cells is one area of several.
  Call(Range("A5:A6,C8"), "Select");
  EXPECT_EQ(Describe(Get(Obj(app_, "Selection"), "Address")), "VT_BSTR \"$A$5:$A$6,$C$8\"");
  CComPtr<IDispatch> other = CallObj(Obj(book_, "Worksheets"), "Add");
  Call(other, "Activate");
  // The selection now has to belong to the new sheet; the areas selected on the old one no longer
  // count.
  EXPECT_EQ(Describe(Get(Obj(Obj(app_, "Selection"), "Worksheet"), "Name")), Describe(Get(other, "Name")));
}

TEST_P(BothBackends, AWorkbookOpenedReadOnlyIsReadOnlyUntilSavedAs) {
  const std::string stem = ::testing::TempDir() + "read-only-" + BackendName(GetParam());
  Call(book_, "SaveAs", {VARIANT::BstrGbk(LinuxToModulePath(stem + ".xlsx"))});
  Call(book_, "Close", {VARIANT::Bool(false)});
  // The third argument asks for read-only; the missing one before it holds the place of Excel's
  // UpdateLinks. The file has to be saved and closed first, so that this is a fresh opening.
  book_ = CallObj(Obj(app_, "Workbooks"), "Open",
                  {VARIANT::BstrGbk(LinuxToModulePath(stem + ".xlsx")), VARIANT::Missing(),
                   VARIANT::Bool(true)});
  EXPECT_EQ(Describe(Get(book_, "ReadOnly")), "VT_BOOL true");
  Call(book_, "SaveAs", {VARIANT::BstrGbk(LinuxToModulePath(stem + "-copy.xlsx"))});
  // The office's document stays read-only when saved under a new name, and says so; the
  // embedded application's workbook becomes the new file's, which it may write.
  EXPECT_EQ(Describe(Get(book_, "ReadOnly")),
            GetParam() == Backend::kLibreOffice ? "VT_BOOL true" : "VT_BOOL false");
}

// A workbook whose window is hidden is not the active one; showing it makes it active again.
TEST_P(BothBackends, HidingAWorkbooksWindowMakesAnotherActive) {
  const std::string first = Describe(Get(book_, "Name"));
  CComPtr<IDispatch> second = CallObj(Obj(app_, "Workbooks"), "Add");
  const std::string secondName = Describe(Get(second, "Name"));
  CComPtr<IDispatch> window = CallObj(Obj(second, "Windows"), "Item", {VARIANT::I4(1)});
  Put(window, "Visible", VARIANT::Bool(false));
  // With the second window hidden, the fixture's workbook is the one with a visible window left.
  EXPECT_EQ(Describe(Get(Obj(app_, "ActiveWorkbook"), "Name")), first);
  Put(window, "Visible", VARIANT::Bool(true));
  EXPECT_EQ(Describe(Get(Obj(app_, "ActiveWorkbook"), "Name")), secondName);
  // TearDown closes only book_. Left open, this workbook would stay in the shared office and could
  // become the active one in a later test.
  Call(second, "Close", {VARIANT::Bool(false)});
}

// Failures raise the application's error, never pass for success.
TEST_P(BothBackends, FilesThatCannotBeOpenedOrWrittenRaiseTheApplicationsError) {
  const std::string missing = LinuxToModulePath(::testing::TempDir() + "no-such-book.xlsx");
  // A folder of this process's own name: no earlier run can have left it.
  const std::string noFolder = LinuxToModulePath(
      ::testing::TempDir() + "no-such-folder-" + std::to_string(getpid()) + "/book.xlsx");
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The actions capture the locals by reference, which holds because they run in the loop below,
  // before the test returns.
  const Case cases[] = {
      {"opening a file that is not there",
       [&] { Call(Obj(app_, "Workbooks"), "Open", {VARIANT::BstrGbk(missing)}); }},
      {"saving into a folder that is not there",
       [&] { Call(book_, "SaveAs", {VARIANT::BstrGbk(noFolder)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.act();
      // Reached only if the call returned normally. The failure is recorded without ending the
      // test, so the other case still runs.
      ADD_FAILURE() << "no error";
    } catch (const CDispatchException& e) {
      // The same code that the table above expects as "error 0x800A03EC". The literal is too large
      // for a signed 32-bit number, so it is turned into an HRESULT before the comparison.
      EXPECT_EQ(e.GetHResult(), MakeHResult(0x800A03EC)) << e.ToString();
    }
  }
}

TEST_P(BothBackends, SheetsThatAreNotThereRaiseABadIndex) {
  for (const char* collection : {"Worksheets", "Sheets"}) {
    // Each collection is asked by name and by number, which makes four lookups; 99 lies far beyond
    // the sheets of a new workbook.
    for (VARIANT index : {S("No such sheet"), VARIANT::I4(99)}) {
      SCOPED_TRACE(std::string(collection) + " " + Describe(index));
      try {
        Call(Obj(book_, collection), "Item", {index});
        ADD_FAILURE() << "no error";
      } catch (const CDispatchException& e) {
        // A sheet that is not there has a code of its own, apart from the application's general
        // error that the file operations raise.
        EXPECT_EQ(e.GetHResult(), DISP_E_BADINDEX) << e.ToString();
      }
    }
  }
}

// Runs each BothBackends test once per backend and ends its name with the backend's, as in
// ObjectModelSemantics/embedded. GoogleTest allows only letters, digits and underscores in that
// ending, which a change to BackendName must respect.
INSTANTIATE_TEST_SUITE_P(Spreadsheets, BothBackends,
                         ::testing::Values(Backend::kEmbedded, Backend::kLibreOffice),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                           return std::string(BackendName(param.param));
                         });

}  // namespace
}  // namespace backend_test
