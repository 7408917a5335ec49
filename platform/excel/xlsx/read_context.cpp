// Relationship lookup and the preservation of unread parts.
#include "platform/excel/xlsx/read_context.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/xml_read.h"
#include "platform/excel/xlsx/strict_namespaces.h"

namespace tabrix::excel {

const std::vector<Relationship>& ReadContext::RelationshipsOf(const std::string& part) {
  auto known = relationships.find(part);
  if (known != relationships.end()) return known->second;
  std::string rels = RelsPathOf(part);
  std::vector<Relationship> read;
  if (zip.Has(rels)) read = ParseRelationships(ReadPart(rels), rels);
  return relationships.emplace(part, std::move(read)).first->second;
}

void ReadContext::PreserveTree(const std::string& part) {
  // Depth first, in the order a walk of the relationships meets the parts, with a list of the
  // parts still to visit: a chain of related parts is as long as the file makes it.
  std::vector<std::string> pending{part};
  while (!pending.empty()) {
    std::string next = std::move(pending.back());
    pending.pop_back();
    std::vector<std::string> targets = PreservePart(next);
    pending.insert(pending.end(), std::make_move_iterator(targets.rbegin()),
                   std::make_move_iterator(targets.rend()));
  }
}

std::vector<std::string> ReadContext::PreservePart(const std::string& part) {
  if (preservedPaths.count(part) || !zip.Has(part)) return {};
  preservedPaths.insert(part);
  std::string type = types.Of(part);
  // A package must give every part a type; a part that lacks one is written as plain bytes.
  if (type.empty()) type = "application/octet-stream";
  book.parts.push_back(PreservedPart{part, type, zip.Read(part)});
  std::string rels = RelsPathOf(part);
  if (!zip.Has(rels)) return {};
  preservedPaths.insert(rels);
  std::string relsData = ReadPart(rels);
  book.parts.push_back(PreservedPart{rels, "", relsData});
  std::vector<std::string> targets;
  for (const Relationship& r : ParseRelationships(relsData, rels)) {
    if (!r.external) targets.push_back(ResolveTarget(part, r.target));
  }
  return targets;
}

PreservedRelationship ReadContext::Preserve(const std::string& sourcePart, const Relationship& r) {
  PreservedRelationship kept{r.id, r.type, r.target, r.external};
  if (!r.external) {
    // Stored relative to the part's folder in the saved package, which is where ours go too.
    std::string resolved = ResolveTarget(sourcePart, r.target);
    PreserveTree(resolved);
    kept.target = "/" + resolved;
  }
  return kept;
}

namespace {

std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The number of '<' in text, in a loop the compiler vectorises: the text of every part passes
// here, and a library call for each '<' costs more than the scan.
// memchr skips the text between tags many bytes at a time.
uint64_t CountTagStarts(std::string_view text) {
  uint64_t count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    const void* found = std::memchr(at, '<', size_t(end - at));
    if (found == nullptr) break;
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

}  // namespace

std::string ReadContext::ReadPart(const std::string& part) {
  std::string text = TransitionalNamespaces(zip.Read(part));
  CountTags(part, text);
  return text;
}

std::string ReadContext::ReadSheetPart(const std::string& part) { return TransitionalNamespaces(zip.ReadStreamed(part)); }

void ReadContext::RefuseCell(const std::string& part) const {
  if (cells > maxCells) {
    throw FileError(FileErrorKind::kTooLarge, part + ": the workbook holds more than " + std::to_string(maxCells) + " cells");
  }
  throw FileError(FileErrorKind::kTooLarge, part + ": the workbook needs more than its memory budget of " +
                                                Megabytes(zip.Limits().memoryBudget) + " (" + std::to_string(cells) +
                                                " cells)");
}

void ReadContext::CountTags(const std::string& part, std::string_view text) {
  budget.tags += CountTagStarts(text);
  if (budget.tags > budget.maxTags) {
    throw FileError(FileErrorKind::kTooLarge, part + ": the workbook holds more XML elements than a file of its size can (" +
                                                  std::to_string(budget.maxTags) + ")");
  }
}

void ReadContext::CountFormulaText(size_t bytes) {
  budget.formulaText += bytes;
  if (budget.formulaText > budget.maxFormulaText) {
    throw FileError(FileErrorKind::kTooLarge, "the workbook's formulas are larger than " + Megabytes(budget.maxFormulaText));
  }
}

std::string ReadContext::KeepElement(const pugi::xml_node& node) {
  std::string xml = SerializeElement(node);
  CountPreservedXml(xml.size());
  return xml;
}

void ReadContext::CountPreservedXml(size_t bytes) {
  budget.preservedXml += bytes;
  if (budget.preservedXml > budget.maxPreservedXml) {
    throw FileError(FileErrorKind::kTooLarge, "the workbook's unknown XML, which is kept for saving, is larger than " +
                                                  Megabytes(budget.maxPreservedXml));
  }
}

}  // namespace tabrix::excel
