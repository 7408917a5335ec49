// The series come from the chart's coordinate systems: each data series' labelled sequences
// by role ("values-y", "values-x" of scatter charts), and the categories from the first axis.
#include "platform/libreoffice/calc_chart.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/chart2/ScaleData.hpp>
#include <com/sun/star/chart2/XAxis.hpp>
#include <com/sun/star/chart2/XChartDocument.hpp>
#include <com/sun/star/chart2/XChartTypeContainer.hpp>
#include <com/sun/star/chart2/XCoordinateSystemContainer.hpp>
#include <com/sun/star/chart2/XDataSeriesContainer.hpp>
#include <com/sun/star/chart2/data/XDataSource.hpp>
#include <com/sun/star/chart2/data/XLabeledDataSequence.hpp>

#include <cstdio>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/com/safearray.h"
#include "platform/libreoffice/chart_types.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_guard.h"
#include "platform/libreoffice/series_references.h"
#include "platform/libreoffice/uno_variant.h"

namespace lo {
namespace {

namespace chart2 = css::chart2;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// The two numbers PlotBy reads and writes. PutPlotBy refuses any other number before it touches
// the chart.
constexpr long kPlotByRows = 1;
constexpr long kPlotByColumns = 2;

// One of a series' data: the office's range representation, and the sequence whose values
// stand for data that lie in no cells (asked for only then).
struct SeriesPart {
  std::string ranges;
  // Null when the chart has no such part, for example a series without a label. Values() then
  // gives an empty sequence, so callers need no check of their own.
  Reference<chart2::data::XDataSequence> sequence;
  // Asks the office again on each call, so the values are those of the moment, while ranges stays
  // as it was when the part was made.
  Sequence<Any> Values() const { return sequence.is() ? sequence->getData() : Sequence<Any>(); }
};

struct SeriesData {
  SeriesPart name;
  SeriesPart categories;
  SeriesPart values;
};

// Accepts a null sequence and gives an empty part for it, which lets SeriesOf and CategoriesOf
// pass on whatever the office returns.
SeriesPart PartOf(const Reference<chart2::data::XDataSequence>& sequence) {
  SeriesPart part;
  if (!sequence.is()) return part;
  part.ranges = Utf8(sequence->getSourceRangeRepresentation());
  part.sequence = sequence;
  return part;
}

// Gives "" when the sequence is null or its role is not a string. SeriesOf matches that against
// neither of its roles and so passes over the sequence.
std::string RoleOf(const Reference<chart2::data::XDataSequence>& sequence) {
  Reference<css::beans::XPropertySet> properties(sequence, UNO_QUERY);
  OUString role;
  if (properties.is()) properties->getPropertyValue("Role") >>= role;
  return Utf8(role);
}

SeriesPart CategoriesOf(const Reference<chart2::XCoordinateSystem>& system) {
  // The dimension is checked before the axis is asked for, since asking for an axis of a dimension
  // the system lacks is an error in the office. Dimension 0 with index 0 is the main X axis.
  if (system->getDimension() < 1) return {};
  Reference<chart2::XAxis> axis = system->getAxisByDimension(0, 0);
  if (!axis.is()) return {};
  const chart2::ScaleData scale = axis->getScaleData();
  return scale.Categories.is() ? PartOf(scale.Categories->getValues()) : SeriesPart{};
}

// Flattens diagram, coordinate systems, chart types and series into one list. Its order matters:
// position 0 becomes SeriesCollection(1) and gets order 1 in its formula. A chart without a
// diagram gives an empty list, while a missing interface that every such object should have
// throws, so callers run this inside Guarded.
std::vector<SeriesData> SeriesOf(const Reference<css::chart::XChartDocument>& chart) {
  Reference<chart2::XChartDocument> document(chart, UNO_QUERY_THROW);
  Reference<chart2::XCoordinateSystemContainer> systems(document->getFirstDiagram(), UNO_QUERY);
  std::vector<SeriesData> all;
  if (!systems.is()) return all;
  for (const Reference<chart2::XCoordinateSystem>& system : systems->getCoordinateSystems()) {
    const SeriesPart categories = CategoriesOf(system);
    Reference<chart2::XChartTypeContainer> types(system, UNO_QUERY_THROW);
    for (const Reference<chart2::XChartType>& type : types->getChartTypes()) {
      Reference<chart2::XDataSeriesContainer> container(type, UNO_QUERY);
      if (!container.is()) continue;
      for (const Reference<chart2::XDataSeries>& series : container->getDataSeries()) {
        Reference<chart2::data::XDataSource> source(series, UNO_QUERY_THROW);
        SeriesData data;
        // The axis categories are the default for each series of the system. A "values-x" sequence
        // found below replaces them for that series alone, as in a scatter chart where each series
        // may have its own X values.
        data.categories = categories;
        for (const Reference<chart2::data::XLabeledDataSequence>& labelled : source->getDataSequences()) {
          const std::string role = RoleOf(labelled->getValues());
          if (role == "values-y") {
            data.values = PartOf(labelled->getValues());
            // The name comes from the label of the Y values; a label on the X values is not read.
            data.name = PartOf(labelled->getLabel());
          } else if (role == "values-x") {
            data.categories = PartOf(labelled->getValues());
          }
        }
        // Added even when no "values-y" was found, so that the numbering still counts each series
        // the office lists.
        all.push_back(data);
      }
    }
  }
  return all;
}

// The series of each chart type that has any, to be put back.
struct KeptSeries {
  // These references keep the series objects alive after the office has dropped them from the
  // chart type, which is what makes putting them back possible.
  Reference<chart2::XDataSeriesContainer> container;
  Sequence<Reference<chart2::XDataSeries>> series;
};

// Takes the same walk as SeriesOf but keeps the office's own objects instead of descriptions of
// them. Chart types without series are left out, so an empty result means the chart had no series
// at all, and PutPlotBy relies on that.
std::vector<KeptSeries> KeptSeriesOf(const Reference<css::chart::XChartDocument>& chart) {
  Reference<chart2::XChartDocument> document(chart, UNO_QUERY_THROW);
  Reference<chart2::XCoordinateSystemContainer> systems(document->getFirstDiagram(), UNO_QUERY);
  std::vector<KeptSeries> kept;
  if (!systems.is()) return kept;
  for (const Reference<chart2::XCoordinateSystem>& system : systems->getCoordinateSystems()) {
    Reference<chart2::XChartTypeContainer> types(system, UNO_QUERY_THROW);
    for (const Reference<chart2::XChartType>& type : types->getChartTypes()) {
      Reference<chart2::XDataSeriesContainer> container(type, UNO_QUERY);
      if (container.is() && container->getDataSeries().getLength() > 0) {
        kept.push_back({container, container->getDataSeries()});
      }
    }
  }
  return kept;
}

// Doubles each quote inside the text, as formula strings need: 5" wide becomes "5"" wide".
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string TextOf(const Any& value) {
  OUString text;
  // Text is tried first, then a number; the extraction to double also takes the smaller integer
  // types. A value that is neither, such as an empty one, gives "".
  if (value >>= text) return Utf8(text);
  double number = 0;
  if (value >>= number) {
    char buffer[32];
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 prints as 0.3,
    // and 3.0 as 3. The longest result, with sign, point and a three-digit exponent, is 22
    // characters, so the buffer holds it.
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
  }
  return "";
}

// Decides quoting by the value's type and not by its look: the text 12 is quoted in an array
// constant, the number 12 is not.
bool IsText(const Any& value) { return value.getValueTypeClass() == css::uno::TypeClass_STRING; }

// A part as a SERIES formula states it: a reference, or for data in no cells an array constant.
std::string Stated(const SeriesPart& part, Notation notation) {
  std::string reference = SeriesReference(part.ranges, notation);
  // A result that is empty or the same as the office's own representation does not count as a
  // reference, and the part's values are stated instead. NameOf applies the same test, so the two
  // must change together.
  if (!reference.empty() && reference != part.ranges) return reference;
  const Sequence<Any> values = part.Values();
  // No data leaves the argument blank, and the commas in SeriesFormula still keep the others in
  // place.
  if (values.getLength() == 0) return "";
  std::string array = "{";
  for (const Any& value : values) {
    // The size is above 1 once something follows the opening brace, so the first element gets no
    // comma. The text North and the number 3 give {"North",3}.
    array += (array.size() > 1 ? "," : "") + (IsText(value) ? Quoted(TextOf(value)) : TextOf(value));
  }
  return array + "}";
}

// The name a series' label gives: its reference, or the label's text when it lies in no cells.
std::string NameOf(const SeriesPart& name, Notation notation, bool quoted) {
  std::string reference = SeriesReference(name.ranges, notation);
  if (!reference.empty() && reference != name.ranges) return reference;
  std::string text;
  // A label of several values is joined with spaces: Sales and 2024 give Sales 2024.
  for (const Any& value : name.Values()) text += (text.empty() ? "" : " ") + TextOf(value);
  return quoted && !text.empty() ? Quoted(text) : text;
}

// Puts the four arguments in their fixed order: name, categories, values, plot order. A first
// series with no name or categories and the literal values 1 and 2 gives =SERIES(,,{1,2},1).
std::string SeriesFormula(const SeriesData& series, int order, Notation notation) {
  return "=SERIES(" + NameOf(series.name, notation, true) + "," + Stated(series.categories, notation) +
         "," + Stated(series.values, notation) + "," + std::to_string(order) + ")";
}

// One series as a script sees it. It owns a copy of the description, so it outlives the collection
// it came from and keeps its ranges and order even if the chart's series change later.
class CalcSeries : public CDispatchImpl<CalcSeries> {
 public:
  static constexpr const char* s_szTypeName = "Series";
  static std::span<const CDispMember<CalcSeries>> GetMemberTable();
  CalcSeries(const std::shared_ptr<Office>& office, SeriesData data, int order)
      : CDispatchImpl(office->Server()), office_(office), data_(std::move(data)), order_(order) {}

