// A chart object's name is its shape's on the sheet's draw page, or "Chart N" (its position)
// for a shape without one, as the application names unnamed charts; it is looked up only when
// asked for.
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

// One chart as found when the sheet was listed. Its visible name is not stored, so that NameOf can
// read the current one from the draw page.
struct SheetChart {
  OUString persistName;  // the table chart's, which its shape on the draw page names too
  int position;          // 1-based
  Reference<css::chart::XChartDocument> document;
};

// The shape's own name of a chart; "" when it has none.
std::string OwnName(const Reference<css::sheet::XSpreadsheet>& sheet, const OUString& persistName) {
  Reference<css::drawing::XDrawPageSupplier> supplier(sheet, UNO_QUERY_THROW);
  // Marked deprecated for documents; a sheet's draw page has no other way in.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Reference<css::container::XIndexAccess> shapes(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
  // Charts share the draw page with other shapes, so shapes without a PersistName are passed over.
  // The whole page may be walked for one name, which makes each lookup cost as much as the page
  // has shapes.
  for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
    Reference<css::beans::XPropertySet> shape(shapes->getByIndex(i), UNO_QUERY);
    if (!shape.is() || !shape->getPropertySetInfo()->hasPropertyByName("PersistName")) continue;
    OUString persist;
    shape->getPropertyValue("PersistName") >>= persist;
    if (persist != persistName) continue;
    OUString name;
    shape->getPropertyValue("Name") >>= name;
    return Utf8(name);
  }
  return "";
}

// As ChartObject.Name gives it: the shape's own name, or "Chart N" for one without.
std::string NameOf(const Reference<css::sheet::XSpreadsheet>& sheet, const SheetChart& chart) {
  // An unnamed chart at position 2 is "Chart 2". Nothing checks whether another shape carries that
  // very text as its own name.
  std::string own = OwnName(sheet, chart.persistName);
  return own.empty() ? "Chart " + std::to_string(chart.position) : own;
}

