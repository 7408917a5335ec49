// Reading helpers over pugixml.
#include "platform/excel/xlsx/xml_read.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel {

namespace {

// Whitespace-only text is kept where it is an element's only content (a "<t> </t>" string);
// an element's first text is held by the element itself, one node fewer for every cell.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// A pugixml result converts to false on failure. LoadXmlInPlace does not come through here, so its
// callers must test the result themselves.
void Check(const pugi::xml_parse_result& result, const std::string& partName) {
  if (!result) ThrowMalformedXml(result, partName, size_t(result.offset));
}

}  // namespace

void ThrowMalformedXml(const pugi::xml_parse_result& result, const std::string& partName, size_t offset) {
  throw FileError(FileErrorKind::kCorrupt, "malformed XML in " + partName + " at offset " + std::to_string(offset) +
                                               ": " + result.description());
}

// Does not throw, so that a caller can report a failure through ThrowMalformedXml with an offset
// of its own, for example when text is a slice of a larger part. The extra options are or-ed in:
// they can add to the shared options but not switch one off.
pugi::xml_parse_result LoadXmlInPlace(pugi::xml_document& doc, char* text, size_t size, unsigned extraOptions) {
  return doc.load_buffer_inplace(text, size, kParseOptions | extraOptions, pugi::encoding_utf8);
}

void ParseXml(pugi::xml_document& doc, const std::string& text, const std::string& partName) {
  // load_buffer parses a private copy, so text may change or go away afterwards. The encoding is
  // fixed, so pugixml does not try to detect one.
  Check(doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8), partName);
}

void ParseXmlInPlace(pugi::xml_document& doc, std::string& text, const std::string& partName) {
  Check(doc.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8), partName);
}

pugi::xml_node RootElement(const pugi::xml_document& doc, std::string_view localName, const std::string& partName) {
  pugi::xml_node root = doc.document_element();
  // An empty document has a null root and fails here too. The prefix is ignored: <x:workbook>
  // passes as "workbook".
  if (!root || LocalName(root) != localName) {
    throw FileError(FileErrorKind::kCorrupt, partName + " does not hold a <" + std::string(localName) + "> element");
  }
  return root;
}

// The view points into the document's own memory, so it must not outlive the document. A null node
// gives an empty name.
std::string_view LocalName(const pugi::xml_node& node) {
  // One pass finds both the first colon and the end: this runs for every row and cell.
  const char* name = node.name();
  const char* local = name;
  const char* end = name;
  for (; *end; ++end) {
    // Only the first colon splits, as local moves off name just once: "x:row" gives "row", and
    // "row" stays whole.
    if (*end == ':' && local == name) local = end + 1;
  }
  return std::string_view(local, size_t(end - local));
}

// Looks at direct children only and returns the first match, or a null node. A null node has no
// children, so lookups can be nested without a test in between.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == localName) return child;
  }
  return {};
}

pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName) {
  pugi::xml_attribute prefixed;
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    std::string_view name = attr.name();
    if (name == localName) return attr;
    size_t colon = name.find(':');
    // The first prefixed match is only remembered, since a plain one may still follow: with
    // r:id="a" id="b", asking for "id" gives "b". Namespace declarations such as xmlns:id are
    // passed over.
    if (!prefixed && colon != std::string_view::npos && name.substr(colon + 1) == localName &&
        name.substr(0, colon) != "xmlns") {
      prefixed = attr;
    }
  }
  return prefixed;
}

std::string RelationshipId(const pugi::xml_node& node) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    std::string_view name = attr.name();
    size_t colon = name.find(':');
    // A plain id does not count, unlike in Attribute: id="5" r:id="rId1" gives "rId1". The result
    // is empty when no prefixed id exists.
    if (colon != std::string_view::npos && name.substr(colon + 1) == "id") return attr.value();
  }
  return {};
}

// The comparison is case-sensitive, so "True" gives the fallback, as does empty text.
bool BoolText(std::string_view v, bool fallback) {
  if (v == "1" || v == "true" || v == "on") return true;
  if (v == "0" || v == "false" || v == "off") return false;
  return fallback;
}

std::optional<double> DoubleText(const char* text) {
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // strtod stops at the first character it cannot use, so "12pt" gives 12; only text with no
  // number at its start gives nothing.
  if (end == text) return std::nullopt;
  return value;
}

std::optional<long long> IntText(std::string_view v) {
  long long value = 0;
  auto result = std::from_chars(v.data(), v.data() + v.size(), value);
  // from_chars accepts neither leading spaces nor a plus sign, so "+5" gives nothing, and so does
  // a value too large for long long. Trailing text is ignored: "12.7" gives 12.
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

bool AttrBool(const pugi::xml_node& node, std::string_view name, bool fallback) {
  pugi::xml_attribute attr = Attribute(node, name);
  // The fallback serves both a missing attribute and a value BoolText does not recognise.
  return attr ? BoolText(attr.value(), fallback) : fallback;
}

std::optional<double> AttrDouble(const pugi::xml_node& node, std::string_view name) {
  pugi::xml_attribute attr = Attribute(node, name);
  return attr ? DoubleText(attr.value()) : std::nullopt;
}

std::optional<long long> AttrInt(const pugi::xml_node& node, std::string_view name) {
  pugi::xml_attribute attr = Attribute(node, name);
  return attr ? IntText(attr.value()) : std::nullopt;
}

std::string AttrText(const pugi::xml_node& node, std::string_view name) {
  // A null attribute has the value "", so a missing attribute and an empty one look the same to
  // the caller.
  return Attribute(node, name).value();
}

std::string ChildVal(const pugi::xml_node& node, std::string_view child, const std::string& fallback) {
  pugi::xml_node c = Child(node, child);
  if (!c) return fallback;
  pugi::xml_attribute val = Attribute(c, "val");
  // A child without val also gives the fallback, but val="" gives an empty string.
  return val ? std::string(val.value()) : fallback;
}

std::vector<std::pair<std::string, std::string>> RootNamespaces(const pugi::xml_node& root) {
  static const std::pair<std::string_view, std::string_view> kStandard[] = {
      {"xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
      {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
      {"xmlns:xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
      {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"}};
  std::vector<std::pair<std::string, std::string>> kept;
  for (pugi::xml_attribute a : root.attributes()) {
    std::string_view name = a.name(), value = a.value();
    if (!name.starts_with("xmlns") && name != "mc:Ignorable") continue;
    bool standard = false;
    // Name and value must both match: xmlns:r bound to some other namespace is kept, because
    // preserved elements using that prefix depend on it.
    for (const auto& [n, v] : kStandard) standard = standard || (n == name && v == value);
    if (!standard) kept.emplace_back(name, value);
  }
  return kept;
}

std::string SerializeElement(const pugi::xml_node& node) {
  std::ostringstream out;
  // Raw format adds no line breaks or indentation, so the element gains no whitespace that would
  // be read back as text.
  node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace tabrix::excel
