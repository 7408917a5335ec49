// The scanner checks a whole row before it changes a byte of it: a row it gives up on is
// still intact for the parser. Entities are decoded and texts terminated only then.
#include "platform/excel/xlsx/sheet_data_scanner.h"

#include <array>
#include <cstring>

namespace tabrix::excel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char* SkipSpace(char* p, char* end) {
  while (p < end && IsSpace(*p)) ++p;
  return p;
}

// Byte by byte: the prefixes are a few bytes long, shorter than a library call takes.
bool StartsWith(const char* p, const char* end, std::string_view prefix) {
  if (size_t(end - p) < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (p[i] != prefix[i]) return false;
  }
  return true;
}

// The element or attribute name at p, moving p past it.
// Bytes by what they end: a name (kEndsName), a text (kEndsText), or a text that the parser
// would change (kSpecial). One table look-up a byte in the loops that run for every cell.
enum : unsigned char { kEndsName = 1, kEndsText = 2, kSpecial = 4 };

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> classes{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '/', '>', '=', '<'}) classes[c] |= kEndsName;
  classes['<'] |= kEndsText;
  classes['&'] |= kSpecial;
  classes['\r'] |= kSpecial;
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

unsigned char ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

std::string_view Name(char*& p, char* end) {
  char* start = p;
  while (p < end && !(ClassOf(*p) & kEndsName)) ++p;
  return std::string_view(start, size_t(p - start));
}

std::string_view LocalPart(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':') return name.substr(i + 1);
  }
  return name;
}

// The predefined entities, which the scanner decodes itself with character references.
struct Entity {
  std::string_view text;
  char decoded;
};
constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

