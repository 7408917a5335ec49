// Collection items and method calls of the chart wrappers.
#include "OptTopic/Tabrix/ExcelChart.h"

// Fetches series and charts by a 32-bit index counted from 1. An omitted index asks for the whole
// collection, which the caller then walks with GetCount and GetItem.
Series SeriesCollection::GetItem(LONG index) const {
  return Series(Get("Item", {VARIANT::I4(index)}));
}

SeriesCollection Chart::GetSeriesCollection() const {
  return SeriesCollection(InvokeMethod("SeriesCollection", {XlMissing()}));
}

ChartObject ChartObjects::GetItem(LONG index) const {
  return ChartObject(Get("Item", {VARIANT::I4(index)}));
}

Chart Charts::GetItem(LONG index) const { return Chart(Get("Item", {VARIANT::I4(index)})); }
