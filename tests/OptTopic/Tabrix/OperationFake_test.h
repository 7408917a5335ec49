// A small in-memory stand-in for the spreadsheet's object model, for the workspace tests:
// objects whose members are plain values or handlers set by the test, and builders of an
// application with workbooks, sheets, cells, areas, page setups and charts. It knows nothing of
// real files: Workbooks.Open hands out the books the test registered for a file name.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OptTopic/Tabrix/ExcelConnection.h"
#include "OptTopic/Tabrix/Operation.h"
#include "platform/com/com.h"
#include "platform/win/paths.h"

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class FakeObject : public CComObjectBase {
 public:
  using Handler = std::function<VARIANT(std::span<const VARIANT>)>;
  using Setter = std::function<void(const VARIANT&)>;

  explicit FakeObject(std::string type) : m_type(std::move(type)) {}

  VARIANT Invoke(std::string_view member, WORD wFlags, std::span<const VARIANT> args) override;
  const char* GetTypeName() const override { return m_type.c_str(); }
  std::vector<DISPMEMBERINFO> GetMembers() const override { return {}; }

  // A member that reads as value and, unless a setter is given, stores what is put.
  void Set(const std::string& name, VARIANT value) { props[name] = std::move(value); }
  void SetObject(const std::string& name, FakeObject* object);
  // Every call of this member throws, as a refusing application does.
  void Fail(const std::string& name) { failing.push_back(name); }

  std::map<std::string, VARIANT, NoCaseLess> props;
  std::map<std::string, Handler, NoCaseLess> methods;
  std::map<std::string, Setter, NoCaseLess> setters;
  std::vector<std::string> failing;
  std::vector<std::string> calls;  // every member called, in order

 private:
  std::string m_type;
};

using FakePtr = CComPtr<FakeObject>;
FakePtr NewFake(const std::string& type);
VARIANT Disp(FakeObject* object);
// The text of an argument (GBK), or "" for a missing one.
std::string ArgText(std::span<const VARIANT> args, size_t index);

// A fixed list: Count and Item by 1-based number.
FakePtr NewFakeList(const std::string& type, std::vector<FakePtr> items);

// A collection: Count and Item by 1-based number (or, with names, by name).
class FakeCollection {
 public:
  explicit FakeCollection(const std::string& type);
  void Add(FakeObject* item) { m_items.push_back(FakePtr(item)); }
  void Remove(FakeObject* item);
  FakeObject* Object() const { return m_object.p; }
  std::vector<FakePtr>& Items() { return m_items; }

 private:
  FakePtr m_object;
  std::vector<FakePtr> m_items;
};

// A worksheet with cells, areas, a page setup and embedded charts.
class FakeSheet {
 public:
  explicit FakeSheet(const std::string& name);
  FakeObject* Object() const { return m_sheet.p; }
  // The range of one cell (made on first use).
  FakeObject* Cell(LONG row, LONG column);
  // The range of an area; Range on it reaches the sheet's cells relative to its first cell, and
  // SpecialCells finds the cells made so far that hold a formula (FormulaR1C1 starting with
  // '=') or a constant (any other Value), each as an area of its own.
  FakeObject* Area(LONG row1, LONG column1, LONG row2, LONG column2);
  // A range for an address the sheet's Range member hands out as it is.
  void SetRange(const std::string& address, FakeObject* range);
  FakeObject* PageSetup() const { return m_pageSetup.p; }
  void AddChart(FakeObject* chart);
  // A whole row or column: EntireRow/EntireColumn of its first cell, with Hidden.
  void SetHidden(bool row, LONG number, bool hidden);

 private:
  FakePtr m_sheet;
  FakePtr m_pageSetup;
  FakeCollection m_chartObjects{"ChartObjects"};
  FakePtr SpecialCells(LONG row1, LONG column1, LONG row2, LONG column2, LONG type) const;

  std::map<std::string, FakePtr> m_ranges;
  std::map<std::pair<LONG, LONG>, FakePtr> m_cells;  // by row and column
  // The box of the cells made so far (UsedRange); A1 while there are none.
  LONG m_firstRow = 0, m_lastRow = 0, m_firstColumn = 0, m_lastColumn = 0;
};