// The length of a character reference at p ("&#65;", "&#x41;") to a character that is neither
// a surrogate nor past the last, with its code point; 0 when there is none.
size_t CharacterReference(const char* p, const char* end, uint32_t& code) {
  if (!StartsWith(p, end, "&#")) return 0;
  const char* q = p + 2;
  const bool hex = q < end && *q == 'x';
  if (hex) ++q;
  const char* digits = q;
  code = 0;
  for (; q < end && *q != ';'; ++q) {
    const char c = *q;
    uint32_t digit = 0;
    if (c >= '0' && c <= '9')
      digit = uint32_t(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = uint32_t(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = uint32_t(c - 'A' + 10);
    else
      return 0;
    code = code * (hex ? 16 : 10) + digit;
    if (code > 0x10FFFF) return 0;
  }
  if (q >= end || q == digits || code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return size_t(q + 1 - p);
}

size_t EntityLength(const char* p, const char* end) {
  for (const Entity& e : kEntities) {
    if (StartsWith(p, end, e.text)) return e.text.size();
  }
  uint32_t code = 0;
  return CharacterReference(p, end, code);
}

// Writes code as UTF-8 at out; the position after it. Never longer than its reference.
char* PutUtf8(char* out, uint32_t code) {
  if (code < 0x80) {
    *out++ = char(code);
  } else if (code < 0x800) {
    *out++ = char(0xC0 | (code >> 6));
    *out++ = char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = char(0xE0 | (code >> 12));
    *out++ = char(0x80 | ((code >> 6) & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
  } else {
    *out++ = char(0xF0 | (code >> 18));
    *out++ = char(0x80 | ((code >> 12) & 0x3F));
    *out++ = char(0x80 | ((code >> 6) & 0x3F));
    *out++ = char(0x80 | (code & 0x3F));
  }
  return out;
}

// Whether text holds only what the scanner decodes as a parser would: no entities but the
// predefined ones and character references, no carriage returns (a parser turns them into
// line feeds).
bool Plain(const char* p, const char* end) {
  for (; p < end; ++p) {
    if (*p == '\r') return false;
    if (*p == '&' && EntityLength(p, end) == 0) return false;
  }
  return true;
}

// The end of the text at p: the next '<' (null when there is none), noting whether the text
// holds an '&' or a carriage return on the way.
char* TextEnd(char* p, char* end, char stop, bool& special) {
  unsigned char seen = 0;
  for (; p < end; ++p) {
    const unsigned char c = ClassOf(*p);
    if ((c & kEndsText) || *p == stop) break;
    seen |= c;
  }
  special = seen & kSpecial;
  return p < end ? p : nullptr;
}

// One attribute of a start tag: its name and the value between the quotes.
struct Attribute {
  std::string_view name;
  char* begin;
  char* end;
  bool special;  // it holds an '&' or a carriage return
};

// Whether an attribute value the reader takes can be used as it stands: no entities.
bool Verbatim(const Attribute& attribute) { return !attribute.special; }

bool PlainValue(const Attribute& attribute) {
  return !attribute.special || Plain(attribute.begin, attribute.end);
}

// What the next token of a start tag is.
enum class TagPart { kAttribute, kOpen, kClosed, kBroken };

// The next attribute of the start tag at p, or how the tag ends; p moves past what is read.
TagPart NextAttribute(char*& p, char* end, Attribute& attribute) {
  p = SkipSpace(p, end);
  if (p >= end) return TagPart::kBroken;
  if (*p == '>') {
    ++p;
    return TagPart::kOpen;
  }
  if (*p == '/') {
    if (p + 1 >= end || p[1] != '>') return TagPart::kBroken;
    p += 2;
    return TagPart::kClosed;
  }
  attribute.name = Name(p, end);
  if (attribute.name.empty()) return TagPart::kBroken;
  p = SkipSpace(p, end);
  if (p >= end || *p != '=') return TagPart::kBroken;
  p = SkipSpace(p + 1, end);
  if (p >= end || (*p != '"' && *p != '\'')) return TagPart::kBroken;
  const char quote = *p++;
  char* close = TextEnd(p, end, quote, attribute.special);
  if (!close || *close != quote) return TagPart::kBroken;
  attribute.begin = p;
  attribute.end = close;
  p = close + 1;
  return TagPart::kAttribute;
}

// Reads past the attributes of the start tag at p (none of them is wanted); how the tag ends.
TagPart SkipAttributes(char*& p, char* end) {
  Attribute attribute;
  TagPart part;
  while ((part = NextAttribute(p, end, attribute)) == TagPart::kAttribute) {
  }
  return part;
}

// Whether the end tag of name is at p ("</name>", space allowed before '>'); p moves past it.
bool EndTag(char*& p, char* end, std::string_view name) {
  if (!StartsWith(p, end, "</")) return false;
  char* q = p + 2;
  if (!StartsWith(q, end, name)) return false;
  q = SkipSpace(q + name.size(), end);
  if (q >= end || *q != '>') return false;
  p = q + 1;
  return true;
}

// Moves p to the end of the markup that starts there and is not an element (a comment, a
// CDATA section, a processing instruction, a declaration); false when p starts an element or
// the markup is not closed.
bool SkipOther(char*& p, char* end) {
  struct Markup {
    std::string_view open, close;
  };
  static constexpr Markup kMarkups[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
  for (const Markup& m : kMarkups) {
    if (!StartsWith(p, end, m.open)) continue;
    std::string_view rest(p + m.open.size(), size_t(end - p) - m.open.size());
    size_t close = rest.find(m.close);
    if (close == std::string_view::npos) return false;
    p += m.open.size() + close + m.close.size();
    return true;
  }
  return false;
}

// The end of the element whose start tag is at p, or null when the text breaks off first. The
// names of end tags are not matched: the parser that reads the element checks them.
char* SkipElement(char* p, char* end) {
  size_t depth = 0;
  for (;;) {
    p = static_cast<char*>(std::memchr(p, '<', size_t(end - p)));
    if (!p) return nullptr;
    if (p + 1 < end && p[1] == '!') {
      if (!SkipOther(p, end)) return nullptr;
      continue;
    }
    if (p + 1 < end && p[1] == '?') {
      if (!SkipOther(p, end)) return nullptr;
      continue;
    }
    const bool closing = p + 1 < end && p[1] == '/';
    ++p;
    Attribute attribute;
    TagPart part = TagPart::kOpen;
    if (closing) {
      p = static_cast<char*>(std::memchr(p, '>', size_t(end - p)));
      if (!p) return nullptr;
      ++p;
      if (depth == 0 || --depth == 0) return p;
      continue;
    }
    Name(p, end);
    while ((part = NextAttribute(p, end, attribute)) == TagPart::kAttribute) {
    }
    if (part == TagPart::kBroken) return nullptr;
    if (part == TagPart::kOpen) ++depth;
    if (depth == 0) return p;
  }
}

char* DecodeInPlace(char* begin, char* end) {
  char* out = begin;
  for (char* in = begin; in < end;) {
    if (*in != '&') {
      *out++ = *in++;
      continue;
    }
    uint32_t code = 0;
    if (size_t length = CharacterReference(in, end, code)) {
      out = PutUtf8(out, code);
      in += length;
      continue;
    }
    for (const Entity& e : kEntities) {
      if (StartsWith(in, end, e.text)) {
        *out++ = e.decoded;
        in += e.text.size();
        break;
      }
    }
  }
  return out;
}

const char kEmpty[] = "";

}  // namespace

const char* SheetDataScanner::Keep(char* begin, char* end, bool special) {
  pending_.push_back({begin, end, special});
  return begin;
}

void SheetDataScanner::Finish() {
  for (const Span& span : pending_) *(span.special ? DecodeInPlace(span.begin, span.end) : span.end) = '\0';
  pending_.clear();
}

SheetDataScanner::Step SheetDataScanner::Next(ScannedRow& row, std::string_view& xml) {
  for (;;) {
    char* p = static_cast<char*>(std::memchr(at_, '<', size_t(end_ - at_)));
    if (!p) {
      at_ = end_;
      return Step::kEnd;
    }
    char* start = p;
    if (p + 1 < end_ && (p[1] == '!' || p[1] == '?')) {
      if (SkipOther(p, end_)) {
        at_ = p;
        continue;
      }
    } else if (p + 1 < end_ && p[1] != '/') {
      char* q = p + 1;
      const std::string_view name = Name(q, end_);
      if (!name.empty() && Is(LocalPart(name), "row") && ReadRow(p, row)) {
        at_ = p;
        return Step::kRow;
      }
      // Anything else is read by the parser, which checks it too.
      char* after = name.empty() ? nullptr : SkipElement(start, end_);
      if (after) {
        xml = std::string_view(start, size_t(after - start));
        at_ = after;
        return Step::kParse;
      }
    }
    // Broken structure: the parser says what is wrong with the rest.
    xml = std::string_view(start, size_t(end_ - start));
    at_ = end_;
    return Step::kParse;
  }
}

// The row whose start tag is at p, when it is plain; then p moves past its end.
bool SheetDataScanner::ReadRow(char*& p, ScannedRow& row) {
  pending_.clear();
  std::vector<CellParts> cells = std::move(row.cells);
  cells.clear();
  row = ScannedRow{};
  row.cells = std::move(cells);
  char* q = p + 1;
  const std::string_view name = Name(q, end_);
  struct Slot {
    std::string_view name;
    const char** value;
  };
  const Slot slots[] = {{"r", &row.r},
                        {"ht", &row.height},
                        {"customHeight", &row.customHeight},
                        {"hidden", &row.hidden},
                        {"customFormat", &row.customFormat},
                        {"s", &row.style},
                        {"outlineLevel", &row.outlineLevel}};
  Attribute attribute;
  TagPart part;
  while ((part = NextAttribute(q, end_, attribute)) == TagPart::kAttribute) {
    const bool prefixed = attribute.name.find(':') != std::string_view::npos;
    const std::string_view local = LocalPart(attribute.name);
    for (const Slot& slot : slots) {
      if (!Is(local, slot.name)) continue;
      // A prefixed attribute stands in for a missing plain one: the parser's reader sorts it out.
      if (prefixed || !PlainValue(attribute)) return false;
      if (!*slot.value) *slot.value = Keep(attribute.begin, attribute.end, attribute.special);
    }
  }
  if (part == TagPart::kBroken) return false;
  if (part == TagPart::kOpen) {
    for (;;) {
      q = SkipSpace(q, end_);
      if (q >= end_ || *q != '<') return false;
      if (EndTag(q, end_, name)) break;
      char* r = q + 1;
      const std::string_view child = Name(r, end_);
      if (!Is(LocalPart(child), "c")) return false;
      row.cells.emplace_back();
      if (!ReadCell(q, child, row.cells.back())) return false;
    }
  }
  p = q;
  Finish();
  return true;
}

// The <c> element at p; false when it is not plain.
bool SheetDataScanner::ReadCell(char*& p, std::string_view name, CellParts& cell) {
  char* q = p + 1 + name.size();
  Attribute attribute;
  TagPart part;
  while ((part = NextAttribute(q, end_, attribute)) == TagPart::kAttribute) {
    const std::string_view n = attribute.name;
    if (!Is(n, "r") && !Is(n, "s") && !Is(n, "t")) continue;
    if (!Verbatim(attribute)) return false;
    const char* value = Keep(attribute.begin, attribute.end, false);
    if (Is(n, "r")) {
      if (!cell.address) cell.address = value;
    } else if (Is(n, "s")) {
      cell.style = value;
    } else {
      cell.type = std::string_view(value, size_t(attribute.end - attribute.begin));
    }
  }
  if (part == TagPart::kBroken) return false;
  if (part == TagPart::kOpen) {
    for (;;) {
      q = SkipSpace(q, end_);
      if (q >= end_ || *q != '<') return false;
      if (EndTag(q, end_, name)) break;
      char* r = q + 1;
      const std::string_view child = Name(r, end_);
      const std::string_view local = LocalPart(child);
      if (Is(local, "v")) {
        if (!ReadText(q, child, cell.value)) return false;
      } else if (Is(local, "f")) {
        if (!ReadFormula(q, child, cell)) return false;
      } else if (Is(local, "is")) {
        if (!ReadInlineString(q, child, cell.inlineText)) return false;
      } else {
        return false;
      }
    }
  }
  p = q;
  return true;
}

// The <f> element at p. Its attributes are taken by local name, so prefixed ones go to the
// parser; the first of each name counts.
bool SheetDataScanner::ReadFormula(char*& p, std::string_view name, CellParts& cell) {
  char* q = p + 1 + name.size();
  Attribute attribute;
  TagPart part;
  const char* type = nullptr;
  const char* ref = nullptr;
  const char* shared = nullptr;
  size_t typeSize = 0;
  while ((part = NextAttribute(q, end_, attribute)) == TagPart::kAttribute) {
    const std::string_view local = LocalPart(attribute.name);
    if (!Is(local, "t") && !Is(local, "ref") && !Is(local, "si")) continue;
    if (local != attribute.name || !Verbatim(attribute)) return false;
    const char** slot = Is(local, "t") ? &type : Is(local, "ref") ? &ref : &shared;
    if (*slot) continue;
    *slot = Keep(attribute.begin, attribute.end, false);
    if (Is(local, "t")) typeSize = size_t(attribute.end - attribute.begin);
  }
  if (part == TagPart::kBroken) return false;
  const char* text = kEmpty;
  if (part == TagPart::kOpen) {
    bool special = false;
    char* lt = TextEnd(q, end_, '<', special);
    if (!lt || (special && !Plain(q, lt))) return false;
    char* close = lt;
    if (!EndTag(close, end_, name)) return false;
    text = Keep(q, lt, special);
    q = close;
  }
  cell.hasFormula = true;
  cell.formulaType = type ? std::string_view(type, typeSize) : std::string_view();
  cell.formulaRef = ref ? ref : kEmpty;
  cell.formulaShared = shared;
  cell.formulaText = text;
  p = q;
  return true;
}

// The <is> element at p when it holds one <t> and nothing else (rich text goes to the parser).
bool SheetDataScanner::ReadInlineString(char*& p, std::string_view name, const char*& text) {
  char* q = p + 1 + name.size();
  const TagPart part = SkipAttributes(q, end_);
  if (part == TagPart::kBroken) return false;
  text = nullptr;
  if (part == TagPart::kOpen) {
    for (;;) {
      q = SkipSpace(q, end_);
      if (q >= end_ || *q != '<') return false;
      if (EndTag(q, end_, name)) break;
      char* r = q + 1;
      const std::string_view child = Name(r, end_);
      if (!Is(LocalPart(child), "t") || text) return false;
      if (!ReadText(q, child, text)) return false;
    }
  }
  if (!text) text = kEmpty;
  p = q;
  return true;
}

// The text element at p (<v>, <t>), with its text; false when it holds anything but plain text.
bool SheetDataScanner::ReadText(char*& p, std::string_view name, const char*& text) {
  char* q = p + 1 + name.size();
  const TagPart part = SkipAttributes(q, end_);
  if (part == TagPart::kBroken) return false;
  if (part == TagPart::kClosed) {
    text = kEmpty;
    p = q;
    return true;
  }
  bool special = false;
  char* lt = TextEnd(q, end_, '<', special);
  if (!lt || (special && !Plain(q, lt))) return false;
  char* close = lt;
  if (!EndTag(close, end_, name)) return false;
  text = Keep(q, lt, special);
  p = close;
  return true;
}

}  // namespace tabrix::excel