 private:
  VARIANT GetName(CDispParams&) {
    // Passes false for quoted, so a literal name comes back as plain text here, while the formulas
    // show it in quotes.
    return Guarded("Series.Name", [&] { return VARIANT::BstrUtf8(NameOf(data_.name, Notation::kA1, false)); });
  }
  VARIANT GetFormula(CDispParams&) {
    return Guarded("Series.Formula", [&] { return VARIANT::BstrUtf8(SeriesFormula(data_, order_, Notation::kA1)); });
  }
  VARIANT GetFormulaR1C1(CDispParams&) {
    return Guarded("Series.FormulaR1C1",
                   [&] { return VARIANT::BstrUtf8(SeriesFormula(data_, order_, Notation::kR1C1)); });
  }

  // The values plotted, as a one-dimensional array counting from 1.
  VARIANT GetValues(CDispParams&) {
    const Sequence<Any> values = Guarded("Series.Values", [&] { return data_.values.Values(); });
    // The pair is the element count and the lower bound. With three values the indexes run from 1
    // to 3, hence i + 1 in the loop below.
    SAFEARRAY array({{static_cast<ULONG>(values.getLength()), 1}});
    for (sal_Int32 i = 0; i < values.getLength(); ++i) array.PutElement({LONG(i + 1)}, ToVariant(values[i], office_));
    return VARIANT::Array(std::move(array));
  }

