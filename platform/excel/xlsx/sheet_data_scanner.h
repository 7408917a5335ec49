// A tokenizer over the text inside a worksheet's <sheetData> element that hands out its rows
// and cells without building a document. It reads the plain rows writers produce (cells of
// <v>, <f> and an <is> of one <t>, with the predefined entities and character references); a
// row it does not read itself, with comments, rich text or other elements, is handed back as
// XML text for a parser. Texts are decoded and terminated in place, so the scanned text must stay
// alive while a row's values are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tabrix::excel {

// Short names and values compared byte by byte: shorter than a library call takes.
inline bool Is(std::string_view text, std::string_view expected) {
  if (text.size() != expected.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != expected[i]) return false;
  }
  return true;
}

// What the reader takes from one <c> element. Pointers are NUL-terminated texts.
struct CellParts {
  const char* address = nullptr;  // the r attribute; null when missing
  const char* style = nullptr;    // the s attribute; null when missing
  std::string_view type;          // the t attribute
  const char* value = nullptr;    // the <v> text; null without a <v>
  bool hasFormula = false;
  std::string_view formulaType;         // the <f> element's t attribute
  const char* formulaRef = "";          // its ref attribute
  const char* formulaShared = nullptr;  // its si attribute; null when missing
  const char* formulaText = "";         // its text
  const char* inlineText = nullptr;     // the text of a plain <is>; null without one
};

// The attributes a row's reader takes (NUL-terminated; null when missing) and its cells.
struct ScannedRow {
  const char* r = nullptr;
  const char* height = nullptr;
  const char* customHeight = nullptr;
  const char* hidden = nullptr;
  const char* customFormat = nullptr;
  const char* style = nullptr;
  const char* outlineLevel = nullptr;
  std::vector<CellParts> cells;
};

class SheetDataScanner {
 public:
  enum class Step {
    kRow,    // a row was read into the row given
    kParse,  // XML to be read by a parser: a row, or the rest when its structure is broken
    kEnd,
  };

  // The text between the <sheetData> start and end tags; it is changed as it is read.
  SheetDataScanner(char* begin, char* end) : at_(begin), end_(end) {}

  // The next row. With kParse, xml is the text to parse (it holds whole elements unless the
  // text is malformed, which the parser then reports).
  Step Next(ScannedRow& row, std::string_view& xml);

 private:
  struct Span {
    char* begin;
    char* end;
    bool special;
  };
  bool ReadRow(char*& p, ScannedRow& row);
  bool ReadCell(char*& p, std::string_view name, CellParts& cell);
  bool ReadFormula(char*& p, std::string_view name, CellParts& cell);
  bool ReadInlineString(char*& p, std::string_view name, const char*& text);
  bool ReadText(char*& p, std::string_view name, const char*& text);
  // Notes a text to be terminated, and decoded when special (it holds an entity), once the row is whole.
  const char* Keep(char* begin, char* end, bool special);
  void Finish();

  std::vector<Span> pending_;  // texts of the row being read, decoded once it is whole

  char* at_;
  char* end_;
};

}  // namespace tabrix::excel
