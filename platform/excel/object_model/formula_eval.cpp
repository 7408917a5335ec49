// Recursive-descent evaluation of A1 formulas over the cached values of the workbook.
#include "platform/excel/object_model/formula_eval.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/excel/object_model/range_address.h"

namespace tabrix::excel::om {
namespace {

// Evaluates a formula while parsing it, without building a tree. Comparison, Concat, Additive,
// Term, Power, Unary and Primary call one another from the loosest binding to the tightest, and
// all advance the shared pos_. Cells contribute their cached values; the formulas behind them are
// not run. Failures take two routes: errors such as #DIV/0! travel as ordinary values, while
// syntax or functions outside the supported set throw Unsupported, which Evaluate turns into
// nullopt.
struct Unsupported {};

// Either one scalar or the cells of a reference, and scalar means nothing when isRange is set. The
// two stay apart until an operator calls Scalar, because aggregates treat text in cells
// differently from typed text.
struct Value {
  Value() = default;
  Value(CellValue v) : scalar(std::move(v)) {}  // NOLINT: a scalar is a value
  CellValue scalar;
  std::vector<CellValue> list;  // the cells of a range
  bool isRange = false;
};

class Parser {
 public:
  Parser(const Workbook& book, const Sheet& sheet, const std::string& text) : book_(book), sheet_(sheet), text_(text) {}

