// Sheet management shared by the Worksheet and chart-sheet objects and the Sheets collection.
#include "platform/excel/object_model/sheet_ops.h"

#include "platform/excel/object_model/enums.h"
#include "platform/excel/object_model/object_base.h"

namespace tabrix::excel::om {
namespace {

// Implements the sheet operations behind the automation objects by editing the workbook model in
// place. Sheets are referred to by id, but activeSheet is a position, so code that inserts, moves
// or removes a sheet has to correct it afterwards. Refusals come before the first change to the
// model, so a refused call leaves the workbook as it was. Operations that alter the workbook clear
// its saved flag; ActivateSheet itself does not.
size_t VisibleSheets(const Workbook& book) {
  size_t visible = 0;
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    if (book.SheetAt(i).visibility == SheetVisibility::kVisible) ++visible;
  }
  return visible;
}

// The position of the sheet object passed at position (of the same workbook), or nullopt.
std::optional<size_t> PositionArgument(const SheetRef& sheet, CDispParams& args, UINT position) {
  if (args.IsMissing(position)) return std::nullopt;
  SheetRef other;
  // A position means something only inside one workbook, so both references must share the same
  // OpenWorkbook object.
  if (!SheetOf(args.GetDispatch(position), &other) || other.book != sheet.book)
    args.BadArgument(position, "a sheet of the same workbook expected");
  return sheet.Model().IndexOf(other.Get());
}

// Tries 1, 2, 3 and so on until a name is unused, so gaps are filled: with Sheet1 and Sheet3
// present the result is Sheet2.
std::string FreeName(const Workbook& book, const char* stem) {
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n);
    if (book.FindSheet(name) == nullptr) return name;
  }
}

// Makes a visible sheet active after the active one was hidden or removed.
void KeepActiveVisible(Workbook& book) {
  // Without this return, SheetCount() - 1 would wrap around to a huge unsigned value.
  if (book.SheetCount() == 0) return;
  // Removing the last sheet can leave the position one past the end: position 2 with two sheets
  // left becomes 1.
  book.activeSheet = std::min(book.activeSheet, book.SheetCount() - 1);
  if (book.SheetAt(book.activeSheet).visibility == SheetVisibility::kVisible) return;
  // The search starts at the front, so the first visible sheet takes over, not the nearest one.
  for (size_t i = 0; i < book.SheetCount(); ++i) {
    if (book.SheetAt(i).visibility == SheetVisibility::kVisible) {
      book.activeSheet = i;
      return;
    }
  }
}

}  // namespace

void RenameSheet(const SheetRef& sheet, const std::string& name) {
  Sheet& target = sheet.Get();
  // An identical name returns before the saved flag is touched. The comparison is exact, so a
  // change of case alone goes on to the check.
  if (target.Name() == name) return;
  if (!sheet.Model().IsValidSheetName(name, &target)) Fail("'" + name + "' cannot be a sheet name");
  target.SetName(name);
  sheet.book->saved = false;
}

void SetSheetVisibility(const SheetRef& sheet, long value) {
  auto visibility = VisibilityFrom(value);
  if (!visibility) Fail("Visible: unknown sheet visibility " + std::to_string(value));
  Sheet& target = sheet.Get();
  // The count matters only when a visible sheet is about to be hidden; changing one hidden state
  // to another passes even if a single visible sheet is left.
  if (*visibility != SheetVisibility::kVisible && target.visibility == SheetVisibility::kVisible &&
      VisibleSheets(sheet.Model()) <= 1)
    Fail("the last visible sheet cannot be hidden");
  target.visibility = *visibility;
  KeepActiveVisible(sheet.Model());
  sheet.book->saved = false;
}

long SheetIndex(const SheetRef& sheet) { return long(*sheet.Model().IndexOf(sheet.Get())) + 1; }

void ActivateSheet(Instance& app, const SheetRef& sheet) {
  Sheet& target = sheet.Get();
  if (target.visibility != SheetVisibility::kVisible) Fail("a hidden sheet cannot be activated");
  sheet.Model().activeSheet = *sheet.Model().IndexOf(target);
  app.Activate(*sheet.book);
}

void DeleteSheet(Instance&, const SheetRef& sheet) {
  Workbook& book = sheet.Model();
  Sheet& target = sheet.Get();
  if (target.visibility == SheetVisibility::kVisible && VisibleSheets(book) <= 1)
    Fail("a workbook must keep at least one visible sheet");
  // The position is taken first because target no longer refers to a sheet once RemoveSheet has
  // run.
  size_t index = *book.IndexOf(target);
  book.RemoveSheet(index);
  // Sheets behind the removed one move up by one: with position 3 active, deleting position 1
  // makes it 2. If the active sheet itself goes, the number stays and KeepActiveVisible settles
  // it.
  if (book.activeSheet > index) --book.activeSheet;
  KeepActiveVisible(book);
  sheet.book->views.erase(sheet.sheetId);
  sheet.book->saved = false;
}

void MoveSheet(const SheetRef& sheet, CDispParams& args) {
  Workbook& book = sheet.Model();
  size_t from = *book.IndexOf(sheet.Get());
  auto before = PositionArgument(sheet, args, 1);
  auto after = PositionArgument(sheet, args, 2);
  if (!before && !after) Fail("Move: a sheet to move before or after is needed (no new workbook)");
  // Before wins when both are given.
  size_t target = before ? *before : *after + 1;
  // The target was counted with the sheet still in its old place. Moving A after C in A B C D
  // gives 3, then 2 once A is taken out, which yields B C A D.
  if (target > from) --target;
  // The id is remembered across the move because the position of the active sheet may shift even
  // when another sheet is moved.
  uint32_t activeId = book.SheetAt(book.activeSheet).Id();
  book.MoveSheet(from, target);
  book.activeSheet = *book.IndexOf(*book.FindSheetById(activeId));
  sheet.book->saved = false;
}

SheetRef AddSheet(Instance& app, const std::shared_ptr<OpenWorkbook>& book, SheetKind kind, CDispParams& args) {
  Workbook& model = *book->book;
  SheetRef active = ActiveSheetOf(book);
  auto before = PositionArgument(active, args, 1);
  auto after = PositionArgument(active, args, 2);
  // With neither argument the new sheet goes in front of the active one, taking over its position.
  size_t index = before ? *before : after ? *after + 1 : model.activeSheet;
  Sheet& sheet = model.InsertSheet(index, FreeName(model, kind == SheetKind::kWorksheet ? "Sheet" : "Chart"), kind);
  if (kind == SheetKind::kChartSheet) sheet.charts.emplace_back();
  SheetRef added{book, sheet.Id()};
  model.activeSheet = index;
  book->saved = false;
  app.Activate(*book);
  return added;
}

}  // namespace tabrix::excel::om
