// Sheet management, defined names and print-area queries of the workbook model.
#include "platform/excel/model/workbook.h"

#include <algorithm>
#include <cctype>

namespace tabrix::excel {
namespace {

// The size test comes first because std::equal is given no end for b and would read past a shorter
// one.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts are needed because std::tolower is undefined for a negative char, which
           // UTF-8 bytes above 0x7F would be where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Counts code points by skipping continuation bytes (10xxxxxx), so "é", two bytes long, counts as
// 1.
size_t Utf8Length(const std::string& text) {
  return size_t(std::count_if(text.begin(), text.end(),
                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Splits a formula at top-level commas, keeping quoted sheet names whole.
std::vector<std::string> SplitAreas(const std::string& formula) {
  // Starting with one empty part means an empty formula yields one empty string, not an empty
  // list.
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : formula) {
    // A doubled apostrophe inside a quoted name flips the flag twice and so leaves it set: 'It''s,
    // new'!$A$1 stays one part.
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string WithoutSheet(const std::string& part) {
  // The last '!' is the separator, since a quoted sheet name may contain one itself.
  size_t bang = part.rfind('!');
  return bang == std::string::npos ? part : part.substr(bang + 1);
}

// Collects the parts of a print-titles name that are whole rows (rows == true) or columns.
std::string TitlePart(const Workbook& book, const Sheet& sheet, bool rows) {
  const DefinedName* name = book.FindName(kPrintTitlesName, sheet.Id());
  if (!name) return {};
  std::string result;
  for (const std::string& part : SplitAreas(name->formula)) {
    std::string ref = WithoutSheet(part);
    // all_of is true for an empty string, hence the explicit test. "$2:$2" passes here and "$A:$A"
    // passes the letters test, while "$A$1:$B$2" mixes both and is dropped.
    bool digitsOnly = !ref.empty() && std::all_of(ref.begin(), ref.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == ':';
    });
    bool lettersOnly = !ref.empty() && std::all_of(ref.begin(), ref.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == '$' || c == ':';
    });
    if ((rows && digitsOnly) || (!rows && lettersOnly)) {
      if (!result.empty()) result += ",";
      result += ref;
    }
  }
  return result;
}

}  // namespace

Sheet* Workbook::FindSheet(const std::string& name) {
  // Casting const away is allowed because this overload runs only on a non-const Workbook.
  return const_cast<Sheet*>(static_cast<const Workbook*>(this)->FindSheet(name));
}

const Sheet* Workbook::FindSheet(const std::string& name) const {
  for (const auto& sheet : sheets_) {
    if (SameNameIgnoringCase(sheet->Name(), name)) return sheet.get();
  }
  return nullptr;
}

Sheet* Workbook::FindSheetById(uint32_t id) {
  for (const auto& sheet : sheets_) {
    if (sheet->Id() == id) return sheet.get();
  }
  return nullptr;
}

// Compares addresses, not contents, so an equal sheet held by another workbook gives nullopt.
std::optional<size_t> Workbook::IndexOf(const Sheet& sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].get() == &sheet) return i;
  }
  return std::nullopt;
}

Sheet& Workbook::InsertSheet(size_t index, std::string name, SheetKind kind) {
  index = std::min(index, sheets_.size());
  // Ids come from a counter that only goes up, so a new sheet cannot pick up names stored under
  // the id of a removed one.
  auto sheet = std::make_unique<Sheet>(nextSheetId_++, std::move(name), kind);
  // The reference is taken before the pointer is moved. It stays valid when sheets are inserted or
  // moved later, because the vector holds pointers and the Sheet itself does not move.
  Sheet& added = *sheet;
  sheets_.insert(sheets_.begin() + std::ptrdiff_t(index), std::move(sheet));
  return added;
}

bool Workbook::RemoveSheet(size_t index) {
  if (index >= sheets_.size()) return false;
  // The id must be read before the sheet is destroyed below.
  uint32_t id = sheets_[index]->Id();
  // Names of the workbook itself hold nullopt, which never equals an id, so they are kept.
  std::erase_if(names, [id](const DefinedName& n) { return n.sheetId == id; });
  sheets_.erase(sheets_.begin() + std::ptrdiff_t(index));
  // Keeps activeSheet within the list: with three sheets and the last one active, removing it
  // changes 2 to 1. An empty list gives 0.
  if (activeSheet >= sheets_.size()) activeSheet = sheets_.empty() ? 0 : sheets_.size() - 1;
  return true;
}