  CellValue Run() {
    Value v = Comparison();
    Skip();
    // Leftover text means the grammar stopped early. In 1=1=1 Comparison takes one operator, so
    // the second "=1" remains and the formula is refused.
    if (pos_ != text_.size()) throw Unsupported{};
    return Scalar(v);
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // Consumes op only when all of it is next. Leading spaces are skipped even on failure, which is
  // harmless because the callers ignore them as well.
  bool Eat(const char* op) {
    Skip();
    size_t n = std::strlen(op);
    if (text_.compare(pos_, n, op) != 0) return false;
    pos_ += n;
    return true;
  }
  // A single-cell reference acts as its value, and a larger range used where one value is needed
  // gives #VALUE!.
  static CellValue Scalar(const Value& v) {
    if (!v.isRange) return v.scalar;
    return v.list.size() == 1 ? v.list[0] : CellValue::Error("#VALUE!");
  }
  static bool IsError(const CellValue& v) { return v.Kind() == ValueKind::kError; }
  // Errors come back unchanged, so callers must test IsError before AsNumber. Text counts only if
  // strtod consumes all of it: "12" gives 12, "12a" and the empty text give #VALUE!.
  static CellValue Number(const CellValue& v) {
    switch (v.Kind()) {
      case ValueKind::kNumber: return v;
      case ValueKind::kEmpty: return CellValue::Number(0);
      case ValueKind::kBool: return CellValue::Number(v.AsBool() ? 1 : 0);
      case ValueKind::kError: return v;
      case ValueKind::kString: {
        char* end = nullptr;
        double d = std::strtod(v.AsText().c_str(), &end);
        if (!v.AsText().empty() && end != nullptr && *end == '\0') return CellValue::Number(d);
        return CellValue::Error("#VALUE!");
      }
    }
    return CellValue::Error("#VALUE!");
  }
  static std::string TextOf(const CellValue& v) {
    if (v.Kind() == ValueKind::kNumber) {
      char buffer[64];
      // Fifteen significant digits hide binary rounding, so the text of 0.1+0.2 is 0.3.
      std::snprintf(buffer, sizeof buffer, "%.15g", v.AsNumber());
      return buffer;
    }
    if (v.Kind() == ValueKind::kBool) return v.AsBool() ? "TRUE" : "FALSE";
    return v.AsText();
  }

  Value Comparison() {
    Value left = Concat();
    // The two-character operators come first. With "<" ahead of "<=", the formula 1<=2 would lose
    // its "<" and leave "=2" to be read as an operand.
    for (const char* op : {"<=", ">=", "<>", "=", "<", ">"}) {
      if (!Eat(op)) continue;
      CellValue a = Scalar(left), b = Scalar(Concat());
      if (IsError(a)) return {a};
      if (IsError(b)) return {b};
      int cmp;
      if (a.Kind() == ValueKind::kString || b.Kind() == ValueKind::kString) cmp = TextOf(a).compare(TextOf(b));
      else {
        double x = Number(a).AsNumber(), y = Number(b).AsNumber();
        cmp = x < y ? -1 : x > y ? 1 : 0;
      }
      std::string o = op;
      bool r = o == "=" ? cmp == 0 : o == "<>" ? cmp != 0 : o == "<" ? cmp < 0 : o == ">" ? cmp > 0 : o == "<=" ? cmp <= 0 : cmp >= 0;
      return {CellValue::Bool(r)};
    }
    return left;
  }
  Value Concat() {
    Value left = Additive();
    while (Eat("&")) {
      CellValue a = Scalar(left), b = Scalar(Additive());
      if (IsError(a) || IsError(b)) return {IsError(a) ? a : b};
      left = {CellValue::String(TextOf(a) + TextOf(b))};
    }
    return left;
  }
  Value Arith(Value left, char op, Value right) {
    // Both operands are converted before either is checked, and the left error wins when both
    // fail.
    CellValue a = Number(Scalar(left)), b = Number(Scalar(right));
    if (IsError(a)) return {a};
    if (IsError(b)) return {b};
    double x = a.AsNumber(), y = b.AsNumber();
    if (op == '/' && y == 0) return {CellValue::Error("#DIV/0!")};
    double r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : op == '/' ? x / y : std::pow(x, y);
    return {CellValue::Number(r)};
  }
  Value Additive() {
    Value left = Term();
    while (true) {
      if (Eat("+")) left = Arith(left, '+', Term());
      else if (Eat("-")) left = Arith(left, '-', Term());
      else return left;
    }
  }
  Value Term() {
    Value left = Power();
    while (true) {
      if (Eat("*")) left = Arith(left, '*', Power());
      else if (Eat("/")) left = Arith(left, '/', Power());
      else return left;
    }
  }
  // Unary binds tighter than the power sign, so -2^2 is (-2)^2 = 4. The loop groups from the left:
  // 2^3^2 is 8^2 = 64.
  Value Power() {
    Value left = Unary();
    while (Eat("^")) left = Arith(left, '^', Unary());
    return left;
  }
  Value Unary() {
    // Negation is a subtraction from 0, so text conversion and error passing come from Arith.
    if (Eat("-")) return Arith({CellValue::Number(0)}, '-', Unary());
    if (Eat("+")) return Unary();
    Value v = Primary();
    // The percent sign belongs to the operand before any multiplication, so 200*10% is 200*0.1 =
    // 20.
    if (Eat("%")) return Arith(v, '/', {CellValue::Number(100)});
    return v;
  }
  Value Primary() {
    Skip();
    if (pos_ >= text_.size()) throw Unsupported{};
    char c = text_[pos_];
    if (c == '(') {
      ++pos_;
      Value v = Comparison();
      if (!Eat(")")) throw Unsupported{};
      return v;
    }
    if (c == '"') {
      std::string s;
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] == '"') {
          // A doubled quote inside text stands for one quote, so "a""b" reads as a"b.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') s += '"', ++pos_;
          else break;
        } else {
          s += text_[pos_];
        }
      }
      // Steps over the closing quote. Without one, pos_ ends beyond size(), the compare in the
      // next Eat throws out_of_range, and Evaluate returns nullopt.
      ++pos_;
      return {CellValue::String(s)};
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      size_t end = pos_;
      while (end < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '.' ||
                                    ((text_[end] == 'E' || text_[end] == 'e') && end + 1 < text_.size()))) {
        // A sign directly after the exponent letter belongs to the number, so 1.5E-3 is read whole
        // and not as a subtraction. The loop condition ensures that a character follows the
        // letter.
        if ((text_[end] == 'E' || text_[end] == 'e') && (text_[end + 1] == '+' || text_[end + 1] == '-')) ++end;
        ++end;
      }
      // stod throws for a lone "." and for numbers too large for a double; both end as nullopt in
      // Evaluate.
      double d = std::stod(text_.substr(pos_, end - pos_));
      pos_ = end;
      return {CellValue::Number(d)};
    }
    return NameOrReference();
  }
  Value NameOrReference() {
    size_t start = pos_;
    const Sheet* sheet = &sheet_;
    if (text_[pos_] == '\'') {
      size_t close = text_.find("'!", pos_ + 1);
      if (close == std::string::npos) throw Unsupported{};
      sheet = book_.FindSheet(text_.substr(pos_ + 1, close - pos_ - 1));
      if (sheet == nullptr) return {CellValue::Error("#REF!")};
      pos_ = close + 2;
      start = pos_;
    }
    size_t end = pos_;
    // The colon and the dollar sign count as word characters, so $A$1:B2 arrives in one piece. The
    // character after the word then decides between sheet name, function and reference.
    while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '$' ||
                                  text_[end] == '_' || text_[end] == '.' || text_[end] == ':'))
      ++end;
    std::string word = text_.substr(start, end - start);
    if (end < text_.size() && text_[end] == '!') {
      sheet = book_.FindSheet(word);
      if (sheet == nullptr) return {CellValue::Error("#REF!")};
      pos_ = end + 1;
      return NameOrReferenceOn(*sheet);
    }
    if (end < text_.size() && text_[end] == '(') {
      pos_ = end + 1;
      return Function(word);
    }
    pos_ = end;
    return Reference(*sheet, word);
  }
  Value NameOrReferenceOn(const Sheet& sheet) {
    size_t end = pos_;
    while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '$' || text_[end] == ':')) ++end;
    std::string word = text_.substr(pos_, end - pos_);
    pos_ = end;
    return Reference(sheet, word);
  }
  Value Reference(const Sheet& sheet, const std::string& word) {
    std::string upper = word;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Tested before the address parser, since the Boolean constants reach this point as plain
    // words.
    if (upper == "TRUE" || upper == "FALSE") return {CellValue::Bool(upper == "TRUE")};
    auto area = ParseGridArea(word);
    if (!area) throw Unsupported{};
    Value v;
    v.isRange = true;
    for (uint32_t r = area->first.row; r <= area->last.row; ++r) {
      for (uint32_t c = area->first.col; c <= area->last.col; ++c) {
        const Cell* cell = sheet.cells.Find({r, c});
        // Cells that are not stored still add an empty value, so A1:B2 gives four entries, row by
        // row.
        v.list.push_back(cell == nullptr ? CellValue() : cell->value);
      }
      // Checked after each row, so a huge reference is given up early; exactly 1000000 cells still
      // pass.
      if (v.list.size() > 1000000) throw Unsupported{};
    }
    return v;
  }
  std::vector<Value> Arguments() {
    std::vector<Value> args;
    if (Eat(")")) return args;
    do {
      args.push_back(Comparison());
    } while (Eat(","));
    if (!Eat(")")) throw Unsupported{};
    return args;
  }
  // Numbers of the arguments as aggregate functions take them: text and Booleans in ranges
  // are skipped, typed constants count.
  bool Numbers(const std::vector<Value>& args, std::vector<double>* out, CellValue* error) {
    for (const Value& a : args) {
      if (a.isRange) {
        for (const CellValue& v : a.list) {
          // The first error stops the collection with out partly filled, so callers must not use
          // the numbers after false.
          if (IsError(v)) return *error = v, false;
          if (v.Kind() == ValueKind::kNumber) out->push_back(v.AsNumber());
        }
      } else {
        CellValue n = Number(a.scalar);
        if (IsError(n)) return *error = n, false;
        out->push_back(n.AsNumber());
      }
    }
    return true;
  }
  Value Function(std::string name) {
    for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Arguments are evaluated before the function is chosen, including both branches of IF. An
    // error value in the branch not taken is dropped, but an unsupported function there makes the
    // whole formula nullopt.
    std::vector<Value> args = Arguments();
    std::vector<double> nums;
    CellValue error;
    auto aggregate = [&](const std::function<double(const std::vector<double>&)>& f, bool emptyIsError) -> Value {
      if (!Numbers(args, &nums, &error)) return {error};
      // AVERAGE asks for this so that it does not divide by a count of zero; SUM, MIN and MAX give
      // 0 for no numbers.
      if (emptyIsError && nums.empty()) return {CellValue::Error("#DIV/0!")};
      return {CellValue::Number(f(nums))};
    };
    if (name == "SUM") return aggregate([](const auto& n) { double s = 0; for (double d : n) s += d; return s; }, false);
    if (name == "AVERAGE") return aggregate([](const auto& n) { double s = 0; for (double d : n) s += d; return s / double(n.size()); }, true);
    if (name == "MIN") return aggregate([](const auto& n) { return n.empty() ? 0.0 : *std::min_element(n.begin(), n.end()); }, false);
    if (name == "MAX") return aggregate([](const auto& n) { return n.empty() ? 0.0 : *std::max_element(n.begin(), n.end()); }, false);
    if (name == "COUNT" || name == "COUNTA") {
      double count = 0;
      for (const Value& a : args) {
        // Does not go through Numbers, so an error in a counted cell does not become the result as
        // it would in SUM.
        for (const CellValue& v : a.isRange ? a.list : std::vector<CellValue>{a.scalar}) {
          if (name == "COUNT" ? v.Kind() == ValueKind::kNumber : !v.IsEmpty()) ++count;
        }
      }
      return {CellValue::Number(count)};
    }
    if (name == "IF" && (args.size() == 2 || args.size() == 3)) {
      CellValue test = Number(Scalar(args[0]));
      if (IsError(test)) return {test};
      // The branch is returned as it is, so a range stays a range and SUM(IF(TRUE,A1:A3)) adds the
      // cells.
      if (test.AsNumber() != 0) return args[1];
      return args.size() == 3 ? args[2] : Value{CellValue::Bool(false)};
    }
    if (name == "ROUND" && args.size() == 2) {
      CellValue x = Number(Scalar(args[0])), d = Number(Scalar(args[1]));
      if (IsError(x) || IsError(d)) return {IsError(x) ? x : d};
      // Negative digits round left of the point: ROUND(1234,-2) scales by 0.01 to 12.34, rounds to
      // 12 and gives 1200. Halves go away from zero, so ROUND(-2.5,0) is -3.
      double scale = std::pow(10.0, std::trunc(d.AsNumber()));
      return {CellValue::Number(std::round(x.AsNumber() * scale) / scale)};
    }
    if (name == "ABS" && args.size() == 1) {
      CellValue x = Number(Scalar(args[0]));
      return {IsError(x) ? x : CellValue::Number(std::fabs(x.AsNumber()))};
    }
    if (name == "AND" || name == "OR") {
      if (!Numbers(args, &nums, &error)) return {error};
      bool all = true, any = false;
      for (double d : nums) all = all && d != 0, any = any || d != 0;
      return {CellValue::Bool(name == "AND" ? all : any)};
    }
    if (name == "NOT" && args.size() == 1) {
      CellValue x = Number(Scalar(args[0]));
      return {IsError(x) ? x : CellValue::Bool(x.AsNumber() == 0)};
    }
    // Unknown names and known ones with a wrong argument count both end here.
    throw Unsupported{};
  }

  const Workbook& book_;
  const Sheet& sheet_;
  // Held by reference, as are the workbook and the sheet, so a Parser must not outlive the
  // arguments of Evaluate.
  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<CellValue> Evaluate(const Workbook& book, const Sheet& sheet, const std::string& formula) {
  try {
    return Parser(book, sheet, formula).Run();
  } catch (const Unsupported&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tabrix::excel::om