  std::shared_ptr<Office> office_;
  SeriesData data_;
  // The position in the collection, counting from 1; it ends the SERIES formula.
  int order_;
};

std::span<const CDispMember<CalcSeries>> CalcSeries::GetMemberTable() {
  using S = CalcSeries;
  // Static because the returned span points into this array and must stay valid after the call.
  // Each row holds a name, a getter, a setter and a method taking arguments; a null marks what the
  // member does not have.
  static const CDispMember<S> kMembers[] = {
      {"Name", &S::GetName, nullptr, nullptr},
      {"Formula", &S::GetFormula, nullptr, nullptr},
      {"FormulaR1C1", &S::GetFormulaR1C1, nullptr, nullptr},
      {"Values", &S::GetValues, nullptr, nullptr},
  };
  return kMembers;
}

// A snapshot of the chart's series, made anew by each call of CalcChart::SeriesCollection. Count
// and Item therefore agree with each other on one object, even if the chart changes in between.
class CalcSeriesCollection : public CDispatchImpl<CalcSeriesCollection> {
 public:
  static constexpr const char* s_szTypeName = "SeriesCollection";
  static std::span<const CDispMember<CalcSeriesCollection>> GetMemberTable();
  CalcSeriesCollection(const std::shared_ptr<Office>& office, std::vector<SeriesData> series)
      : CDispatchImpl(office->Server()), office_(office), series_(std::move(series)) {}

