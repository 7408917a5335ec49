// Helpers for reading parts with pugixml: parsing with a clear error naming the part, and
// attribute and child access by local name (prefixes differ between producers).
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabrix::excel {

// Parses a part; throws FileError(kCorrupt) naming the part and the parser's message.
void ParseXml(pugi::xml_document& doc, const std::string& text, const std::string& partName);
// The same without a copy: the document points into text, which it changes; text must stay
// alive and untouched as long as doc is used.
void ParseXmlInPlace(pugi::xml_document& doc, std::string& text, const std::string& partName);
// Parses text in place as ParseXmlInPlace does, with extra parser options; the parser's result.
pugi::xml_parse_result LoadXmlInPlace(pugi::xml_document& doc, char* text, size_t size, unsigned extraOptions = 0);
// Throws the error ParseXml throws for a failed result, naming offset as the place in the part.
[[noreturn]] void ThrowMalformedXml(const pugi::xml_parse_result& result, const std::string& partName, size_t offset);
// The root element, which must have the local name expected; throws FileError otherwise.
pugi::xml_node RootElement(const pugi::xml_document& doc, std::string_view localName,
                           const std::string& partName);

std::string_view LocalName(const pugi::xml_node& node);
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);
// An attribute by local name ("r:id" is found as "id" only when no plain "id" exists).
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName);
// The r:id attribute (the relationships namespace, whatever its prefix).
std::string RelationshipId(const pugi::xml_node& node);

// The conversions of attribute values the Attr functions make, on the value's text.
bool BoolText(std::string_view text, bool fallback);
std::optional<double> DoubleText(const char* text);
std::optional<long long> IntText(std::string_view text);

bool AttrBool(const pugi::xml_node& node, std::string_view name, bool fallback);
std::optional<double> AttrDouble(const pugi::xml_node& node, std::string_view name);
std::optional<long long> AttrInt(const pugi::xml_node& node, std::string_view name);
std::string AttrText(const pugi::xml_node& node, std::string_view name);
// The "val" attribute of a child element; fallback when the child is missing.
std::string ChildVal(const pugi::xml_node& node, std::string_view child, const std::string& fallback = {});
// The root's namespace declarations (and mc:Ignorable) that a kept element may need, leaving
// out the standard ones every writer declares anyway.
std::vector<std::pair<std::string, std::string>> RootNamespaces(const pugi::xml_node& root);
// An element serialised back to text (no indentation), for preserving it.
std::string SerializeElement(const pugi::xml_node& node);

}  // namespace tabrix::excel
