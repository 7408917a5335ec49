// Relationship lookup and the preservation of unread parts.
#include "platform/excel/xlsx/read_context.h"

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/strict_namespaces.h"

namespace tabrix::excel {

const std::vector<Relationship>& ReadContext::RelationshipsOf(const std::string& part) {
  auto known = relationships.find(part);
  if (known != relationships.end()) return known->second;
  std::string rels = RelsPathOf(part);
  std::vector<Relationship> read;
  if (zip.Has(rels)) read = ParseRelationships(zip.Read(rels), rels);
  return relationships.emplace(part, std::move(read)).first->second;
}

std::string ReadContext::ReadPart(const std::string& part) { return TransitionalNamespaces(zip.Read(part)); }

void ReadContext::PreserveTree(const std::string& part) {
  if (preservedPaths.count(part) || !zip.Has(part)) return;
  preservedPaths.insert(part);
  std::string type = types.Of(part);
  // A package must give every part a type; a part that lacks one is written as plain bytes.
  if (type.empty()) type = "application/octet-stream";
  book.parts.push_back(PreservedPart{part, type, zip.Read(part)});
  std::string rels = RelsPathOf(part);
  if (!zip.Has(rels)) return;
  preservedPaths.insert(rels);
  std::string relsData = zip.Read(rels);
  book.parts.push_back(PreservedPart{rels, "", relsData});
  for (const Relationship& r : ParseRelationships(relsData, rels)) {
    if (!r.external) PreserveTree(ResolveTarget(part, r.target));
  }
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

}  // namespace tabrix::excel
