// What the model keeps from a file without understanding it, so that saving does not lose it:
// whole parts (images, themes, document properties, printer settings, ...) with their
// relationships, and XML elements of known parts that the model does not interpret.
#pragma once

#include <string>
#include <vector>

namespace tabrix::excel {

// A part of the package copied byte for byte (its own .rels file is a part too).
struct PreservedPart {
  std::string path;         // inside the package, no leading '/': "xl/media/image1.png"
  std::string contentType;  // empty when the part needs none (rels files)
  std::string data;
  bool operator==(const PreservedPart&) const = default;
};

// A relationship from a part the model writes to a preserved part or an external target.
struct PreservedRelationship {
  std::string id;      // kept, so that preserved XML that names it stays valid
  std::string type;    // relationship type URI
  std::string target;  // as written in the source .rels file, relative to its part
  bool external = false;
  bool operator==(const PreservedRelationship&) const = default;
};

// An XML element of a known part kept as text, with the name that places it in the part.
struct PreservedElement {
  std::string name;  // local name, e.g. "sheetViews"
  std::string xml;   // the element serialised, prefixes as in the source
  bool operator==(const PreservedElement&) const = default;
};

// An element named kPageSetupRelationship holds, as its xml, the relationship id of the
// printer settings that the sheet's <pageSetup> names.
inline constexpr const char* kPageSetupRelationship = "pageSetup@r:id";

// The unknown pieces around one part that the model writes.
struct PreservedXml {
  std::vector<std::pair<std::string, std::string>> rootNamespaces;  // xmlns:* of the root
  std::vector<PreservedElement> elements;
  std::vector<PreservedRelationship> relationships;
  bool operator==(const PreservedXml&) const = default;
};

}  // namespace tabrix::excel
