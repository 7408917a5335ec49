// Opening a large legacy binary workbook against the same workbook in xlsx: 300 000 cells of
// numbers, shared texts, formulas and formats, written by our writers in memory, then each read
// several times in turns. Prints the median time of each and the ratio of the medians.
//   bench_xls_read
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xls/xls_reader.h"
#include "platform/excel/xls/xls_writer.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"

namespace {

using namespace tabrix::excel;

// Builds one workbook, saves it in both formats and times each reader on its own bytes. Both files
// are written before a clock starts, so only reading is measured. Seconds times a single read, and
// MedianSeconds reduces the kRuns times of each format to one figure, which keeps one slow run
// from deciding the result.
constexpr uint32_t kRows = 20000;
constexpr uint32_t kColumns = 15;
constexpr int kRuns = 7;

std::unique_ptr<Workbook> MakeWorkbook() {
  auto book = std::make_unique<Workbook>();
  std::vector<uint32_t> styles;
  for (int i = 0; i < 40; ++i) {
    CellFormat f;
    f.numberFormat = i % 3 == 0 ? "0.00" : i % 3 == 1 ? "#,##0" : "General";
    f.font.name = i % 2 ? "Arial" : "宋体";
    f.font.size = 9 + i % 5;
    f.font.bold = i % 2;
    // No colour channel borrows from its neighbour: at the largest i, 39, the step is 0x757575 and
    // the colour 0x8A7B6B.
    f.fill = i % 4 ? Fill{Pattern::kSolid, Colour::Rgb(uint32_t(0xFFF0E0 - i * 0x030303)),
                          Colour::Auto()}
                   : Fill{};
    f.borders.bottom = {i % 3 ? BorderStyle::kThin : BorderStyle::kNone, Colour::Rgb(0x808080)};
    styles.push_back(book->styles.Add(f));
  }
  Sheet& sheet = book->InsertSheet(0, "Data");
  for (uint32_t r = 1; r <= kRows; ++r) {
    for (uint32_t c = 1; c <= kColumns; ++c) {
      Cell& cell = sheet.cells.Ensure({r, c});
      // Styles run on along a row and shift by 7 from row to row: row 1, column 1 takes entry 8 of
      // 40.
      cell.style = styles[(r * 7 + c) % styles.size()];
      if (c == 1) {
        // Only 500 different texts occur, each in 40 rows, so the files hold many repeated
        // strings.
        cell.value = CellValue::String("Item " + std::to_string(r % 500));
      } else if (c == kColumns) {
        cell.SetFormula("SUM(B" + std::to_string(r) + ":N" + std::to_string(r) + ")");
        // The stored result is a plain number and is not computed from the formula.
        cell.value = CellValue::Number(r * 1.5);
      } else {
        cell.value = CellValue::Number(r * 0.25 + c);
      }
    }
  }
  return book;
}

double MedianSeconds(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // Needs at least one time. With 7 runs this is index 3, the fourth smallest; an even count would
  // give the upper of the middle two.
  return times[times.size() / 2];
}

double Seconds(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  auto book = MakeWorkbook();
  const std::string xls = WriteXls(*book);
  const std::string xlsx = WriteXlsx(*book);
  std::vector<double> xlsTimes, xlsxTimes;
  size_t cells = 0;
  for (int i = 0; i < kRuns; ++i) {
    // The temporary result dies inside the lambda, so its destruction is timed as well, as in the
    // xlsx run.
    xlsTimes.push_back(Seconds([&] { cells = ReadXls(xls)->SheetAt(0).cells.Size(); }));
    xlsxTimes.push_back(Seconds([&] { ReadXlsx(xlsx); }));
  }
  double a = MedianSeconds(xlsTimes), b = MedianSeconds(xlsxTimes);
  std::printf("cells %zu, xls %zu bytes, xlsx %zu bytes\n", cells, xls.size(), xlsx.size());
  std::printf(
      "xls read  %.3f s (median of %d)\nxlsx read %.3f s (median of %d)\nratio xls/xlsx %.2f\n", a,
      kRuns, b, kRuns, a / b);
  return 0;
}
