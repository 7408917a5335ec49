// Grading against a live instance of the embedded spreadsheet application on workbooks saved by
// a real spreadsheet application: fresh copies of the fixtures under names of their own, record
// payloads laid out as capture lays them out, one record graded with its trace output kept, and
// small edits of an open workbook through the object model.
#pragma once

#include <string>
#include <vector>

#include "OperationFake_test.h"
#include "OptTopic/Tabrix/ExcelApp.h"
#include "OptTopic/Tabrix/ExcelRange.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/win/clock.h"

// A file under the test data folder (TABRIX_TEST_DATA, else tests/data).
std::string TestDataPath(const std::string& relative);

// Payloads as capture lays them out: cell areas of a worksheet (categories 4-13), the
// worksheet of a page setup (14-17, no areas), a sheet name (20), a sheet name with a row or
// column number (18, 19). book is the Name of the workbook captured in.
std::vector<BYTE> CellAreasPayload(const char* book, const char* sheet, std::vector<CellArea> areas);
std::vector<BYTE> PageSetupPayload(const char* book, const char* sheet);
std::vector<BYTE> SheetNamePayload(const char* sheet);
std::vector<BYTE> LinePayload(const char* sheet, LONG number);

// One running instance, connected, with a workspace that drives it.
class LiveSpreadsheet {
 public:
  LiveSpreadsheet();
  ~LiveSpreadsheet();
  LiveSpreadsheet(const LiveSpreadsheet&) = delete;
  LiveSpreadsheet& operator=(const LiveSpreadsheet&) = delete;

  // Opens a fresh copy of workbooks/<fixture><extension> (fixture may name a subfolder, as in
  // patched/rich_text or xls/base, and may carry its own extension, as in ods/base.ods), named
  // <role>_<file name>, with its windows hidden unless visible; an empty workbook when it cannot
  // be opened.
  Workbook Open(const std::string& fixture, const std::string& role, bool visible = false,
                const std::string& extension = ".xlsx");
  // Grades one record (result bits); what it traced is left in trace().
  DWORD Judge(const COleDispatchDriver& candidate, const COleDispatchDriver& expected, DWORD code,
              const std::vector<BYTE>& payload);
  const std::string& trace() const { return trace_; }

  COperation& op() { return op_; }
  CExcelConnection& connection() { return connection_; }

 private:
  ScopedVirtualClock clock_;
  ScratchFolder files_;
  CExcelConnection connection_;
  COperation op_;
  std::string trace_;
};

// An answering run of questions/<question> in a live instance, laid out as StartTest lays it
// out, with workbooks/<submission> put in the place of the candidate's workbook (closed, as
// the candidate left it). The spreadsheet is let go at the end.
class AnsweringRun {
 public:
  AnsweringRun(const std::string& question, const std::string& submission,
               const COptCatalog& catalog);
  ~AnsweringRun();
  AnsweringRun(const AnsweringRun&) = delete;
  AnsweringRun& operator=(const AnsweringRun&) = delete;

  // Whether the run was laid out and the submission put in place.
  bool ready() const { return ready_; }
  COperation& op() { return op_; }
  // The answer file of the run, in module form.
  CString AnswerFile() const { return files_.Module("answer.dat"); }
  bool ResultWorkbookExists() const { return temp_.Exists("answer.dat.xls"); }

 private:
  ScopedVirtualClock clock_;
  ScratchFolder files_;
  ScratchFolder dir_;
  ScratchFolder temp_;
  CExcelConnection connection_;
  COperation op_;
  bool ready_ = false;
};

// Object-model access for edits made by a test.
Worksheet SheetOf(const Workbook& book, const char* name);
Range RangeOf(const Workbook& book, const char* sheet, const char* address);
