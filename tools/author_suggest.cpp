// Finding what differs between the starting workbook and the model answer, sheet by sheet,
// and running the capture of each category on it without keeping what it stores.
#include "tools/author_suggest.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "OptTopic/Tabrix/ExcelApp.h"
#include "platform/com/dispatch_exception.h"
#include "platform/win/text.h"
#include "tools/author_output.h"
#include "tools/author_session.h"

namespace {

// Cells bigger than this are not searched for changes cell by cell.
constexpr long kMaxSearchedCells = 20000;

// A rectangle of cells with 1-based, inclusive bounds. Since no real row is 0, firstRow 0 marks a
// box that holds nothing yet.
struct Box {
  LONG firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  bool Empty() const { return firstRow == 0; }
  // Grows the box just enough to include the cell; B2 followed by D1 gives B1:D2. The first cell
  // must set all four bounds, or the zeros of an empty box would survive as minimums.
  void Add(LONG row, LONG column) {
    if (Empty()) {
      *this = {row, row, column, column};
      return;
    }
    firstRow = std::min(firstRow, row), lastRow = std::max(lastRow, row);
    firstColumn = std::min(firstColumn, column), lastColumn = std::max(lastColumn, column);
  }
  // Widened before multiplying, because a full sheet of 1048576 rows by 16384 columns has
  // 17179869184 cells, more than 32 bits hold.
  long Cells() const { return long(lastRow - firstRow + 1) * long(lastColumn - firstColumn + 1); }
};

// The used range need not start at A1: beginning at row 3 with 5 rows, it ends at row 3 + 5 - 1 =
// 7.
Box UsedBox(const Worksheet& sheet) {
  Range used = sheet.GetUsedRange();
  const LONG row = used.GetRow(), column = used.GetColumn();
  return {row, row + used.GetRows().GetCount() - 1, column, column + used.GetColumns().GetCount() - 1};
}

// Adding two opposite corners of b is enough to cover all of it. A1:B2 with D4:D5 gives A1:D5,
// including cells that neither box had.
Box Union(const Box& a, const Box& b) {
  Box u = a;
  if (!b.Empty()) u.Add(b.firstRow, b.firstColumn), u.Add(b.lastRow, b.lastColumn);
  return u;
}

std::string Address(const Box& box) {
  if (box.firstRow == box.lastRow && box.firstColumn == box.lastColumn) {
    return COperation::CellAddress(box.firstRow, box.firstColumn).str();
  }
  return COperation::CellAddress(box.firstRow, box.firstColumn, box.lastRow, box.lastColumn).str();
}

// An operation to try: the category in the top byte of code, the sub-item bits below it.
struct Candidate {
  DWORD code;
  std::string target;  // UTF-8, "Sheet1!A1:B2"
};

// Proposes operations by trial. Run walks from workbook level to sheets and then to cells,
// building a candidate wherever the two workbooks differ or a difference is cheap to test for; Try
// then lets the real capture decide. The session must already hold the snapshot and have the model
// answer as its active workbook. Records made along the way are deleted again, so found_ is the
// lasting result.
class Suggester {
 public:
  explicit Suggester(AuthorSession& session) : session_(session), op_(session.Workspace()) {}

  std::vector<std::string> Run() {
    // Categories 2 and 3 are tried without comparing anything first; a capture that finds nothing
    // to record simply adds no suggestion.
    Try({0x02000001, ""});
    Try({0x0300000F, ""});
    COleDispatchDriver active;
    if (!op_.GetActiveObject(active)) return found_;
    Sheets sheets = Workbook(active).GetSheets();
    // Sheet collections count from 1, hence the inclusive upper bound.
    for (LONG i = 1; i <= sheets.GetCount(); ++i) SuggestForSheet(sheets.GetItem(VARIANT::I4(i)));
    return found_;
  }

 private:
  // Pairs the model's sheet with the snapshot's sheet of the same name. A sheet the snapshot lacks
  // has nothing to be compared with and is passed over.
  void SuggestForSheet(const Worksheet& model) {
    const std::string name = GbkToUtf8(model.GetName().str());
    Worksheet start;
    if (!op_.SearchSheet(op_.m_Target, model.GetName(), start)) return;
    const std::string sheet = QuoteSheetForTarget(name);
    if (model.GetVisible() != start.GetVisible()) {
      // 0x14 is category 20; sub-item 1 records hiding and 2 showing. A sheet that has become
      // visible is still searched for further changes.
      Try({model.GetVisible() == 0 ? 0x14000001u : 0x14000002u, sheet});
      if (model.GetVisible() == 0) return;  // a hidden sheet cannot be selected
    }
    if (model.GetPageSetup().IsEmpty()) return;  // a chart sheet
    // Page categories are offered with sub-item bits 0xF, for example 0x0E00000F for 14, and the
    // capture sorts out which of them changed.
    for (DWORD category = 14; category <= 17; ++category) Try({(category << 24) | 0xF, sheet});
    // Both used areas count: a cell cleared in the model may lie outside the model's used range
    // and would otherwise be missed.
    const Box box = Union(UsedBox(model), UsedBox(start));
    // Comes before the size limit because it looks at whole rows and columns, not at single cells.
    // A box of 200 rows by 100 columns, exactly 20000 cells, still passes that limit.
    SuggestHidden(model, start, box, sheet);
    if (box.Cells() > kMaxSearchedCells) return;
    for (DWORD category = 4; category <= 13; ++category) SuggestCells(category, model, start, box, sheet);
  }

