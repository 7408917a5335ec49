// The in-memory spreadsheet of the workspace tests.
#include "OperationFake_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/message_beep.h"
#include "platform/win/window.h"
#include "platform/win/window_styles.h"

namespace {

VARIANT Missing() { return VARIANT(); }

// An absent argument reads as 0, which the 1-based Item methods then reject as out of range.
LONG ArgLong(std::span<const VARIANT> args, size_t index) {
  if (index >= args.size() || args[index].IsMissing()) return 0;
  return args[index].ChangeType(VT_I4).GetI4();
}

// Being noreturn, it can end a lambda branch that would otherwise have to return a VARIANT.
[[noreturn]] void ThrowError(const std::string& what) { throw CDispatchException(E_FAIL, what); }

std::string LinuxOf(const std::string& modulePath) {
  std::string linux;
  ModuleToLinuxPath(modulePath, &linux);
  return linux;
}

}  // namespace

// The casts keep bytes above 0x7F, as in GBK text, from reaching tolower as negative values, which
// is undefined. Two names are equal when neither sorts before the other, the test Invoke uses for
// its failing list.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The single entry point for calls on a fake. The name is logged first, so refused and unknown
// members also appear in calls. A put goes to a setter if there is one and otherwise into props; a
// get tries methods before props and throws if neither has the name.
VARIANT FakeObject::Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) {
  const std::string name(member);
  calls.push_back(name);
  for (const std::string& f : failing) {
    if (!NoCaseLess()(f, name) && !NoCaseLess()(name, f)) ThrowError("refused: " + name);
  }
  if (wFlags & DISPATCH_PROPERTYPUT) {
    auto setter = setters.find(name);
    if (setter != setters.end()) {
      // The new value is the last argument of a put, so a put needs at least one; index arguments
      // before it are ignored.
      setter->second(args.back());
    } else {
      props[name] = args.back();
    }
    return VARIANT();
  }
  auto method = methods.find(name);
  // A method hides a property of the same name, even one stored later by a put. This is how
  // computed members such as UsedRange stay current.
  if (method != methods.end()) return method->second(args);
  auto prop = props.find(name);
  if (prop != props.end()) return prop->second;
  throw CDispatchException(DISP_E_UNKNOWNNAME, "unknown member " + name + " of " + m_type);
}

void FakeObject::SetObject(const std::string& name, FakeObject* object) { props[name] = Disp(object); }

FakePtr NewFake(const std::string& type) { return FakePtr(new FakeObject(type)); }

VARIANT Disp(FakeObject* object) { return VARIANT::Dispatch(object); }

// Numbers are converted too, so a caller may pass either type; an absent argument reads as empty
// text.
std::string ArgText(std::span<const VARIANT> args, size_t index) {
  if (index >= args.size() || args[index].IsMissing()) return "";
  return args[index].ChangeType(VT_BSTR).GetBstrGbk();
}

// A fixed snapshot: the lambda keeps its own copy of the items and Count is set once.
// FakeCollection is the variant whose content can change.
FakePtr NewFakeList(const std::string& type, std::vector<FakePtr> items) {
  FakePtr list = NewFake(type);
  list->Set("Count", VARIANT::I4(static_cast<LONG>(items.size())));
  list->methods["Item"] = [items](std::span<const VARIANT> args) {
    const LONG index = ArgLong(args, 0);
    if (index < 1 || index > static_cast<LONG>(items.size())) ThrowError("index out of range");
    return Disp(items[static_cast<size_t>(index - 1)].p);
  };
  return list;
}

// Count and Item read m_items at each call, so additions and removals show at once. The lambdas
// hold this, so the collection must stay at its address for as long as its object is called.
FakeCollection::FakeCollection(const std::string& type) : m_object(NewFake(type)) {
  m_object->methods["Count"] = [this](std::span<const VARIANT>) {
    return VARIANT::I4(static_cast<LONG>(m_items.size()));
  };
  m_object->methods["Item"] = [this](std::span<const VARIANT> args) {
    // Text is always a name, so "1" looks for an item called 1 and not for the first one. The
    // comparison is exact, unlike that of member names, and items without a Name are passed over.
    if (!args.empty() && args[0].Type() == VT_BSTR) {
      const std::string wanted = ArgText(args, 0);
      for (const FakePtr& item : m_items) {
        auto name = item->props.find("Name");
        if (name != item->props.end() && name->second.GetBstrGbk() == wanted) return Disp(item.p);
      }
      ThrowError("no item named " + wanted);
    }
    const LONG index = ArgLong(args, 0);
    if (index < 1 || index > static_cast<LONG>(m_items.size())) ThrowError("index out of range");
    return Disp(m_items[static_cast<size_t>(index - 1)].p);
  };
}

