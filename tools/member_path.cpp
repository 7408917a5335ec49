// Parsing and late-bound evaluation of member paths.
#include "tools/member_path.h"

#include <cctype>
#include <cstdlib>

namespace {

// Recursive descent over one cursor, pos_: each method starts there and leaves it behind what it
// consumed. "Borders.Item(1).LineStyle" gives three steps, the second with the integer argument 1.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  std::vector<MemberStep> Path() {
    std::vector<MemberStep> steps;
    do {
      steps.push_back(Step());
    } while (Accept('.'));
    // Path stops at the first character that continues no step; in "Font Bold" that is the space,
    // reported at position 5.
    if (pos_ != text_.size()) Fail("unexpected character");
    return steps;
  }

 private:
  MemberStep Step() {
    MemberStep step;
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    if (pos_ == start) Fail("member name expected");
    step.name = text_.substr(start, pos_ - start);
    if (Accept('(')) {
      // Empty parentheses are allowed and give a step without arguments.
      if (!Accept(')')) {
        do {
          step.args.push_back(Argument());
        } while (Accept(','));
        if (!Accept(')')) Fail("')' expected");
      }
    }
    return step;
  }

  VARIANT Argument() {
    SkipSpaces();
    // There is no escape character: the next double quote ends the string.
    if (Accept('"')) {
      std::string value;
      while (pos_ < text_.size() && text_[pos_] != '"') value += text_[pos_++];
      if (!Accept('"')) Fail("unterminated string");
      SkipSpaces();
      return VARIANT::BstrUtf8(value);
    }
    size_t start = pos_;
    // Gathers loosely and leaves the check to the conversion: "1-2" is collected whole, strtol
    // stops at the minus sign, and the argument is refused.
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '-' || text_[pos_] == '.')) {
      ++pos_;
    }
    std::string number = text_.substr(start, pos_ - start);
    SkipSpaces();
    if (number.empty()) Fail("argument expected");
    char* end = nullptr;
    // The decimal point alone picks the type: 1 becomes an I4, 1.0 an R8.
    if (number.find('.') == std::string::npos) {
      long value = std::strtol(number.c_str(), &end, 10);
      if (*end != '\0') Fail("bad number");
      return VARIANT::I4(static_cast<LONG>(value));
    }
    double value = std::strtod(number.c_str(), &end);
    if (*end != '\0') Fail("bad number");
    return VARIANT::R8(value);
  }

  bool Accept(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  [[noreturn]] void Fail(const char* what) {
    throw MemberPathError("bad member path '" + text_ + "' at " + std::to_string(pos_ + 1) + ": " + what);
  }

  // A reference, so the text must outlive the parser, as it does in ParseMemberPath.
  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<MemberStep> ParseMemberPath(const std::string& path) { return Parser(path).Path(); }

VARIANT EvaluateMemberPath(IDispatch* object, const std::vector<MemberStep>& steps) {
  CComPtr<IDispatch> current(object);
  VARIANT value;
  for (size_t i = 0; i < steps.size(); ++i) {
    value = current->Invoke(steps[i].name, DISPATCH_PROPERTYGET, steps[i].args);
    // The last value may be of any type; only the steps before it must give an object to go on
    // from.
    if (i + 1 == steps.size()) break;
    if (value.Type() != VT_DISPATCH || value.GetDispatch() == nullptr) {
      throw MemberPathError(steps[i].name + " gives no object");
    }
    // Done before the next Invoke overwrites value, which until then holds the object.
    current = CComPtr<IDispatch>(value.GetDispatch());
  }
  return value;
}

// Tracks the parenthesis depth and cuts only at depth 0: "Font.Bold,Item(1,2)" gives two items,
// not three.
std::vector<std::string> SplitMemberPaths(const std::string& list) {
  std::vector<std::string> items;
  std::string item;
  int depth = 0;
  for (char c : list) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  // No comma follows the last item, so it is added here.
  if (!item.empty()) items.push_back(item);
  return items;
}
