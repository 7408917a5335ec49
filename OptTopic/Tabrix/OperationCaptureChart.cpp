// Capture of the chart category: the one chart of the active workbook against the chart of the
// starting workbook, sub-item by sub-item (type, data source, series orientation, location).
// The operation has no payload; grading finds the chart of each workbook again.
#include "OptTopic/ComFile/VariantEqual.h"
#include "OptTopic/Tabrix/OperationCapture.h"

namespace {

constexpr LONG xlRows = 1;
// With more series than this, the description lists the first kSeriesListed and "...".
constexpr LONG kSeriesListedAll = 3;
constexpr LONG kSeriesListed = 2;

// The chart of the active workbook, where it sits and how many charts the workbook has.
struct CCurrentChart {
  Chart chart;            // empty when the workbook has no chart
  bool embedded = false;  // embedded in a worksheet rather than a chart sheet of its own
  CString holder;         // the worksheet that embeds it; "" for a chart sheet
  LONG count = 0;         // chart sheets plus embedded charts of every worksheet
};

// The first chart sheet, overridden by the first embedded chart of a worksheet that has one.
// Only worksheets are asked for embedded charts: a chart sheet's own chart is counted once, as
// a member of Charts.
CCurrentChart FindCurrentChart(const Application& app) {
  CCurrentChart found;
  Charts chartSheets = app.GetCharts();
  if (!chartSheets.IsEmpty() && chartSheets.GetCount() > 0) {
    found.count = chartSheets.GetCount();
    found.chart = chartSheets.GetItem(1);
  }
  Sheets worksheets = app.GetWorksheets();
  const LONG count = worksheets.GetCount();
  for (LONG i = 1; i <= count; ++i) {
    Worksheet sheet = worksheets.GetItem(VARIANT::I4(i));
    ChartObjects objects = sheet.GetChartObjects();
    const LONG embedded = objects.GetCount();
    if (embedded <= 0) continue;
    ChartObject first = objects.GetItem(1);
    if (!first.IsEmpty()) found.chart = first.GetChart();
    found.embedded = true;
    found.holder = sheet.GetName();
    found.count += embedded;
  }
  return found;
}

CaptureResult Captured(CCapture& capture, const CString& text) {
  capture.m_strText += text;
  return CaptureResult::kChanged;
}

CaptureResult CaptureChartType(CCapture& capture, const Chart& current, const Chart& start) {
  const VARIANT type = current.GetChartType();
  if (!start.IsEmpty() && VariantEqual(type, start.GetChartType())) return CaptureResult::kNotDone;
  return Captured(capture, COptCatalog::MakePhrase(capture.Category(), 0x1, XlToLong(type)));
}

bool SameSeries(const SeriesCollection& a, const SeriesCollection& b) {
  const LONG count = a.GetCount();
  if (count != b.GetCount()) return false;
  for (LONG i = 1; i <= count; ++i) {
    if (a.GetItem(i).GetFormulaR1C1() != b.GetItem(i).GetFormulaR1C1()) return false;
  }
  return true;
}

// "数据源为" and the series formulas, each followed by "、"; a long list is cut to its start.
CString SeriesText(const SeriesCollection& series) {
  const LONG count = series.GetCount();
  CString text = "数据源为";
  for (LONG i = 1; i <= count; ++i) {
    if (count > kSeriesListedAll && i > kSeriesListed) {
      text += "...、";
      break;
    }
    text += series.GetItem(i).GetFormulaR1C1() + "、";
  }
  return text;
}

CaptureResult CaptureDataSource(CCapture& capture, const Chart& current, const Chart& start) {
  const SeriesCollection series = current.GetSeriesCollection();
  if (!start.IsEmpty() && SameSeries(series, start.GetSeriesCollection())) {
    return CaptureResult::kNotDone;
  }
  return Captured(capture, SeriesText(series));
}

CaptureResult CapturePlotBy(CCapture& capture, const Chart& current, const Chart& start) {
  const LONG plotBy = current.GetPlotBy();
  if (!start.IsEmpty() && plotBy == start.GetPlotBy()) return CaptureResult::kNotDone;
  return Captured(capture, plotBy == xlRows ? "系列产生于行、" : "系列产生于列、");
}

CaptureResult CaptureLocation(CCapture& capture, const CCurrentChart& current, const Chart& start,
                              const CString& startHolder) {
  if (!start.IsEmpty() && current.holder == startHolder) return CaptureResult::kNotDone;
  if (!current.embedded) return Captured(capture, "图表位于新工作表中");
  CString text;
  text.Format("图表位于工作表\"%s\"中、", static_cast<const char*>(current.holder));
  return Captured(capture, text);
}

}  // namespace

int COperation::OptForChart(DWORD& code) {
  return RunCapture(code, "OptForChart", 966, false, [&](CCapture& capture) {
    const CCurrentChart current = FindCurrentChart(App());
    if (current.count > 1) {
      CString text;
      text.Format("系统只支持对一个图表的操作，当前工作薄中存在%d个图表!",
                  static_cast<int>(current.count));
      capture.Refuse(text);
    }
    if (current.chart.IsEmpty()) capture.Refuse("请选择一图表！");
    COleDispatchDriver startChart;
    const CString startHolder = SearchChart(m_Target, startChart);
    const Chart start(startChart);
    capture.ForEachSubItem([&](DWORD bit) {
      switch (bit) {
        case 0x1:
          return CaptureChartType(capture, current.chart, start);
        case 0x2:
          return CaptureDataSource(capture, current.chart, start);
        case 0x4:
          return CapturePlotBy(capture, current.chart, start);
        case 0x8:
          return CaptureLocation(capture, current, start, startHolder);
        default:
          return CaptureResult::kUnhandled;
      }
    });
    capture.m_strText += OPTTEXT_TEACHER_EXAMPLE;
    capture.RequireCapturedAndWarn();
    const CString description = CString("图表的类型设为") + capture.m_strText;
    const BOOL stored = AddOperation(capture.Captured(), description);
    return capture.Finish(stored, description);
  });
}