// Matches by identity, not by name; an object that is not in the list changes nothing.
void FakeCollection::Remove(FakeObject* item) {
  std::erase_if(m_items, [item](const FakePtr& p) { return p.p == item; });
}

// The methods capture this, so a sheet must not move once built; FakeBook therefore keeps its
// sheets behind unique_ptr.
FakeSheet::FakeSheet(const std::string& name) : m_sheet(NewFake("Worksheet")), m_pageSetup(NewFake("PageSetup")) {
  m_sheet->Set("Name", VARIANT::BstrGbk(name));
  m_sheet->Set("Visible", VARIANT::I4(-1));
  m_sheet->SetObject("PageSetup", m_pageSetup.p);
  m_sheet->methods["ChartObjects"] = [this](std::span<const VARIANT>) { return Disp(m_chartObjects.Object()); };
  m_sheet->methods["Range"] = [this](std::span<const VARIANT> args) {
    // Finds only addresses registered before through Cell, Area or SetRange. Any other address
    // throws, so a test notices when the code reads a range it did not prepare.
    auto found = m_ranges.find(ArgText(args, 0));
    if (found == m_ranges.end()) ThrowError("bad address " + ArgText(args, 0));
    return Disp(found->second.p);
  };
  // Built anew at each call from the bounds that Cell maintains. Cells at (2,3) and (5,4) give Row
  // 2, Column 3, 4 rows and 2 columns; a sheet without cells reports one cell at row 1, column 1.
  m_sheet->methods["UsedRange"] = [this](std::span<const VARIANT>) {
    const bool none = m_firstRow == 0;
    FakePtr used = NewFake("Range");
    used->Set("Row", VARIANT::I4(none ? 1 : m_firstRow));
    used->Set("Column", VARIANT::I4(none ? 1 : m_firstColumn));
    FakePtr rows = NewFake("Range");
    rows->Set("Count", VARIANT::I4(none ? 1 : m_lastRow - m_firstRow + 1));
    FakePtr columns = NewFake("Range");
    columns->Set("Count", VARIANT::I4(none ? 1 : m_lastColumn - m_firstColumn + 1));
    used->SetObject("Rows", rows.p);
    used->SetObject("Columns", columns.p);
    return Disp(used.p);
  };
}

// Gets or creates a cell. Only creation widens the used range, and it does so even if no value is
// ever set.
FakeObject* FakeSheet::Cell(LONG row, LONG column) {
  const std::string address(COperation::CellAddress(row, column));
  auto found = m_ranges.find(address);
  if (found != m_ranges.end()) return found->second.p;
  // Row 0 marks a sheet without cells. The first cell has to set the bounds outright, since a
  // minimum taken with 0 would stay 0.
  const bool first = m_firstRow == 0;
  m_firstRow = first ? row : std::min(m_firstRow, row);
  m_lastRow = first ? row : std::max(m_lastRow, row);
  m_firstColumn = first ? column : std::min(m_firstColumn, column);
  m_lastColumn = first ? column : std::max(m_lastColumn, column);
  FakePtr cell = NewFake("Range");
  cell->Set("NumberFormatLocal", VARIANT::BstrGbk("G/通用格式"));
  cell->Set("FormulaR1C1", VARIANT::BstrGbk(""));
  m_ranges[address] = cell;
  // Both maps share one object: Range finds it by address, SpecialCells by position, and a value
  // set through either is seen by both.
  m_cells[{row, column}] = cell;
  return cell.p;
}