  void SuggestHidden(const Worksheet& model, const Worksheet& start, const Box& box, const std::string& sheet) {
    auto hidden = [](const Worksheet& ws, const CString& address, bool row) {
      Range r = ws.GetRange(XlText(address));
      return XlToBool(row ? r.GetEntireRow().GetHidden() : r.GetEntireColumn().GetHidden()) != FALSE;
    };
    for (LONG row = 1; row <= box.lastRow; ++row) {
      const CString a = COperation::CellAddress(row, 1);
      const bool now = hidden(model, a, true);
      if (now != hidden(start, a, true)) Try({now ? 0x12000001u : 0x12000002u, sheet + "#" + std::to_string(row)});
    }
    for (LONG column = 1; column <= box.lastColumn; ++column) {
      const CString a = COperation::CellAddress(1, column);
      const bool now = hidden(model, a, false);
      if (now != hidden(start, a, false)) Try({now ? 0x13000001u : 0x13000002u, sheet + "#" + std::to_string(column)});
    }
  }

  // For each sub-item of category, the cells where it differs, as the areas that cover exactly
  // them; sub-items with the same areas are captured together. Comments and hyperlinks are
  // captured one cell at a time where the model has one, sizes one column or row at a time
  // (hidden ones are the hiding categories' business).
  void SuggestCells(DWORD category, const Worksheet& model, const Worksheet& start, const Box& box,
                    const std::string& sheet) {
    const DWORD all = AllSubItems(category);
    std::vector<std::pair<std::string, DWORD>> groups;
    // Visits the sub-items from the lowest bit up. The test for 0 ends the loop if the shift
    // pushes the bit out of the top, as 0 would otherwise satisfy bit <= all forever.
    for (DWORD bit = 1; bit != 0 && bit <= all; bit <<= 1) {
      if ((all & bit) == 0) continue;
      std::vector<std::pair<LONG, LONG>> changed;
      for (LONG r = box.firstRow; r <= box.lastRow; ++r) {
        for (LONG c = box.firstColumn; c <= box.lastColumn; ++c) {
          // Cells without a note in the model are skipped before comparing, so a deleted comment
          // or hyperlink is not proposed.
          if ((category == 11 || category == 13) && !HasNote(category, model, r, c)) continue;
          if (!CellDiffers((category << 24) | bit, model, start, r, c)) continue;
          // Sizes are tried right away and leave changed empty, so the grouping below adds nothing
          // for category 10.
          if (category == 10) SuggestSize(bit, model, r, c, sheet);
          else changed.push_back({r, c});
        }
      }
      std::vector<std::string> targets;
      if (category == 11 || category == 13) {
        for (const auto& [r, c] : changed) targets.push_back(Address({r, r, c, c}));
      } else if (!changed.empty()) {
        targets.push_back(AreasText(changed));
      }
      for (const std::string& target : targets) {
        // Merges sub-items whose areas have the same text: with 0x2 and 0x4 both differing on
        // A1:B2, one candidate with bits 0x6 results instead of two. Groups keep the order in
        // which their areas were first found.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == target; });
        if (same == groups.end()) groups.push_back({target, bit});
        else same->second |= bit;
      }
    }
    for (const auto& [target, bits] : groups) Try({(category << 24) | bits, sheet + "!" + target});
  }

  // Whether the model's cell has a comment (11) or a hyperlink (13).
  static bool HasNote(DWORD category, const Worksheet& model, LONG r, LONG c) {
    Range cell = model.GetRange(XlText(COperation::CellAddress(r, c)));
    if (category == 11) return !cell.GetComment().IsEmpty();
    Hyperlinks links = cell.GetHyperlinks();
    return !links.IsEmpty() && links.GetCount() > 0;
  }

