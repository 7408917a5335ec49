// Encoding of A1 formula text into tokens: a tokenizer, a precedence parser that emits the
// tokens in reverse Polish order, and the reference encodings.
#include "platform/excel/xls/xls_formula_writer.h"

#include <cctype>
#include <charconv>

#include "platform/excel/model/cell_ref.h"
#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/utf16.h"
#include "platform/excel/xls/xls_formula_reader.h"
#include "platform/excel/xls/xls_functions.h"

namespace tabrix::excel::xls {
namespace {

// Encodes A1 formula text in one pass of recursive descent, with one method for each level of
// precedence from Expression down to Primary. A method first emits its operands and then its
// operator, which yields reverse Polish order without a syntax tree. The methods share the cursor
// pos_ and the output out_; a reference that is not recognised puts the cursor back so that
// another reading can be tried. References to sheets look up, and where needed extend, the
// workbook's external sheet table. Text that cannot be encoded throws Failed, which the two public
// functions turn into nullopt.
constexpr uint32_t kLastRow = 0xFFFF;
constexpr uint32_t kLastCol = 0xFF;

// Token classes: references passed to functions, values everywhere else.
enum class Use { kReference, kValue };

// Thrown from any depth of the parser to give up on the whole formula; it carries no detail.
struct Failed {};

struct RefPart {
  uint32_t row = 0, col = 0;
  bool rowAbsolute = false, colAbsolute = false;
};

// The flag bits mean relative, so they are set when there is no '$': B7 gives 0xC001, $B$7 gives
// 0x0001. ReadRefField in the reader takes the field apart the same way.
uint16_t ColField(const RefPart& p) {
  return uint16_t((p.col & 0x3FFF) | (p.rowAbsolute ? 0 : 0x8000) | (p.colAbsolute ? 0 : 0x4000));
}

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as letters, so names in UTF-8 are not cut; '$' is included so that
  // "$B$7" is read as one word.
  return std::isalnum(u) || c == '_' || c == '.' || c == '$' || u >= 0x80;
}

// "$B$7" or "B7"; also "$B" (column only) and "$7" (row only) for whole-column or whole-row areas.
std::optional<RefPart> ParsePart(std::string_view text, bool wantRow, bool wantCol) {
  RefPart p;
  size_t i = 0;
  bool colSeen = false, rowSeen = false;
  if (i < text.size() && text[i] == '$') {
    // A leading '$' is taken for the column's until it is clear whether letters follow.
    p.colAbsolute = true;
    ++i;
  }
  uint32_t col = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
    // Letters are digits in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28.
    col = col * 26 + uint32_t(std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    // Checked inside the loop so that a long word cannot overflow col; the sheet's own limit is
    // applied further down.
    if (col > 16384) return std::nullopt;
    ++i;
    colSeen = true;
  }
  if (!colSeen) {
    // No letters, so the '$' belonged to the row, as in "$7".
    p.rowAbsolute = p.colAbsolute;
    p.colAbsolute = false;
  } else if (i < text.size() && text[i] == '$') {
    p.rowAbsolute = true;
    ++i;
  }
  uint32_t row = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    row = row * 10 + uint32_t(text[i] - '0');
    if (row > 1048576) return std::nullopt;
    ++i;
    rowSeen = true;
  }
  // The text must be used up and have exactly the parts asked for, so "B" is no cell and "B7" no
  // column.
  if (i != text.size() || colSeen != wantCol || rowSeen != wantRow) return std::nullopt;
  // Limits of a binary sheet: IV65536 is the last cell, and IW1 is not a reference here.
  if ((colSeen && (col == 0 || col - 1 > kLastCol)) ||
      (rowSeen && (row == 0 || row - 1 > kLastRow)))
    return std::nullopt;
  p.col = colSeen ? col - 1 : 0;
  p.row = rowSeen ? row - 1 : 0;
  return p;
}

class Encoder {
 public:
  Encoder(const std::string& text, FormulaTables& tables) : text_(text), tables_(tables) {}

  std::string Formula() {
    Expression(Use::kValue);
    Space();
    // The grammar stops at the first thing it does not know, so leftover text means a syntax
    // error.
    if (pos_ != text_.size()) throw Failed{};
    return out_.Take();
  }

  // A list of sheet references joined by unions, as defined names keep them.
  std::string ReferenceList() {
    size_t count = 0;
    do {
      Space();
      if (!Reference(Use::kReference, true)) throw Failed{};
      // The union token joins the two references before it, so it follows the second and each
      // later one: a, b, union, c, union.
      if (++count > 1) out_.U8(0x10);
      Space();
    } while (Eat(','));
    if (pos_ != text_.size()) throw Failed{};
    std::string tokens = out_.Take();
    if (count == 1) return tokens;
    ByteWriter wrapped;
    // A list with unions goes inside a token that carries the length of its tokens in bytes; a
    // single reference needs no wrapping.
    wrapped.U8(0x29).U16(uint32_t(tokens.size())).Bytes(tokens);
    return wrapped.Take();
  }

