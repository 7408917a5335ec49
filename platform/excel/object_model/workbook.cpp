// The Workbook object: its names and folder in module path form, its sheets and windows,
// activation, the Saved flag, saving and closing.
#include <utility>

#include "platform/excel/object_model/file_formats.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/unread_copies.h"
#include "platform/excel/object_model/workbook_files.h"

namespace tabrix::excel::om {
namespace {

// Answers automation calls on one open workbook through a table that pairs member names with
// getters, setters and methods. Each member reaches the workbook through Book() or Shared(), so an
// object still held after its workbook has closed raises an error. Save, SaveAs, SaveCopyAs and
// Close hand the model to StoreWorkbook and let the workbook's name, format and flags change only
// once the write has succeeded. The saved flag ties them together: changing the date system clears
// it, a save sets it, and Close reads it to decide whether to write.
class WorkbookObject : public Object<WorkbookObject> {
 public:
  static constexpr const char* s_szTypeName = "Workbook";
  static std::span<const CDispMember<WorkbookObject>> GetMemberTable();
  WorkbookObject(std::shared_ptr<Instance> app, std::shared_ptr<OpenWorkbook> book)
      : Object(std::move(app)), book_(std::move(book)) {}

 private:
  // Relies on Fail throwing. book_ shares ownership, so the record is still there after closing
  // and its name can go into the message.
  OpenWorkbook& Book() {
    if (book_->closed) Fail("the workbook '" + book_->name + "' has been closed");
    return *book_;
  }
  VARIANT GetName(CDispParams&) { return Text(Book().name); }
  VARIANT GetPath(CDispParams&) { return Text(Book().folder); }
  VARIANT GetFullName(CDispParams&) { return Text(Book().FullName()); }
  VARIANT GetSaved(CDispParams&) { return Bool(Book().saved); }
  // A program can set this by hand: after Saved = True, Close with SaveChanges writes nothing even
  // if cells have changed.
  void PutSaved(CDispParams&, const VARIANT& value) { Book().saved = ValueBool(value); }
  VARIANT GetReadOnly(CDispParams&) { return Bool(Book().readOnly); }
  // The application's value for the workbook's format: legacy binary, OpenDocument, or the kind
  // of its package.
  VARIANT GetFileFormat(CDispParams&) {
    const OpenWorkbook& book = Book();
    // fileFormat is 51 for every package kind that SaveAs writes, so only 56 and 60 can be
    // returned as they stand; for the rest the kind held in the model gives the answer.
    bool ownFormat = book.fileFormat == kXlExcel8 || book.fileFormat == kXlOpenDocumentSpreadsheet;
    return VARIANT::I4(ownFormat ? book.fileFormat : FileFormatValue(book.book->documentKind));
  }
  VARIANT GetCodeName(CDispParams&) { return Text(Book().book->codeName); }
  VARIANT GetDate1904(CDispParams&) { return Bool(Book().book->date1904); }
  // Changing the date system keeps the serials, so dates move by four years, as in the application.
  void PutDate1904(CDispParams&, const VARIANT& value) {
    OpenWorkbook& book = Book();
    book.book->date1904 = ValueBool(value);
    // Cleared even when the assigned value equals the present one. ValueBool runs first, so a
    // value it rejects leaves both fields alone.
    book.saved = false;
  }
  VARIANT GetSheets(CDispParams&) { return DispatchOf(NewSheets(instance_, Shared(), SheetFilter::kAll)); }
  VARIANT GetWorksheets(CDispParams&) {
    return DispatchOf(NewSheets(instance_, Shared(), SheetFilter::kWorksheets));
  }
  VARIANT GetCharts(CDispParams&) { return DispatchOf(NewSheets(instance_, Shared(), SheetFilter::kCharts)); }
  VARIANT GetWindows(CDispParams&) { return DispatchOf(NewWindows(instance_, Shared())); }
  VARIANT GetActiveSheet(CDispParams&) { return DispatchOf(NewSheet(instance_, ActiveSheetOf(Shared()))); }
  VARIANT Activate(CDispParams&) {
    App().Activate(Book());
    return VARIANT();
  }

