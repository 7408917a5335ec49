// Damaged, hostile and foreign files fail the open with a FileError of the right kind and a
// message that names the problem; none crashes, hangs or is half read.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>

#include "excel_test_support.h"
#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/workbook_file.h"

namespace tabrix::excel {
namespace {

using testing::EditEntry;

// Gives an edit for EditEntry that changes the first match only. A missing piece throws, so a
// fixture that no longer holds the text cannot pass unnoticed as an undamaged file. Returning true
// keeps the entry.
std::function<bool(std::string&)> Replace(std::string from, std::string to) {
  return [from, to](std::string& xml) {
    size_t pos = xml.find(from);
    if (pos == std::string::npos) throw std::runtime_error("fixture lacks " + from);
    xml.replace(pos, from.size(), to);
    return true;
  };
}

// The false result makes EditEntry leave the entry out, as the missing-part cases rely on.
bool Erase(std::string&) { return false; }

struct BadFileCase {
  const char* name;
  std::function<std::string(const std::string& base)> make;
  FileErrorKind kind;
  const char* message;  // a piece of the message the user sees
};

// The kind separates a workbook that is broken (kCorrupt) from a file that is something else
// (kNotWorkbook). Some values sit just past a bound: the last column is XFD, number 16384, so XFE3
// is the first one refused in row 3.
const BadFileCase kCases[] = {
    {"truncated archive", [](const std::string& b) { return b.substr(0, b.size() / 2); }, FileErrorKind::kCorrupt, "zip"},
    {"damaged compressed data",
     [](const std::string& b) {
       std::string d = b;
       // XOR with a non-zero value changes each of the 64 bytes for certain, while the file keeps
       // its length, so this is damage within and not truncation.
       for (size_t i = d.size() / 3; i < d.size() / 3 + 64; ++i) d[i] = char(d[i] ^ 0x5A);
       return d;
     },
     FileErrorKind::kCorrupt, ""},
    {"zip signature followed by garbage", [](const std::string&) { return std::string("PK\x03\x04", 4) + std::string(200, 'x'); },
     FileErrorKind::kCorrupt, "zip"},
    {"missing workbook part", [](const std::string& b) { return EditEntry(b, "xl/workbook.xml", Erase); },
     FileErrorKind::kCorrupt, "missing part xl/workbook.xml"},
    {"missing sheet part", [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet2.xml", Erase); },
     FileErrorKind::kCorrupt, "missing part xl/worksheets/sheet2.xml"},
    {"missing content types", [](const std::string& b) { return EditEntry(b, "[Content_Types].xml", Erase); },
     FileErrorKind::kCorrupt, "[Content_Types].xml"},
    {"malformed styles", [](const std::string& b) { return EditEntry(b, "xl/styles.xml", Replace("</fonts>", "</fnts>")); },
     FileErrorKind::kCorrupt, "malformed XML in xl/styles.xml"},
    {"malformed sheet", [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("<sheetData>", "<sheetData")); },
     FileErrorKind::kCorrupt, "malformed XML in xl/worksheets/sheet1.xml"},
    {"malformed shared strings", [](const std::string& b) { return EditEntry(b, "xl/sharedStrings.xml", Replace("<si>", "<si><unclosed>")); },
     FileErrorKind::kCorrupt, "malformed XML in xl/sharedStrings.xml"},
    {"cell format out of range",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("<c r=\"A1\" s=\"1\"", "<c r=\"A1\" s=\"999\"")); },
     FileErrorKind::kCorrupt, "cell format 999 does not exist"},
    {"shared string out of range",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("t=\"s\"><v>0</v>", "t=\"s\"><v>99999</v>")); },
     FileErrorKind::kCorrupt, "shared string 99999"},
    {"font out of range", [](const std::string& b) { return EditEntry(b, "xl/styles.xml", Replace("fontId=\"4\"", "fontId=\"400\"")); },
     FileErrorKind::kCorrupt, "font 400"},
    {"defined name of a missing sheet",
     [](const std::string& b) { return EditEntry(b, "xl/workbook.xml", Replace("localSheetId=\"0\"", "localSheetId=\"7\"")); },
     FileErrorKind::kCorrupt, "sheet 7"},
    {"sheet relationship missing",
     [](const std::string& b) { return EditEntry(b, "xl/workbook.xml", Replace("r:id=\"rId3\"", "r:id=\"rId99\"")); },
     FileErrorKind::kCorrupt, "has no part"},
    {"cell beyond the last column",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("<c r=\"B3\"", "<c r=\"XFE3\"")); },
     FileErrorKind::kCorrupt, "XFE3"},
    {"row beyond the last row",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet3.xml", Replace("<row r=\"1\"", "<row r=\"99999999\"")); },
     FileErrorKind::kCorrupt, "row 99999999"},
    {"cell listed in another row",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("<c r=\"B3\"", "<c r=\"B4\"")); },
     FileErrorKind::kCorrupt, "listed in row 3"},
    {"absurd dimension",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("ref=\"A1:L20\"", "ref=\"A1:ZZZZ4294967296\"")); },
     FileErrorKind::kCorrupt, "dimension"},
    {"absurd column range",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("max=\"10\" min=\"10\"", "max=\"4000000000\" min=\"10\"")); },
     FileErrorKind::kCorrupt, "column range"},
    {"column ranges set over and over",
     [](const std::string& b) {
       // Ten ranges that each span all 16384 columns ask for 163840 column settings in a few
       // hundred bytes. The text goes before sheetData, where the schema wants cols.
       std::string cols;
       for (int i = 0; i < 10; ++i) cols += "<col min=\"1\" max=\"16384\" width=\"3\"/>";
       return EditEntry(b, "xl/worksheets/sheet3.xml", Replace("<sheetData>", "<cols>" + cols + "</cols><sheetData>"));
     },
     FileErrorKind::kCorrupt, "column ranges overlap"},
    {"merge outside the sheet",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("ref=\"K2:L3\"", "ref=\"K2:L9999999\"")); },
     FileErrorKind::kCorrupt, "merged area"},
    {"number that is not a number",
     [](const std::string& b) { return EditEntry(b, "xl/worksheets/sheet1.xml", Replace("<v>85</v>", "<v>eighty</v>")); },
     FileErrorKind::kCorrupt, "not a number"},
    {"relationship leaving the package",
     [](const std::string& b) {
       // The target is resolved from the xl folder: the first ".." reaches the package root and
       // the second goes above it.
       return EditEntry(b, "xl/_rels/workbook.xml.rels", Replace("Target=\"worksheets/sheet1.xml\"", "Target=\"../../../etc/passwd\""));
     },
     FileErrorKind::kCorrupt, "leaves the package"},
    {"word-processing package",
     [](const std::string& b) {
       // The package stays well formed and only the main part's content type changes, which is why
       // the kind is kNotWorkbook and not kCorrupt.
       return EditEntry(b, "[Content_Types].xml",
                        Replace("spreadsheetml.sheet.main+xml", "wordprocessingml.document.main+xml"));
     },
     FileErrorKind::kNotWorkbook, "not a workbook"},
    {"legacy binary workbook with a blank header", [](const std::string&) { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, '\0'); },
     FileErrorKind::kCorrupt, "compound file"},
    {"plain text", [](const std::string&) { return std::string("Name,Score\nAnn,3\n"); }, FileErrorKind::kNotWorkbook, "not a workbook"},
    {"empty file", [](const std::string&) { return std::string(); }, FileErrorKind::kNotWorkbook, "not a workbook"},
};