  // Public because CalcChart::SeriesCollection calls it directly when given an index. Each call
  // makes a new series object.
  VARIANT Item(CDispParams& args) {
    const LONG i = args.GetI4(1);
    // Indexes count from 1: with three series, 1 to 3 pass, 0 and 4 throw. The test for less than
    // 1 comes first, so the cast to an unsigned type never sees a negative number.
    if (i < 1 || static_cast<size_t>(i) > series_.size()) {
      throw CDispatchException(DISP_E_BADINDEX, "SeriesCollection.Item: index out of range");
    }
    CComPtr<IDispatch> series(new CalcSeries(office_, series_[static_cast<size_t>(i - 1)], i));
    return VARIANT::Dispatch(series);
  }

 private:
  VARIANT GetCount(CDispParams&) { return VARIANT::I4(static_cast<LONG>(series_.size())); }

  std::shared_ptr<Office> office_;
  std::vector<SeriesData> series_;
};

std::span<const CDispMember<CalcSeriesCollection>> CalcSeriesCollection::GetMemberTable() {
  using S = CalcSeriesCollection;
  static const CDispMember<S> kMembers[] = {
      {"Count", &S::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &S::Item},
  };
  return kMembers;
}

// Holds the office's own title object and stores no text, so reads and writes go straight to the
// chart.
class CalcChartTitle : public CDispatchImpl<CalcChartTitle> {
 public:
  static constexpr const char* s_szTypeName = "ChartTitle";
  static std::span<const CDispMember<CalcChartTitle>> GetMemberTable();
  CalcChartTitle(const std::shared_ptr<Office>& office, Reference<css::beans::XPropertySet> title)
      : CDispatchImpl(office->Server()), title_(std::move(title)) {}

 private:
  VARIANT GetText(CDispParams&) {
    return Guarded("ChartTitle.Text", [&] {
      OUString text;
      title_->getPropertyValue("String") >>= text;
      return VARIANT::Bstr(View(text));
    });
  }
  void PutText(CDispParams&, const VARIANT& value) {
    Guarded("ChartTitle.Text", [&] {
      // The value is first converted to text, so assigning the number 5 writes the title 5.
      title_->setPropertyValue("String", Any(OuUtf8(value.ChangeType(VT_BSTR).GetBstrUtf8())));
    });
  }

  Reference<css::beans::XPropertySet> title_;
};

std::span<const CDispMember<CalcChartTitle>> CalcChartTitle::GetMemberTable() {
  using T = CalcChartTitle;
  // Text and Caption are two names for the same string; writing one changes the other.
  static const CDispMember<T> kMembers[] = {
      {"Text", &T::GetText, &T::PutText, nullptr},
      {"Caption", &T::GetText, &T::PutText, nullptr},
  };
  return kMembers;
}

// The chart as a script sees it. It keeps a reference to the office's chart and reads each
// property when asked, in contrast to the series objects it hands out, which describe the moment
// they were made.
class CalcChart : public CDispatchImpl<CalcChart> {
 public:
  static constexpr const char* s_szTypeName = "Chart";
  static std::span<const CDispMember<CalcChart>> GetMemberTable();
  CalcChart(const std::shared_ptr<Office>& office, Reference<css::chart::XChartDocument> chart,
            std::function<std::string()> name)
      : CDispatchImpl(office->Server()), office_(office), chart_(std::move(chart)), name_(std::move(name)) {}