  VARIANT Save(CDispParams&) {
    OpenWorkbook& book = Book();
    if (book.readOnly && !book.folder.empty()) Fail("'" + book.name + "' is read-only; use SaveAs");
    StoreWorkbook(*book.book, book.FullName(), book.fileFormat);
    // Reached only when the write succeeded; after an error the workbook still counts as unsaved.
    book.saved = true;
    return VARIANT();
  }
  // SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended,
  // CreateBackup, AccessMode, ...): the workbook takes the new name and folder, and the format
  // or kind FileFormat names (the one it has when FileFormat is missing).
  VARIANT SaveAs(CDispParams& args) {
    OpenWorkbook& book = Book();
    std::string path = ArgText(args, 1);
    for (const auto& other : App().Books()) {
      // The workbook itself is skipped, so saving over its own file is allowed. Another open
      // workbook blocks the name despite differences in case or slashes: "Z:\a\Q.xls" matches
      // "z:/a/q.XLS".
      if (other.get() != &book && SamePath(other->FullName(), path))
        Fail("cannot save as '" + path + "': a workbook of that name is open");
    }
    // With FileFormat missing, a workbook of format 56 stays 56, while one of format 51 takes the
    // branch below and keeps its document kind.
    long single = args.IsMissing(2) ? book.fileFormat : args.GetI4(2);  // formats without kinds
    if (single == kXlExcel8 || single == kXlOpenDocumentSpreadsheet) {
      StoreWorkbook(*book.book, path, single);
      book.fileFormat = single;
    } else {
      DocumentKind kind = book.book->documentKind;
      if (!args.IsMissing(2)) {
        std::optional<DocumentKind> named = DocumentKindFrom(args.GetI4(2));
        if (!named) Fail("SaveAs: file format " + std::to_string(args.GetI4(2)) + " cannot be written");
        kind = *named;
      }
      // StoreWorkbook receives only the model and the number 51, so the kind has to be in the
      // model before the write. Any exception puts the old kind back, and FileFormat then reports
      // what it did before the call.
      DocumentKind previous = std::exchange(book.book->documentKind, kind);
      try {
        StoreWorkbook(*book.book, path, kXlOpenXmlWorkbook);
      } catch (...) {
        book.book->documentKind = previous;
        throw;
      }
      book.fileFormat = kXlOpenXmlWorkbook;
    }
    // The new identity is taken after the write, so a failed SaveAs leaves the workbook under its
    // old name. "Z:\out\b.xlsx" gives folder "Z:\out" and name "b.xlsx".
    ModulePath parts = SplitModulePath(path);
    book.folder = parts.folder;
    book.name = parts.name;
    book.saved = true;
    // The read-only mark belonged to the file opened earlier; clearing it lets Save write to the
    // new one.
    book.readOnly = false;
    App().UpdateTitle();
    return VARIANT();
  }
  VARIANT SaveCopyAs(CDispParams& args) {
    if (!SaveCopyAsWrites()) {
      CheckStorable(ArgText(args, 1), Book().fileFormat);
      return VARIANT();
    }
    // Name, folder and saved flag stay untouched, so a later Save still goes to the workbook's own
    // file.
    StoreWorkbook(*Book().book, ArgText(args, 1), Book().fileFormat);
    return VARIANT();
  }
  // Close(SaveChanges, Filename, RouteWorkbook). Without SaveChanges nobody can be asked, so
  // changes are discarded as with alerts turned off.
  VARIANT Close(CDispParams& args) {
    OpenWorkbook& book = Book();
    bool save = args.GetBool(1, false);
    // Filename counts only when there are changes to write; a workbook already marked saved closes
    // without producing a file.
    if (save && !book.saved) {
      std::string path = args.IsMissing(2) ? book.FullName() : ArgText(args, 2);
      // A bare name such as "Book1" has no folder and is refused. This check and the write both
      // come before CloseBook, so an error leaves the workbook open with its changes.
      if (SplitModulePath(path).folder.empty()) Fail("Close: the workbook has no file name to save under");
      StoreWorkbook(*book.book, path, book.fileFormat);
    }
    App().CloseBook(book);
    return VARIANT();
  }

  // Book() is called for its closed check alone; the shared pointer lets the objects made from it
  // keep the workbook's record alive.
  std::shared_ptr<OpenWorkbook> Shared() {
    Book();
    return book_;
  }

  std::shared_ptr<OpenWorkbook> book_;
};

std::span<const CDispMember<WorkbookObject>> WorkbookObject::GetMemberTable() {
  using W = WorkbookObject;
  // The columns are name, getter, setter and method; a property with a null setter is read-only.
  // The array is static because the returned span only points at it.
  static const CDispMember<W> kMembers[] = {
      {"Name", &W::GetName, nullptr, nullptr},
      {"Path", &W::GetPath, nullptr, nullptr},
      {"FullName", &W::GetFullName, nullptr, nullptr},
      {"Saved", &W::GetSaved, &W::PutSaved, nullptr},
      {"ReadOnly", &W::GetReadOnly, nullptr, nullptr},
      {"FileFormat", &W::GetFileFormat, nullptr, nullptr},
      {"CodeName", &W::GetCodeName, nullptr, nullptr},
      {"Date1904", &W::GetDate1904, &W::PutDate1904, nullptr},
      {"Sheets", &W::GetSheets, nullptr, nullptr},
      {"Worksheets", &W::GetWorksheets, nullptr, nullptr},
      {"Charts", &W::GetCharts, nullptr, nullptr},
      {"Windows", &W::GetWindows, nullptr, nullptr},
      {"ActiveSheet", &W::GetActiveSheet, nullptr, nullptr},
      {"Activate", nullptr, nullptr, &W::Activate},
      {"Save", nullptr, nullptr, &W::Save},
      {"SaveAs", nullptr, nullptr, &W::SaveAs},
      {"SaveCopyAs", nullptr, nullptr, &W::SaveCopyAs},
      {"Close", nullptr, nullptr, &W::Close},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewWorkbook(const Instance_& app, std::shared_ptr<OpenWorkbook> book) {
  return CreateComObject<WorkbookObject>(app, std::move(book));
}

}  // namespace tabrix::excel::om
