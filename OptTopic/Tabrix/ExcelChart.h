// Typed wrappers of charts: the chart-sheet collection (Charts), the embedded chart objects of
// a worksheet (ChartObjects, ChartObject), a chart with its type and orientation, and its
// series with their R1C1 formulas.
#pragma once

#include "OptTopic/Tabrix/ExcelWrapper.h"

class Series : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  CString GetFormulaR1C1() const { return GetText("FormulaR1C1"); }
};

class SeriesCollection : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Series GetItem(LONG index) const;
};

class Chart : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  VARIANT GetChartType() const { return Get("ChartType"); }
  LONG GetPlotBy() const { return GetLong("PlotBy"); }
  void SetPlotBy(LONG value) const { Put("PlotBy", VARIANT::I4(value)); }
  CString GetName() const { return GetText("Name"); }
  // SeriesCollection (method) with the index omitted: every series.
  SeriesCollection GetSeriesCollection() const;
};

class ChartObject : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  Chart GetChart() const { return Chart(Get("Chart")); }
};

class ChartObjects : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  ChartObject GetItem(LONG index) const;
};

// The chart sheets of a workbook.
class Charts : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;
  LONG GetCount() const { return GetLong("Count"); }
  Chart GetItem(LONG index) const;
};
