// Cell comparison against the in-memory spreadsheet: every comparison of the cell categories
// on one area of two sheets, areas in sequence, the content and formula rules cell by cell,
// and the address and blank-free text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "OperationFake_test.h"

namespace {

// Compares prepared fake ranges through CmpCells and checks the 1 or 0 it returns. The small
// setters put properties, borders, comments and hyperlinks on a fake range, and TwoSheets owns the
// two workbooks and passes a code and areas to the comparison. Area properties are set on the
// range A1:B2 as a whole, while content and formulas are set on single cells because they are read
// one by one. Table-driven tests build a new TwoSheets for each case, so no property leaks into
// the next. The static text helpers are tested without any spreadsheet.
constexpr CellArea kArea = {1, 2, 1, 2};  // A1:B2

// Returns the existing child object or creates it, so several properties can be set one after
// another on the same Font. The pointer does not own the child; the range's property keeps it
// alive.
FakeObject* Child(FakeObject* range, const std::string& name, const std::string& type) {
  auto found = range->props.find(name);
  // The cast relies on the tests putting nothing but fake objects under these names.
  if (found != range->props.end()) return static_cast<FakeObject*>(found->second.GetDispatch());
  FakePtr child = NewFake(type);
  range->SetObject(name, child.p);
  return child.p;
}

// Both sides' borders: four borders with the given line styles and colours.
void SetBorders(FakeObject* range, std::vector<std::pair<LONG, LONG>> styleAndColour) {
  std::vector<FakePtr> items;
  for (auto [style, colour] : styleAndColour) {
    FakePtr border = NewFake("Border");
    border->Set("LineStyle", VARIANT::I4(style));
    border->Set("Color", VARIANT::I4(colour));
    items.push_back(border);
  }
  // The whole list is replaced, so its length is the number of borders the comparison sees, and
  // two sides can be given different counts.
  range->SetObject("Borders", NewFakeList("Borders", std::move(items)).p);
}

void SetComment(FakeObject* range, const std::string& text) {
  FakePtr comment = NewFake("Comment");
  // Text is a method on a comment, not a property. The lambda keeps its own copy of the string
  // because it is called long after this function has returned.
  comment->methods["Text"] = [text](std::span<const VARIANT>) { return VARIANT::BstrGbk(text); };
  range->SetObject("Comment", comment.p);
}

void SetHyperlink(FakeObject* range, const std::string& address, const std::string& tip) {
  std::vector<FakePtr> items;
  // An empty address gives an empty list, which stands for a range without hyperlinks, not for a
  // link with an empty address.
  if (!address.empty()) {
    FakePtr link = NewFake("Hyperlink");
    link->Set("Address", VARIANT::BstrGbk(address));
    link->Set("ScreenTip", VARIANT::BstrGbk(tip));
    items.push_back(link);
  }
  range->SetObject("Hyperlinks", NewFakeList("Hyperlinks", std::move(items)).p);
}

// Two same-named sheets in two workbooks, the candidate's and the reference.
struct TwoSheets {
  TwoSheets() {
    actual_ = &excel_.AddBook("answer.xlsx").AddSheet("Sheet1");
    reference_ = &excel_.AddBook("model.xlsx").AddSheet("Sheet1");
  }
  // The top byte of the code is the category and the low bits choose the sub-item: 0x07000004 is
  // category 7, bit 4. Without further arguments the one area A1:B2 is compared.
  int Compare(DWORD code, const CellArea* areas = &kArea, WORD count = 1) {
    return op_.CmpCells(code, Driver(actual_->Object()), Driver(reference_->Object()),
                        areas, count);
  }
  // The argument order differs from CellArea: this takes first row, first column, last row, last
  // column, while kArea lists both rows and then both columns. With {1, 2, 1, 2} and (1, 1, 2, 2)
  // both mean A1:B2, and a mix-up would make the comparison look at a range that was never
  // prepared.
  FakeObject* A() { return actual_->Area(1, 1, 2, 2); }
  FakeObject* R() { return reference_->Area(1, 1, 2, 2); }