 private:
  // This and Diagram throw when the object is missing or lacks properties, so they are called
  // inside Guarded, as is Flag.
  Reference<css::beans::XPropertySet> Document() { return {chart_, UNO_QUERY_THROW}; }
  Reference<css::beans::XPropertySet> Diagram() { return {chart_->getDiagram(), UNO_QUERY_THROW}; }
  // A property that does not hold a boolean leaves the result false.
  bool Flag(const char* property) {
    bool value = false;
    Document()->getPropertyValue(OUString::createFromAscii(property)) >>= value;
    return value;
  }

  VARIANT GetChartType(CDispParams&) {
    return Guarded("Chart.ChartType", [&] { return VARIANT::I4(ChartTypeOf(chart_)); });
  }
  void PutChartType(CDispParams&, const VARIANT& value) {
    const long type = value.ChangeType(VT_I4).GetI4();
    const bool known = Guarded("Chart.ChartType", [&] { return SetChartType(chart_, type); });
    // SetChartType reports an unknown number by its result, and the failure is raised here, once
    // the guarded office call is over.
    if (!known) FailCall("ChartType: unknown chart type " + std::to_string(type));
  }
  VARIANT GetPlotBy(CDispParams&) {
    return Guarded("Chart.PlotBy", [&] {
      // Columns is the answer when the property holds no value of this type.
      css::chart::ChartDataRowSource source = css::chart::ChartDataRowSource_COLUMNS;
      Diagram()->getPropertyValue("DataRowSource") >>= source;
      return VARIANT::I4(source == css::chart::ChartDataRowSource_ROWS ? kPlotByRows : kPlotByColumns);
    });
  }
  void PutPlotBy(CDispParams&, const VARIANT& value) {
    const long by = value.ChangeType(VT_I4).GetI4();
    if (by != kPlotByRows && by != kPlotByColumns) FailCall("PlotBy: unknown value " + std::to_string(by));
    // The office empties a chart whose data it cannot lay out the other way (a scatter chart
    // with its X values apart from the Y values): such a chart keeps its series and orientation.
    const bool emptied = Guarded("Chart.PlotBy", [&] {
      const Any before = Diagram()->getPropertyValue("DataRowSource");
      // Both the orientation and the series must be taken before the switch; afterwards the office
      // may no longer have the series to give.
      const std::vector<KeptSeries> kept = KeptSeriesOf(chart_);
      Diagram()->setPropertyValue("DataRowSource", Any(by == kPlotByRows ? css::chart::ChartDataRowSource_ROWS
                                                                          : css::chart::ChartDataRowSource_COLUMNS));
      // An empty chart is a failure only if it had series before. A chart that was empty from the
      // start simply takes the new orientation.
      if (kept.empty() || !SeriesOf(chart_).empty()) return false;
      // The orientation goes back first and the series last, because setting the orientation makes
      // the office lay the data out again, which could undo series already put back.
      Diagram()->setPropertyValue("DataRowSource", before);
      for (const KeptSeries& each : kept) each.container->setDataSeries(each.series);
      return true;
    });
    // Raised after the chart has been restored, so a caller that handles the error still has its
    // chart as it was.
    if (emptied) FailCall("PlotBy: the chart's data cannot be laid out the other way");
  }
  VARIANT GetHasTitle(CDispParams&) {
    return Guarded("Chart.HasTitle", [&] { return VARIANT::Bool(Flag("HasMainTitle")); });
  }
  void PutHasTitle(CDispParams&, const VARIANT& value) {
    // A true VARIANT_BOOL is -1, not 1, so the test is against VARIANT_FALSE. Assigning 1, -1 or
    // any other nonzero number turns the title on.
    Guarded("Chart.HasTitle", [&] { Document()->setPropertyValue("HasMainTitle", Any(value.ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE)); });
  }
  VARIANT GetHasLegend(CDispParams&) {
    return Guarded("Chart.HasLegend", [&] { return VARIANT::Bool(Flag("HasLegend")); });
  }
  void PutHasLegend(CDispParams&, const VARIANT& value) {
    Guarded("Chart.HasLegend", [&] { Document()->setPropertyValue("HasLegend", Any(value.ChangeType(VT_BOOL).GetBool() != VARIANT_FALSE)); });
  }
  VARIANT GetChartTitle(CDispParams&) {
    // The chart's title flag decides first, so a title that is switched off is refused whether or
    // not the office has an object for it. The check on the object below covers a null result,
    // which the title wrapper could not use.
    if (!Guarded("Chart.ChartTitle", [&] { return Flag("HasMainTitle"); })) {
      FailCall("Chart.ChartTitle: the chart has no title");
    }
    Reference<css::beans::XPropertySet> title(Guarded("Chart.ChartTitle", [&] { return chart_->getTitle(); }), UNO_QUERY);
    if (!title.is()) FailCall("Chart.ChartTitle: the chart has no title");
    CComPtr<IDispatch> object(new CalcChartTitle(office_, title));
    return VARIANT::Dispatch(object);
  }
  VARIANT GetName(CDispParams&) { return Guarded("Chart.Name", [&] { return VARIANT::BstrUtf8(name_()); }); }
  // SeriesCollection(Index): the collection without an index, one series with it.
  VARIANT SeriesCollection(CDispParams& args) {
    // Read from the chart on each call, so a script that has changed the chart sees the change by
    // asking for the collection again.
    std::vector<SeriesData> series = Guarded("Chart.SeriesCollection", [&] { return SeriesOf(chart_); });
    // The smart pointer owns the collection before Item runs, so it is released even when Item
    // throws on a bad index. The returned series has its own copy of the data and does not need
    // the collection.
    CComPtr<CalcSeriesCollection> all(new CalcSeriesCollection(office_, std::move(series)));
    if (args.IsMissing(1)) return VARIANT::Dispatch(all);
    return all->Item(args);
  }

