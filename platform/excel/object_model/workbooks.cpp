// The Workbooks collection: counting, finding by index or name, adding a new workbook and
// opening workbook files.
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/excel/object_model/workbook_files.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

// Finds, opens, adds and closes the workbooks of one application instance, wrapping each one it
// returns in a new Workbook object. The collection keeps no list of its own: Count, Item and Open
// read App().Books() on every call, so they follow workbooks opened or closed by other routes.
bool SameNameNoCase(const std::string& a, const std::string& b) { return SamePath(a, b); }

class Workbooks : public Object<Workbooks> {
 public:
  static constexpr const char* s_szTypeName = "Workbooks";
  static std::span<const CDispMember<Workbooks>> GetMemberTable();
  explicit Workbooks(std::shared_ptr<Instance> app) : Object(std::move(app)) {}

 private:
  VARIANT GetCount(CDispParams&) { return Long(long(App().Books().size())); }

  VARIANT Item(CDispParams& args) {
    const VARIANT& index = args.Get(1);
    const auto& books = App().Books();
    // Only a string is looked up by name, so Item("2") seeks a workbook called "2", while Item(2)
    // takes the second in the list.
    if (index.Type() == VT_BSTR) {
      std::string name = index.GetBstrUtf8();
      for (const auto& book : books) {
        if (SameNameNoCase(book->name, name)) return DispatchOf(NewWorkbook(instance_, book));
      }
      Fail("Workbooks.Item: no workbook named '" + name + "'", DISP_E_BADINDEX);
    }
    long i = args.GetI4(1);
    // Positions start at 1: with three workbooks 1 to 3 pass, and 3 reads books[2]. Zero must be
    // refused before the subtraction below.
    if (i < 1 || size_t(i) > books.size()) Fail("Workbooks.Item: index " + std::to_string(i) + " out of range", DISP_E_BADINDEX);
    return DispatchOf(NewWorkbook(instance_, books[size_t(i - 1)]));
  }

  VARIANT Add(CDispParams&) { return DispatchOf(NewWorkbook(instance_, App().AddNewBook())); }

  // Open(FileName, UpdateLinks, ReadOnly, ...): an open workbook of that file is reused.
  VARIANT Open(CDispParams& args) {
    std::string path = ArgText(args, 1);
    for (const auto& book : App().Books()) {
      // The workbook is returned as it stands, with unsaved changes kept; the ReadOnly argument
      // has no effect on this path.
      if (SamePath(book->FullName(), path)) {
        App().Activate(*book);
        return DispatchOf(NewWorkbook(instance_, book));
      }
    }
    ModulePath parts = SplitModulePath(path);
    long fileFormat = 0;
    // Loading and the sheet check come before AddBook, so a file that fails either never enters
    // the list.
    auto model = LoadWorkbook(path, &fileFormat);
    if (model->SheetCount() == 0) Fail("'" + path + "' holds no sheets");
    auto book = App().AddBook(std::move(model), parts.name, parts.folder);
    // AddBook is not told the format. Recording it here makes a file read as 56 go back as 56 on
    // Save.
    book->fileFormat = fileFormat;
    book->readOnly = args.GetBool(3, false);
    return DispatchOf(NewWorkbook(instance_, book));
  }

  // Unsaved changes are dropped without a question. The list is read afresh each round because
  // CloseBook is expected to shrink it, which would upset an iterator and is also what ends the
  // loop.
  VARIANT Close(CDispParams&) {
    while (!App().Books().empty()) App().CloseBook(*App().Books().front());
    return VARIANT();
  }
};

std::span<const CDispMember<Workbooks>> Workbooks::GetMemberTable() {
  using W = Workbooks;
  static const CDispMember<W> kMembers[] = {
      {"Count", &W::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &W::Item},
      {"Add", nullptr, nullptr, &W::Add},
      {"Open", nullptr, nullptr, &W::Open},
      {"Close", nullptr, nullptr, &W::Close},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewWorkbooks(const Instance_& app) { return CreateComObject<Workbooks>(app); }

}  // namespace tabrix::excel::om
