// A chart object's name is its shape's on the sheet's draw page, or "Chart N" (its position)
// for a shape without one, as the application names unnamed charts.
#include "platform/libreoffice/sheet_charts.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/table/XTableChart.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>

#include <string>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/calc_chart.h"
#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_guard.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

struct SheetChart {
  std::string name;  // as ChartObject.Name gives it
  std::string ownName;  // the shape's own name; "" when it has none
  Reference<css::chart::XChartDocument> document;
};

// Of each OLE shape of the draw page, its persist name (the table chart's) and shape name.
std::vector<std::pair<OUString, OUString>> ShapeNames(const Reference<css::sheet::XSpreadsheet>& sheet) {
  Reference<css::drawing::XDrawPageSupplier> supplier(sheet, UNO_QUERY_THROW);
  // Marked deprecated for documents; a sheet's draw page has no other way in.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Reference<css::container::XIndexAccess> shapes(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
  std::vector<std::pair<OUString, OUString>> names;
  for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
    Reference<css::beans::XPropertySet> shape(shapes->getByIndex(i), UNO_QUERY);
    if (!shape.is() || !shape->getPropertySetInfo()->hasPropertyByName("PersistName")) continue;
    OUString persist;
    OUString name;
    shape->getPropertyValue("PersistName") >>= persist;
    shape->getPropertyValue("Name") >>= name;
    names.emplace_back(persist, name);
  }
  return names;
}

std::vector<SheetChart> ChartsOf(const Reference<css::sheet::XSpreadsheet>& sheet) {
  Reference<css::table::XTableChartsSupplier> supplier(sheet, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> tableCharts(supplier->getCharts(), UNO_QUERY_THROW);
  std::vector<std::pair<OUString, OUString>> shapeNames;
  if (tableCharts->getCount() > 0) shapeNames = ShapeNames(sheet);
  std::vector<SheetChart> charts;
  for (sal_Int32 i = 0; i < tableCharts->getCount(); ++i) {
    Reference<css::table::XTableChart> tableChart(tableCharts->getByIndex(i), UNO_QUERY_THROW);
    Reference<css::document::XEmbeddedObjectSupplier> embedded(tableChart, UNO_QUERY_THROW);
    SheetChart chart;
    chart.document.set(embedded->getEmbeddedObject(), UNO_QUERY);
    if (!chart.document.is()) continue;
    const OUString persist = Reference<css::container::XNamed>(tableChart, UNO_QUERY_THROW)->getName();
    for (const auto& [shapePersist, shapeName] : shapeNames) {
      if (shapePersist == persist) chart.ownName = Utf8(shapeName);
    }
    chart.name = chart.ownName.empty() ? "Chart " + std::to_string(charts.size() + 1) : chart.ownName;
    charts.push_back(chart);
  }
  return charts;
}

class CalcChartObject : public CDispatchImpl<CalcChartObject> {
 public:
  static constexpr const char* s_szTypeName = "ChartObject";
  static std::span<const CDispMember<CalcChartObject>> GetMemberTable();
  CalcChartObject(const std::shared_ptr<Office>& office, SheetChart chart)
      : CDispatchImpl(office->Server()), office_(office), chart_(std::move(chart)) {}

 private:
  VARIANT GetName(CDispParams&) { return VARIANT::BstrUtf8(chart_.name); }
  VARIANT GetChart(CDispParams&) {
    return VARIANT::Dispatch(NewCalcChart(office_, chart_.document, chart_.ownName));
  }

  std::shared_ptr<Office> office_;
  SheetChart chart_;
};

std::span<const CDispMember<CalcChartObject>> CalcChartObject::GetMemberTable() {
  using C = CalcChartObject;
  static const CDispMember<C> kMembers[] = {
      {"Name", &C::GetName, nullptr, nullptr},
      {"Chart", &C::GetChart, nullptr, nullptr},
  };
  return kMembers;
}

// Charts of a worksheet (ChartObjects) or the workbook's chart sheets (Charts, none).
class CalcChartCollection : public CDispatchImpl<CalcChartCollection> {
 public:
  static constexpr const char* s_szTypeName = "ChartObjects";
  static std::span<const CDispMember<CalcChartCollection>> GetMemberTable();
  CalcChartCollection(const std::shared_ptr<Office>& office, std::vector<SheetChart> charts,
                      const char* what)
      : CDispatchImpl(office->Server()), office_(office), charts_(std::move(charts)), what_(what) {}

 private:
  VARIANT GetCount(CDispParams&) { return VARIANT::I4(static_cast<LONG>(charts_.size())); }
  VARIANT Item(CDispParams& args) {
    const VARIANT& index = args.Get(1);
    if (index.Type() == VT_BSTR) {
      const std::string name = index.GetBstrUtf8();
      for (const SheetChart& chart : charts_) {
        if (chart.name == name) return Wrapped(chart);
      }
      throw CDispatchException(DISP_E_BADINDEX, std::string(what_) + ".Item: no chart named '" + name + "'");
    }
    const LONG i = args.GetI4(1);
    if (i < 1 || static_cast<size_t>(i) > charts_.size()) {
      throw CDispatchException(DISP_E_BADINDEX, std::string(what_) + ".Item: index out of range");
    }
    return Wrapped(charts_[static_cast<size_t>(i - 1)]);
  }
  VARIANT Wrapped(const SheetChart& chart) {
    CComPtr<IDispatch> object(new CalcChartObject(office_, chart));
    return VARIANT::Dispatch(object);
  }

  std::shared_ptr<Office> office_;
  std::vector<SheetChart> charts_;
  const char* what_;
};

std::span<const CDispMember<CalcChartCollection>> CalcChartCollection::GetMemberTable() {
  using C = CalcChartCollection;
  static const CDispMember<C> kMembers[] = {
      {"Count", &C::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &C::Item},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewChartObjects(VbaObject& worksheet) {
  std::vector<SheetChart> charts = ChartsOf(CalcSheetOf(worksheet));
  return CComPtr<IDispatch>(new CalcChartCollection(worksheet.GetOffice(), std::move(charts), "ChartObjects"));
}

CComPtr<IDispatch> NewChartSheets(VbaObject& workbookOrApplication) {
  return CComPtr<IDispatch>(new CalcChartCollection(workbookOrApplication.GetOffice(), {}, "Charts"));
}

}  // namespace lo