// Each matching cell becomes an area of its own, 1 by 1; neighbours are not merged. The type for
// formulas picks cells whose FormulaR1C1 starts with "=", and any other type picks cells with a
// value but no formula.
FakePtr FakeSheet::SpecialCells(LONG row1, LONG column1, LONG row2, LONG column2, LONG type) const {
  constexpr LONG kFormulas = -4123;
  std::vector<FakePtr> found;
  for (const auto& [at, cell] : m_cells) {
    const auto [row, column] = at;
    if (row < row1 || row > row2 || column < column1 || column > column2) continue;
    auto formula = cell->props.find("FormulaR1C1");
    const bool isFormula = formula != cell->props.end() && formula->second.GetBstrGbk().starts_with("=");
    auto value = cell->props.find("Value");
    // A Value supplied by a method counts as present without being called; a stored one must not
    // be VT_EMPTY.
    const bool hasValue = cell->methods.count("Value") != 0 || (value != cell->props.end() && value->second.Type() != VT_EMPTY);
    if (type == kFormulas ? !isFormula : (isFormula || !hasValue)) continue;
    FakePtr area = NewFake("Range");
    area->Set("Row", VARIANT::I4(row));
    area->Set("Column", VARIANT::I4(column));
    // One object serves as both Rows and Columns because both counts are 1.
    FakePtr one = NewFake("Range");
    one->Set("Count", VARIANT::I4(1));
    area->SetObject("Rows", one.p);
    area->SetObject("Columns", one.p);
    found.push_back(area);
  }
  // Like Excel, finding nothing is an error and not an empty result, so callers have to catch it.
  if (found.empty()) ThrowError("No cells were found.");
  FakePtr result = NewFake("Range");
  result->SetObject("Areas", NewFakeList("Areas", std::move(found)).p);
  return result;
}

// Gets or creates a block. Creating it adds no cells and leaves the used range alone; cells appear
// when its Range method is asked for them.
FakeObject* FakeSheet::Area(LONG row1, LONG column1, LONG row2, LONG column2) {
  const std::string address(COperation::CellAddress(row1, column1, row2, column2));
  auto found = m_ranges.find(address);
  if (found != m_ranges.end()) return found->second.p;
  FakePtr area = NewFake("Range");
  // The address is relative to the block's top left cell: "B3" in a block starting at row 5,
  // column 2 is row 5+3-1 = 7, column 2+2-1 = 3. It must be capital letters followed by digits,
  // without "$".
  area->methods["Range"] = [this, row1, column1](std::span<const VARIANT> args) {
    const std::string relative = ArgText(args, 0);
    size_t digits = relative.find_first_of("0123456789");
    LONG column = 0;
    // Letters are base 26 digits from A = 1 to Z = 26, so "AB" is 1*26+2 = 28.
    for (size_t i = 0; i < digits; ++i) column = column * 26 + (relative[i] - 'A' + 1);
    LONG row = std::stol(relative.substr(digits));
    return Disp(Cell(row1 + row - 1, column1 + column - 1));
  };
  area->methods["SpecialCells"] = [this, row1, column1, row2, column2](std::span<const VARIANT> args) {
    // A zero end row or column stands for a block one row high or one column wide.
    FakePtr cells = SpecialCells(row1, column1, row2 == 0 ? row1 : row2, column2 == 0 ? column1 : column2, ArgLong(args, 0));
    return Disp(cells.p);
  };
  m_ranges[address] = area;
  return area.p;
}

// Replaces whatever was registered at the address. The range is reachable through Range only: it
// does not enter m_cells or the bounds, so UsedRange and SpecialCells ignore it.
void FakeSheet::SetRange(const std::string& address, FakeObject* range) { m_ranges[address] = FakePtr(range); }

// The holder gives callers the usual path from ChartObjects through Item to Chart.
void FakeSheet::AddChart(FakeObject* chart) {
  FakePtr holder = NewFake("ChartObject");
  holder->SetObject("Chart", chart);
  m_chartObjects.Add(holder.p);
}

// Hidden can be read only through the first cell of the line: hiding column 4 puts EntireColumn on
// cell (1,4), and other cells in that column have no such member. Creating that cell can widen the
// used range.
void FakeSheet::SetHidden(bool row, LONG number, bool hidden) {
  FakeObject* first = row ? Cell(number, 1) : Cell(1, number);
  FakePtr line = NewFake("Range");
  line->Set("Hidden", VARIANT::Bool(hidden));
  first->SetObject(row ? "EntireRow" : "EntireColumn", line.p);
}

