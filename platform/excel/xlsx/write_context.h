// What the writers of the parts share while one workbook is saved: the archive being built,
// the content types, the shared strings, and names and relationship ids that avoid those of
// preserved parts.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/package.h"
#include "platform/excel/xlsx/shared_strings_part.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace tabrix::excel {

// Relationship ids for one .rels part: "rId1", "rId2", ... skipping ids already taken.
class IdAllocator {
 public:
  explicit IdAllocator(const std::vector<PreservedRelationship>& kept);
  std::string Next();

 private:
  std::set<std::string> taken_;
  int next_ = 1;
};

struct WriteContext {
  const Workbook& book;
  ZipWriter zip;
  ContentTypes types;
  SharedStringsBuilder strings;
  std::set<std::string> preservedPaths;
  int comments = 0, vmlDrawings = 0, drawings = 0, charts = 0;

  // A fresh part name "folder/stemN.ext", avoiding names of preserved parts.
  std::string NewPart(const std::string& folderAndStem, int& counter, const std::string& extension);
  void AddPart(const std::string& path, const std::string& contentType, std::string data);
  // Writes the .rels part of a part when it has relationships.
  void AddRelationships(const std::string& part, std::vector<Relationship> generated,
                        const std::vector<PreservedRelationship>& kept);
};

// A kept relationship as it is written from the part at sourcePart.
Relationship FromPreserved(const std::string& sourcePart, const PreservedRelationship& kept);
// The root start tag of a part with its namespaces: the preserved ones first, then the
// required ones that are missing.
std::string RootStartTag(const std::string& element, const std::vector<std::pair<std::string, std::string>>& preserved,
                         const std::vector<std::pair<std::string, std::string>>& required);
// Orders kept and generated children of a part by the schema's element order.
struct Piece {
  std::string name;  // local name
  std::string xml;
};
std::string JoinInSchemaOrder(std::vector<Piece> pieces, const std::vector<std::string_view>& order);

// Writers of the individual parts; each adds its part (and what it points to) to ctx.zip.
void WriteWorksheetPart(WriteContext& ctx, const Sheet& sheet, const std::string& part, size_t sheetIndex);
void WriteChartsheetPart(WriteContext& ctx, const Sheet& sheet, const std::string& part);
// Writes a drawing with the sheet's charts and kept anchors; returns the drawing part's name.
std::string WriteDrawingPart(WriteContext& ctx, const Sheet& sheet, bool chartSheet);
// Writes the comments part and its legacy drawing; returns their part names.
std::pair<std::string, std::string> WriteCommentsParts(WriteContext& ctx, const Sheet& sheet, size_t sheetIndex);

}  // namespace tabrix::excel
