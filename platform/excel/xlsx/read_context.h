// What the readers of the parts share while one file is opened: the archive, the content
// types, colours, shared strings, the workbook being filled, and the bookkeeping of parts
// that are kept unread so that saving carries them along.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/excel/model/workbook.h"
#include "platform/excel/xlsx/colour_resolver.h"
#include "platform/excel/xlsx/package.h"
#include "platform/excel/xlsx/shared_strings_part.h"
#include "platform/excel/xlsx/zip_archive.h"

namespace pugi {
class xml_node;
}

namespace tabrix::excel {

// What one open may take, from the limits and the file's size, and what it has taken.
struct ReadBudget {
  uint64_t maxTags = 0;
  uint64_t maxFormulaText = 0;
  uint64_t maxPreservedXml = 0;
  uint64_t tags = 0;
  uint64_t formulaText = 0;
  uint64_t preservedXml = 0;
};

struct ReadContext {
  ZipReader& zip;
  Workbook& book;
  ContentTypes types;
  ColourResolver colours;
  std::vector<CellValue> strings;        // the shared strings; cells copy them and share the text
  std::set<std::string> preservedPaths;  // parts already copied into book.parts
  size_t maxCells = 0;                   // cells the workbook may hold
  size_t cells = 0;                      // cells read so far
  std::map<std::string, std::vector<Relationship>> relationships;  // by part, as read once
  ReadBudget budget{};

  // Takes the bytes of formula text that a cell stores, failing past the limit.
  void CountFormulaText(size_t bytes);
  // An element serialised to be kept as it is, counted against the limit of such XML.
  std::string KeepElement(const pugi::xml_node& node);
  // Counts bytes of XML kept as they are against the same limit.
  void CountPreservedXml(size_t bytes);

  // The part's relationships; none when it has no .rels part. Read once for each part.
  const std::vector<Relationship>& RelationshipsOf(const std::string& part);
  // Reads a part to be parsed, Strict namespaces as transitional ones, counting its tags against
  // the budget; throws FileError when it is missing or past the budget.
  std::string ReadPart(const std::string& part);
  // The same for a worksheet, whose cells are read without a document: only the memory
  // budget limits its size, and its reader counts the tags of what it parses itself.
  std::string ReadSheetPart(const std::string& part);
  // Takes one more cell, failing past the cell limit or the memory budget.
  void CountCell(const std::string& part) {
    if (++cells > maxCells || cells * kCellBytes + zip.ExpandedBytes() > zip.Limits().memoryBudget) RefuseCell(part);
  }
  [[noreturn]] void RefuseCell(const std::string& part) const;
  // Counts the tags of text, which a document is to be made of, against the budget.
  void CountTags(const std::string& part, std::string_view text);
  // Copies a part, its .rels and whatever they lead to into book.parts (once each). Parts that
  // are missing are skipped: a dangling relationship to an unused part does not fail the open.
  void PreserveTree(const std::string& part);
  // Copies one part and its .rels (once each) and returns the parts they lead to.
  std::vector<std::string> PreservePart(const std::string& part);
  // Keeps a relationship of a part the model writes, preserving its target.
  PreservedRelationship Preserve(const std::string& sourcePart, const Relationship& r);
};

// Readers of the individual parts. Each throws FileError for what makes the file unusable.
void ReadWorkbookPart(ReadContext& ctx, const std::string& part);
void ReadWorksheetPart(ReadContext& ctx, const std::string& part, Sheet& sheet);
void ReadChartsheetPart(ReadContext& ctx, const std::string& part, Sheet& sheet);
void ReadDrawingPart(ReadContext& ctx, const std::string& part, Sheet& sheet);
Chart ReadChartPart(ReadContext& ctx, const std::string& part);
void ReadCommentsPart(ReadContext& ctx, const std::string& part, Sheet& sheet);
void ReadVmlVisibility(ReadContext& ctx, const std::string& part, Sheet& sheet);

}  // namespace tabrix::excel