bool Workbook::MoveSheet(size_t from, size_t to) {
  if (from >= sheets_.size() || to >= sheets_.size()) return false;
  auto sheet = std::move(sheets_[from]);
  sheets_.erase(sheets_.begin() + std::ptrdiff_t(from));
  // Position to refers to the list after the erase, so no adjustment is needed in either
  // direction. Moving 0 to 2 in A B C D leaves B C D, then gives B C A D.
  sheets_.insert(sheets_.begin() + std::ptrdiff_t(to), std::move(sheet));
  return true;
}

bool Workbook::IsValidSheetName(const std::string& name, const Sheet* except) const {
  // Measured in code points, so 31 accented letters fit although they take more bytes. The lower
  // bound also guarantees the non-empty string that front() and back() need below.
  size_t length = Utf8Length(name);
  if (length < 1 || length > 31) return false;
  if (name.find_first_of("[]:*?/\\") != std::string::npos) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  const Sheet* other = FindSheet(name);
  // Passing the sheet being renamed as except lets it keep its own name or change only the case.
  return other == nullptr || other == except;
}

// The result points into names, so adding or erasing a name can leave it dangling. Names of the
// whole workbook do not match, as their sheetId is nullopt.
const DefinedName* Workbook::FindName(const std::string& name, uint32_t sheetId) const {
  for (const DefinedName& n : names) {
    if (n.sheetId == sheetId && SameNameIgnoringCase(n.name, name)) return &n;
  }
  return nullptr;
}

void Workbook::SetName(const std::string& name, uint32_t sheetId, const std::string& formula) {
  auto it = std::find_if(names.begin(), names.end(), [&](const DefinedName& n) {
    return n.sheetId == sheetId && SameNameIgnoringCase(n.name, name);
  });
  if (formula.empty()) {
    if (it != names.end()) names.erase(it);
  } else if (it != names.end()) {
    // Only the formula changes; the stored spelling of the name and its hidden flag stay.
    it->formula = formula;
  } else {
    names.push_back(DefinedName{name, sheetId, formula, false});
  }
}

bool Workbook::operator==(const Workbook& other) const {
  if (sheets_.size() != other.sheets_.size()) return false;
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (!(*sheets_[i] == *other.sheets_[i])) return false;
  }
  return styles.All() == other.styles.All() && names == other.names && date1904 == other.date1904 &&
         documentKind == other.documentKind && codeName == other.codeName &&
         activeSheet == other.activeSheet && preserved == other.preserved && preservedStyles == other.preservedStyles &&
         packageRelationships == other.packageRelationships && parts == other.parts;
}

std::string PrintArea(const Workbook& book, const Sheet& sheet) {
  const DefinedName* name = book.FindName(kPrintAreaName, sheet.Id());
  if (!name) return {};
  std::string result;
  // Each area loses its own sheet prefix: "Sheet1!$A$1:$B$2,Sheet1!$D$1:$E$2" becomes
  // "$A$1:$B$2,$D$1:$E$2".
  for (const std::string& part : SplitAreas(name->formula)) {
    if (!result.empty()) result += ",";
    result += WithoutSheet(part);
  }
  return result;
}

std::string PrintTitleRows(const Workbook& book, const Sheet& sheet) { return TitlePart(book, sheet, true); }
std::string PrintTitleColumns(const Workbook& book, const Sheet& sheet) { return TitlePart(book, sheet, false); }

namespace {

// "R", "C12", "R3C", "rc": a name that would read as an R1C1 reference.
bool LooksLikeR1C1(const std::string& name) {
  size_t i = 0;
  auto digits = [&] {
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  };
  if (i < name.size() && (name[i] == 'R' || name[i] == 'r')) ++i, digits();
  if (i < name.size() && (name[i] == 'C' || name[i] == 'c')) ++i, digits();
  // The whole name must be consumed: "R3C" ends at i == 3 and matches, while "Rate" stops at 1 and
  // does not. i > 0 rules out the empty name.
  return i > 0 && i == name.size();
}

}  // namespace

std::string QuoteSheetName(const std::string& name) {
  // Unquoted, a sheet called "A1" or "RC" would read as a cell reference in a formula.
  bool reference = ParseCellRef(name).has_value() || LooksLikeR1C1(name);
  bool plain = !reference && !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
               std::all_of(name.begin(), name.end(), [](char c) {
                 unsigned char u = static_cast<unsigned char>(c);
                 // Bytes from 0x80 up belong to non-ASCII characters and need no quotes; a space
                 // or a hyphen does.
                 return u >= 0x80 || std::isalnum(u) || c == '_' || c == '.';
               });
  if (plain) return name;
  std::string quoted = "'";
  // An apostrophe inside the name is doubled, so It's becomes 'It''s', the form SplitAreas relies
  // on.
  for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace tabrix::excel