FakeBook::FakeBook(const std::string& name, const std::string& folder)
    : m_book(NewFake("Workbook")), m_window(NewFake("Window")) {
  m_book->Set("Name", VARIANT::BstrGbk(name));
  m_book->Set("Path", VARIANT::BstrGbk(folder));
  // Has to follow Name and Path, because FullName() reads both with at(), which throws while
  // either is absent.
  m_book->Set("FullName", VARIANT::BstrGbk(FullName()));
  m_book->SetObject("Sheets", m_sheets.Object());
  m_book->SetObject("Charts", m_charts.Object());
  m_window->Set("Visible", VARIANT::Bool(true));
  m_book->SetObject("Windows", NewFakeList("Windows", {m_window}).p);
  // Does nothing by itself. FakeExcel::AddBook installs the onClose that takes the book off the
  // open list.
  m_book->methods["Close"] = [this](std::span<const VARIANT>) {
    if (onClose) onClose(*this);
    return Missing();
  };
  for (const char* member : {"Activate", "Save"}) {
    m_book->methods[member] = [](std::span<const VARIANT>) { return Missing(); };
  }
  // Writes a file but leaves the book's name and path alone, whereas SaveAs also renames the book.
  // Their different contents let a test see which of the two wrote a file.
  m_book->methods["SaveCopyAs"] = [](std::span<const VARIANT> args) {
    std::ofstream(LinuxOf(ArgText(args, 0)), std::ios::binary) << "saved copy";
    return Missing();
  };
  m_book->methods["SaveAs"] = [this](std::span<const VARIANT> args) {
    const std::string path = ArgText(args, 0);
    std::ofstream(LinuxOf(path), std::ios::binary) << "saved as";
    // The last backslash parts folder from name: "C:\work\a.xlsx" becomes Path "C:\work" and Name
    // "a.xlsx".
    const size_t slash = path.rfind('\\');
    m_book->Set("Path", VARIANT::BstrGbk(path.substr(0, slash)));
    m_book->Set("Name", VARIANT::BstrGbk(path.substr(slash + 1)));
    m_book->Set("FullName", VARIANT::BstrGbk(path));
    return Missing();
  };
}

// A book without a folder is known by its name alone, as in Excel before the first save.
std::string FakeBook::FullName() const {
  const std::string name = m_book->props.at("Name").GetBstrGbk();
  const std::string folder = m_book->props.at("Path").GetBstrGbk();
  return folder.empty() ? name : folder + "\\" + name;
}

FakeSheet& FakeBook::AddSheet(const std::string& name) {
  auto sheet = std::make_unique<FakeSheet>(name);
  m_sheets.Add(sheet->Object());
  // Taken before the move empties the pointer. The sheet itself stays where it is, so the
  // reference remains valid.
  FakeSheet& added = *sheet;
  m_sheetsByName[name] = std::move(sheet);
  return added;
}

FakeSheet& FakeBook::Sheet(const std::string& name) { return *m_sheetsByName.at(name); }

// Listed in both Sheets and Charts, but not in m_sheetsByName, so Sheet() throws for its name.
void FakeBook::AddChartSheet(FakeObject* chart, const std::string& name) {
  chart->Set("Name", VARIANT::BstrGbk(name));
  m_sheets.Add(chart);
  m_charts.Add(chart);
}

// The series follow the PlotBy value at the time of the call, so a test can set PlotBy and read
// another set of formulas. A value without formulas gives an empty list, not an error.
FakePtr NewFakeChart(LONG type, LONG plotBy, std::map<LONG, std::vector<std::string>> formulasByPlotBy) {
  FakePtr chart = NewFake("Chart");
  chart->Set("ChartType", VARIANT::I4(type));
  chart->Set("PlotBy", VARIANT::I4(plotBy));
  // A plain pointer, since a counted one inside the chart's own method would make the chart keep
  // itself alive.
  FakeObject* raw = chart.p;
  chart->methods["SeriesCollection"] = [raw, formulas = std::move(formulasByPlotBy)](std::span<const VARIANT>) {
    const LONG by = raw->props.at("PlotBy").GetI4();
    std::vector<FakePtr> items;
    auto found = formulas.find(by);
    if (found != formulas.end()) {
      for (const std::string& formula : found->second) {
        FakePtr item = NewFake("Series");
        item->Set("FormulaR1C1", VARIANT::BstrGbk(formula));
        items.push_back(item);
      }
    }
    return Disp(NewFakeList("SeriesCollection", std::move(items)).p);
  };
  return chart;
}