  FakeExcel excel_;
  COperation op_;
  FakeSheet* actual_;
  FakeSheet* reference_;
};

// Tests that need one pair of sheets use the inherited one; the table-driven tests leave it alone
// and build their own.
class CmpCellsTest : public ::testing::Test, public TwoSheets {};

struct AreaCase {
  const char* name;
  DWORD code;
  // Receives the A1:B2 range of each side, the candidate's first. Swapping them would matter for
  // cases where only one side has a value.
  std::function<void(FakeObject* actual, FakeObject* reference)> setup;
  int expected;
};

TEST_F(CmpCellsTest, EveryAreaPropertyComparesAsItsRuleSays) {
  auto both = [](const char* prop, VARIANT a, VARIANT b) {
    // The returned function runs later, from the table loop, so it takes copies of the values and
    // not references to them.
    return [=](FakeObject* x, FakeObject* y) {
      x->Set(prop, a);
      y->Set(prop, b);
    };
  };
  auto font = [](std::vector<std::tuple<const char*, VARIANT, VARIANT>> props) {
    return [=](FakeObject* x, FakeObject* y) {
      for (const auto& [prop, a, b] : props) {
        // Child returns the same Font for each property, so a case can list several, as the style
        // cases do with Bold and Italic.
        Child(x, "Font", "Font")->Set(prop, a);
        Child(y, "Font", "Font")->Set(prop, b);
      }
    };
  };
  auto interior = [](const char* prop, LONG a, LONG b) {
    return [=](FakeObject* x, FakeObject* y) {
      Child(x, "Interior", "Interior")->Set(prop, VARIANT::I4(a));
      Child(y, "Interior", "Interior")->Set(prop, VARIANT::I4(b));
    };
  };
  auto text = [](const char* t) { return VARIANT::BstrGbk(t); };
  const VARIANT yes = VARIANT::Bool(true);
  const VARIANT no = VARIANT::Bool(false);
  // Merge and shrink are the same on both sides and only the wrapping can differ, so a failing
  // case is due to WrapText alone.
  auto alignment = [&](VARIANT merge, VARIANT shrink, VARIANT wrapA, VARIANT wrapB) {
    return [=](FakeObject* x, FakeObject* y) {
      for (FakeObject* r : {x, y}) {
        r->Set("MergeCells", merge);
        r->Set("ShrinkToFit", shrink);
      }
      x->Set("WrapText", wrapA);
      y->Set("WrapText", wrapB);
    };
  };
  // Each failing case differs in one respect, so it shows which property its bit reads. A null
  // value means a range with mixed formatting: null against true fails, null against null passes.
  // Numbers may differ by less than 1e-7, so size 12.00000005 still equals 12.0, being 5e-8 away.
  const AreaCase cases[] = {
      {"number format equal", 0x05000001, both("NumberFormatLocal", text("0.00"), text("0.00")), 1},
      {"number format differs", 0x05000001, both("NumberFormatLocal", text("0.00"), text("0.0")), 0},
      {"horizontal alignment", 0x06000001, both("HorizontalAlignment", VARIANT::I4(-4108), VARIANT::I4(-4108)), 1},
      {"horizontal alignment differs", 0x06000001, both("HorizontalAlignment", VARIANT::I4(-4108), VARIANT::I4(-4131)), 0},
      {"vertical alignment differs", 0x06000002, both("VerticalAlignment", VARIANT::I4(-4160), VARIANT::I4(-4107)), 0},
      {"indent", 0x06000004, both("IndentLevel", VARIANT::I4(2), VARIANT::I4(2)), 1},
      {"orientation differs", 0x06000008, both("Orientation", VARIANT::I4(90), VARIANT::I4(-4128)), 0},
      {"text control equal", 0x06000010, alignment(no, no, yes, yes), 1},
      {"text control: wrap differs", 0x06000010, alignment(no, no, yes, no), 0},
      {"font name", 0x07000001, font({{"Name", text("宋体"), text("宋体")}}), 1},
      {"font name differs", 0x07000001, font({{"Name", text("宋体"), text("黑体")}}), 0},
      {"style: half bold (null) against bold", 0x07000002,
       font({{"Bold", VARIANT::Null(), yes}, {"Italic", no, no}}), 0},
      {"style: mixed on both sides", 0x07000002,
       font({{"Bold", VARIANT::Null(), VARIANT::Null()}, {"Italic", no, no}}), 1},
      {"style: italic differs", 0x07000002, font({{"Bold", yes, yes}, {"Italic", yes, no}}), 0},
      {"size within 1e-7", 0x07000004, font({{"Size", VARIANT::R8(12.0), VARIANT::R8(12.00000005)}}), 1},
      {"colour differs", 0x07000008, font({{"Color", VARIANT::R8(255), VARIANT::R8(0)}}), 0},
      {"underline", 0x07000010, font({{"Underline", VARIANT::I4(2), VARIANT::I4(2)}}), 1},
      {"effects: subscript differs", 0x07000020,
       font({{"Strikethrough", no, no}, {"Superscript", no, no}, {"Subscript", yes, no}}), 0},
      {"border shape: thick against thin, both drawn", 0x08000001,
       [](FakeObject* x, FakeObject* y) {
         // Line styles 1 and -4119 differ, but neither is xlLineStyleNone. The shape bit asks only
         // whether each border is drawn, so these sides match.
         SetBorders(x, {{1, 0}, {xlLineStyleNone, 0}});
         SetBorders(y, {{-4119, 0}, {xlLineStyleNone, 0}});
       },
       1},
      {"border line style: thick against thin", 0x08000002,
       [](FakeObject* x, FakeObject* y) {
         // The same borders as in the shape case, now under bit 2, which compares the styles
         // themselves: 1 is not -4119, so the result turns to 0.
         SetBorders(x, {{1, 0}, {xlLineStyleNone, 0}});
         SetBorders(y, {{-4119, 0}, {xlLineStyleNone, 0}});
       },
       0},
      {"border shape: drawn against none", 0x08000001,
       [](FakeObject* x, FakeObject* y) {
         // Here one side has no line at all, which even the shape bit counts as a difference.
         SetBorders(x, {{xlLineStyleNone, 0}});
         SetBorders(y, {{1, 0}});
       },
       0},
      {"border colour differs", 0x08000004,
       [](FakeObject* x, FakeObject* y) {
         // Both borders have the same style, so only the colours 255 and 0 can decide the result.
         SetBorders(x, {{1, 255}});
         SetBorders(y, {{1, 0}});
       },
       0},
      {"border counts differ", 0x08000002,
       [](FakeObject* x, FakeObject* y) {
         // One border against two. The first pair is equal, so the result depends on the counts
         // being compared as well.
         SetBorders(x, {{1, 0}});
         SetBorders(y, {{1, 0}, {1, 0}});
       },
       0},
      {"background colour", 0x09000001, interior("Color", 65535, 65535), 1},
      {"pattern differs", 0x09000002, interior("Pattern", 1, 17), 0},
      {"pattern colour differs", 0x09000004, interior("PatternColor", 1, 2), 0},
      {"column width within 1e-7", 0x0A000001, both("ColumnWidth", VARIANT::R8(8.43), VARIANT::R8(8.43 + 5e-8)), 1},
      {"row height differs", 0x0A000002, both("RowHeight", VARIANT::R8(14.25), VARIANT::R8(20)), 0},
      {"comment: spaces and line breaks ignored", 0x0B000001,
       [](FakeObject* x, FakeObject* y) {
         // Without spaces and line breaks both texts become "abcd", whether the break is written
         // as \r\n or as \n.
         SetComment(x, "ab c\r\nd");
         SetComment(y, " a b\ncd ");
       },
       1},
      {"comment: letter case counts", 0x0B000001,
       [](FakeObject* x, FakeObject* y) {
         SetComment(x, "Note");
         SetComment(y, "note");
       },
       0},
      {"comment missing on the candidate's side", 0x0B000001,
       [](FakeObject*, FakeObject* y) { SetComment(y, "note"); }, 0},
      {"hyperlink address ignores case", 0x0D000001,
       [](FakeObject* x, FakeObject* y) {
         // Addresses are compared without regard to case, unlike the screen tips, where "Tip" and
         // "tip" differ.
         SetHyperlink(x, "HTTP://Example.com/", "tip");
         SetHyperlink(y, "http://example.com/", "tip");
       },
       1},
      {"hyperlink screen tip counts case", 0x0D000004,
       [](FakeObject* x, FakeObject* y) {
         SetHyperlink(x, "a", "Tip");
         SetHyperlink(y, "a", "tip");
       },
       0},
      {"hyperlink display text", 0x0D000002,
       [&](FakeObject* x, FakeObject* y) {
         // The display text is read from the range's own Text property, not from the hyperlink,
         // but each side still needs a link for the comparison to pass.
         SetHyperlink(x, "a", "");
         SetHyperlink(y, "a", "");
         x->Set("Text", text("home"));
         y->Set("Text", text("home"));
       },
       1},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New workbooks for each case: properties stay on a fake range once set, so a shared pair
    // would carry a font or border from one case into the next.
    TwoSheets fresh;
    c.setup(fresh.A(), fresh.R());
    EXPECT_EQ(fresh.Compare(c.code), c.expected);
  }
}

TEST_F(CmpCellsTest, WithoutHyperlinksEveryHyperlinkSubItemFails) {
  // Both lists are empty and both display texts are equal, yet all three bits must fail: two
  // missing hyperlinks do not count as a match.
  SetHyperlink(A(), "", "");
  SetHyperlink(R(), "", "");
  A()->Set("Text", VARIANT::BstrGbk(""));
  R()->Set("Text", VARIANT::BstrGbk(""));
  for (DWORD bit : {1u, 2u, 4u}) {
    SCOPED_TRACE(bit);
    EXPECT_EQ(Compare(0x0D000000 | bit), 0);
  }
}

TEST_F(CmpCellsTest, AreasAreComparedInOrderAndAllMustPass) {
  // Three single cells on the diagonal: A1, B2 and C3. They share no row or column, so mixing up
  // the areas would reach a cell that was not prepared.
  const CellArea areas[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
  for (int i = 0; i < 3; ++i) {
    actual_->Area(i + 1, i + 1, i + 1, i + 1)->Set("NumberFormatLocal", VARIANT::BstrGbk("0"));
    reference_->Area(i + 1, i + 1, i + 1, i + 1)->Set("NumberFormatLocal", VARIANT::BstrGbk("0"));
  }
  EXPECT_EQ(Compare(0x05000001, areas, 3), 1);
  // Only the last area is changed. A comparison that stopped after the first equal area would
  // still return 1 here.
  reference_->Area(3, 3, 3, 3)->Set("NumberFormatLocal", VARIANT::BstrGbk("0.0"));
  EXPECT_EQ(Compare(0x05000001, areas, 3), 0);
  EXPECT_EQ(Compare(0x05000001, areas, 0), 1) << "no areas compare equal";
}

TEST_F(CmpCellsTest, AnAutomationErrorFailsTheSubItemWithATraceLine) {
  // Reading Name on the candidate's font now raises an automation error, while the reference side
  // can be read, so the failure comes from one side only.
  Child(A(), "Font", "Font")->Fail("Name");
  Child(R(), "Font", "Font")->Set("Name", VARIANT::BstrGbk("Arial"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(Compare(0x07000001), 0);
  // The whole output is compared, so the error has to be traced exactly once and with nothing else
  // printed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CmpCells (00003350 : OptTopic/Tabrix/Operation)\n");
}

TEST_F(CmpCellsTest, AnUnknownCategoryOrBitFails) {
  // The number formats are equal, so the two zeros below can only come from the code: bit 2 does
  // not exist in category 5, and category 14 is not one for cells.
  A()->Set("NumberFormatLocal", VARIANT::BstrGbk("0"));
  R()->Set("NumberFormatLocal", VARIANT::BstrGbk("0"));
  EXPECT_EQ(Compare(0x05000002), 0);
  EXPECT_EQ(Compare(0x0E000001), 0);
}

// Cell by cell: a cell's content is read while it carries the reference cell's number format.
void SetSerialCell(FakeObject* cell, double serial, const char* format) {
  cell->Set("NumberFormatLocal", VARIANT::BstrGbk(format));
  // The lambda is stored in the cell itself. An owning pointer here would make the cell keep
  // itself alive for ever, so a plain one is used.
  FakeObject* raw = cell;
  // Value is worked out at the moment of reading: with a format containing 'y' the serial comes
  // back as a date, otherwise as a plain number. Changing the format therefore changes the type
  // that the comparison sees.
  cell->methods["Value"] = [raw, serial](std::span<const VARIANT>) {
    std::string f = raw->props.at("NumberFormatLocal").GetBstrGbk();
    return f.find('y') != std::string::npos ? VARIANT::Date(serial) : VARIANT::R8(serial);
  };
}

struct CellCase {
  const char* name;
  DWORD code;
  std::function<void(FakeObject* actual, FakeObject* reference)> setup;
  int expected;
};

TEST_F(CmpCellsTest, ContentAndFormulaRulesHoldCellByCell) {
  // The same kind of setup as for areas, but x and y are now the single cell B2 of each side.
  auto values = [](VARIANT a, VARIANT b) {
    return [=](FakeObject* x, FakeObject* y) {
      x->Set("Value", a);
      y->Set("Value", b);
    };
  };
  // Sets the formula text and its value separately, since the rule looks at both. Two different
  // formulas pass if both give 45; the text "45" fails because it is not a formula; a formula
  // giving 36 against 45 fails on the value.
  auto formulas = [](const char* fa, VARIANT va, const char* fb, VARIANT vb) {
    return [=](FakeObject* x, FakeObject* y) {
      x->Set("FormulaR1C1", VARIANT::BstrGbk(fa));
      x->Set("Value", va);
      y->Set("FormulaR1C1", VARIANT::BstrGbk(fb));
      y->Set("Value", vb);
    };
  };
  const CellCase cases[] = {
      {"a date against the same serial typed into a General cell", 0x04000001,
       [](FakeObject* x, FakeObject* y) {
         // The candidate's cell would give the number 36526 under its own format and the reference
         // a date. Only when the candidate is read with "yyyy-m-d" do both sides return the same
         // date.
         SetSerialCell(x, 36526, "G/通用格式");
         SetSerialCell(y, 36526, "yyyy-m-d");
       },
       1},
      {"texts differing in case", 0x04000001, values(VARIANT::BstrGbk("Total"), VARIANT::BstrGbk("total")), 0},
      {"numbers within 1e-7", 0x04000001, values(VARIANT::R8(1.0), VARIANT::R8(1.00000005)), 1},
      {"a number against the same digits as text", 0x04000001, values(VARIANT::R8(12), VARIANT::BstrGbk("12")), 0},
      {"another formula with the same value", 0x0C000001,
       formulas("=R[-9]C+R[-8]C+R[-7]C", VARIANT::R8(45), "=SUM(R[-9]C:R[-1]C)", VARIANT::R8(45)), 1},
      {"a typed constant instead of a formula", 0x0C000001,
       formulas("45", VARIANT::R8(45), "=SUM(R[-9]C:R[-1]C)", VARIANT::R8(45)), 0},
      {"a formula with another value", 0x0C000001,
       formulas("=SUM(R[-9]C:R[-2]C)", VARIANT::R8(36), "=SUM(R[-9]C:R[-1]C)", VARIANT::R8(45)), 0},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoSheets fresh;
    // The area is requested on both sheets before its cells are filled. The returned ranges are
    // not needed, because the values go into single cells.
    fresh.A();
    fresh.R();
    // Every cell of A1:B2 is equal but B2, where the case's values go.
    for (LONG r = 1; r <= 2; ++r) {
      for (LONG col = 1; col <= 2; ++col) {
        // The values are 11, 12, 21 and 22, all different, so comparing a cell with the wrong
        // neighbour would show up as a failure.
        fresh.actual_->Cell(r, col)->Set("Value", VARIANT::R8(r * 10 + col));
        fresh.reference_->Cell(r, col)->Set("Value", VARIANT::R8(r * 10 + col));
      }
    }
    // B2 is the last cell of the area, so a case that expects 0 also shows that the loop reaches
    // the end.
    c.setup(fresh.actual_->Cell(2, 2), fresh.reference_->Cell(2, 2));
    EXPECT_EQ(fresh.Compare(c.code), c.expected);
  }
}

TEST(CmpCellsWholeColumnTest, OnlyCellsEitherSheetHoldsAreCompared) {
  struct Case {
    const char* name;
    LONG actualRow, referenceRow;  // the one cell of column A holding a value on each side
    int expected;
  };
  const Case cases[] = {
      {"the same cell on both sides", 3, 3, 1},
      {"the reference's cell far down, the candidate's sheet empty", 0, 40000, 0},
      {"the candidate's cell far down, the reference's sheet empty", 60000, 0, 0},
  };
  // All 65536 rows of column A, in the order first row, last row, first column, last column.
  const CellArea column = {1, 65536, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoSheets fresh;
    FakeObject* actualColumn = fresh.actual_->Area(1, 1, 65536, 1);
    fresh.reference_->Area(1, 1, 65536, 1);
    // Row 0 means that this side holds no value at all, so its sheet stays empty.
    if (c.actualRow != 0) fresh.actual_->Cell(c.actualRow, 1)->Set("Value", VARIANT::R8(7));
    if (c.referenceRow != 0) fresh.reference_->Cell(c.referenceRow, 1)->Set("Value", VARIANT::R8(7));
    // A value on just one side must fail, even at row 60000, so the range to visit has to take in
    // the used rows of both sheets and not only the reference's.
    EXPECT_EQ(fresh.Compare(0x04000001, &column), c.expected);
    // Rows above the first and below the last used row on either sheet are never visited.
    const LONG lastUsed = std::max({c.actualRow, c.referenceRow, LONG{1}});
    // Visits are counted by the "Range" calls recorded on the candidate's column.
    EXPECT_LE(std::count(actualColumn->calls.begin(), actualColumn->calls.end(), "Range"), lastUsed);
  }
}

TEST_F(CmpCellsTest, TheCandidatesNumberFormatIsPutBackAfterReading) {
  A();
  R();
  for (LONG r = 1; r <= 2; ++r) {
    for (LONG col = 1; col <= 2; ++col) {
      // Under "0.00" this cell reads as the number 1, and the reference cell as a date. The result
      // of 1 below therefore shows that the reference's format really was applied for the reading.
      SetSerialCell(actual_->Cell(r, col), 1, "0.00");
      SetSerialCell(reference_->Cell(r, col), 1, "yyyy-m-d");
    }
  }
  EXPECT_EQ(Compare(0x04000001), 1);
  // The last cell is checked, so the format must be put back for every cell up to the end and not
  // only after the first one.
  EXPECT_EQ(actual_->Cell(2, 2)->props.at("NumberFormatLocal").GetBstrGbk(), "0.00");
}

// Letters count from 1 to 26 without a zero: 27 is 26 + 1, so AA; 256 is 9 * 26 + 22, so IV; 702
// is 26 * 26 + 26, so ZZ, the last one with two letters. A bad second corner such as column 703
// empties the whole address, while a second column of 0 only drops the second corner.
TEST(CellAddressTest, ColumnsHaveOneOrTwoLetters) {
  struct Case {
    LONG row, column, row2, column2;
    const char* expected;
  } cases[] = {
      {5, 3, 0, 0, "C5"},        {1, 1, 10, 2, "A1:B10"},   {1, 26, 0, 0, "Z1"},
      {1, 27, 0, 0, "AA1"},      {1, 52, 0, 0, "AZ1"},      {7, 256, 0, 0, "IV7"},
      {1, 702, 0, 0, "ZZ1"},     {1, 1, 65536, 256, "A1:IV65536"},
      {3, 4, 5, 0, "D3"},        // a second corner needs both parts
      {1, 703, 0, 0, ""},        // beyond two letters: no address at all
      {0, 1, 0, 0, ""},          {1, 1, 2, 703, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_STREQ(COperation::CellAddress(c.row, c.column, c.row2, c.column2), c.expected);
  }
}

// A tab counts as text and so does letter case. A string made up of spaces and line breaks equals
// the empty string, because nothing is left of it.
TEST(CompareNoBlanksTest, OnlySpacesAndLineBreaksAreIgnored) {
  struct Case {
    const char* a;
    const char* b;
    BOOL equal;
  } cases[] = {
      {"a b", "ab", TRUE},          {"a\r\nb", "ab", TRUE},       {" 批 注 ", "批注", TRUE},
      {"ab", "AB", FALSE},          {"a\tb", "ab", FALSE},        {"", "  \r\n", TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(COperation::CompareNoBlanks(c.a, c.b), c.equal);
  }
}

}  // namespace
