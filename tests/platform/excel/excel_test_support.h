// Helpers shared by the workbook tests: fixture paths, reading files, rebuilding an archive
// with one entry changed, and a small workbook with one of everything the model holds.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"

namespace tabrix::excel::testing {

std::string DataDir();                   // tests/data
std::string WorkbookPath(const std::string& fixture);  // tests/data/workbooks/<fixture>.xlsx
std::vector<std::string> FixtureNames();  // every <name>.xlsx there, sorted
std::string ReadFileBytes(const std::string& path);

// A folder of fixture workbooks of one format, each beside its <name>.props.json, whose part
// of that name says what the spreadsheet application reported after loading that format.
struct FixtureSet {
  std::string folder;     // under tests/data: "workbooks", "workbooks/xls"
  std::string extension;  // ".xlsx", ".xls"
  std::string oraclePart;  // "xlsx", "xls"

  std::vector<std::string> Names() const;  // every <name><extension> there, sorted
  std::string Path(const std::string& fixture) const;
  std::string OraclePath(const std::string& fixture) const;
};
const FixtureSet& XlsxFixtures();
const FixtureSet& XlsFixtures();
// A private temporary folder for one test, removed by the caller's RemoveTree.
std::string MakeTempDir();
void RemoveTree(const std::string& dir);

// The entries of an archive, in order.
std::vector<std::pair<std::string, std::string>> Unzip(const std::string& bytes);
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries);
// Rebuilds an archive with edit applied to the entry of that name (edit may erase it by
// returning false).
std::string EditEntry(const std::string& bytes, const std::string& name,
                      const std::function<bool(std::string&)>& edit);

// A minimal package around one worksheet part (sheet "S"), with an optional styles part and
// workbook element text placed inside <workbook>.
std::string PackWorksheet(const std::string& sheetXml, const std::string& stylesXml = {},
                          const std::string& workbookExtra = {});

// A workbook built in code with every kind of fact the model holds.
std::unique_ptr<Workbook> RichWorkbook();

}  // namespace tabrix::excel::testing
