// Decoding of formula tokens into A1 text.
#include "platform/excel/xls/xls_formula_reader.h"

#include <charconv>

#include "platform/excel/model/cell_ref.h"
#include "platform/excel/model/workbook.h"
#include "platform/excel/xls/biff_record.h"
#include "platform/excel/xls/xls_functions.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {
namespace {

// Turns a formula's binary tokens into A1 text by running them as a stack program: operands push
// text, and operators and functions replace the texts they use with one joined text. Run takes
// tokens one at a time through Step, which hands tokens that exist in several classes to Operand.
// Both cursors only move forward, so a token must consume exactly its own bytes or the next one is
// misread. An unknown token, a missing operand or data that ends early gives nullopt, never
// partial text. Error texts and codes are looked up in one table in both directions.
constexpr uint32_t kLastRow = 0xFFFF;
constexpr uint32_t kLastCol = 0xFF;
constexpr size_t kMaxStack = 4096;

const std::pair<uint8_t, std::string_view> kErrors[] = {
    {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
    {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};

// to_chars gives the shortest digits that read back as the same double, whatever the locale; 32
// characters hold any of them. Its exponent mark is raised to the form formulas use: 1e+20 becomes
// 1E+20.
std::string NumberText(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string out(text, result.ptr);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

// A quote inside the text is written twice, so a"b becomes "a""b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Both indices are 0-based; a part that is not relative gets a '$' in the text.
struct RefField {
  uint32_t row, col;
  bool rowRelative, colRelative;
};

// A row and column field pair; in shared formulas relative parts are offsets from the cell.
RefField ReadRefField(uint16_t row, uint16_t colField, bool offsets, uint32_t baseRow,
                      uint32_t baseCol) {
  // The column field also carries the flags of the pair: bit 15 makes the row relative, bit 14 the
  // column, and the low 14 bits are the column. 0xC001 is column B with both parts relative.
  RefField f{row, uint32_t(colField & 0x3FFF), (colField & 0x8000) != 0, (colField & 0x4000) != 0};
  // The row offset is a signed 16-bit number and wraps at the sheet's edge: from base row 4,
  // 0xFFFE is -2 and gives row 2.
  if (offsets && f.rowRelative) f.row = (baseRow + uint32_t(int16_t(row))) & kLastRow;
  // The column offset is only the low byte, signed, and wraps at 256 columns: from column 1, an
  // offset of -2 gives 255, column IV.
  if (offsets && f.colRelative) f.col = (baseCol + uint32_t(int8_t(colField & 0xFF))) & kLastCol;
  return f;
}

// Row 6, column 1 with only the column relative gives "B$7".
std::string CellText(const RefField& f) {
  return (f.colRelative ? "" : "$") + ColumnLetters(f.col + 1) + (f.rowRelative ? "" : "$") +
         std::to_string(f.row + 1);
}

std::string AreaText(const RefField& a, const RefField& b) {
  // Columns are tested before rows, so an area over the whole sheet is written as A:IV, not as
  // 1:65536.
  if (a.row == 0 && b.row == kLastRow) {  // whole columns
    return (a.colRelative ? "" : "$") + ColumnLetters(a.col + 1) + ":" +
           (b.colRelative ? "" : "$") + ColumnLetters(b.col + 1);
  }
  if (a.col == 0 && b.col == kLastCol) {  // whole rows
    return (a.rowRelative ? "" : "$") + std::to_string(a.row + 1) + ":" +
           (b.rowRelative ? "" : "$") + std::to_string(b.row + 1);
  }
  return CellText(a) + ":" + CellText(b);
}

class Decoder {
 public:
  // names is kept by reference and must outlive the decoder.
  Decoder(std::string_view tokens, std::string_view extra, uint32_t row, uint32_t col,
          const FormulaNames& names)
      : in_(tokens), extra_(extra), row_(row), col_(col), names_(names) {}

  std::optional<std::string> Run() {
    while (!in_.AtEnd()) {
      if (!Step()) return std::nullopt;
      // Checked after each token, so a long run of operands cannot grow the stack without limit.
      if (stack_.size() > kMaxStack) return std::nullopt;
    }
    // Leftover operands, or no tokens at all, mean that the formula was not understood.
    if (stack_.size() != 1) return std::nullopt;
    return stack_.back();
  }

 private:
  bool Step() {
    uint8_t token = in_.U8();
    // The range is exactly that of the operator table in Binary, which is indexed without a
    // further check.
    if (token >= 0x03 && token <= 0x11) return Binary(token);
    switch (token) {
      case 0x12:
        return Unary("+", "");
      case 0x13:
        return Unary("-", "");
      case 0x14:
        return Unary("", "%");
      case 0x15:
        return Unary("(", ")");
      case 0x16:
        // A missing argument still takes a stack entry, so that argument counts stay right:
        // IF(A1,,2) has three.
        stack_.push_back("");
        return true;
      case 0x17:
        stack_.push_back(Quoted(in_.String8()));
        return true;
      case 0x19:
        return Attribute();
      case 0x1C:
        stack_.push_back(ErrorText(in_.U8()));
        return true;
      case 0x1D:
        stack_.push_back(in_.U8() ? "TRUE" : "FALSE");
        return true;
      case 0x1E:
        stack_.push_back(std::to_string(in_.U16()));
        return true;
      case 0x1F:
        stack_.push_back(NumberText(in_.F64()));
        return true;
      default:
        break;
    }
    if (token < 0x20 || token >= 0x80) return false;
    // Operand tokens come in three classes that differ in bits 5 and 6 but read alike in text, so
    // 0x24, 0x44 and 0x64 all become 0x24.
    return Operand(uint8_t((token & 0x1F) | 0x20));
  }

  bool Operand(uint8_t base) {
    switch (base) {
      case 0x20:
        return ArrayConstant();
      case 0x21:
        return Function(false);
      case 0x22:
        return Function(true);
      case 0x23:
        return Name();
      case 0x24:
        return Ref(false, std::string());
      case 0x25:
        return Area(false, std::string());
      case 0x26:
      case 0x27:
        in_.Skip(6);
        return true;  // the subexpression follows
      case 0x28:
      case 0x29:
      case 0x2E:
      case 0x2F:
        // These tokens push nothing; only their two bytes are passed over.
        in_.Skip(2);
        return true;
      case 0x2A:
        // The reference is gone, but its place in the token must still be skipped: 4 bytes for a
        // cell, 8 for an area, and 2 more where a sheet index precedes them.
        in_.Skip(4);
        stack_.push_back("#REF!");
        return true;
      case 0x2B:
        in_.Skip(8);
        stack_.push_back("#REF!");
        return true;
      case 0x2C:
        return Ref(true, std::string());
      case 0x2D:
        return Area(true, std::string());
      case 0x39:
        return ExternalName();
      case 0x3A:
      case 0x3B:
        return Reference3d(base);
      case 0x3C:
        in_.Skip(6);
        stack_.push_back("#REF!");
        return true;
      case 0x3D:
        in_.Skip(10);
        stack_.push_back("#REF!");
        return true;
      default:
        return false;
    }
  }

  bool Binary(uint8_t token) {
    static constexpr std::string_view kOps[] = {
        "+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>", " ", ",", ":"};
    if (stack_.size() < 2) return false;
    // The right operand was pushed last, so it comes off first: with "1" and "2" on the stack, '-'
    // gives "1-2". No parentheses are added here; they have a token of their own, handled by
    // Unary.
    std::string b = std::move(stack_.back());
    stack_.pop_back();
    stack_.back() += std::string(kOps[token - 0x03]) + b;
    return true;
  }

  bool Unary(std::string_view before, std::string_view after) {
    if (stack_.empty()) return false;
    stack_.back() = std::string(before) + stack_.back() + std::string(after);
    return true;
  }

  bool Attribute() {
    uint8_t kind = in_.U8();
    uint16_t data = in_.U16();
    // The table has data + 1 entries of two bytes, which have no counterpart in the text.
    if (kind & 0x04) in_.Skip(size_t(data + 1) * 2);  // the jump table of CHOOSE
    // A SUM of one argument can be stored as an attribute instead of a function call.
    if (kind & 0x10) return Unary("SUM(", ")");
    return true;
  }

  bool Function(bool variable) {
    size_t count = 0;
    // The low seven bits are the argument count.
    if (variable) count = in_.U8() & 0x7F;
    uint16_t index = in_.U16() & 0x7FFF;
    std::string name;
    if (index == 255) {  // an add-in or macro function: its name is the first argument
      if (count == 0 || stack_.size() < count) return false;
      name = stack_[stack_.size() - count];
    } else {
      const FunctionInfo* f = FunctionByIndex(index);
      if (!f) return false;
      name = std::string(f->name);
      if (!variable) {
        // A negative args marks a function with a varying count, which this token form cannot
        // express.
        if (f->args < 0) return false;
        count = size_t(f->args);
      }
    }
    if (stack_.size() < count) return false;
    std::string call = name + "(";
    // For index 255 the name sits below the real arguments and is left out of the list: "MyFn",
    // "1", "2" with count 3 gives MyFn(1,2). Without arguments the loop does not run and the call
    // ends in "()".
    size_t first = stack_.size() - count + (index == 255 ? 1 : 0);
    for (size_t i = first; i < stack_.size(); ++i) call += (i > first ? "," : "") + stack_[i];
    stack_.resize(stack_.size() - count);
    stack_.push_back(call + ")");
    return true;
  }

  bool Name() {
    uint16_t index = in_.U16();
    in_.Skip(2);
    // Name indices are 1-based; 0 names nothing.
    if (index == 0 || index > names_.names.size()) return false;
    stack_.push_back(names_.names[index - 1]);
    return true;
  }

  bool ExternalName() {
    uint16_t xti = in_.U16(), index = in_.U16();
    in_.Skip(2);
    if (xti >= names_.externSheets.size()) return false;
    uint16_t book = names_.externSheets[xti][0];
    // Only names of this workbook can be looked up, so a name of any other supporting book makes
    // the formula unreadable.
    if (book >= names_.selfBooks.size() || !names_.selfBooks[book]) return false;
    if (index == 0 || index > names_.names.size()) return false;
    stack_.push_back(names_.names[index - 1]);
    return true;
  }

  bool Ref(bool offsets, const std::string& prefix) {
    uint16_t row = in_.U16(), col = in_.U16();
    stack_.push_back(prefix + CellText(ReadRefField(row, col, offsets, row_, col_)));
    return true;
  }

  bool Area(bool offsets, const std::string& prefix) {
    // Both rows come before both columns, the order in which the encoder writes them.
    uint16_t r1 = in_.U16(), r2 = in_.U16(), c1 = in_.U16(), c2 = in_.U16();
    stack_.push_back(prefix + AreaText(ReadRefField(r1, c1, offsets, row_, col_),
                                       ReadRefField(r2, c2, offsets, row_, col_)));
    return true;
  }

  bool Reference3d(uint8_t base) {
    uint16_t xti = in_.U16();
    std::optional<std::string> prefix = SheetPrefix(xti);
    if (!prefix) return false;
    return base == 0x3A ? Ref(false, *prefix) : Area(false, *prefix);
  }

  std::optional<std::string> SheetPrefix(uint16_t xti) const {
    if (xti >= names_.externSheets.size()) return std::nullopt;
    auto [book, first, last] = names_.externSheets[xti];
    if (book >= names_.selfBooks.size() || !names_.selfBooks[book]) return std::nullopt;
    // A sheet index outside the list does not fail the formula: the prefix becomes #REF! and the
    // cell still follows it.
    if (first >= names_.sheets.size() || last >= names_.sheets.size()) return std::string("#REF!");
    const std::string& from = names_.sheets[first];
    if (last == first) return QuoteSheetName(from) + "!";
    const std::string& to = names_.sheets[last];
    // Names that need no quotes are joined directly, as in Jan:Mar!.
    if (QuoteSheetName(from) == from && QuoteSheetName(to) == to) return from + ":" + to + "!";
    std::string span = QuoteSheetName(from + ":" + to);  // one pair of quotes around the span
    return span + "!";
  }

  bool ArrayConstant() {
    in_.Skip(7);
    // Dimensions are stored less one. Values follow row by row, so 2 columns and 2 rows read as
    // {1,2;3,4}. The values come from extra_, where arrays lie in the order of their tokens.
    uint32_t cols = extra_.U8() + 1u;
    uint32_t rows = extra_.U16() + 1u;
    std::string text = "{";
    for (uint32_t r = 0; r < rows; ++r) {
      for (uint32_t c = 0; c < cols; ++c) {
        if (c > 0) text += ',';
        text += ArrayValue();
      }
      if (r + 1 < rows) text += ';';
    }
    stack_.push_back(text + "}");
    return true;
  }

  std::string ArrayValue() {
    uint8_t kind = extra_.U8();
    switch (kind) {
      case 0x01:
        return NumberText(extra_.F64());
      case 0x02:
        return Quoted(extra_.String16());
      case 0x04: {
        uint8_t v = extra_.U8();
        // Every value but a string takes 8 bytes after its kind; the unused ones must be skipped
        // to reach the next value.
        extra_.Skip(7);
        return v ? "TRUE" : "FALSE";
      }
      case 0x10: {
        uint8_t v = extra_.U8();
        extra_.Skip(7);
        return ErrorText(v);
      }
      default:
        extra_.Skip(8);
        return "";
    }
  }

  RecordCursor in_;
  RecordCursor extra_;
  uint32_t row_, col_;
  const FormulaNames& names_;
  // The texts of operands not yet used, the latest at the back.
  std::vector<std::string> stack_;
};

}  // namespace

std::optional<std::string> DecodeFormula(std::string_view tokens, std::string_view extra,
                                         uint32_t row, uint32_t col, const FormulaNames& names) {
  try {
    return Decoder(tokens, extra, row, col, names).Run();
  } catch (const FileError&) {
    return std::nullopt;  // tokens that end early: the formula is unreadable, the cell is not
  }
}

std::string ErrorText(uint8_t code) {
  for (const auto& [c, text] : kErrors) {
    if (c == code) return std::string(text);
  }
  return "#N/A";
}

std::optional<uint8_t> ErrorCode(std::string_view text) {
  for (const auto& [c, t] : kErrors) {
    if (t == text) return c;
  }
  return std::nullopt;
}

}  // namespace tabrix::excel::xls