  // "A1:E1,A2:B2": rectangles covering exactly cells (in row order): the runs of each row,
  // joined with the run of the same columns in the row above.
  static std::string AreasText(std::vector<std::pair<LONG, LONG>> cells) {
    // Sorting by row and then column puts neighbours of a row side by side, which the run search
    // relies on.
    std::sort(cells.begin(), cells.end());
    std::vector<Box> areas;
    for (size_t i = 0; i < cells.size();) {
      size_t j = i;
      while (j + 1 < cells.size() && cells[j + 1].first == cells[i].first && cells[j + 1].second == cells[j].second + 1) ++j;
      const Box run{cells[i].first, cells[i].first, cells[i].second, cells[j].second};
      // Extends an area downwards only when it ends in the row directly above and spans the same
      // columns. A1, B1, A2, B2 and C3 give run A1:B1, grown to A1:B2 by the second row, then C3:
      // "A1:B2,C3".
      auto above = std::find_if(areas.begin(), areas.end(), [&](const Box& a) {
        return a.lastRow + 1 == run.firstRow && a.firstColumn == run.firstColumn && a.lastColumn == run.lastColumn;
      });
      if (above != areas.end()) above->lastRow = run.lastRow;
      else areas.push_back(run);
      i = j + 1;
    }
    std::string text;
    for (const Box& area : areas) text += (text.empty() ? "" : ",") + Address(area);
    return text;
  }

  // A changed width is suggested once per column, a changed height once per row.
  void SuggestSize(DWORD bit, const Worksheet& model, LONG r, LONG c, const std::string& sheet) {
    const bool width = bit == 0x1;
    const LONG line = width ? c : r;
    std::vector<LONG>& done = width ? widthsDone_ : heightsDone_;
    if (std::find(done.begin(), done.end(), line) != done.end()) return;
    done.push_back(line);
    Range cell = model.GetRange(XlText(COperation::CellAddress(r, c)));
    const VARIANT hidden = width ? cell.GetEntireColumn().GetHidden() : cell.GetEntireRow().GetHidden();
    if (XlToBool(hidden)) return;
    Try({0x0A000000u | bit, sheet + "!" + Address({r, r, c, c})});
  }

  // CmpCells answers whether the cells agree, so its result is negated. The area is a single cell,
  // and the last possible column, 16384, fits a SHORT.
  bool CellDiffers(DWORD code, const Worksheet& model, const Worksheet& start, LONG r, LONG c) {
    const CellArea area{r, r, static_cast<SHORT>(c), static_cast<SHORT>(c)};
    return !op_.CmpCells(code, model, start, &area, 1);
  }

  // Collects the sub-item bits by asking the catalogue for entry 0, 1, 2 and so on until it
  // returns an empty name. The mask keeps category bits out of the result.
  DWORD AllSubItems(DWORD category) const {
    DWORD bits = 0;
    for (int i = 0;; ++i) {
      DWORD bit = 0;
      if (session_.Catalog().GetSubItem(category << 24, i, bit).IsEmpty()) break;
      bits |= bit & OPT_SUBITEM_MASK;
    }
    return bits;
  }

  // Captures candidate; keeps its OPERATION when something was stored, and drops the record.
  void Try(const Candidate& candidate) {
    // The candidate goes through its text form and back, so what is proposed has been parsed
    // exactly as a user's --op would be. That also splits "Sheet1#12" into target and answer.
    const std::string text = FormatOpRequest(candidate.code, candidate.target, session_.Catalog());
    OpRequest request;
    std::string error;
    if (!ParseOpRequest(text, session_.Catalog(), request, error)) return;
    try {
      const CaptureReport report = session_.Capture(request);
      if (!report.stored) return;
      // Uses the code that was stored, not the one tried, so sub-items the capture dropped do not
      // appear in the suggestion.
      found_.push_back(FormatOpRequest(report.code, candidate.target, session_.Catalog()));
      // Removing the new last record returns the workspace to its former count, so that trials do
      // not pile up. A refused capture has left nothing to remove.
      op_.DeleteOperation(op_.GetCount() - 1);
    } catch (const AuthorFailure&) {
      // Not a capture this workbook pair offers.
    }
  }

  AuthorSession& session_;
  COperation& op_;
  std::vector<std::string> found_;
  std::vector<LONG> widthsDone_;
  std::vector<LONG> heightsDone_;
};

}  // namespace

// Passing false for opening makes StartNew take the snapshot and bring in the model answer at
// once; both must be in place before Run compares them. Dispatch errors become an AuthorFailure,
// and failures from starting the session pass straight to the caller.
int Suggest(const AuthorOptions& options) {
  AuthorSession session;
  session.StartNew(options.start, options.model, false);
  std::vector<std::string> suggestions;
  try {
    suggestions = Suggester(session).Run();
  } catch (const CDispatchException& e) {
    throw AuthorFailure{std::string("the workbooks could not be compared: ") + e.what()};
  }
  if (options.json) {
    std::fprintf(AuthorOut(), "%s\n", nlohmann::json{{"suggestions", suggestions}, {"error", nullptr}}.dump().c_str());
    return 0;
  }
  if (suggestions.empty()) std::fprintf(AuthorOut(), "nothing differs that an operation could record\n");
  for (const std::string& s : suggestions) std::fprintf(AuthorOut(), "--op '%s'\n", s.c_str());
  return 0;
}
