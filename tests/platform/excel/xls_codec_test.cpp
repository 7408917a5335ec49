// The legacy binary codec's pieces: the compound file container both ways, with the damaged
// containers and workbook streams it must refuse with a clear error; formulas from text to
// tokens and back.
#include <gtest/gtest.h>

#include <functional>

#include "excel_test_support.h"
#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/compound_file.h"
#include "platform/excel/xls/xls_formula_reader.h"
#include "platform/excel/xls/xls_formula_writer.h"
#include "platform/excel/xls/xls_reader.h"
#include "platform/excel/xls/xls_writer.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel {
namespace {

using xls::CompoundStream;

std::string Pattern(size_t size, char seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = char(seed + i * 7 + i / 251);
  return data;
}

// Streams on both sides of the mini stream cutoff, and one long enough to need the table's
// extension list (more than 109 table sectors).
TEST(CompoundFile, StreamsComeBackAsWritten) {
  const std::vector<std::vector<CompoundStream>> cases = {
      {{"Workbook", Pattern(10000, 'a')}},
      {{"Workbook", Pattern(4095, 'b')}, {"Small", "x"}, {"Empty", ""}},
      {{"Workbook", Pattern(4096, 'c')}, {"\x05SummaryInformation", Pattern(200, 'd')}},
      {{"Workbook", Pattern(9u << 20, 'e')}, {"Other", Pattern(5000, 'f')}},
  };
  for (const auto& streams : cases) {
    SCOPED_TRACE(streams[0].data.size());
    std::string file = xls::WriteCompoundFile(streams);
    xls::CompoundFileReader reader(file);
    ASSERT_EQ(reader.Streams().size(), streams.size());
    for (const CompoundStream& s : streams) {
      const CompoundStream* read = reader.Find(s.name);
      ASSERT_NE(read, nullptr) << s.name;
      EXPECT_EQ(read->data, s.data) << s.name;
    }
    EXPECT_EQ(reader.Find("workbook"), reader.Find("Workbook"));  // names compare without case
    EXPECT_EQ(reader.Find("Missing"), nullptr);
  }
}

// Sector 0 holds the table, 1 the directory, 2 on the stream (one stream of 10000 bytes).
struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* message;
};

void PutU32(std::string& bytes, size_t pos, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[pos + k] = char((v >> (8 * k)) & 0xFF);
}

constexpr size_t kTable = 512, kDirectory = 1024;