FakeExcel::FakeExcel() : m_app(NewFake("Application")) {
  m_app->SetObject("Workbooks", m_workbooks.Object());
  m_app->Set("Visible", VARIANT::Bool(false));
  m_app->methods["ActiveWorkbook"] = [this](std::span<const VARIANT>) {
    return m_active ? Disp(m_active->Object()) : Missing();
  };
  m_app->methods["Quit"] = [this](std::span<const VARIANT>) {
    ++quits;
    return Missing();
  };
  m_workbooks.Object()->methods["Open"] = [this](std::span<const VARIANT> args) {
    const std::string path = ArgText(args, 0);
    // Noted before the attempt, so paths that fail to open are listed too.
    opened.push_back(path);
    // The test decides what a path opens; without a handler, or when it returns null, the call
    // fails. Only a plain pointer is kept, so the book's owner must keep it alive.
    FakeBook* book = onOpen ? onOpen(path) : nullptr;
    if (book == nullptr) ThrowError("cannot open " + path);
    m_workbooks.Add(book->Object());
    m_open.push_back(book);
    m_active = book;
    return Disp(book->Object());
  };
}

// The new book becomes the active one. m_books owns it until the fake is destroyed, so the
// reference stays usable after the book has been closed.
FakeBook& FakeExcel::AddBook(const std::string& name, const std::string& folder) {
  m_books.push_back(std::make_unique<FakeBook>(name, folder));
  FakeBook& book = *m_books.back();
  book.onClose = [this](FakeBook& closing) { CloseBook(closing); };
  m_workbooks.Add(book.Object());
  m_open.push_back(&book);
  m_active = &book;
  return book;
}

// Only unlists the book. It must not destroy it, because the call comes from inside that book's
// own Close method. If the active book closes, the one opened last among the rest takes over: with
// A, B and C open, closing C makes B active.
void FakeExcel::CloseBook(FakeBook& book) {
  m_workbooks.Remove(book.Object());
  std::erase(m_open, &book);
  if (m_active == &book) m_active = m_open.empty() ? nullptr : m_open.back();
}

// Fills in the connection's members directly, with a real window for code that checks the handle.
// Call it once per fake: each call raises s_nClassUsers, while the destructor lowers it once.
void FakeExcel::Connect(CExcelConnection& excel) {
  // The class stays registered only while some fake has its window, so that other tests can
  // register their own "XLMAIN".
  if (s_nClassUsers++ == 0) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XLMAIN";
    // Registration fails if the class already exists; the flag then keeps the destructor from
    // removing a class that another test registered.
    s_bClassOwned = RegisterClassA(&wc) != 0;
  }
  m_bClassUser = true;
  // AttachDispatch takes over a reference without adding one, and TRUE makes the driver release it
  // later. The extra count leaves m_app its own.
  m_app->AddRef();
  excel.m_App.AttachDispatch(m_app.p, TRUE);
  m_hMainWnd = CreateWindowExA(0, "XLMAIN", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr);
  excel.m_hMainWnd = m_hMainWnd;
  excel.m_bConnected = true;
}

int FakeExcel::s_nClassUsers = 0;
bool FakeExcel::s_bClassOwned = false;

// The window goes first, since a class cannot be unregistered while one of its windows exists. A
// fake that never connected skips the count, because && stops at m_bClassUser.
FakeExcel::~FakeExcel() {
  if (IsWindow(m_hMainWnd)) DestroyWindow(m_hMainWnd);
  if (m_bClassUser && --s_nClassUsers == 0 && s_bClassOwned) UnregisterClassA("XLMAIN", nullptr);
}

// Lets a test take the window away while the connection still holds its handle. The destructor's
// IsWindow check allows for this.
void FakeExcel::CloseMainWindow() {
  if (IsWindow(m_hMainWnd)) DestroyWindow(m_hMainWnd);
}

// The closing zero is part of the payload: "abc" gives 4 bytes.
std::vector<BYTE> TextPayloadOf(const std::string& text) {
  std::vector<BYTE> block(text.begin(), text.end());
  block.push_back(0);
  return block;
}

// A header followed by the areas without gaps; an empty list gives the header alone.
std::vector<BYTE> AreaPayloadOf(const char* sheet, std::vector<CellArea> areas) {
  AreaListHeader header = MakeAreaListHeader(static_cast<WORD>(areas.size()), "book.xlsx", sheet);
  std::vector<BYTE> block(sizeof header + areas.size() * sizeof(CellArea));
  std::memcpy(block.data(), &header, sizeof header);
  if (!areas.empty()) std::memcpy(block.data() + sizeof header, areas.data(), areas.size() * sizeof(CellArea));
  return block;
}