// A workbook: sheets (worksheets and chart sheets), one window, Close, SaveCopyAs and the rest.
class FakeBook {
 public:
  FakeBook(const std::string& name, const std::string& folder);
  FakeObject* Object() const { return m_book.p; }
  FakeSheet& AddSheet(const std::string& name);
  FakeSheet& Sheet(const std::string& name);
  void AddChartSheet(FakeObject* chart, const std::string& name);
  FakeObject* Window() const { return m_window.p; }
  std::string FullName() const;

  std::function<void(FakeBook&)> onClose;  // Close removes the book from the application

 private:
  FakePtr m_book;
  FakePtr m_window;
  FakeCollection m_sheets{"Sheets"};
  FakeCollection m_charts{"Sheets"};
  std::map<std::string, std::unique_ptr<FakeSheet>> m_sheetsByName;
};

// A chart with ChartType, PlotBy and series formulas that depend on PlotBy.
FakePtr NewFakeChart(LONG type, LONG plotBy, std::map<LONG, std::vector<std::string>> formulasByPlotBy);

// The application: workbooks, the active one, Visible, Quit, and Open of registered files.
class FakeExcel {
 public:
  FakeExcel();
  ~FakeExcel();
  FakeExcel(const FakeExcel&) = delete;
  FakeExcel& operator=(const FakeExcel&) = delete;
  FakeObject* App() const { return m_app.p; }
  FakeBook& AddBook(const std::string& name, const std::string& folder = "");
  // What Workbooks.Open makes of a file: a book prepared by the test, or failure.
  std::function<FakeBook*(const std::string& path)> onOpen;
  void Activate(FakeBook* book) { m_active = book; }
  void CloseBook(FakeBook& book);
  size_t OpenCount() const { return m_open.size(); }
  // Connects a CExcelConnection to this application (with a main window of class "XLMAIN").
  void Connect(CExcelConnection& excel);
  // The main window goes, as when the candidate closes the spreadsheet.
  void CloseMainWindow();

  int quits = 0;
  std::vector<std::string> opened;  // paths given to Workbooks.Open

 private:
  FakePtr m_app;
  FakeCollection m_workbooks{"Workbooks"};
  std::vector<std::unique_ptr<FakeBook>> m_books;
  std::vector<FakeBook*> m_open;
  FakeBook* m_active = nullptr;
  HWND m_hMainWnd = nullptr;
  bool m_bClassUser = false;
  static int s_nClassUsers;
  static bool s_bClassOwned;
};

// A driver holding its own reference to object.
inline COleDispatchDriver Driver(FakeObject* object) {
  if (object != nullptr) object->AddRef();
  return COleDispatchDriver(object);
}

// A question or answer file laid out by hand: header, records, payloads, attachment table, the
// starting workbook's block (name, zero, bytes) and the model answer.
struct QuestionRecord {
  DWORD code;
  DWORD weight;
  std::vector<BYTE> payload;
};
std::string BuildQuestionFile(const std::vector<QuestionRecord>& records, const std::string& startName,
                              const std::string& startBytes, const std::string& modelBytes);
// Payload blocks.
std::vector<BYTE> TextPayloadOf(const std::string& text);
std::vector<BYTE> AreaPayloadOf(const char* sheet, std::vector<CellArea> areas);

// Checks one adding decision: with the records of stored codes in the workspace, CheckAddOpt
// of code accepts it silently when message is "", else refuses it with that text in red on the
// message line after one beep.
void ExpectAddDecision(COperation& op, const std::vector<DWORD>& stored, DWORD code,
                       const char* message);

// A scratch folder with module-form paths, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Linux(const std::string& name = "") const { return name.empty() ? m_path : m_path + "/" + name; }
  // Module form, with a final "\" for the folder itself.
  CString Module(const std::string& name = "") const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(Linux(name)); }

 private:
  std::string m_path;
};
