// Part names, relationship ids and part ordering shared by the writers.
#include "platform/excel/xlsx/write_context.h"

#include <algorithm>

#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {

// Keeps newly generated names and ids clear of those carried over from a loaded file, and
// assembles the pieces of a part. Kept relationship ids are reserved before new ones are handed
// out, and generated relationships are merged with the kept ones into a single relationships part.
IdAllocator::IdAllocator(const std::vector<PreservedRelationship>& kept) {
  for (const PreservedRelationship& r : kept) taken_.insert(r.id);
}

// With rId1 and rId2 kept and the counter at 1, the result is rId3. The id is recorded as taken
// before it is returned.
std::string IdAllocator::Next() {
  for (;;) {
    std::string id = "rId" + std::to_string(next_++);
    if (!taken_.count(id)) {
      taken_.insert(id);
      return id;
    }
  }
}

// The caller's counter advances past preserved paths too: from 0, with number 1 preserved, the
// result is number 2 and the counter stays at 2.
std::string WriteContext::NewPart(const std::string& folderAndStem, int& counter, const std::string& extension) {
  for (;;) {
    std::string path = folderAndStem + std::to_string(++counter) + extension;
    if (!preservedPaths.count(path)) return path;
  }
}

void WriteContext::AddPart(const std::string& path, const std::string& contentType, std::string data) {
  // An empty content type adds the part without an override.
  if (!contentType.empty()) types.SetOverride(path, contentType);
  zip.Add(path, std::move(data));
}

void WriteContext::AddRelationships(const std::string& part, std::vector<Relationship> generated,
                                    const std::vector<PreservedRelationship>& kept) {
  for (const PreservedRelationship& r : kept) generated.push_back(FromPreserved(part, r));
  // A part without relationships gets no relationships part.
  if (generated.empty()) return;
  zip.Add(RelsPathOf(part), WriteRelationships(generated));
}

Relationship FromPreserved(const std::string& sourcePart, const PreservedRelationship& kept) {
  Relationship r{kept.id, kept.type, kept.target, kept.external};
  // A leading slash marks a path from the package root, which is rewritten relative to the source
  // part; external and already relative targets pass unchanged.
  if (!kept.external && !kept.target.empty() && kept.target[0] == '/') {
    r.target = RelativeTarget(sourcePart, kept.target.substr(1));
  }
  return r;
}

std::string RootStartTag(const std::string& element, const std::vector<std::pair<std::string, std::string>>& preserved,
                         const std::vector<std::pair<std::string, std::string>>& required) {
  XmlWriter xml(false);
  xml.Open(element);
  std::set<std::string> written;
  for (const auto& [name, value] : preserved) {
    // The first declaration of a name wins, as a repeated attribute would make the XML malformed.
    if (written.insert(name).second) xml.Attr(name, value);
  }
  for (const auto& [name, value] : required) {
    if (written.insert(name).second) xml.Attr(name, value);
  }
  // Empty text forces a separate end tag, which the trimming relies on: for "worksheet" it cuts 9
  // + 3 characters, the length of the closing tag.
  xml.Text("");
  std::string tag = xml.Finish();
  // Finish closed the element; keep only the start tag.
  return tag.substr(0, tag.size() - element.size() - 3);
}

std::string JoinInSchemaOrder(std::vector<Piece> pieces, const std::vector<std::string_view>& order) {
  auto rank = [&](const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    if (it != order.end()) return size_t(it - order.begin());
    // Unknown elements go before the extension list, which always ends a part.
    auto ext = std::find(order.begin(), order.end(), "extLst");
    return size_t(ext - order.begin());
  };
  // Stability matters for elements that may repeat, such as conditionalFormatting: they keep the
  // order in which they were added.
  std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) { return rank(a.name) < rank(b.name); });
  size_t size = 0;
  for (const Piece& p : pieces) size += p.xml.size();
  std::string out;
  out.reserve(size);
  for (const Piece& p : pieces) out += p.xml;
  return out;
}

}  // namespace tabrix::excel
