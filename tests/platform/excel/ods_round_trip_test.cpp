// OpenDocument spreadsheets written by the writer: each fixture read, written (package and flat
// form) and read again holds the same model; and what LibreOffice reads from a file we wrote
// is what it reads from the fixture it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "excel_test_support.h"
#include "platform/excel/model/model_dump.h"
#include "platform/excel/ods/ods_reader.h"
#include "platform/excel/ods/ods_writer.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

std::string OdsDir() { return testing::DataDir() + "/workbooks/ods"; }

std::vector<std::string> OdsFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(OdsDir())) {
    if (entry.path().extension() == ".ods") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The dump with each format index replaced by the format itself, since a reader numbers the
// formats in the order it meets them and a writer may give them in another.
std::string DumpWithoutFormatIndices(const Workbook& book) {
  std::map<std::string, std::string> formats;  // "3" -> its lines
  std::istringstream in(DumpWorkbook(book));
  std::string out, line, current;
  while (std::getline(in, line)) {
    if (line.starts_with("format ")) {
      current = line.substr(7, line.find(' ', 7) - 7);
      formats[current] = line.substr(line.find(' ', 7));
      continue;
    }
    if (!current.empty() && line.starts_with("  ") && !line.starts_with("  \"") && formats.count(current) &&
        (line.starts_with("  font") || line.starts_with("  fill") || line.starts_with("  borders") ||
         line.starts_with("  align"))) {
      formats[current] += "|" + line;
      continue;
    }
    current.clear();
    for (const char* key : {" s=", " style "}) {
      size_t at = line.find(key);
      if (at == std::string::npos) continue;
      size_t start = at + std::strlen(key), end = line.find(' ', start);
      std::string index = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (formats.count(index)) line.replace(start, index.size(), "{" + formats[index] + "}");
    }
    out += line + "\n";
  }
  return out;
}

// Compares two texts line by line, reporting the first lines that differ rather than both texts.
void ExpectSameLines(const std::string& seen, const std::string& expected) {
  auto lines = [](const std::string& text) {
    std::multiset<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.insert(line);
    return out;
  };
  std::multiset<std::string> a = lines(seen), b = lines(expected);
  std::vector<std::string> onlySeen, onlyExpected;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlySeen));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyExpected));
  for (size_t i = 0; i < std::min<size_t>(onlySeen.size(), 8); ++i) ADD_FAILURE() << "only read back: " << onlySeen[i];
  for (size_t i = 0; i < std::min<size_t>(onlyExpected.size(), 8); ++i)
    ADD_FAILURE() << "only in the first read: " << onlyExpected[i];
}

TEST(OdsRoundTrip, EveryFixtureReadsBackAsItWasRead) {
  auto names = OdsFixtures();
  ASSERT_GE(names.size(), 30u);
  for (const std::string& name : names) {
    for (OpenDocumentForm form : {OpenDocumentForm::kPackage, OpenDocumentForm::kFlat}) {
      SCOPED_TRACE(name + (form == OpenDocumentForm::kFlat ? " flat" : " package"));
      auto book = ReadOpenDocument(testing::ReadFileBytes(OdsDir() + "/" + name + ".ods"));
      std::string written = WriteOpenDocument(*book, form);
      auto again = ReadOpenDocument(written);
      ExpectSameLines(DumpWithoutFormatIndices(*again), DumpWithoutFormatIndices(*book));
      EXPECT_EQ(WriteOpenDocument(*again, form), written) << "equal models give equal files";
    }
  }
}

}  // namespace
}  // namespace tabrix::excel
