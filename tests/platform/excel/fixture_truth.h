// The facts a fixture's file holds, from its props.json: the part of the format it was saved
// in, corrected where LibreOffice's re-load of that format reports less than the file says.
// Shared by the reader's and the object model's fixture tests.
#pragma once

#include <nlohmann/json.hpp>
#include <cmath>
#include <string>

namespace tabrix::excel::testing {

using nlohmann::json;

// What the file holds, where LibreOffice's re-load of a legacy binary workbook reports less
// than its file says (DIFFERENCES.md, "Legacy binary workbooks"): the top and bottom margins
// of a page with a header or footer (the file's margin includes LibreOffice's estimate of the
// header's height at saving, which no re-load reports), Booleans (read back as numbers in
// General), and text results of formulas (its export writes the number 0 in their place, so
// only their formulas are checked), and charts: the file anchors a chart to cells where the
// re-load reports it anchored to the sheet (the cell is taken from the xlsx part), states its
// size in whole points, and holds #N/A for the references of a chart that was a chart sheet
// (the export writes such a sheet as a worksheet with the chart on it).
inline json FileTruth(const json& props, const std::string& part) {
  json truth = props[part];
  if (part != "xls") return truth;
  const json& xlsx = props["xlsx"];
  for (size_t i = 0; i < truth["sheets"].size(); ++i) {
    json& sheet = truth["sheets"][i];
    const json& other = xlsx["sheets"][i];
    json& margins = sheet["page"]["excel_margins_inch_derived"];
    if (!margins["header"].is_null()) margins["top"] = nullptr;
    if (!margins["footer"].is_null()) margins["bottom"] = nullptr;
    for (auto& [address, cell] : sheet["cells"].items()) {
      if (!other["cells"].contains(address)) continue;
      const json& seen = other["cells"][address];
      // A typed Boolean is written as the formula TRUE() with a Boolean result; a Boolean
      // formula's result as a number in a TRUE/FALSE format.
      if (seen["kind"] == "bool") {
        cell["number_format"] = seen["number_format"];
        cell["displayed"] = seen["value"].get<bool>() ? "TRUE" : "FALSE";  // as the format shows it
        std::string formula = cell.value("formula_excel", "");
        if (formula == "=TRUE()" || formula == "=FALSE()") {
          cell["kind"] = seen["kind"];
          cell["value"] = seen["value"];
        }
      }
      if (cell["kind"] == "text" && cell.contains("formula_excel")) cell["kind"] = "unwritten";
    }
    for (size_t k = 0; k < sheet["charts"].size(); ++k) {
      json& chart = sheet["charts"][k];
      json& shape = chart["shape"];
      const json& seenShape = other["charts"][k]["shape"];
      if (shape["anchor"] == "sheet") shape["anchor"] = seenShape["anchor"];
      shape["width_pt"] = std::round(shape["width_pt"].get<double>());
      shape["height_pt"] = std::round(shape["height_pt"].get<double>());
      bool wasChartSheet = seenShape["x_raw_hmm"] == 0 && seenShape["y_raw_hmm"] == 0;
      if (!wasChartSheet) continue;
      chart["categories_excel"] = "#N/A";
      for (json& series : chart["series"]) series["excel"] = {{"label", "#N/A"}, {"values-y", "#N/A"}};
    }
  }
  return truth;
}

}  // namespace tabrix::excel::testing