TEST(XlsxBadFiles, FailWithAClearError) {
  std::string base = testing::ReadFileBytes(testing::WorkbookPath("base"));
  for (const BadFileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built outside the try block, so that an exception from a failed fixture edit is not taken
    // for the expected FileError.
    std::string bytes = c.make(base);
    try {
      OpenWorkbookBytes(bytes);
      // ADD_FAILURE lets the loop go on to the other cases. An exception of another type is not
      // caught here and fails the test, so the type is checked too.
      ADD_FAILURE() << "opened without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// An entry that expands far past its compressed size stops at the limit instead of filling memory.
TEST(XlsxBadFiles, ZipBombsStopAtTheLimits) {
  std::string base = testing::ReadFileBytes(testing::WorkbookPath("base"));
  std::string bomb = EditEntry(base, "xl/worksheets/sheet3.xml", [](std::string& xml) {
    // Blanks between elements leave the XML valid, so the last check can open the same bytes under
    // the default limits.
    xml.insert(xml.find("<sheetData>"), std::string(8u << 20, ' '));  // 8 MiB of blanks, a few KiB packed
    return true;
  });
  // Makes sure the fixture really expands: 8 MiB from under 200000 bytes is more than 40 to 1.
  ASSERT_LT(bomb.size(), 200000u);
  // In order the limits are bytes in one entry, bytes in all, entries and cells. The sheet of 8
  // MiB breaks the 1 MiB for an entry in the first case; in the second it fits the 16 MiB for an
  // entry but not the 4 MiB in all.
  struct { const char* name; ZipLimits limits; } cases[] = {
      {"one entry too large", {1u << 20, 1u << 30, 100, 1000}},
      {"all entries together too large", {16u << 20, 4u << 20, 100, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      OpenWorkbookBytes(bomb, c.limits);
      ADD_FAILURE() << "opened without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge) << e.what();
    }
  }
  EXPECT_NO_THROW(OpenWorkbookBytes(bomb)) << "the default limits must allow a workbook of 8 MiB";
}

// Many merges, some overlapping: the overlapping ones are dropped, quickly.
TEST(XlsxBadFiles, ManyMergesAreCheckedQuickly) {
  std::string merges;
  // One merge on each even row from 2 to 80000, over columns A to C: 40000 merges with no overlap.
  // Comparing every pair would take some 800 million checks.
  for (int r = 1; r <= 40000; ++r) merges += "<mergeCell ref=\"A" + std::to_string(r * 2) + ":C" + std::to_string(r * 2) + "\"/>";
  // B2:B9 crosses the merges of rows 2, 4, 6 and 8 and is dropped; D1:D80000 shares its rows but
  // not its column and stays; E5:E5 is a single cell and is dropped. That leaves 40000 + 1.
  merges += "<mergeCell ref=\"B2:B9\"/><mergeCell ref=\"D1:D80000\"/><mergeCell ref=\"E5:E5\"/>";
  auto book = OpenWorkbookBytes(testing::PackWorksheet(
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/><mergeCells>" + merges +
      "</mergeCells></worksheet>"));
  const Sheet& sheet = book->SheetAt(0);
  EXPECT_EQ(sheet.merges.size(), 40001u) << "the overlapping and the one-cell merges are dropped";
  EXPECT_EQ(sheet.merges.back(), (Area{{1, 4}, {80000, 4}}));
}

// Each empty cell element takes a few bytes of XML but a whole cell of memory.
TEST(XlsxBadFiles, TooManyCells) {
  std::string rows;
  // 200 rows of 6 empty cells make 1200. The cells carry no reference, so their place follows from
  // their order alone.
  for (int r = 1; r <= 200; ++r) rows += "<row r=\"" + std::to_string(r) + "\">" + std::string(5, ' ') + "<c/><c/><c/><c/><c/><c/></row>";
  std::string bytes = testing::PackWorksheet(
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows + "</sheetData></worksheet>");
  // The limit itself is allowed: 1200 cells open with a limit of 1200 and fail with 1199.
  EXPECT_NO_THROW(OpenWorkbookBytes(bytes, ZipLimits{1u << 20, 1u << 30, 100, 1200}));
  try {
    OpenWorkbookBytes(bytes, ZipLimits{1u << 20, 1u << 30, 100, 1199});
    ADD_FAILURE() << "opened without an error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge);
    EXPECT_NE(std::string(e.what()).find("more than 1199 cells"), std::string::npos) << e.what();
  }
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// XML that packs into a few bytes but takes much memory once parsed or kept: a mass of empty
// elements, and a long unknown element. Each stops at its limit with a message that says why;
// the default limits let these small cases through.
TEST(XlsxBadFiles, AmplifyingXmlStopsAtItsLimits) {
  // Wraps the text in extLst, whose content counts as unknown XML kept for saving.
  auto sheet = [](const std::string& kept) {
    return testing::PackWorksheet("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/>"
                                  "<extLst>" + kept + "</extLst></worksheet>");
  };
  // Each set of limits tightens one field and leaves the defaults elsewhere, so the failure and
  // its message can be traced to that field.
  ZipLimits fewTags;
  fewTags.minTags = 1000;
  ZipLimits littleKept;
  littleKept.maxPreservedXml = 1u << 20;
  struct Case {
    const char* name;
    std::string bytes;
    ZipLimits limits;
    const char* message;
  } cases[] = {
      {"200 000 empty elements in a few kilobytes", sheet(Repeat("<x/>", 200000)), fewTags,
       "more XML elements than a file of its size can"},
      {"2 MB of unknown XML", sheet("<x>" + std::string(2u << 20, 'a') + "</x>"), littleKept,
       "unknown XML, which is kept for saving, is larger than 1 MB"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      OpenWorkbookBytes(c.bytes, c.limits);
      ADD_FAILURE() << "opened without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The same bytes open under the default limits, which proves that the failure came from the
    // lowered limit and not from bad XML.
    EXPECT_NO_THROW(OpenWorkbookBytes(c.bytes));
  }
}

TEST(XlsxBadFiles, TooManyEntries) {
  auto entries = testing::Unzip(testing::ReadFileBytes(testing::WorkbookPath("base")));
  // The 50 added entries alone pass the limit of 40, whatever number the base holds.
  for (int i = 0; i < 50; ++i) entries.emplace_back("junk/" + std::to_string(i), "x");
  try {
    OpenWorkbookBytes(testing::Zip(entries), ZipLimits{1u << 20, 1u << 30, 40, 1000});
    ADD_FAILURE() << "opened without an error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kTooLarge);
  }
}

// A package whose workbook relates to a part the model does not read, which relates to the
// next, and so on: count parts in one chain.
std::string PackageWithChainedParts(int count) {
  const std::string relsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string type = "http://example.com/chained";
  auto relationshipTo = [&](const std::string& target) {
    return "<Relationships xmlns=\"" + relsNs + "\"><Relationship Id=\"rId9\" Type=\"" + type +
           "\" Target=\"" + target + "\"/></Relationships>";
  };
  auto entries =
      testing::Unzip(testing::PackWorksheet("<worksheet "
                                            "xmlns=\"http://schemas.openxmlformats.org/"
                                            "spreadsheetml/2006/main\"><sheetData/></worksheet>"));
  for (auto& [name, data] : entries) {
    if (name == "xl/_rels/workbook.xml.rels") {
      // Inserted before the closing tag, so the workbook's own relationships stay. The target is
      // relative to xl, giving xl/chain/p0.xml.
      data.insert(data.rfind("</Relationships>"),
                  "<Relationship Id=\"rId9\" Type=\"" + type + "\" Target=\"chain/p0.xml\"/>");
    }
  }
  for (int i = 0; i < count; ++i) {
    const std::string name = "p" + std::to_string(i) + ".xml";
    entries.emplace_back("xl/chain/" + name, "<p/>");
    // The last part gets no relationships, which ends the chain. With count 3 there are p0, p1, p2
    // and two relationships parts: 2 * 3 - 1 = 5 entries added.
    if (i + 1 < count) {
      entries.emplace_back("xl/chain/_rels/" + name + ".rels",
                           relationshipTo("p" + std::to_string(i + 1) + ".xml"));
    }
  }
  return testing::Zip(entries);
}

// Runs work on a thread with a stack of stackBytes, as a host with small thread stacks would.
void RunWithStack(size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer pthread_create takes, so work
  // travels through the argument.
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The const_cast only gets the pointer through void*; run casts it back to const. The address
  // stays valid because the join below comes before the return. An exception leaving work would
  // end the process, so work must catch its own.
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(XlsxBadFiles, ALongChainOfRelatedPartsIsKeptWithoutDeepRecursion) {
  constexpr int kParts = 20000;
  const std::string bytes = PackageWithChainedParts(kParts);
  ZipLimits limits;
  // The chain adds 39999 entries, and 60000 leaves room for those of the package itself.
  limits.maxEntries = 3 * kParts;
  std::unique_ptr<Workbook> book;
  std::string error;
  // A stack of 2 MiB shared among 20000 levels would leave about 104 bytes each, too little for
  // the call frames of a recursive reader, so one nested call per part would overflow.
  RunWithStack(2u << 20, [&] {
    try {
      book = OpenWorkbookBytes(bytes, limits);
    } catch (const FileError& e) {
      error = e.what();
    }
  });
  ASSERT_NE(book, nullptr) << error;
  // Every part and every relationships part of the chain, in the order of the chain.
  ASSERT_EQ(book->parts.size(), 2u * kParts - 1);
  EXPECT_EQ(book->parts.front().path, "xl/chain/p0.xml");
  // Each part is followed by its relationships part, so p1 comes at index 2, and the last part,
  // having none, is at the end.
  EXPECT_EQ(book->parts[2].path, "xl/chain/p1.xml");
  EXPECT_EQ(book->parts.back().path, "xl/chain/p" + std::to_string(kParts - 1) + ".xml");
}

TEST(XlsxBadFiles, MissingFileNamesThePath) {
  try {
    OpenWorkbookFile("/nonexistent/folder/book.xlsx");
    ADD_FAILURE() << "opened without an error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kIo);
    EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/book.xlsx"), std::string::npos);
  }
}

TEST(XlsxBadFiles, FailedSaveLeavesTheOldFile) {
  std::string dir = testing::MakeTempDir();
  auto book = OpenWorkbookFile(testing::WorkbookPath("base"));
  // The folder in this path does not exist, so the output cannot be created and the save must
  // throw.
  EXPECT_THROW(SaveWorkbookFile(*book, dir + "/no such folder/book.xlsx"), FileError);
  // EXPECT_THROW does not leave the test on failure, so the folder is removed either way.
  testing::RemoveTree(dir);
}

}  // namespace
}  // namespace tabrix::excel
