// The live-instance helpers of the grading tests on real workbooks (LiveGrading_test.h).
#include "LiveGrading_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "OptTopic/ComFile/Payload.h"
#include "platform/excel/object_model/instance.h"
#include "platform/excel/object_model/registration.h"

// Lets the grading tests work on real workbooks in a live spreadsheet instance. LiveSpreadsheet
// registers the application, connects to it and passes the connection to its workspace; Open then
// copies a fixture to a scratch folder, so edits never reach the original, and Judge grades one
// record with a payload built by the functions here. AnsweringRun lays out a whole question and
// replaces the candidate's workbook, and it reports a failed step through ready() instead of
// failing the test.
std::string TestDataPath(const std::string& relative) {
  const char* root = std::getenv("TABRIX_TEST_DATA");
  return std::string(root ? root : "tests/data") + "/" + relative;
}

std::vector<BYTE> CellAreasPayload(const char* book, const char* sheet, std::vector<CellArea> areas) {
  const AreaListHeader header = MakeAreaListHeader(static_cast<WORD>(areas.size()), book, sheet);
  // The areas follow the header without a gap, and their count is in the header. An empty list
  // leaves the header alone, which is the form PageSetupPayload uses.
  std::vector<BYTE> block(sizeof header + areas.size() * sizeof(CellArea));
  std::memcpy(block.data(), &header, sizeof header);
  if (!areas.empty()) std::memcpy(block.data() + sizeof header, areas.data(), areas.size() * sizeof(CellArea));
  return block;
}

std::vector<BYTE> PageSetupPayload(const char* book, const char* sheet) { return CellAreasPayload(book, sheet, {}); }

std::vector<BYTE> SheetNamePayload(const char* sheet) { return TextPayloadOf(sheet); }

std::vector<BYTE> LinePayload(const char* sheet, LONG number) {
  std::vector<BYTE> block = TextPayloadOf(sheet);
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&number);
  // The number is appended as raw bytes in the machine's own order, right after the name's
  // payload.
  block.insert(block.end(), bytes, bytes + sizeof number);
  return block;
}

LiveSpreadsheet::LiveSpreadsheet() {
  tabrix::excel::om::RegisterExcelApplication();
  EXPECT_TRUE(connection_.ConnectExcel());
  op_.SetExcel(&connection_);
}

LiveSpreadsheet::~LiveSpreadsheet() {
  // The connection is released while its instance still runs; only then are the instances ended
  // and the application unregistered.
  connection_.ReleaseExcel(connection_.m_hMainWnd, FALSE);
  for (const auto& instance : tabrix::excel::om::RunningInstances()) instance->End();
  tabrix::excel::om::UnregisterExcelApplication();
}

Workbook LiveSpreadsheet::Open(const std::string& fixture, const std::string& role, bool visible,
                               const std::string& extension) {
  // A fixture named with an extension (ods/base.ods) is that file, else fixture + extension.
  const std::string file = std::filesystem::path(fixture).has_extension() ? fixture : fixture + extension;
  // Only the file name is used, without its folder: patched/rich_text in the role start becomes
  // start_rich_text.xlsx. Different roles let one fixture be open twice under different names.
  const std::string name = role + "_" + std::filesystem::path(file).filename().string();
  std::filesystem::copy_file(TestDataPath("workbooks/" + file), files_.Linux(name),
                             std::filesystem::copy_options::overwrite_existing);
  COleDispatchDriver book;
  testing::internal::CaptureStdout();
  const BOOL opened = op_.OpenObject(book, files_.Module(name), visible ? TRUE : FALSE, 0);
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(opened) << name << "\n" << trace;
  return Workbook(book);
}

DWORD LiveSpreadsheet::Judge(const COleDispatchDriver& candidate, const COleDispatchDriver& expected, DWORD code,
                             const std::vector<BYTE>& payload) {
  // The preset value stands out if JudgeOpt returns without writing a result, where a zero could
  // pass for one.
  DWORD result = 0xDEADBEEF;
  testing::internal::CaptureStdout();
  op_.JudgeOpt(candidate, expected, code, result, payload.empty() ? nullptr : payload.data(),
               static_cast<DWORD>(payload.size()));
  trace_ = testing::internal::GetCapturedStdout();
  return result;
}

AnsweringRun::AnsweringRun(const std::string& question, const std::string& submission,
                           const COptCatalog& catalog) {
  std::filesystem::copy_file(TestDataPath("questions/" + question), files_.Linux("answer.dat"));
  if (!connection_.ConnectExcel()) return;
  op_.SetExcel(&connection_);
  op_.SetCatalog(&catalog);
  op_.m_strTempDir = temp_.Module();
  op_.m_bOptOpened = true;
  if (!op_.StartTest(AnswerFile(), dir_.Module(), nullptr)) return;
  // The workbooks are closed before the submission is copied over the candidate's file.
  op_.CloseAll();
  std::string book;
  if (!ModuleToLinuxPath(std::string(op_.m_strAnswerBook), &book)) return;
  std::filesystem::copy_file(TestDataPath("workbooks/" + submission), book,
                             std::filesystem::copy_options::overwrite_existing);
  ready_ = true;
}

AnsweringRun::~AnsweringRun() { connection_.ReleaseExcel(connection_.m_hMainWnd, FALSE); }

Worksheet SheetOf(const Workbook& book, const char* name) { return book.GetSheets().GetItem(XlText(name)); }

Range RangeOf(const Workbook& book, const char* sheet, const char* address) {
  return SheetOf(book, sheet).GetRange(XlText(address));
}