  std::shared_ptr<Office> office_;
  Reference<css::chart::XChartDocument> chart_;
  // Called on each read of Name instead of storing the text, so the answer is whatever the
  // creator's function gives at that time.
  std::function<std::string()> name_;
};

std::span<const CDispMember<CalcChart>> CalcChart::GetMemberTable() {
  using C = CalcChart;
  static const CDispMember<C> kMembers[] = {
      {"ChartType", &C::GetChartType, &C::PutChartType, nullptr},
      {"PlotBy", &C::GetPlotBy, &C::PutPlotBy, nullptr},
      {"HasTitle", &C::GetHasTitle, &C::PutHasTitle, nullptr},
      {"HasLegend", &C::GetHasLegend, &C::PutHasLegend, nullptr},
      {"ChartTitle", &C::GetChartTitle, nullptr, nullptr},
      {"Name", &C::GetName, nullptr, nullptr},
      {"SeriesCollection", nullptr, nullptr, &C::SeriesCollection},
  };
  return kMembers;
}

}  // namespace

// The way to get a chart object from outside, since the classes are local to this source. Both
// chart and name must be set: the methods call through chart without a null check, and calling an
// empty std::function throws.
CComPtr<IDispatch> NewCalcChart(const std::shared_ptr<Office>& office,
                                const Reference<css::chart::XChartDocument>& chart,
                                std::function<std::string()> name) {
  return CComPtr<IDispatch>(new CalcChart(office, chart, std::move(name)));
}

}  // namespace lo
