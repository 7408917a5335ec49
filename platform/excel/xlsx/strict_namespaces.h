// Strict packages name their namespaces and relationship types under their own URIs; the
// readers and writers know the transitional ones. This maps the first onto the second, so a
// Strict package reads like a transitional one and saves in the transitional form.
#pragma once

#include <string>

namespace tabrix::excel {

// The XML text (a part or a .rels file) with every quoted Strict namespace or relationship
// type URI replaced by its transitional counterpart; other text is left as it is.
std::string TransitionalNamespaces(std::string xml);
// One URI (a relationship type, a namespace) in its transitional form.
std::string TransitionalUri(const std::string& uri);

}  // namespace tabrix::excel
