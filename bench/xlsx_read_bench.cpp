// Opening a workbook of 50 000 formatted cells and reading every cell property, against the
// floor: inflating the same entries and parsing their XML with the same libraries and options,
// nothing else. Runs each several times in turns and prints the median time of each and the
// ratio of the medians (goal: within 2x of the floor).
//   bench_xlsx_read                 generate the workbook in memory and compare
//   bench_xlsx_read --write FILE    write the workbook to FILE (for bench/xlsx_compare.sh)
//   bench_xlsx_read --seconds FILE  print only the median seconds our open-and-read of FILE takes
//   bench_xlsx_read --floor-seconds FILE  the same for the floor
//   bench_xlsx_read --scan-seconds FILE   the seconds of the trivial floor: inflating every
//                                         entry and counting its tags, once
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/xlsx_reader.h"
#include "platform/excel/xlsx/xlsx_writer.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace {

using namespace tabrix::excel;

constexpr uint32_t kRows = 2500;
constexpr uint32_t kColumns = 20;
constexpr int kRuns = 21;

std::unique_ptr<Workbook> MakeWorkbook() {
  auto book = std::make_unique<Workbook>();
  std::vector<uint32_t> styles;
  const char* fonts[] = {"Calibri", "Arial", "宋体", "Times New Roman", "黑体"};
  const BorderStyle edges[] = {BorderStyle::kNone, BorderStyle::kThin, BorderStyle::kMedium};
  for (int i = 0; i < 60; ++i) {
    CellFormat f;
    f.numberFormat = i % 4 == 0 ? "0.00" : i % 4 == 1 ? "yyyy-mm-dd" : i % 4 == 2 ? "#,##0" : "General";
    f.font.name = fonts[i % 5];
    f.font.size = 9 + i % 6;
    f.font.bold = i % 2;
    f.font.italic = i % 3 == 0;
    f.font.colour = i % 7 ? Colour::Rgb(uint32_t(0x102030 * i) & 0xFFFFFF) : Colour::Auto();
    f.fill = i % 5 ? Fill{Pattern::kSolid, Colour::Rgb(uint32_t(0xFFF0E0 - i * 0x010101)), Colour::Auto()} : Fill{};
    f.borders.left = f.borders.right = f.borders.top = f.borders.bottom = {edges[i % 3], Colour::Rgb(0x808080)};
    f.alignment.horizontal = HorizontalAlignment(i % 4);
    f.alignment.wrap = i % 9 == 0;
    styles.push_back(book->styles.Add(f));
  }
  Sheet& sheet = book->InsertSheet(0, "Data");
  for (uint32_t r = 1; r <= kRows; ++r) {
    for (uint32_t c = 1; c <= kColumns; ++c) {
      Cell& cell = sheet.cells.Ensure({r, c});
      cell.style = styles[(r * 7 + c) % styles.size()];
      if (c == 1) {
        cell.value = CellValue::String("Item " + std::to_string(r));
      } else if (c == kColumns) {
        cell.SetFormula("SUM(B" + std::to_string(r) + ":S" + std::to_string(r) + ")");
        cell.value = CellValue::Number(r * 1.5);
      } else if (c % 5 == 0) {
        cell.value = CellValue::String("Category " + std::to_string(r % 40));
      } else {
        cell.value = CellValue::Number(r * 100.0 + c + 0.25);
      }
    }
  }
  for (uint32_t c = 1; c <= kColumns; ++c) sheet.columns[c] = ColumnInfo{12.5, true, false, 0, 0};
  return book;
}

