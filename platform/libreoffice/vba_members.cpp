// The handlers, in one table of (type, member) pairs.
#include "platform/libreoffice/vba_members.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>

#include <com/sun/star/container/XNamed.hpp>

#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/cell_borders.h"
#include "platform/libreoffice/cell_hyperlinks.h"
#include "platform/libreoffice/document_windows.h"
#include "platform/libreoffice/font_script.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/page_print.h"
#include "platform/libreoffice/page_scale.h"
#include "platform/libreoffice/sheet_charts.h"
#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

namespace lo {
namespace {

// The argument at position (1-based) when given: not omitted, not VT_EMPTY.
const VARIANT* Given(std::span<const VARIANT> args, size_t position) {
  if (position > args.size()) return nullptr;
  const VARIANT& value = args[position - 1];
  return value.IsMissing() || value.IsEmpty() ? nullptr : &value;
}

std::string TextArgument(std::span<const VARIANT> args, size_t position, const char* what) {
  const VARIANT* value = Given(args, position);
  if (value == nullptr) FailCall(std::string(what) + " is missing");
  return value->ChangeType(VT_BSTR).GetBstrGbk();
}

bool BoolArgument(std::span<const VARIANT> args, size_t position) {
  const VARIANT* value = Given(args, position);
  return value != nullptr && value->ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE;
}

VARIANT Quit(VbaObject& self, WORD, std::span<const VARIANT>) {
  self.GetOffice()->Quit();
  return VARIANT();
}

// Open(FileName, UpdateLinks, ReadOnly, ...).
VARIANT OpenBook(VbaObject& self, WORD, std::span<const VARIANT> args) {
  OUString url = FileUrlOfModulePath(TextArgument(args, 1, "Workbooks.Open: the file name"));
  Reference<XInterface> book = OpenWorkbook(*self.GetOffice(), url, BoolArgument(args, 3));
  return VbaObject::Wrap(self.GetOffice(), book);
}

// SaveAs(FileName, FileFormat, ...): always an xlsx file, whatever the name or format says.
VARIANT SaveBookAs(VbaObject& self, WORD, std::span<const VARIANT> args) {
  OUString url = FileUrlOfModulePath(TextArgument(args, 1, "Workbook.SaveAs: the file name"));
  StoreAsXlsx(DocumentOf(self), url);
  return VARIANT();
}

VARIANT SaveBookCopyAs(VbaObject& self, WORD, std::span<const VARIANT> args) {
  OUString url = FileUrlOfModulePath(TextArgument(args, 1, "Workbook.SaveCopyAs: the file name"));
  StoreCopyAsXlsx(DocumentOf(self), url);
  return VARIANT();
}

VARIANT ActivateBook(VbaObject& self, WORD, std::span<const VARIANT>) {
  ActivateDocument(*self.GetOffice(), DocumentOf(self));
  return VARIANT();
}

// The office's active workbook, or when it knows none (its hidden documents are never active)
// or that one's window was hidden, the one opened or activated last.
VARIANT ActiveBook(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  Office& office = *self.GetOffice();
  try {
    VARIANT book = self.CallOffice("ActiveWorkbook", wFlags, args);
    auto* workbook = dynamic_cast<VbaObject*>(book.GetDispatch());
    if (workbook != nullptr && !office.WindowHidden(DocumentOf(*workbook))) return book;
  } catch (const CDispatchException&) {
    // No document is the office's current one.
  }
  Reference<css::frame::XModel> document = office.ActiveDocument();
  if (!document.is()) return VARIANT::Dispatch(nullptr);
  return VbaObject::Wrap(self.GetOffice(), WorkbookOf(office, document));
}

// A member of the Application that works on the active workbook: the office knows no active
// workbook while its documents are hidden, and then the active one's member serves.
VARIANT OfActiveBook(VbaObject& self, const char* member, WORD wFlags, std::span<const VARIANT> args) {
  try {
    return self.CallOffice(member, wFlags, args);
  } catch (const CDispatchException&) {
    VARIANT book = ActiveBook(self, DISPATCH_PROPERTYGET, {});
    if (book.GetDispatch() == nullptr) throw;
    return book.GetDispatch()->Invoke(member, wFlags, args);
  }
}

VARIANT ActiveSheet(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  return OfActiveBook(self, "ActiveSheet", wFlags, args);
}

VARIANT ActiveWorksheets(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  return OfActiveBook(self, "Worksheets", wFlags, args);
}

VARIANT ActiveSheets(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  return OfActiveBook(self, "Sheets", wFlags, args);
}

// The office finds a workbook's active sheet through the current document only: otherwise the
// sheet its view shows.
VARIANT BookActiveSheet(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  try {
    return self.CallOffice("ActiveSheet", wFlags, args);
  } catch (const CDispatchException&) {
    Reference<css::sheet::XSpreadsheetView> view(DocumentOf(self)->getCurrentController(), css::uno::UNO_QUERY);
    if (!view.is()) throw;
    Reference<css::container::XNamed> sheet(view->getActiveSheet(), css::uno::UNO_QUERY_THROW);
    VARIANT name = VARIANT::Bstr(View(sheet->getName()));
    VARIANT sheets = self.GetOffice("Worksheets");
    return sheets.GetDispatch()->Invoke("Item", DISPATCH_METHOD, std::span(&name, 1));
  }
}

// A sheet that is not there: the office raises its own error, the embedded application a bad
// index.
VARIANT SheetItem(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  constexpr HRESULT kApplicationError = MakeHResult(0x800A03EC);
  try {
    return self.CallOffice("Item", wFlags, args);
  } catch (const CDispatchException& e) {
    if (e.GetHResult() != kApplicationError) throw;
    throw CDispatchException(DISP_E_BADINDEX, e.what());
  }
}

VARIANT BookWindows(VbaObject& self, WORD, std::span<const VARIANT> args) {
  CComPtr<IDispatch> windows = NewDocumentWindows(self.GetOffice(), DocumentOf(self));
  if (Given(args, 1) == nullptr) return VARIANT::Dispatch(windows);
  return windows->Invoke("Item", DISPATCH_METHOD, args);
}

VARIANT SaveBook(VbaObject& self, WORD, std::span<const VARIANT>) {
  StoreAsXlsx(DocumentOf(self), OUString());
  return VARIANT();
}

// Whether the workbook was opened read-only; a workbook saved under a new name no longer is.
VARIANT BookReadOnly(VbaObject& self, WORD, std::span<const VARIANT>) {
  Reference<css::frame::XStorable> storable(DocumentOf(self), css::uno::UNO_QUERY_THROW);
  return VARIANT::Bool(storable->isReadonly());
}

// Close(SaveChanges, FileName, ...): saved only when SaveChanges is true.
VARIANT CloseBook(VbaObject& self, WORD, std::span<const VARIANT> args) {
  Reference<css::frame::XModel> document = DocumentOf(self);
  if (BoolArgument(args, 1)) {
    const VARIANT* name = Given(args, 2);
    StoreAsXlsx(document, name ? FileUrlOfModulePath(name->ChangeType(VT_BSTR).GetBstrGbk())
                               : OUString());
  }
  CloseDocument(document);
  return VARIANT();
}

// The office reports the name alone; the module wants the folder too.
VARIANT BookFullName(VbaObject& self, WORD, std::span<const VARIANT>) {
  Reference<css::frame::XModel> document = DocumentOf(self);
  std::string path = ModulePathOfFileUrl(document->getURL());
  if (path.empty()) return self.GetOffice("Name");
  return VARIANT::BstrGbk(path);
}

VARIANT BookPath(VbaObject& self, WORD, std::span<const VARIANT>) {
  std::string path = ModulePathOfFileUrl(DocumentOf(self)->getURL());
  size_t slash = path.rfind('\\');
  return VARIANT::BstrGbk(slash == std::string::npos ? "" : path.substr(0, slash));
}

// The colour the office reports as -1 for cells without one of their own: automatic.
constexpr double kAutomaticColour = -1;

double ColourOf(VbaObject& colours) {
  VARIANT colour = colours.GetOffice("Color");
  return colour.IsNull() || colour.IsEmpty() ? kAutomaticColour : colour.ChangeType(VT_R8).GetR8();
}

// Of a range's cells, whether every one passes test, given the cell's part ("Font"; "" for
// the cell itself). The office reads as one value both cells that are alike in it and cells
// that differ.
template <class Test>
bool EveryCell(VbaObject& range, const char* part, Test test) {
  VARIANT cells = range.GetOffice("Cells");
  auto* each = dynamic_cast<VbaObject*>(cells.GetDispatch());
  const long count = each ? each->GetOffice("Count").ChangeType(VT_I4).GetI4() : 0;
  if (count <= 1) return true;
  for (long i = 1; i <= count; ++i) {
    VARIANT index = VARIANT::I4(i);
    VARIANT cell = each->CallOffice("Item", DISPATCH_METHOD, std::span(&index, 1));
    auto* single = dynamic_cast<VbaObject*>(cell.GetDispatch());
    if (single == nullptr) return false;
    VARIANT partValue = *part ? single->GetOffice(part) : VARIANT();
    auto* object = *part ? dynamic_cast<VbaObject*>(partValue.GetDispatch()) : single;
    if (object == nullptr || !test(*object)) return false;
  }
  return true;
}

bool IsRange(VbaObject* object) {
  return object != nullptr && std::string_view(object->GetTypeName()) == "Range";
}

// Colours are doubles, as the embedded application gives them. Automatic ones read as that
// application's: black text, a white fill; cells whose colours differ read Null.
VARIANT Colour(VbaObject& self, const char* part, double automatic) {
  double colour = ColourOf(self);
  if (colour != kAutomaticColour) return VARIANT::R8(colour);
  VbaObject* range = self.Parent();
  if (IsRange(range) &&
      !EveryCell(*range, part, [](VbaObject& cell) { return ColourOf(cell) == kAutomaticColour; })) {
    return VARIANT::Null();
  }
  return VARIANT::R8(automatic);
}

VARIANT FontColour(VbaObject& self, WORD, std::span<const VARIANT>) {
  return Colour(self, "Font", 0x000000);
}

VARIANT FillColour(VbaObject& self, WORD, std::span<const VARIANT>) {
  return Colour(self, "Interior", 0xFFFFFF);
}

// The office says Null for general alignment as for cells that differ; the embedded
// application gives xlGeneral for the first.
VARIANT HorizontalAlignment(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  constexpr long kGeneral = 1;
  VARIANT alignment = self.CallOffice("HorizontalAlignment", wFlags, args);
  if (!alignment.IsNull()) return alignment;
  const bool allGeneral = EveryCell(self, "", [](VbaObject& cell) {
    return cell.GetOffice("HorizontalAlignment").IsNull();
  });
  return allGeneral ? VARIANT::I4(kGeneral) : VARIANT::Null();
}

// The office reports no pattern for a fill that has only a colour: that is a solid fill.
VARIANT InteriorPattern(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  constexpr long kPatternNone = -4142;
  constexpr long kPatternSolid = 1;
  VARIANT pattern = self.CallOffice("Pattern", wFlags, args);
  if (pattern.IsNull() || pattern.IsEmpty() || pattern.ChangeType(VT_I4).GetI4() != kPatternNone) {
    return pattern;
  }
  VARIANT index = self.GetOffice("ColorIndex");
  if (!index.IsNull() && index.ChangeType(VT_I4).GetI4() != kPatternNone) {
    return VARIANT::I4(kPatternSolid);
  }
  return pattern;
}

// Borders(index) of a range, or Borders.Item(index): the Border remembers its edge.
VARIANT BorderItem(VbaObject& self, WORD wFlags, std::span<const VARIANT> args) {
  const bool fromRange = std::string_view(self.GetTypeName()) == "Range";
  VARIANT border = self.CallOffice(fromRange ? "Borders" : "Item", wFlags, args);
  auto* object = dynamic_cast<VbaObject*>(border.GetDispatch());
  if (object != nullptr && Given(args, 1) != nullptr) {
    object->SetItemIndex(args[0].ChangeType(VT_I4).GetI4());
  }
  return border;
}

// The range a Border of edge works on: Borders(edge) of the range or Borders.Item(edge).
VbaObject& RangeOfBorder(VbaObject& border) {
  VbaObject* parent = border.Parent();
  if (parent != nullptr && !IsRange(parent)) parent = parent->Parent();
  if (!IsRange(parent) || border.ItemIndex() == 0) FailCall("Border: its range is not known");
  return *parent;
}

VARIANT BorderLineStyle(VbaObject& self, WORD, std::span<const VARIANT>) {
  return GetLineStyle(RangeOfBorder(self), self.ItemIndex());
}

VARIANT PutBorderLineStyle(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutLineStyle(RangeOfBorder(self), self.ItemIndex(), args.back().ChangeType(VT_I4).GetI4());
  return VARIANT();
}

// Borders.LineStyle = style: the four edges of every cell.
VARIANT PutBordersLineStyle(VbaObject& self, WORD, std::span<const VARIANT> args) {
  VbaObject* range = self.Parent();
  if (!IsRange(range)) FailCall("Borders: its range is not known");
  const long style = args.back().ChangeType(VT_I4).GetI4();
  for (long edge = 7; edge <= 10; ++edge) PutLineStyle(*range, edge, style);
  return VARIANT();
}

VARIANT PutRowHeight(VbaObject& self, WORD, std::span<const VARIANT> args) {
  SetRowHeights(self, args.back().ChangeType(VT_R8).GetR8());
  return VARIANT();
}

VARIANT Hyperlinks(VbaObject& self, WORD, std::span<const VARIANT> args) {
  CComPtr<IDispatch> links = NewCellHyperlinks(self);
  if (Given(args, 1) == nullptr) return VARIANT::Dispatch(links);
  return links->Invoke("Item", DISPATCH_METHOD, args);
}

// A collection member called with an index gives the collection's item.
VARIANT ItemOrAll(const CComPtr<IDispatch>& all, std::span<const VARIANT> args) {
  if (Given(args, 1) == nullptr) return VARIANT::Dispatch(all);
  return all->Invoke("Item", DISPATCH_METHOD, args);
}

VARIANT ChartObjects(VbaObject& self, WORD, std::span<const VARIANT> args) {
  return ItemOrAll(NewChartObjects(self), args);
}

VARIANT ChartSheets(VbaObject& self, WORD, std::span<const VARIANT> args) {
  return ItemOrAll(NewChartSheets(self), args);
}

VARIANT Zoom(VbaObject& self, WORD, std::span<const VARIANT>) { return PageZoom(self); }
VARIANT FitToPagesWide(VbaObject& self, WORD, std::span<const VARIANT>) { return PagesWide(self); }
VARIANT FitToPagesTall(VbaObject& self, WORD, std::span<const VARIANT>) { return PagesTall(self); }

std::string NewText(std::span<const VARIANT> args) { return args.back().ChangeType(VT_BSTR).GetBstrUtf8(); }
bool NewFlag(std::span<const VARIANT> args) { return args.back().ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE; }

VARIANT TitleRows(VbaObject& self, WORD, std::span<const VARIANT>) { return PrintTitleRows(self); }
VARIANT TitleColumns(VbaObject& self, WORD, std::span<const VARIANT>) { return PrintTitleColumns(self); }
VARIANT PutTitleRows(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutPrintTitleRows(self, NewText(args));
  return VARIANT();
}
VARIANT PutTitleColumns(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutPrintTitleColumns(self, NewText(args));
  return VARIANT();
}
VARIANT Gridlines(VbaObject& self, WORD, std::span<const VARIANT>) { return PrintGridlines(self); }
VARIANT PutGridlines(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutPrintGridlines(self, NewFlag(args));
  return VARIANT();
}
VARIANT Comments(VbaObject& self, WORD, std::span<const VARIANT>) { return PrintComments(self); }
VARIANT PutComments(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutPrintComments(self, args.back().ChangeType(VT_I4).GetI4());
  return VARIANT();
}
VARIANT Off(VbaObject&, WORD, std::span<const VARIANT>) { return VARIANT::Bool(false); }
VARIANT PutBlackAndWhite(VbaObject&, WORD, std::span<const VARIANT> args) {
  RequireOff("BlackAndWhite", NewFlag(args));
  return VARIANT();
}
VARIANT PutDraft(VbaObject&, WORD, std::span<const VARIANT> args) {
  RequireOff("Draft", NewFlag(args));
  return VARIANT();
}

VARIANT Superscript(VbaObject& self, WORD, std::span<const VARIANT>) { return GetScript(self, Script::kSuper); }
VARIANT Subscript(VbaObject& self, WORD, std::span<const VARIANT>) { return GetScript(self, Script::kSub); }
VARIANT PutSuperscript(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutScript(self, Script::kSuper, NewFlag(args));
  return VARIANT();
}
VARIANT PutSubscript(VbaObject& self, WORD, std::span<const VARIANT> args) {
  PutScript(self, Script::kSub, NewFlag(args));
  return VARIANT();
}

struct Entry {
  const char* type;
  const char* member;
  MemberHandler read;  // property read or method call
  MemberHandler write = nullptr;
};

constexpr Entry kHandlers[] = {
    {"Application", "Quit", &Quit},
    {"Application", "ActiveWorkbook", &ActiveBook},
    {"Application", "ActiveSheet", &ActiveSheet},
    {"Application", "Worksheets", &ActiveWorksheets},
    {"Application", "Sheets", &ActiveSheets},
    {"Application", "Selection", &SelectedCells},
    {"Workbooks", "Open", &OpenBook},
    {"Workbooks", "Count", &CountOpenWorkbooks},
    {"Workbooks", "Item", &OpenWorkbookItem},
    {"Worksheets", "Item", &SheetItem},
    {"Sheets", "Item", &SheetItem},
    {"Workbook", "SaveAs", &SaveBookAs},
    {"Workbook", "Save", &SaveBook},
    {"Workbook", "SaveCopyAs", &SaveBookCopyAs},
    {"Workbook", "Activate", &ActivateBook},
    {"Workbook", "Windows", &BookWindows},
    {"Workbook", "ActiveSheet", &BookActiveSheet},
    {"Workbook", "Close", &CloseBook},
    {"Workbook", "FullName", &BookFullName},
    {"Workbook", "Path", &BookPath},
    {"Workbook", "ReadOnly", &BookReadOnly},
    {"Font", "Color", &FontColour},
    {"Font", "Superscript", &Superscript, &PutSuperscript},
    {"Font", "Subscript", &Subscript, &PutSubscript},
    {"Interior", "Color", &FillColour},
    {"Range", "HorizontalAlignment", &HorizontalAlignment},
    {"Range", "Select", &SelectRange},
    {"Interior", "Pattern", &InteriorPattern},
    {"Range", "Borders", &BorderItem},
    {"Borders", "Item", &BorderItem},
    {"Border", "LineStyle", &BorderLineStyle, &PutBorderLineStyle},
    {"Borders", "LineStyle", nullptr, &PutBordersLineStyle},
    {"Range", "RowHeight", nullptr, &PutRowHeight},
    {"Range", "Hyperlinks", &Hyperlinks},
    {"Worksheet", "ChartObjects", &ChartObjects},
    {"Workbook", "Charts", &ChartSheets},
    {"Application", "Charts", &ChartSheets},
    {"PageSetup", "Zoom", &Zoom},
    {"PageSetup", "PrintTitleRows", &TitleRows, &PutTitleRows},
    {"PageSetup", "PrintTitleColumns", &TitleColumns, &PutTitleColumns},
    {"PageSetup", "PrintGridlines", &Gridlines, &PutGridlines},
    {"PageSetup", "PrintComments", &Comments, &PutComments},
    {"PageSetup", "BlackAndWhite", &Off, &PutBlackAndWhite},
    {"PageSetup", "Draft", &Off, &PutDraft},
    {"PageSetup", "FitToPagesWide", &FitToPagesWide},
    {"PageSetup", "FitToPagesTall", &FitToPagesTall},
};

}  // namespace

MemberHandler FindMemberHandler(std::string_view type, std::string_view member, WORD wFlags) {
  const bool write = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  for (const Entry& entry : kHandlers) {
    if (type == entry.type && dispatch_detail::NameEquals(member, entry.member)) {
      return write ? entry.write : entry.read;
    }
  }
  return nullptr;
}

}  // namespace lo