// Lists the charts in the order of the sheet's table charts, which fixes both their positions and
// the numbers Item accepts.
std::vector<SheetChart> ChartsOf(const Reference<css::sheet::XSpreadsheet>& sheet) {
  Reference<css::table::XTableChartsSupplier> supplier(sheet, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> tableCharts(supplier->getCharts(), UNO_QUERY_THROW);
  std::vector<SheetChart> charts;
  for (sal_Int32 i = 0; i < tableCharts->getCount(); ++i) {
    Reference<css::table::XTableChart> tableChart(tableCharts->getByIndex(i), UNO_QUERY_THROW);
    Reference<css::document::XEmbeddedObjectSupplier> embedded(tableChart, UNO_QUERY_THROW);
    SheetChart chart;
    chart.document.set(embedded->getEmbeddedObject(), UNO_QUERY);
    // An embedded object that gives no chart document is left out and takes no number, so
    // positions run from 1 without gaps and match the indexes of the list.
    if (!chart.document.is()) continue;
    chart.persistName = Reference<css::container::XNamed>(tableChart, UNO_QUERY_THROW)->getName();
    chart.position = static_cast<int>(charts.size()) + 1;
    charts.push_back(chart);
  }
  return charts;
}

// The automation object for one chart. It holds its own copy of the SheetChart, so it stays usable
// after the collection it came from is released.
class CalcChartObject : public CDispatchImpl<CalcChartObject> {
 public:
  static constexpr const char* s_szTypeName = "ChartObject";
  static std::span<const CDispMember<CalcChartObject>> GetMemberTable();
  CalcChartObject(const std::shared_ptr<Office>& office, Reference<css::sheet::XSpreadsheet> sheet,
                  SheetChart chart)
      : CDispatchImpl(office->Server()), office_(office), sheet_(std::move(sheet)), chart_(std::move(chart)) {}

 private:
  VARIANT GetName(CDispParams&) {
    // Looked up on each call, so a chart renamed in the meantime gives its new name.
    return Guarded("ChartObject.Name", [&] { return VARIANT::BstrUtf8(NameOf(sheet_, chart_)); });
  }
  VARIANT GetChart(CDispParams&) {
    // The lambda copies the sheet and the persist name instead of capturing this, because the
    // chart object it is handed to may outlive this one. It gives the shape's own name, so "" for
    // an unnamed chart and not "Chart N".
    auto own = [sheet = sheet_, persistName = chart_.persistName] { return OwnName(sheet, persistName); };
    return VARIANT::Dispatch(NewCalcChart(office_, chart_.document, own));
  }

  // Shared ownership: the Office object lives at least as long as any chart object or collection
  // that holds it.
  std::shared_ptr<Office> office_;
  Reference<css::sheet::XSpreadsheet> sheet_;
  SheetChart chart_;
};

std::span<const CDispMember<CalcChartObject>> CalcChartObject::GetMemberTable() {
  using C = CalcChartObject;
  // Static because the returned span only points at the table, which must outlive the call.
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
  // The charts are a snapshot taken by the caller: ones added to the sheet later appear neither in
  // Count nor in Item until a new collection is made.
  CalcChartCollection(const std::shared_ptr<Office>& office, Reference<css::sheet::XSpreadsheet> sheet,
                      std::vector<SheetChart> charts, const char* what)
      : CDispatchImpl(office->Server()),
        office_(office),
        sheet_(std::move(sheet)),
        charts_(std::move(charts)),
        what_(what) {}

 private:
  VARIANT GetCount(CDispParams&) { return VARIANT::I4(static_cast<LONG>(charts_.size())); }
  VARIANT Item(CDispParams& args) {
    const VARIANT& index = args.Get(1);
    // Text is matched as a name even when it looks like a number, so "2" does not mean the second
    // chart. Where two charts share a name, the first in the list is returned.
    if (index.Type() == VT_BSTR) {
      const std::string name = index.GetBstrUtf8();
      for (const SheetChart& chart : charts_) {
        // Each comparison reads the draw page again, and the search stops at the first match.
        if (Guarded("ChartObjects.Item", [&] { return NameOf(sheet_, chart); }) == name) return Wrapped(chart);
      }
      throw CDispatchException(DISP_E_BADINDEX, std::string(what_) + ".Item: no chart named '" + name + "'");
    }
    const LONG i = args.GetI4(1);
    // Indexes run from 1 to the number of charts. The test for i < 1 has to stand on its own,
    // since 0 would pass the comparison with the size and then index at -1.
    if (i < 1 || static_cast<size_t>(i) > charts_.size()) {
      throw CDispatchException(DISP_E_BADINDEX, std::string(what_) + ".Item: index out of range");
    }
    return Wrapped(charts_[static_cast<size_t>(i - 1)]);
  }
  // Makes a new object on each call, so asking twice for one chart gives two objects over the same
  // chart document.
  VARIANT Wrapped(const SheetChart& chart) {
    CComPtr<IDispatch> object(new CalcChartObject(office_, sheet_, chart));
    return VARIANT::Dispatch(object);
  }

  std::shared_ptr<Office> office_;
  Reference<css::sheet::XSpreadsheet> sheet_;  // null for the chart sheets
  // In position order: the chart at index i has position i + 1.
  std::vector<SheetChart> charts_;
  // Not owned, so it must outlive the collection; both makers below pass string literals. It opens
  // the error messages of Item.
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
  Reference<css::sheet::XSpreadsheet> sheet = CalcSheetOf(worksheet);
  std::vector<SheetChart> charts = ChartsOf(sheet);
  // The sheet goes along with its charts because names are read from its draw page later, when a
  // caller asks for them.
  return CComPtr<IDispatch>(new CalcChartCollection(worksheet.GetOffice(), sheet, std::move(charts), "ChartObjects"));
}

// The collection is empty, so Count is 0 and Item raises DISP_E_BADINDEX for a name or a number.
// With no charts to compare, the null sheet is never used for a name lookup.
CComPtr<IDispatch> NewChartSheets(VbaObject& workbookOrApplication) {
  return CComPtr<IDispatch>(new CalcChartCollection(workbookOrApplication.GetOffice(), nullptr, {}, "Charts"));
}

}  // namespace lo