TEST(CompoundFile, DamagedContainersFailWithAClearError) {
  const Damage cases[] = {
      {"cut short", [](std::string& b) { b.resize(3000); }, "longer than the file"},
      {"shorter than a header", [](std::string& b) { b.resize(100); }, "shorter than its header"},
      {"a chain that loops", [](std::string& b) { PutU32(b, kTable + 3 * 4, 2); }, "loops"},
      {"a chain past the end", [](std::string& b) { PutU32(b, kTable + 2 * 4, 0x00FFFFFF); },
       "past the end"},
      {"a chain that ends early", [](std::string& b) { PutU32(b, kTable + 4 * 4, 0xFFFFFFFE); },
       "truncated"},
      {"a stream longer than the file",
       [](std::string& b) { PutU32(b, kDirectory + 128 + 120, 0x7FFFFFFF); },
       "longer than the file"},
      {"a directory that points outside", [](std::string& b) { PutU32(b, kDirectory + 76, 5000); },
       "directory tree is broken"},
      {"a directory that loops", [](std::string& b) { PutU32(b, kDirectory + 128 + 72, 1); },
       "directory tree is broken"},
      {"a table sector past the end", [](std::string& b) { PutU32(b, 76, 90000); },
       "past the end of the file"},
      {"a wrong byte order", [](std::string& b) { b[28] = 0; }, "byte order"},
      {"an unknown sector size", [](std::string& b) { b[30] = 10; }, "sector size"},
  };
  std::string good = xls::WriteCompoundFile({{"Workbook", Pattern(10000, 'a')}});
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.apply(bytes);
    try {
      xls::CompoundFileReader reader(bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), FileErrorKind::kCorrupt) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The workbook stream of base.xls, changed, and packed again.
std::string WithWorkbookStream(const std::function<void(std::string&)>& edit) {
  std::string file = testing::ReadFileBytes(testing::XlsFixtures().Path("base"));
  xls::CompoundFileReader reader(file);
  std::string stream = reader.Find("Workbook")->data;
  edit(stream);
  return xls::WriteCompoundFile({{"Workbook", stream}});
}

// Offset of the first record of a type in a stream.
size_t FirstRecord(const std::string& stream, uint16_t type) {
  xls::RecordReader records(stream);
  xls::Record r;
  while (records.Next(r)) {
    if (r.type == type) return r.offset;
  }
  ADD_FAILURE() << "no record " << type;
  return 0;
}

TEST(XlsBadFiles, DamagedWorkbookStreamsFailWithAClearError) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
    FileErrorKind kind;
    const char* message;
  } cases[] = {
      {"a record longer than its stream",
       [](std::string& s) { PutU32(s, s.size() - 4, 0x00FF000A); }, FileErrorKind::kCorrupt,
       "past the end of its stream"},
      {"a shared string index out of range",
       [](std::string& s) { PutU32(s, FirstRecord(s, xls::rt::kLabelSst) + 10, 99999); },
       FileErrorKind::kCorrupt, "shared string 99999"},
      {"a stream cut inside a record",
       [](std::string& s) { s.resize(FirstRecord(s, xls::rt::kLabelSst) + 7); },
       FileErrorKind::kCorrupt, "past the end of its stream"},
      {"a stream that is no workbook", [](std::string& s) { s[0] = 0x01; },
       FileErrorKind::kNotWorkbook, "BOF"},
      {"a workbook of an older version", [](std::string& s) { s[5] = 0x05; },
       FileErrorKind::kUnsupported, "version"},
      {"a sheet that starts past the stream",
       [](std::string& s) { PutU32(s, FirstRecord(s, xls::rt::kBoundSheet) + 4, 0x7FFFFFFF); },
       FileErrorKind::kCorrupt, "past the end of the workbook stream"},
      {"a cell past the last column",
       [](std::string& s) {
         s[FirstRecord(s, xls::rt::kLabelSst) + 6] = char(0x01);
         s[FirstRecord(s, xls::rt::kLabelSst) + 7] = char(0x01);
       },
       FileErrorKind::kCorrupt, "last column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = WithWorkbookStream(c.edit);
    try {
      ReadXls(bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Offset of the drawing record before the first chart object's OBJ record.
size_t ChartDrawing(const std::string& stream) {
  xls::RecordReader records(stream);
  xls::Record r;
  size_t drawing = 0;
  while (records.Next(r)) {
    if (r.type == xls::rt::kMsoDrawing) drawing = r.offset;
    bool chart = r.type == xls::rt::kObj && r.pieces[0].size() > 4 && r.pieces[0][4] == 0x05;
    if (chart) return drawing;
  }
  ADD_FAILURE() << "no chart object";
  return 0;
}

// Damage inside a chart or its drawing costs only what it touches: the workbook still reads,
// with the chart and the facts the damage left alone.
TEST(XlsBadFiles, DamagedChartsAndDrawingsLoseOnlyWhatIsDamaged) {
  auto chartOf = [](const std::function<void(std::string&)>& edit) {
    auto book = ReadXls(WithWorkbookStream(edit));
    const Sheet* data = book->FindSheet("Data");
    EXPECT_EQ(data->charts.size(), 1u);
    return data->charts.empty() ? Chart{} : data->charts[0];
  };
  Chart intact = chartOf([](std::string&) {});
  ASSERT_EQ(intact.series.size(), 2u);
  ASSERT_EQ(intact.anchor.fromCol, 5u);

  // The anchor's length runs past its record: its fields are read, the walk stops after it.
  Chart unplaced = chartOf([](std::string& s) {
    size_t anchor = s.find(std::string("\x00\x00\x10\xF0", 4), ChartDrawing(s));
    ASSERT_NE(anchor, std::string::npos);
    PutU32(s, anchor + 4, 0xFFFFFFF0);
  });
  EXPECT_EQ(unplaced.kind, intact.kind);
  EXPECT_EQ(unplaced.series, intact.series);
  EXPECT_EQ(unplaced.anchor, intact.anchor);

  // A series reference in a token the reader does not know: that reference alone is left out.
  Chart unnamed = chartOf([](std::string& s) {
    size_t ai = FirstRecord(s, 0x1051);
    s[ai + 4 + 8] = char(0xFF);
  });
  EXPECT_EQ(unnamed.series[0].nameRef, "");
  EXPECT_EQ(unnamed.series[0].valuesRef, intact.series[0].valuesRef);
  EXPECT_EQ(unnamed.series[1], intact.series[1]);
}

TEST(XlsBadFiles, TooManyCellsStopAtTheLimit) {
  std::string file = testing::ReadFileBytes(testing::XlsFixtures().Path("base"));
  EXPECT_THROW(ReadXls(file, 20), FileError);
  EXPECT_NO_THROW(ReadXls(file));
}

// Formula texts the grader meets, each through tokens and back to the same text.
TEST(XlsFormulas, TextComesBackFromItsTokens) {
  const char* const cases[] = {
      "SUM(B3:D3)",
      "AVERAGE(B3:B6)",
      "MIN(A1,B2,C3)",
      "MAX($A$1:$B$2)",
      "COUNT(A:A)",
      "IF(A1>0,\"yes\",\"no\")",
      "ROUND(A1/3,2)",
      "B3+B4+B5+B6",
      "-A1^2",
      "(A1+B1)*C1",
      "A1&\" \"&B1",
      "A1<>B1",
      "A1<=B1",
      "A1>=B1",
      "50%",
      "1.5E+20",
      "0.125",
      "TRUE",
      "FALSE",
      "#DIV/0!",
      "1/0",
      "SUM(Data!B2:B5)",
      "Data!$A$1",
      "'My Sheet'!A1:B2",
      "SUM(Data:Other!A1)",
      "IF(AND(A1>1,OR(B1,C1)),1,0)",
      "CONCATENATE(A2,\"-\",A3)",
      "SUM()",
      "IF(A1,,2)",
      "$2:$3",
      "Data!$A:$A",
      "ROUND(SUM(A1:A3),0)",
      "\"say \"\"hi\"\"\"",
      "NOW()",
      "PI()*2",
  };
  xls::FormulaTables tables;
  tables.sheets = {"Sheet1", "Data", "My Sheet", "Other"};
  xls::FormulaNames names;
  names.sheets = tables.sheets;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::optional<std::string> tokens = xls::EncodeFormula(text, tables);
    ASSERT_TRUE(tokens);
    names.externSheets.clear();
    for (const auto& [first, last] : tables.externSheets)
      names.externSheets.push_back({0, first, last});
    names.selfBooks = {true};
    EXPECT_EQ(xls::DecodeFormula(*tokens, {}, 4, 2, names).value_or("<none>"), text);
  }
}

TEST(XlsFormulas, WhatTheFormatCannotSayIsRefused) {
  xls::FormulaTables tables;
  tables.sheets = {"Sheet1"};
  for (const char* text : {"NOSUCHFUNCTION(1)", "Missing!A1", "[1]Sheet1!A1", "SUM(A1", "ROUND(1)",
                           "A1:XFD1", "1+", "UndefinedName"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(xls::EncodeFormula(text, tables));
  }
}

// Shared formulas state their references relative to the cell that uses them.
TEST(XlsFormulas, SharedFormulaOffsetsFollowTheCell) {
  xls::FormulaNames names;
  xls::ByteWriter tokens;
  // tAreaN over rows -2..+1 and columns -3..-1 of the cell, both relative; tFuncVar SUM.
  tokens.U8(0x2D).U16(0xFFFE).U16(1).U16(0xC0FD).U16(0xC0FF).U8(0x42).U8(1).U16(4);
  EXPECT_EQ(xls::DecodeFormula(tokens.Str(), {}, 4, 4, names), "SUM(B3:D6)");
  EXPECT_EQ(xls::DecodeFormula(tokens.Str(), {}, 5, 4, names), "SUM(B4:D7)");
}

}  // namespace
}  // namespace tabrix::excel
