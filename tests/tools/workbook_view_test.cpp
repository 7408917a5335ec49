// `tabrix inspect` run as a user runs it, on fixture workbooks: the sheet listing, member
// readings as text and as JSON, errors of single members, and the exit codes of a missing
// file (1), of usage errors (2) and of --help (0).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

using nlohmann::json;

// Checks the inspect command against fixture workbooks by comparing what it prints, as text and as
// JSON, with values written out in tables. Most of the JSON checks pass through JsonOf, which also
// demands exit code 0. In that JSON a target is a key holding its member paths, and each path
// holds either a type and value or an error.
ToolRun Tabrix(const std::vector<std::string>& args) { return RunTabrix(args); }

std::string Workbook(const std::string& name) { return ToolTestDataDir() + "/workbooks/" + name + ".xlsx"; }

// EXPECT is used because ASSERT cannot return from a function that yields a value. If the output
// is not one JSON document, parse throws and the test fails there.
json JsonOf(const ToolRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(run.out);
}

TEST(TabrixInspect, ListsTheSheetsWithTheirVisibility) {
  ToolRun text = Tabrix({"inspect", Workbook("base")});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("workbook Name VT_BSTR \"base.xlsx\"\n"), std::string::npos) << text.out;
  // The newline belongs to the text searched for, so a count such as 30 does not pass as 3.
  EXPECT_NE(text.out.find("workbook Sheets.Count VT_I4 3\n"), std::string::npos) << text.out;
  // Searching for the three lines as one string also proves that they are adjacent and in this
  // order. Visible is -1 for a shown sheet and 0 for a hidden one.
  EXPECT_NE(text.out.find("sheet 1 Name VT_BSTR \"Sheet1\" Visible VT_I4 -1 worksheet\n"
                          "sheet 2 Name VT_BSTR \"Data\" Visible VT_I4 -1 worksheet\n"
                          "sheet 3 Name VT_BSTR \"Hidden\" Visible VT_I4 0 worksheet\n"),
            std::string::npos)
      << text.out;

  // Each fixture other than base differs from it in one respect: order, visibility or a name. In
  // move_sheet the names come as Data, Sheet1, Hidden, so the listing must follow the order of the
  // tabs.
  struct Case { const char* fixture; std::vector<std::string> names; std::vector<int> visible; } cases[] = {
      {"base", {"Sheet1", "Data", "Hidden"}, {-1, -1, 0}},
      {"move_sheet", {"Data", "Sheet1", "Hidden"}, {-1, -1, 0}},
      {"unhide_sheet", {"Sheet1", "Data", "Hidden"}, {-1, -1, -1}},
      {"rename_sheet", {"Sheet1", "数据", "Hidden"}, {-1, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    json out = JsonOf(Tabrix({"inspect", Workbook(c.fixture), "--json"}));
    EXPECT_EQ(out["workbook"]["Sheets.Count"]["value"], c.names.size());
    // Has to stop the test on a mismatch, because the loop indexes the sheets by the number of
    // expected names.
    ASSERT_EQ(out["sheets"].size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) {
      // Whole objects are compared, so an extra key beside vt and value fails as well as a wrong
      // value.
      EXPECT_EQ(out["sheets"][i]["Name"], json({{"vt", "VT_BSTR"}, {"value", c.names[i]}}));
      EXPECT_EQ(out["sheets"][i]["Visible"], json({{"vt", "VT_I4"}, {"value", c.visible[i]}}));
      EXPECT_EQ(out["sheets"][i]["chart_sheet"], false);
    }
  }
}

TEST(TabrixInspect, ReadsMemberPathsOfRangesAndSheets) {
  // One row is one reading. Value of A3:B4 is a list of rows, each a list of cells, so 张三 and 85
  // come together in the first. A range whose cells disagree reads as VT_NULL: in font_bold A2 is
  // bold and A3 is not, so A2:A3 has no single answer.
  struct Case {
    const char* what;
    const char* fixture;
    std::string target;
    std::string path;
    json expected;  // {"vt": ..., "value": ...}
  } cases[] = {
      {"a range's Value is an array of rows", "base", "Sheet1!A3:B4", "Value",
       {{"vt", "VT_ARRAY|VT_VARIANT"}, {"value", json::array({json::array({"张三", 85.0}), json::array({"李四", 90.0})})}}},
      {"a date cell's text", "base", "Sheet1!B9", "Text", {{"vt", "VT_BSTR"}, {"value", "2024-03-15"}}},
      {"bold set", "font_bold", "Sheet1!A1:B2", "Font.Bold", {{"vt", "VT_BOOL"}, {"value", true}}},
      {"bold not set", "base", "Sheet1!A1:B2", "Font.Bold", {{"vt", "VT_BOOL"}, {"value", false}}},
      {"bold differing within the range", "font_bold", "Sheet1!A2:A3", "Font.Bold", {{"vt", "VT_NULL"}, {"value", nullptr}}},
      {"a thin border", "border_style", "Sheet1!B3", "Borders.Item(1).LineStyle", {{"vt", "VT_I4"}, {"value", 1}}},
      {"no border", "base", "Sheet1!B3", "Borders.Item(1).LineStyle", {{"vt", "VT_I4"}, {"value", -4142}}},
      {"a hidden sheet", "hide_sheet", "Data", "Visible", {{"vt", "VT_I4"}, {"value", 0}}},
      {"zoom of a sheet fitted to pages", "page_fit", "Sheet1", "PageSetup.Zoom", {{"vt", "VT_BOOL"}, {"value", false}}},
      {"a chart's type", "chart_type", "Data", "ChartObjects.Item(1).Chart.ChartType", {{"vt", "VT_I4"}, {"value", 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json out = JsonOf(Tabrix({"inspect", Workbook(c.fixture), c.target, "--props", c.path, "--json"}));
    // On a non-const json a missing key yields null, so an absent target or path appears as a
    // mismatch here, with the whole output dumped.
    EXPECT_EQ(out[c.target][c.path], c.expected) << out.dump();
  }
}

TEST(TabrixInspect, TextOutputIsOneLinePerTargetAndMember) {
  // Two targets and two members give four lines, grouped by target with members in the order of
  // --props. The full output is compared, so an added heading or a changed order fails.
  ToolRun run = Tabrix({"inspect", Workbook("font_bold"), "Sheet1!A1", "Sheet1!A3", "--props", "Font.Bold,Borders.Item(1).LineStyle"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Sheet1!A1 Font.Bold VT_BOOL true\n"
            "Sheet1!A1 Borders.Item(1).LineStyle VT_I4 -4142\n"
            "Sheet1!A3 Font.Bold VT_BOOL false\n"
            "Sheet1!A3 Borders.Item(1).LineStyle VT_I4 -4142\n");
}

// A member that fails is reported beside the ones that work; the others are still read.
TEST(TabrixInspect, AFailingMemberIsAnErrorEntry) {
  // Three ways to fail surround one good member: an unknown name, an index out of range and a
  // member asked of a plain boolean. JsonOf expects exit code 0, so errors of single members must
  // not fail the command.
  json out = JsonOf(Tabrix({"inspect", Workbook("base"), "Sheet1!B3", "--props", "NoSuchMember,Font.Bold,Borders.Item(99).LineStyle,Font.Bold.Size", "--json"}));
  const json& cell = out["Sheet1!B3"];
  for (const char* failing : {"NoSuchMember", "Borders.Item(99).LineStyle", "Font.Bold.Size"}) {
    SCOPED_TRACE(failing);
    ASSERT_TRUE(cell[failing].is_object()) << cell.dump();
    // A size of one means that the error stands alone, with no vt or value beside it.
    ASSERT_EQ(cell[failing].size(), 1u) << cell.dump();
    ASSERT_TRUE(cell[failing]["error"].is_string()) << cell.dump();
    EXPECT_FALSE(cell[failing]["error"].get<std::string>().empty());
  }
  // The message must name the member, so that a reader of a long --props list can tell which one
  // failed.
  EXPECT_NE(cell["NoSuchMember"]["error"].get<std::string>().find("NoSuchMember"), std::string::npos);
  EXPECT_EQ(cell["Font.Bold"], json({{"vt", "VT_BOOL"}, {"value", false}}));

  ToolRun text = Tabrix({"inspect", Workbook("base"), "Sheet1!B3", "--props", "NoSuchMember"});
  // Only the start of the line is fixed; the wording after "error: " may change.
  EXPECT_EQ(text.out.rfind("Sheet1!B3 NoSuchMember error: ", 0), 0u) << text.out;
}

TEST(TabrixInspect, ExitCodes) {
  // Where the message goes is part of each case. A missing file is reported on standard error, but
  // a missing sheet is an error entry of its target on standard output, and both exit with 1. The
  // usage text goes to standard output when asked for and to standard error when no command was
  // given.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* inOut;  // text expected on standard output, or nullptr
    const char* inErr;  // text expected on standard error, or nullptr
  } cases[] = {
      {"help", {"--help"}, 0, "usage: tabrix COMMAND", nullptr},
      {"help of inspect", {"inspect", "--help"}, 0, "usage: tabrix inspect FILE", nullptr},
      {"a missing file", {"inspect", Workbook("no_such_workbook")}, 1, nullptr, "no_such_workbook"},
      {"a missing sheet", {"inspect", Workbook("base"), "NoSheet!A1"}, 1, "NoSheet!A1 error: ", nullptr},
      {"no command", {}, 2, nullptr, "usage: tabrix COMMAND"},
      {"an unknown command", {"frobnicate"}, 2, nullptr, "unknown command 'frobnicate'"},
      {"no workbook", {"inspect"}, 2, nullptr, "no workbook given"},
      {"an unknown option", {"inspect", Workbook("base"), "--colour"}, 2, nullptr, "unrecognized option '--colour'"},
      {"--props without a list", {"inspect", Workbook("base"), "--props"}, 2, nullptr, "option '--props' requires an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun run = Tabrix(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // A null expectation leaves that stream unchecked for the case.
    if (c.inOut != nullptr) {
      EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
    }
    if (c.inErr != nullptr) {
      EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    }
  }
  ToolRun missing = Tabrix({"inspect", Workbook("no_such_workbook"), "--json"});
  EXPECT_EQ(missing.out, "");  // nothing half-written on standard output
}

}  // namespace
