// Part names, relationships and content types of the package.
#include "platform/excel/xlsx/package.h"

#include <algorithm>
#include <cctype>

#include "platform/excel/xlsx/file_error.h"
#include "platform/excel/xlsx/strict_namespaces.h"
#include "platform/excel/xlsx/xml_read.h"
#include "platform/excel/xlsx/xml_writer.h"

namespace tabrix::excel {
namespace {

// Splits at both slash kinds and keeps empty segments, so there is at least one segment even for
// an empty path. ResolveTarget and RelativeTarget rely on that when they call pop_back without a
// check.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::string current;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      segments.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  segments.push_back(current);
  return segments;
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Undoes %XX escapes of a URI reference (targets may escape spaces and non-ASCII bytes).
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits are checked first because std::stoi throws when it finds no number. A '%'
    // without two hex digits after it is copied as it stands, so "50%" stays "50%" while "a%20b"
    // becomes "a b".
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string RelsPathOf(const std::string& part) {
  size_t slash = part.rfind('/');
  std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

std::string ResolveTarget(const std::string& sourcePart, const std::string& target) {
  // Decoding comes before the split, so an escaped ".." is handled and bounds-checked like a plain
  // one.
  std::string decoded = PercentDecode(target);
  std::vector<std::string> result;
  // A target with a leading '/' starts from the package root. Any other starts in the source's
  // folder, which is the root when sourcePart is empty.
  if (decoded.empty() || decoded[0] != '/') {
    result = SplitPath(sourcePart);
    result.pop_back();  // the source's own file name
  }
  for (const std::string& segment : SplitPath(decoded)) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // From "xl/workbook.xml" the target "../../a.xml" fails here: the first ".." removes "xl"
      // and the second finds nothing left.
      if (result.empty()) throw FileError(FileErrorKind::kCorrupt, "relationship target " + target + " leaves the package");
      result.pop_back();
    } else {
      result.push_back(segment);
    }
  }
  std::string path;
  for (const std::string& segment : result) {
    if (segment.empty()) continue;
    if (!path.empty()) path += '/';
    path += segment;
  }
  // Reached when nothing remains to name a part, as with the target "/" or with ".." from
  // "xl/workbook.xml".
  if (path.empty()) throw FileError(FileErrorKind::kCorrupt, "empty relationship target in " + RelsPathOf(sourcePart));
  return path;
}

std::string RelativeTarget(const std::string& sourcePart, const std::string& part) {
  std::vector<std::string> from = SplitPath(sourcePart);
  from.pop_back();
  std::vector<std::string> to = SplitPath(part);
  // The loop stops before the last segment of to, so the file name is never counted as a shared
  // folder. From "xl/worksheets/sheet1.xml" to "xl/comments1.xml" one folder is shared and one is
  // left to climb, giving "../comments1.xml".
  size_t common = 0;
  while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
  std::string target;
  for (size_t i = common; i < from.size(); ++i) target += "../";
  for (size_t i = common; i < to.size(); ++i) {
    target += to[i];
    if (i + 1 < to.size()) target += '/';
  }
  return target;
}

std::vector<Relationship> ParseRelationships(const std::string& xml, const std::string& partName) {
  pugi::xml_document doc;
  ParseXml(doc, xml, partName);
  pugi::xml_node root = RootElement(doc, "Relationships", partName);
  std::vector<Relationship> relationships;
  for (pugi::xml_node node : root.children()) {
    if (LocalName(node) != "Relationship") continue;
    Relationship r;
    r.id = AttrText(node, "Id");
    // Strict type URIs are mapped to their transitional form, the one the rel constants use, so
    // callers need to compare against one spelling only.
    r.type = TransitionalUri(AttrText(node, "Type"));
    r.target = AttrText(node, "Target");
    // Only the exact value "External" counts; with anything else the target is taken as a part of
    // the package.
    r.external = AttrText(node, "TargetMode") == "External";
    relationships.push_back(std::move(r));
  }
  return relationships;
}

std::string WriteRelationships(const std::vector<Relationship>& relationships) {
  XmlWriter xml;
  xml.Open("Relationships").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
  for (const Relationship& r : relationships) {
    xml.Open("Relationship").Attr("Id", r.id).Attr("Type", r.type).Attr("Target", r.target);
    if (r.external) xml.Attr("TargetMode", "External");
    xml.Close();
  }
  return xml.Finish();
}

// Adds to the entries already held without clearing them; a repeated extension or part name takes
// the last type read. Keys are lowered to match the lookups in Of.
void ContentTypes::Parse(const std::string& xml) {
  pugi::xml_document doc;
  ParseXml(doc, xml, "[Content_Types].xml");
  pugi::xml_node root = RootElement(doc, "Types", "[Content_Types].xml");
  for (pugi::xml_node node : root.children()) {
    if (LocalName(node) == "Default") {
      defaults_[Lower(AttrText(node, "Extension"))] = AttrText(node, "ContentType");
    } else if (LocalName(node) == "Override") {
      overrides_[Lower(AttrText(node, "PartName"))] = AttrText(node, "ContentType");
    }
  }
}

std::string ContentTypes::Of(const std::string& part) const {
  // Part names carry no leading slash here, but override keys do. An override wins over the
  // extension's default.
  auto over = overrides_.find(Lower("/" + part));
  if (over != overrides_.end()) return over->second;
  size_t dot = part.rfind('.');
  // An empty result means no type is known; ReadContext::PreservePart then substitutes a generic
  // one.
  if (dot == std::string::npos) return {};
  auto def = defaults_.find(Lower(part.substr(dot + 1)));
  return def == defaults_.end() ? std::string() : def->second;
}

std::string ContentTypes::Write() const {
  XmlWriter xml;
  xml.Open("Types").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
  // Both maps iterate in key order, so the output does not depend on the order in which types were
  // set.
  for (const auto& [extension, type] : defaults_) {
    xml.Open("Default").Attr("Extension", extension).Attr("ContentType", type).Close();
  }
  for (const auto& [part, type] : overrides_) {
    xml.Open("Override").Attr("PartName", part).Attr("ContentType", type).Close();
  }
  return xml.Finish();
}

}  // namespace tabrix::excel
