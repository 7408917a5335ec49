// Three-way merge of a chart part. Elements are matched by local name and position among
// their like siblings (plot groups and axes as one kind each, so that a line chart made a
// bar chart keeps its axes, and its series their names and references). An element the model
// generates as it did when the file was read is the file's element unchanged; one it
// generates otherwise is the generated element with the file's counterparts of its children
// merged in, and with the file's children of kinds the model never writes kept in place.
#include "platform/excel/xlsx/chart_merge.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <string_view>
#include <vector>

namespace tabrix::excel {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

std::string_view LocalNameOf(const pugi::xml_node& node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// What an element is matched by among its siblings.
std::string KindOf(const pugi::xml_node& node) {
  std::string_view name = LocalNameOf(node);
  if (LocalNameOf(node.parent()) == "plotArea") {
    if (name.ends_with("Chart")) return "#plot";
    if (name == "catAx" || name == "valAx" || name == "dateAx" || name == "serAx") return "#axis";
  }
  return std::string(name);
}

// Cached values of a reference belong to the reference they were read with.
bool IsCache(const pugi::xml_node& node) {
  std::string_view name = LocalNameOf(node);
  return name == "numCache" || name == "strCache" || name == "multiLvlStrCache";
}

bool SameTree(const pugi::xml_node& a, const pugi::xml_node& b) {
  if (a.type() != b.type() || std::string_view(a.name()) != b.name() || std::string_view(a.value()) != b.value()) {
    return false;
  }
  pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
    if (std::string_view(x.name()) != y.name() || std::string_view(x.value()) != y.value()) return false;
  }
  if (x || y) return false;
  pugi::xml_node c = a.first_child(), d = b.first_child();
  for (; c && d; c = c.next_sibling(), d = d.next_sibling()) {
    if (!SameTree(c, d)) return false;
  }
  return !c && !d;
}

// The element children of a node by kind, in document order.
std::map<std::string, std::vector<pugi::xml_node>> ChildrenByKind(const pugi::xml_node& node) {
  std::map<std::string, std::vector<pugi::xml_node>> kinds;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) kinds[KindOf(child)].push_back(child);
  }
  return kinds;
}

pugi::xml_node Nth(const std::map<std::string, std::vector<pugi::xml_node>>& kinds, const std::string& kind, size_t n) {
  auto it = kinds.find(kind);
  return it != kinds.end() && n < it->second.size() ? it->second[n] : pugi::xml_node();
}

// The generated element's attributes, then the file's that the model never writes on it.
void CopyAttributes(pugi::xml_node out, const pugi::xml_node& original, const pugi::xml_node& asRead,
                    const pugi::xml_node& current, bool foreign) {
  for (pugi::xml_attribute a : current.attributes()) out.append_copy(a);
  if (foreign) return;
  for (pugi::xml_attribute a : original.attributes()) {
    if (!asRead.attribute(a.name()) && !current.attribute(a.name())) out.append_copy(a);
  }
}

void Merge(pugi::xml_node parent, const pugi::xml_node& original, const pugi::xml_node& asRead,
           const pugi::xml_node& current, bool foreign);

// The merged children of an element the model changed. Inside an element that is no longer
// the file's (a bar chart that was a line chart), none of the file's own children are kept:
// they may not belong there, or not look there as they did.
void MergeChildren(pugi::xml_node out, const pugi::xml_node& original, const pugi::xml_node& asRead,
                   const pugi::xml_node& current, bool foreign) {
  auto originals = ChildrenByKind(original), asReads = ChildrenByKind(asRead);
  std::map<std::string, size_t> seen;
  std::map<pugi::xml_node_struct*, pugi::xml_node> placed;  // the file's child -> where it went
  for (pugi::xml_node child : current.children()) {
    if (child.type() != pugi::node_element) {
      out.append_copy(child);
      continue;
    }
    std::string kind = KindOf(child);
    size_t n = seen[kind]++;
    pugi::xml_node counterpart = Nth(originals, kind, n);
    Merge(out, counterpart, Nth(asReads, kind, n), child, foreign);
    if (counterpart) placed[counterpart.internal_object()] = out.last_child();
  }
  if (foreign) return;
  pugi::xml_node cursor;
  for (pugi::xml_node child : original.children()) {
    if (child.type() != pugi::node_element) continue;
    auto it = placed.find(child.internal_object());
    if (it != placed.end()) {
      cursor = it->second;
    } else if (!asReads.count(KindOf(child)) && !IsCache(child)) {
      cursor = cursor ? out.insert_copy_after(child, cursor) : out.prepend_copy(child);
    }
  }
}

void Merge(pugi::xml_node parent, const pugi::xml_node& original, const pugi::xml_node& asRead,
           const pugi::xml_node& current, bool foreign) {
  if (original && asRead && SameTree(asRead, current)) {
    parent.append_copy(original);
    return;
  }
  if (!original || !asRead) {
    parent.append_copy(current);
    return;
  }
  foreign = foreign || LocalNameOf(original) != LocalNameOf(current);
  pugi::xml_node out = parent.append_child(current.name());
  CopyAttributes(out, original, asRead, current, foreign);
  MergeChildren(out, original, asRead, current, foreign);
}

// Whether the file binds a prefix the generated XML uses to another namespace, so that its
// elements cannot be mixed with ours.
bool PrefixesClash(const pugi::xml_node& original, const pugi::xml_node& current) {
  for (pugi::xml_attribute a : original.attributes()) {
    std::string_view name = a.name();
    if (!name.starts_with("xmlns")) continue;
    pugi::xml_attribute ours = current.attribute(a.name());
    if (ours && std::string_view(ours.value()) != a.value()) return true;
  }
  return false;
}

}  // namespace

std::string MergeChartXml(const std::string& original, const std::string& asRead, const std::string& current) {
  pugi::xml_document o, r, c;
  if (!o.load_buffer(original.data(), original.size(), kParseOptions) ||
      !r.load_buffer(asRead.data(), asRead.size(), kParseOptions) ||
      !c.load_buffer(current.data(), current.size(), kParseOptions)) {
    return current;
  }
  pugi::xml_node oRoot = o.document_element(), rRoot = r.document_element(), cRoot = c.document_element();
  if (SameTree(rRoot, cRoot)) return original;
  if (LocalNameOf(oRoot) != LocalNameOf(cRoot) || PrefixesClash(oRoot, cRoot)) return current;
  pugi::xml_document merged;
  Merge(merged, oRoot, rRoot, cRoot, false);
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  merged.document_element().print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace tabrix::excel