// Reads every property of every cell the way an object model would, into a checksum.
double ReadEverything(const Workbook& book) {
  double sum = 0;
  for (size_t s = 0; s < book.SheetCount(); ++s) {
    const Sheet& sheet = book.SheetAt(s);
    for (const auto& [row, cells] : sheet.cells.Rows()) {
      sum += sheet.RowHeight(row);
      for (const auto& [col, cell] : cells) {
        const CellFormat& f = book.styles.At(cell.style);
        sum += cell.value.AsNumber() + double(cell.value.AsText().size()) + double(cell.Formula().size());
        sum += double(f.numberFormat.size()) + f.font.size + f.font.bold + f.font.italic + double(f.font.name.size());
        sum += f.font.colour.rgb + int(f.font.underline) + f.font.strike + int(f.font.position);
        sum += int(f.fill.pattern) + f.fill.foreground.rgb + f.fill.background.rgb;
        for (const BorderEdge* e : {&f.borders.left, &f.borders.right, &f.borders.top, &f.borders.bottom}) {
          sum += int(e->style) + e->colour.rgb;
        }
        sum += int(f.alignment.horizontal) + int(f.alignment.vertical) + f.alignment.indent + f.alignment.rotation +
               f.alignment.wrap + f.alignment.shrink + sheet.ColumnWidth(col);
      }
    }
  }
  return sum;
}

// Inflates every entry and parses every XML part once, with the reader's own zip layer and
// the parse options of ParseXmlInPlace; a part that fails to parse fails the benchmark, so
// that an early stop cannot make the floor look cheap.
size_t Floor(const std::string& bytes) {
  ZipReader zip(bytes, ZipLimits{});
  size_t nodes = 0;
  for (const std::string& name : zip.Names()) {
    std::string data = zip.Read(name);
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    pugi::xml_document doc;
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
    if (!doc.load_buffer_inplace(data.data(), data.size(), options, pugi::encoding_utf8)) {
      throw std::runtime_error("the floor cannot parse " + name);
    }
    nodes += doc.first_child() ? 1 : 0;
  }
  return nodes;
}

// The least any reader does: inflate every entry and look at each of its bytes once.
size_t ScanFloor(const std::string& bytes) {
  ZipReader zip(bytes, ZipLimits{});
  size_t tags = 0;
  for (const std::string& name : zip.Names()) {
    const std::string data = zip.ReadStreamed(name);
    tags += size_t(std::count(data.begin(), data.end(), '<'));
  }
  return tags;
}

double Ours(const std::string& bytes) { return ReadEverything(*ReadXlsx(bytes)); }

double Seconds(const std::function<void()>& run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of several runs of each, taken in turns so that a busy machine slows both alike.
std::pair<double, double> MedianOfTurns(const std::function<void()>& a, const std::function<void()>& b) {
  std::vector<double> timesA, timesB;
  for (int i = 0; i < kRuns; ++i) {
    timesA.push_back(Seconds(a));
    timesB.push_back(Seconds(b));
  }
  return {Median(timesA), Median(timesB)};
}

double MedianOfRuns(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) times.push_back(Seconds(run));
  return Median(times);
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
      std::ofstream(argv[2], std::ios::binary) << WriteXlsx(*MakeWorkbook());
      return 0;
    }
    std::string bytes = argc == 3 ? ReadFile(argv[2]) : WriteXlsx(*MakeWorkbook());
    volatile double sink = 0;
    volatile size_t nodes = 0;
    auto ours = [&] { sink = sink + Ours(bytes); };
    auto floorRun = [&] { nodes = nodes + Floor(bytes); };
    if (argc == 3 && std::strcmp(argv[1], "--scan-seconds") == 0) {
      volatile size_t tags = 0;
      std::printf("%.6f\n", Seconds([&] { tags = tags + ScanFloor(ReadFile(argv[2])); }));
      return 0;
    }
    if (argc == 3) {
      bool floorOnly = std::strcmp(argv[1], "--floor-seconds") == 0;
      std::printf("%.6f\n", floorOnly ? MedianOfRuns(floorRun) : MedianOfRuns(ours));
      return 0;
    }
    auto [floor, oursSeconds] = MedianOfTurns(floorRun, ours);
    std::printf("workbook: %u cells, %zu bytes; medians of %d runs\n", kRows * kColumns, bytes.size(), kRuns);
    std::printf("floor (inflate + parse XML): %8.2f ms\n", floor * 1000);
    std::printf("open and read every cell:    %8.2f ms\n", oursSeconds * 1000);
    std::printf("ratio to the floor: %.2fx (goal: at most 2x)\n", oursSeconds / floor);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_xlsx_read: %s\n", e.what());
    return 1;
  }
}