 private:
  void Space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) ++pos_;
  }
  bool Peek(std::string_view what) {
    // Spaces are passed over even when the match then fails, so testing several operators in turn
    // costs nothing and blanks may stand before any of them.
    Space();
    return text_.compare(pos_, what.size(), what) == 0;
  }
  bool Eat(std::string_view what) {
    if (!Peek(what)) return false;
    pos_ += what.size();
    return true;
  }
  bool Eat(char c) { return Eat(std::string_view(&c, 1)); }

  void Expression(Use use) {
    Concatenation(use);
    for (;;) {
      // The two-character operators come first: "<" would otherwise match the start of "<=" and
      // leave "=" behind. The token values are those of the operator table in the reader's Binary.
      static constexpr std::pair<std::string_view, uint8_t> kOps[] = {
          {"<>", 0x0E}, {"<=", 0x0A}, {">=", 0x0C}, {"<", 0x09}, {">", 0x0D}, {"=", 0x0B}};
      bool matched = false;
      for (const auto& [op, token] : kOps) {
        if (Eat(op)) {
          Concatenation(Use::kValue);
          out_.U8(token);
          matched = true;
          break;
        }
      }
      if (!matched) return;
    }
  }
  void Concatenation(Use use) {
    Additive(use);
    while (Eat('&')) {
      Additive(Use::kValue);
      out_.U8(0x08);
    }
  }
  // The operator is emitted as soon as its right operand is done, which groups from the left:
  // 1-2-3 becomes 1 2 - 3 -, that is (1-2)-3.
  void Additive(Use use) {
    Term(use);
    for (;;) {
      if (Eat('+')) {
        Term(Use::kValue);
        out_.U8(0x03);
      } else if (Eat('-')) {
        Term(Use::kValue);
        out_.U8(0x04);
      } else {
        return;
      }
    }
  }
  void Term(Use use) {
    Power(use);
    for (;;) {
      if (Eat('*')) {
        Power(Use::kValue);
        out_.U8(0x05);
      } else if (Eat('/')) {
        Power(Use::kValue);
        out_.U8(0x06);
      } else {
        return;
      }
    }
  }
  // Powers group from the left too: 2^3^2 is (2^3)^2 = 64.
  void Power(Use use) {
    Unary(use);
    while (Eat('^')) {
      Unary(Use::kValue);
      out_.U8(0x07);
    }
  }
  // A sign binds tighter than '^', as in spreadsheets: -2^2 emits 2, minus, 2, power and gives 4.
  // The recursion allows repeated signs, and a percent sign is applied before them.
  void Unary(Use use) {
    if (Eat('-')) {
      Unary(Use::kValue);
      out_.U8(0x13);
    } else if (Eat('+')) {
      Unary(Use::kValue);
      out_.U8(0x12);
    } else {
      Primary(use);
      while (Eat('%')) out_.U8(0x14);
    }
  }

  void Primary(Use use) {
    Space();
    if (pos_ >= text_.size()) throw Failed{};
    char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      Expression(use);
      if (!Eat(')')) throw Failed{};
      // The order of tokens already fixes the evaluation; this token keeps the parentheses so that
      // the text can be restored.
      out_.U8(0x15);
    } else if (c == '"') {
      StringLiteral();
    } else if (c == '#') {
      ErrorLiteral();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      // A digit may open a whole-row area such as 1:3, so a reference is tried first. When it
      // fails, the cursor is unmoved and the number is read from its start.
      if (!Reference(use, false)) NumberLiteral();
    } else if (!Reference(use, false)) {
      Word(use);
    }
  }

  void NumberLiteral() {
    double value = 0;
    auto result = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
    // A number too large for a double fails as well as one that is malformed.
    if (result.ec != std::errc()) throw Failed{};
    pos_ = size_t(result.ptr - text_.data());
    // Whole numbers up to 65535 take the short two-byte token; 65536 or 0.5 takes the eight-byte
    // one. The range is tested before the conversion, which is undefined for values outside
    // uint32_t.
    if (value >= 0 && value <= 65535 && value == double(uint32_t(value))) {
      out_.U8(0x1E).U16(uint32_t(value));
    } else {
      out_.U8(0x1F).F64(value);
    }
  }

  void StringLiteral() {
    std::string value;
    for (++pos_;; ++pos_) {
      if (pos_ >= text_.size()) throw Failed{};
      if (text_[pos_] == '"') {
        // A doubled quote stands for one quote in the value; a single one ends the literal.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          value += '"';
          ++pos_;
          continue;
        }
        ++pos_;
        break;
      }
      value += text_[pos_];
    }
    std::string utf16 = Utf16FromUtf8(value);
    // The length is one byte and counts UTF-16 units, so a character outside the basic plane
    // counts as two.
    if (utf16.size() / 2 > 255) throw Failed{};
    out_.U8(0x17).U8(uint32_t(utf16.size() / 2)).U8(1).Bytes(utf16);
  }

  void ErrorLiteral() {
    for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
      if (Eat(e)) {
        // Every text in this list must also be in the reader's error table, since the result of
        // ErrorCode is used without a check.
        out_.U8(0x1C).U8(*ErrorCode(e));
        return;
      }
    }
    throw Failed{};
  }

  // A function call, a Boolean or a defined name.
  void Word(Use use) {
    size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    std::string word = text_.substr(start, pos_ - start);
    if (word.empty()) throw Failed{};
    // Tested before Booleans and names, so TRUE() is a call and TRUE a constant. Peek passes over
    // spaces, so a blank before the parenthesis is accepted.
    if (Peek("(")) {
      Call(word);
      return;
    }
    std::string upper = word;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (upper == "TRUE" || upper == "FALSE") {
      out_.U8(0x1D).U8(upper == "TRUE" ? 1 : 0);
      return;
    }
    for (size_t i = 0; i < tables_.names.size(); ++i) {
      if (tables_.names[i] == word) {
        // Name indices are 1-based, the reverse of the reader's Name; both token values are the
        // same token in different classes.
        out_.U8(use == Use::kReference ? 0x23 : 0x43).U16(uint32_t(i + 1)).U16(0);
        return;
      }
    }
    throw Failed{};
  }

  void Call(const std::string& name) {
    const FunctionInfo* f = FunctionByName(name);
    if (!f) throw Failed{};
    Eat('(');
    size_t count = 0;
    if (!Eat(')')) {
      do {
        Space();
        // Nothing between separators is a missing argument and still counts: IF(A1,,2) has three,
        // while "()" never enters the loop and has none.
        if (Peek(",") || Peek(")")) {
          out_.U8(0x16);
        } else {
          // Arguments are parsed as references, so that a range reaches the function as a range
          // and not as a value.
          Expression(Use::kReference);
        }
        ++count;
      } while (Eat(','));
      if (!Eat(')')) throw Failed{};
    }
    if (count > 30) throw Failed{};
    if (f->args >= 0) {
      // This token holds no argument count. The reader takes the count from the function table, so
      // another number of arguments would take the wrong operands off its stack.
      if (size_t(f->args) != count) throw Failed{};
      out_.U8(0x41).U16(f->index);
    } else {
      out_.U8(0x42).U8(uint32_t(count)).U16(f->index);
    }
  }

  // The sheet prefix at the cursor ("Data!", "'My Sheet'!"); the external sheet index, or
  // nullopt (and the cursor unmoved) when there is none.
  std::optional<uint16_t> SheetPrefix() {
    size_t start = pos_;
    std::string name;
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      for (++pos_;; ++pos_) {
        if (pos_ >= text_.size()) {
          pos_ = start;
          return std::nullopt;
        }
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            // Apostrophes in a quoted name are doubled: 'It''s'! names the sheet It's.
            name += '\'';
            ++pos_;
            continue;
          }
          ++pos_;
          break;
        }
        name += text_[pos_];
      }
    } else {
      while (pos_ < text_.size() && IsWordChar(text_[pos_])) name += text_[pos_++];
      if (pos_ + 1 < text_.size() && text_[pos_] == ':' &&
          IsWordChar(text_[pos_ + 1])) {  // a span of sheets
        size_t colon = pos_++;
        std::string last;
        while (pos_ < text_.size() && IsWordChar(text_[pos_])) last += text_[pos_++];
        // Only a '!' after the second word makes this a span of sheets, as in Jan:Mar!A1. For
        // A1:B2 the cursor goes back to the colon, and the test below then finds no prefix.
        if (pos_ < text_.size() && text_[pos_] == '!') {
          name += ":" + last;
        } else {
          pos_ = colon;
        }
      }
    }
    if (pos_ >= text_.size() || text_[pos_] != '!') {
      pos_ = start;
      return std::nullopt;
    }
    ++pos_;
    std::string first = name, last = name;
    // The name is split here for both forms, so a span inside quotes such as 'Jan:My Sheet'! works
    // too. A single sheet is stored as a span from itself to itself.
    if (size_t colon = name.find(':'); colon != std::string::npos) {
      first = name.substr(0, colon);
      last = name.substr(colon + 1);
    }
    return tables_.ExternSheet(SheetIndex(first), SheetIndex(last));
  }

  uint16_t SheetIndex(const std::string& name) const {
    for (size_t i = 0; i < tables_.sheets.size(); ++i) {
      if (tables_.sheets[i] == name) return uint16_t(i);
    }
    // After a '!' the text can only be a sheet reference, so an unknown sheet fails the formula
    // instead of trying another reading.
    throw Failed{};
  }

  std::string ReadWord() {
    size_t start = pos_;
    while (pos_ < text_.size() && (IsWordChar(text_[pos_]) && text_[pos_] != '.')) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // A cell, an area, whole columns or whole rows, with an optional sheet prefix; false (and
  // the cursor unmoved) when the text there is no reference.
  bool Reference(Use use, bool needSheet) {
    Space();
    size_t start = pos_;
    std::optional<uint16_t> sheet = SheetPrefix();
    if (needSheet && !sheet) return false;
    std::string first = ReadWord();
    std::optional<RefPart> a, b;
    bool area = false;
    if (pos_ < text_.size() && text_[pos_] == ':') {
      size_t colon = pos_++;
      std::string second = ReadWord();
      // The forms are tried in turn as (row, column): cells, whole columns, whole rows. Both ends
      // must have the same form, so A1:C is no area.
      for (auto [row, col] :
           {std::pair(true, true), std::pair(false, true), std::pair(true, false)}) {
        a = ParsePart(first, row, col);
        b = ParsePart(second, row, col);
        if (a && b) {
          // The side left open gets the sheet's full extent, by which the reader recognises whole
          // rows and columns: B:C is stored as rows 0 to 65535.
          if (!col) a->col = 0, b->col = kLastCol, a->colAbsolute = b->colAbsolute = true;
          if (!row) a->row = 0, b->row = kLastRow, a->rowAbsolute = b->rowAbsolute = true;
          break;
        }
      }
      area = a && b;
      // The colon is given back, and the first word may still be a cell by itself.
      if (!area) pos_ = colon;
    }
    if (!area) a = ParsePart(first, true, true);
    // A word followed by '(' is a function, and one that goes on is a name, even if its start
    // reads as a cell.
    if (!a || (pos_ < text_.size() && (text_[pos_] == '(' || IsWordChar(text_[pos_])))) {
      pos_ = start;
      return false;
    }
    // The class bits are joined with the token's low bits: A1:B2 as an argument is 0x25, while A1
    // as a whole formula is 0x44.
    uint8_t cls = use == Use::kReference ? 0x20 : 0x40;
    if (area) {
      // Corners may be given in any order, but the first one stored is the top left: C1:A3 is
      // stored as A1:C3.
      if (b->row < a->row) std::swap(a->row, b->row);
      if (b->col < a->col) std::swap(a->col, b->col);
      out_.U8(cls | (sheet ? 0x1B : 0x05));
      if (sheet) out_.U16(*sheet);
      out_.U16(a->row).U16(b->row).U16(ColField(*a)).U16(ColField(*b));
    } else {
      out_.U8(cls | (sheet ? 0x1A : 0x04));
      if (sheet) out_.U16(*sheet);
      out_.U16(a->row).U16(ColField(*a));
    }
    return true;
  }

  const std::string& text_;
  FormulaTables& tables_;
  size_t pos_ = 0;
  ByteWriter out_;
};

}  // namespace

uint16_t FormulaTables::ExternSheet(uint16_t first, uint16_t last) {
  // A pair already in the table is reused. New ones are only appended, because tokens already
  // written hold the indices of earlier entries.
  for (size_t i = 0; i < externSheets.size(); ++i) {
    if (externSheets[i][0] == first && externSheets[i][1] == last) return uint16_t(i);
  }
  externSheets.push_back({first, last});
  return uint16_t(externSheets.size() - 1);
}

std::optional<std::string> EncodeFormula(const std::string& text, FormulaTables& tables) {
  try {
    std::string tokens = Encoder(text, tables).Formula();
    // Text that parses but needs more than 1800 bytes of tokens also counts as not encodable.
    if (tokens.size() > 1800) return std::nullopt;
    return tokens;
  } catch (const Failed&) {
    return std::nullopt;
  }
}

std::optional<std::string> EncodeNameFormula(const std::string& text, FormulaTables& tables) {
  try {
    // Accepts only references that name their sheet, such as Data!$A$1:$B$2,Data!$D$1; a constant
    // or a function call gives nullopt.
    return Encoder(text, tables).ReferenceList();
  } catch (const Failed&) {
    return std::nullopt;
  }
}

}  // namespace tabrix::excel::xls
