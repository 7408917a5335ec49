// The URI map from Strict to transitional namespaces and relationship types.
#include "platform/excel/xlsx/strict_namespaces.h"

#include <string_view>

namespace tabrix::excel {
namespace {

// Swaps a known Strict prefix for its transitional counterpart and leaves the rest of the URI
// alone. TransitionalNamespaces scans a whole XML text, TransitionalUri takes a single URI; both
// pass what follows kStrictRoot to PrefixAt, which searches kPrefixes. A URI with no entry there
// goes through unchanged.
constexpr std::string_view kStrictRoot = "http://purl.oclc.org/ooxml/";

struct UriPrefix {
  // Held without the root, so an offset past the prefix is kStrictRoot.size() plus this length.
  std::string_view strict;  // after kStrictRoot
  std::string_view transitional;
};

// Longer prefixes before the shorter ones they begin with.
constexpr UriPrefix kPrefixes[] = {
    {"officeDocument/relationships/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"},
    {"officeDocument/relationships/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"},
    {"officeDocument/relationships",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"officeDocument/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"officeDocument/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"officeDocument/docPropsVTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"officeDocument/sharedTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"officeDocument/bibliography",
     "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"drawingml/spreadsheetDrawing",
     "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"schemaLibrary/main", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
};

// The first match wins: were drawingml/chart listed before drawingml/chartDrawing, a chartDrawing
// URI would match the shorter entry and keep a stray "Drawing". The pointer refers to the static
// table and stays valid.
const UriPrefix* PrefixAt(std::string_view rest) {
  for (const UriPrefix& p : kPrefixes) {
    if (rest.starts_with(p.strict)) return &p;
  }
  return nullptr;
}

}  // namespace

std::string TransitionalNamespaces(std::string xml) {
  size_t pos = xml.find(kStrictRoot);
  if (pos == std::string::npos) return xml;
  std::string out;
  // End of the input already dealt with; everything from here up to the next replacement is still
  // to be appended.
  size_t copied = 0;
  for (; pos != std::string::npos; pos = xml.find(kStrictRoot, pos + 1)) {
    // A quote just before the root marks the start of an attribute value; the same URI inside
    // running text is not touched.
    bool quoted = pos > 0 && (xml[pos - 1] == '"' || xml[pos - 1] == '\'');
    const UriPrefix* prefix =
        quoted ? PrefixAt(std::string_view(xml).substr(pos + kStrictRoot.size())) : nullptr;
    // copied stays put, so the skipped URI goes out verbatim with the next append.
    if (prefix == nullptr) continue;
    out.append(xml, copied, pos - copied);
    out += prefix->transitional;
    // For officeDocument/relationships found at 10 this is 10 + 27 + 28 = 65; a tail such as
    // /worksheet follows as ordinary text.
    copied = pos + kStrictRoot.size() + prefix->strict.size();
  }
  out.append(xml, copied, std::string::npos);
  return out;
}

std::string TransitionalUri(const std::string& uri) {
  // Transitional URIs leave here, so a second call on a result changes nothing.
  if (!uri.starts_with(kStrictRoot)) return uri;
  const UriPrefix* prefix = PrefixAt(std::string_view(uri).substr(kStrictRoot.size()));
  if (prefix == nullptr) return uri;
  return std::string(prefix->transitional) + uri.substr(kStrictRoot.size() + prefix->strict.size());
}

}  // namespace tabrix::excel
