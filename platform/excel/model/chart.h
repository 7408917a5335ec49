// Charts of the workbook model: the chart type with its variants, the series with their
// name, category and value references, the orientation of the data (series in rows or in
// columns) and where the chart sits (an anchor on a worksheet, or a chart sheet of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/model/cell_ref.h"
#include "platform/excel/model/preserved.h"

namespace tabrix::excel {

enum class ChartKind { kBar, kLine, kPie, kArea, kScatter, kDoughnut, kRadar, kBubble, kStock, kSurface, kOfPie };
enum class BarDirection { kColumn, kBar };  // vertical columns or horizontal bars
enum class ChartGrouping { kStandard, kClustered, kStacked, kPercentStacked };
enum class PlotBy { kColumns, kRows };
enum class BarShape { kBox, kCylinder, kCone, kPyramid };  // 3-D bar charts

// References are kept as a SERIES formula states them: "Data!$B$1", "'My Sheet'!$B$2:$B$5";
// literal values as an array constant: {1,2,3} or {"a","b"}.
struct ChartSeries {
  std::string nameRef;      // "Data!$B$1"; empty when the name is a literal or absent
  std::string nameLiteral;  // the name when it is not a reference
  std::string categoriesRef;  // category (or X value) reference or array; may be empty
  std::string valuesRef;      // value (or Y value) reference or array
  bool operator==(const ChartSeries&) const = default;
};

// Position of a chart on a worksheet. Cells are 0-based as in the drawing part; offsets and
// sizes are in EMU (914400 per inch, 12700 per point).
struct ChartAnchor {
  enum class Kind { kTwoCell, kOneCell, kAbsolute };
  Kind kind = Kind::kTwoCell;
  uint32_t fromCol = 0, fromRow = 0;  // 0-based cell of the top-left corner
  int64_t fromColOffset = 0, fromRowOffset = 0;
  uint32_t toCol = 0, toRow = 0;  // 0-based cell of the bottom-right corner (two-cell anchor)
  int64_t toColOffset = 0, toRowOffset = 0;
  int64_t x = 0, y = 0;                 // position of the frame
  int64_t width = 0, height = 0;        // size of the frame
  std::string editAs;                   // "oneCell", "absolute", "twoCell" or empty
  bool operator==(const ChartAnchor&) const = default;
};

struct ChartOrigin;

// The chart part a chart was read from, carried along so that saving keeps what the model
// does not state (fills, lines, fonts, layouts, ...). It is no part of the chart's value: two
// charts are equal when what the model states of them is.
struct KeptChartPart {
  std::shared_ptr<const ChartOrigin> origin;  // null for a chart made in the model
  bool operator==(const KeptChartPart&) const { return true; }
};

struct Chart {
  std::string name;   // the drawing object's name; may be empty
  std::string title;  // plain text of the title; empty when none
  bool autoTitleDeleted = false;
  ChartKind kind = ChartKind::kBar;
  BarDirection barDirection = BarDirection::kColumn;  // bar charts only
  ChartGrouping grouping = ChartGrouping::kClustered;
  bool threeD = false;
  bool varyColors = false;
  std::string scatterStyle;  // scatter charts: "lineMarker", "marker", ...
  std::string radarStyle;    // radar charts: "standard", "marker", "filled"
  bool markers = true;       // line, scatter and radar charts: the points show markers
  bool lines = true;         // scatter charts: the points are joined by lines
  bool smooth = false;       // scatter charts: the lines are smoothed
  bool exploded = false;     // pie and doughnut charts: the slices are pulled apart
  bool barOfPie = false;     // pie-of-pie charts: the second plot is a bar
  bool bubble3D = false;     // bubble charts: the bubbles have a 3-D effect
  bool wireframe = false;    // surface charts: drawn as a wireframe
  bool upDownBars = false;   // stock charts: open and close shown by up-down bars
  BarShape barShape = BarShape::kBox;  // 3-D bar charts
  bool hasLegend = true;
  PlotBy plotBy = PlotBy::kColumns;
  std::vector<ChartSeries> series;
  ChartAnchor anchor;  // unused for the chart of a chart sheet
  KeptChartPart kept;
  bool operator==(const Chart&) const = default;
};

// A chart part as the file held it: its XML, its relationships (their targets kept with the
// workbook's parts) and the chart the model made of it.
struct ChartOrigin {
  std::string xml;
  std::vector<PreservedRelationship> relationships;
  Chart asRead;
};

// The series as the application states it in a formula: =SERIES(name,categories,values,order),
// with order 1-based, references absolute and sheet names quoted only where they must be.
std::string SeriesFormula(const ChartSeries& series, int order);
// One series reference in the application's own spelling: "'Data'!B1" gives "Data!$B$1",
// "My Sheet!B2:B5" is left alone but "'My Sheet'!b2:b5" gives "'My Sheet'!$B$2:$B$5"; a union
// "(Data!B1,Data!B3)" is spelled part by part. Text that is no cell reference comes back as it is.
std::string NormalSeriesReference(const std::string& ref);
// Which orientation the series' value references show: rows when the first series' values
// lie in one row and span several columns, columns otherwise.
PlotBy DerivePlotBy(const std::vector<ChartSeries>& series);

// The block of cells a chart's series come from, on one sheet.
struct ChartSource {
  std::string sheetPrefix;  // "Data!" or "'My Sheet'!" as the references write it
  Area area;                // names in the first row and categories in the first column
  bool operator==(const ChartSource&) const = default;
};

// The bounding block of the series' references; nullopt when they name several sheets or
// are not plain cell areas.
std::optional<ChartSource> SourceOf(const std::vector<ChartSeries>& series);
// The series the application makes of a block: by columns, one series per column after the
// first (name in the first row, categories in the first column); by rows, one per row.
std::vector<ChartSeries> SeriesFromSource(const ChartSource& source, PlotBy by);
// Switches a chart between series in rows and in columns, rebuilding the series from their
// block; false (and nothing changes) when the block cannot be told.
bool SetPlotBy(Chart& chart, PlotBy by);

}  // namespace tabrix::excel
