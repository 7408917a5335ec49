// A small streaming XML writer for the parts the codec generates: elements, attributes and
// text with escaping, in the order called, so that equal models give equal bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabrix::excel {

class XmlWriter {
 public:
  // Starts with the standalone XML declaration unless told otherwise (for fragments).
  explicit XmlWriter(bool declaration = true);
  // Room for about this many bytes of output, for a part whose size is known roughly.
  void Reserve(size_t bytes) { out_.reserve(out_.size() + bytes); }
  XmlWriter& Open(std::string_view name);
  XmlWriter& Attr(std::string_view name, std::string_view value);
  XmlWriter& Attr(std::string_view name, long long value);
  XmlWriter& AttrNumber(std::string_view name, double value);
  XmlWriter& Text(std::string_view text);
  XmlWriter& Raw(std::string_view xml);  // pre-serialised XML, e.g. a preserved element
  XmlWriter& Close();
  // <name val="value"/> in one call, the usual shape of SpreadsheetML properties.
  XmlWriter& Val(std::string_view name, std::string_view value);
  XmlWriter& Leaf(std::string_view name);  // <name/>
  std::string Finish();

 private:
  // Where an open element's name stands in out_, for its end tag.
  struct OpenName {
    size_t offset;
    size_t size;
  };
  void EndStartTag();
  // An attribute whose value needs no escaping (the text of a number).
  XmlWriter& AttrDigits(std::string_view name, std::string_view digits);
  std::string out_;
  std::vector<OpenName> open_;
  bool inStartTag_ = false;
};

// Shortest decimal text that reads back as the same double ("0.1", "307", "1e-05").
std::string FormatNumber(double value);

}  // namespace tabrix::excel