// Lays the file out as header, record table, payloads, attachment entry, starting workbook and
// model workbook. Everything after the table is gathered in body, while offset runs along as the
// file position of the next byte, so the two must grow together.
std::string BuildQuestionFile(const std::vector<QuestionRecord>& records, const std::string& startName,
                              const std::string& startBytes, const std::string& modelBytes) {
  OptHeader header{};
  header.dwMagic = OPT_MAGIC;
  header.dwVersion = OPT_VERSION;
  header.dwRecordOffset = OPT_HEADER_SIZE;
  header.wModuleKind = OPT_MODULE_KIND;
  header.wCount = static_cast<WORD>(records.size());
  std::string body;
  // The first position after the table. With two records, payloads of 10 and 0 bytes put the
  // attachment entry 10 bytes further on, and the second record gets payload offset 0.
  DWORD offset = OPT_HEADER_SIZE + static_cast<DWORD>(records.size() * sizeof(OptRecord));
  std::vector<OptRecord> table;
  for (const QuestionRecord& r : records) {
    OptRecord record{};
    record.dwCode = r.code;
    record.dwWeight = r.weight;
    std::snprintf(record.szText, sizeof record.szText, "op %08x", static_cast<unsigned>(r.code));
    record.dwPayloadSize = static_cast<DWORD>(r.payload.size());
    record.dwPayloadOffset = r.payload.empty() ? 0 : offset;
    body.append(r.payload.begin(), r.payload.end());
    offset += record.dwPayloadSize;
    table.push_back(record);
  }
  // The zero ends the name, and the workbook's bytes follow. It is built with a count because a
  // "\0" literal would append nothing.
  const std::string block = startName + std::string(1, '\0') + startBytes;
  header.dwAttachCount = 1;
  header.dwAttachOffset = offset;
  // The entry points just past itself, to where the block begins.
  OptAttachment attachment{OPT_ATTACH_WORKBOOK, offset + static_cast<DWORD>(sizeof(OptAttachment)),
                           static_cast<DWORD>(block.size())};
  body.append(reinterpret_cast<const char*>(&attachment), sizeof attachment);
  body += block;
  offset += static_cast<DWORD>(sizeof attachment + block.size());
  // Without a model workbook both offset and size are 0.
  header.dwAnswerOffset = modelBytes.empty() ? 0 : offset;
  header.dwAnswerSize = static_cast<DWORD>(modelBytes.size());
  body += modelBytes;
  header.dwFileSize = offset + static_cast<DWORD>(modelBytes.size());
  std::strncpy(header.szModuleName, OPT_MODULE_NAME, sizeof header.szModuleName - 1);
  std::string file(reinterpret_cast<const char*>(&header), sizeof header);
  file.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(OptRecord));
  return file + body;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "operation-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so pattern then holds the real name; on failure
  // the path is left empty.
  m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which matters in a
  // destructor.
  std::filesystem::remove_all(m_path, ignored);
}

CString ScratchFolder::Module(const std::string& name) const {
  return CString(LinuxToModulePath(m_path) + "\\" + name);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Linux(name), std::ios::binary) << bytes;
}

// A file that cannot be opened reads as empty text, so this does not tell a missing file from an
// empty one.
std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(Linux(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty message means that the code must be accepted, silently; otherwise exactly one red hint
// with that text and one beep are expected.
void ExpectAddDecision(COperation& op, const std::vector<DWORD>& stored, DWORD code,
                       const char* message) {
  std::vector<std::pair<COLORREF, std::string>> hints;
  op.SetHintSink([&](COLORREF color, const CString& text) { hints.emplace_back(color, std::string(text)); });
  // The stored operations are faked by setting the count and codes directly; the other record
  // fields stay as they were.
  op.m_nCount = static_cast<int>(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) op.m_Records[i].dwCode = stored[i];
  // Beeps are recorded globally, so earlier ones have to go before the call under test.
  ClearRecordedBeeps();

  const bool accepted = *message == '\0';
  EXPECT_EQ(op.CheckAddOpt(code), accepted ? 1 : 0);
  if (accepted) {
    EXPECT_TRUE(hints.empty());
    EXPECT_TRUE(GetRecordedBeeps().empty());
  } else if (hints.size() != 1u) {
    // Does not return, unlike a fatal assertion, so the sink below is still removed.
    ADD_FAILURE() << hints.size() << " messages instead of one";
  } else {
    EXPECT_EQ(hints[0].first, OPT_HINT_RED);
    EXPECT_EQ(hints[0].second, message);
    EXPECT_EQ(GetRecordedBeeps().size(), 1u);
  }
  // The sink refers to the local hints, so it must not outlive this function.
  op.SetHintSink(nullptr);
}
