// The package layer of the xlsx codec: part names, relationships (.rels files) and content
// types ([Content_Types].xml), read and written.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tabrix::excel {

namespace rel {
inline constexpr const char* kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char* kChartsheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet";
inline constexpr const char* kStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr const char* kTheme = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr const char* kCalcChain = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
inline constexpr const char* kComments = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr const char* kVmlDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr const char* kDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr const char* kChart = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr const char* kHyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
}  // namespace rel

namespace ctype {
inline constexpr const char* kRelationships = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr const char* kWorkbook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr const char* kWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kChartsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";
inline constexpr const char* kStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr const char* kSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kComments = "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char* kVmlDrawing = "application/vnd.openxmlformats-officedocument.vmlDrawing";
inline constexpr const char* kDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr const char* kChart = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
}  // namespace ctype

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // as written
  bool external = false;
};

// The .rels part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels".
std::string RelsPathOf(const std::string& part);
// Resolves a relationship target against the part that holds the relationship:
// ("xl/worksheets/sheet1.xml", "../comments1.xml") -> "xl/comments1.xml". Throws FileError
// when the target leaves the package.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target);
// The target to write for a part as seen from sourcePart (the inverse of ResolveTarget).
std::string RelativeTarget(const std::string& sourcePart, const std::string& part);

std::vector<Relationship> ParseRelationships(const std::string& xml, const std::string& partName);
std::string WriteRelationships(const std::vector<Relationship>& relationships);

class ContentTypes {
 public:
  void Parse(const std::string& xml);
  // The content type of a part ("xl/workbook.xml"), from its override or its extension's default.
  std::string Of(const std::string& part) const;
  void SetDefault(const std::string& extension, const std::string& type) { defaults_[extension] = type; }
  void SetOverride(const std::string& part, const std::string& type) { overrides_["/" + part] = type; }
  std::string Write() const;

 private:
  std::map<std::string, std::string> defaults_;   // lower-case extension -> type
  std::map<std::string, std::string> overrides_;  // "/part" -> type
};

}  // namespace tabrix::excel
