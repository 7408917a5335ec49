// Parsing and writing the operations of `tabrix author`.
#include "tools/author_operation.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "OptTopic/Tabrix/OptCatalog.h"
#include "platform/win/text.h"

namespace {

// Converts between operation codes and their written form,
// CATEGORY:ITEM,ITEM@TARGET#ANSWER=WEIGHT, in which everything after the category may be left out.
// ParseOpRequest takes the text apart from its ends inwards, looks the names up in the catalogue
// and combines the bits found into one code. FormatOpRequest goes the other way, but writes
// neither answer nor weight. Catalogue names are GBK and are converted to UTF-8 before they are
// compared or printed.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is stored too. Empty parts are
  // kept: "a,,b" gives three, and an empty text gives one. An empty sub-item name is therefore
  // refused by the lookup and not silently ignored.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// A number written in decimal or with 0x in hexadecimal.
std::optional<unsigned long> Number(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  unsigned long value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
  // The whole text has to be used up, so "12a" is refused. from_chars skips no spaces and takes no
  // minus sign for an unsigned value, which rules out " 5" and "-5" as well.
  if (first == last || ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::string Utf8Name(const CString& gbk) { return GbkToUtf8(gbk.str()); }

std::optional<DWORD> FindCategory(const std::string& name, const COptCatalog& catalog) {
  // Text that reads as a number is never tried as a name. Both 14 and 0x0E mean the fourteenth
  // category, and a number out of range finds nothing.
  if (auto number = Number(name)) {
    if (*number >= 1 && *number <= OPT_CATEGORY_COUNT) return OptCategoryValue(static_cast<int>(*number));
    return std::nullopt;
  }
  for (int c = 1; c <= OPT_CATEGORY_COUNT; ++c) {
    if (Utf8Name(catalog.GetCategoryName(OptCategoryValue(c))) == name) return OptCategoryValue(c);
  }
  return std::nullopt;
}

// Every sub-item bit of category, in catalogue order.
std::vector<std::pair<DWORD, std::string>> SubItems(DWORD category, const COptCatalog& catalog) {
  std::vector<std::pair<DWORD, std::string>> items;
  // The catalogue gives no count here; the first empty name ends the list.
  for (int i = 0;; ++i) {
    DWORD bit = 0;
    CString name = catalog.GetSubItem(category, i, bit);
    if (name.IsEmpty()) break;
    items.push_back({bit & OPT_SUBITEM_MASK, Utf8Name(name)});
  }
  return items;
}

std::optional<DWORD> FindSubItem(const std::string& name, DWORD category, const COptCatalog& catalog) {
  const auto items = SubItems(category, catalog);
  if (auto number = Number(name)) {
    for (const auto& [bit, itemName] : items) {
      // A number is compared with the sub-item's bit value, not with its position in the list.
      if (bit == *number) return bit;
    }
    return std::nullopt;
  }
  for (const auto& [bit, itemName] : items) {
    if (itemName == name) return bit;
  }
  return std::nullopt;
}

std::string SubItemList(DWORD category, const COptCatalog& catalog) {
  std::string list;
  for (const auto& [bit, name] : SubItems(category, catalog)) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Splits TARGET into sheet and address at the "!" outside a quoted sheet name.
void SplitTarget(const std::string& target, OpRequest& request) {
  std::string sheet;
  size_t i = 0;
  if (!target.empty() && target[0] == '\'') {
    for (i = 1; i < target.size(); ++i) {
      // Inside quotes a doubled quote stands for one, and a single quote ends the name. So
      // 'It''s'!A1 gives the sheet It's and the address A1, and a "!" within the quotes does not
      // split.
      if (target[i] == '\'' && i + 1 < target.size() && target[i + 1] == '\'') {
        sheet += '\'';
        ++i;
      } else if (target[i] == '\'') {
        ++i;
        break;
      } else {
        sheet += target[i];
      }
    }
    request.sheet = sheet;
    request.address = i < target.size() && target[i] == '!' ? target.substr(i + 1) : "";
    return;
  }
  const size_t bang = target.find('!');
  // Without a "!" the position is npos and substr takes the whole text, so "Data" is a sheet with
  // an empty address.
  request.sheet = target.substr(0, bang);
  request.address = bang == std::string::npos ? "" : target.substr(bang + 1);
}

}  // namespace

bool ParseOpRequest(const std::string& text, const COptCatalog& catalog, OpRequest& request, std::string& error) {
  request = OpRequest{};
  request.text = text;
  std::string rest = text;
  // =WEIGHT at the very end.
  const size_t equals = rest.rfind('=');
  // The weight is cut off first so that it cannot end up in the answer or target. In
  // "1@Sheet1!A1:B2#ok=20" this leaves weight 20, then head "1", answer "ok" and target
  // "Sheet1!A1:B2".
  if (equals != std::string::npos) {
    auto weight = Number(rest.substr(equals + 1));
    if (!weight || *weight > 100) {
      error = "the weight of '" + text + "' must be a whole number from 0 to 100";
      return false;
    }
    request.weight = static_cast<int>(*weight);
    rest.erase(equals);
  }
  // The first "@" splits, so later ones belong to the target. The answer starts after the last "#"
  // and, unlike the target, keeps its surrounding spaces.
  const size_t at = rest.find('@');
  std::string head = at == std::string::npos ? rest : rest.substr(0, at);
  std::string target = at == std::string::npos ? "" : rest.substr(at + 1);
  const size_t hash = target.rfind('#');
  if (hash != std::string::npos) {
    request.answer = target.substr(hash + 1);
    target.erase(hash);
  }
  SplitTarget(Trim(target), request);
  // Searched in the head alone, so the colon of a range such as A1:B2 is not taken for the start
  // of the sub-items.
  const size_t colon = head.find(':');
  const std::string categoryName = Trim(head.substr(0, colon));
  const auto category = FindCategory(categoryName, catalog);
  if (!category) {
    error = "unknown category '" + categoryName + "' in '" + text + "' (a catalogue name or 1-20)";
    return false;
  }
  request.code = *category;
  if (colon == std::string::npos) {
    // A category without a colon stands for all of its sub-items.
    for (const auto& [bit, name] : SubItems(*category, catalog)) request.code |= bit;
    return true;
  }
  for (const std::string& name : Split(head.substr(colon + 1), ',')) {
    const auto bit = FindSubItem(name, *category, catalog);
    if (!bit) {
      error = "unknown sub-item '" + name + "' of " + categoryName + " in '" + text +
              "' (it has: " + SubItemList(*category, catalog) + ")";
      return false;
    }
    // The bits are combined with OR, so naming a sub-item twice changes nothing.
    request.code |= *bit;
  }
  return true;
}

std::string QuoteSheetForTarget(const std::string& sheet) {
  bool plain = !sheet.empty();
  // These characters have a meaning in an operation or in a list of targets, so a name with one of
  // them gets quotes. An empty name does too and becomes ''.
  for (unsigned char c : sheet) plain = plain && c != ' ' && c != '!' && c != '\'' && c != ',' && c != '@' && c != '#' && c != '=';
  if (plain) return sheet;
  std::string quoted = "'";
  // Doubles each quote within the name, which SplitTarget reads back as one: It's becomes 'It''s'.
  for (char c : sheet) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

std::string FormatOpRequest(DWORD code, const std::string& target, const COptCatalog& catalog) {
  const DWORD category = code & OPT_CATEGORY_MASK;
  std::string text = Utf8Name(catalog.GetCategoryName(category));
  std::string items;
  for (const auto& [bit, name] : SubItems(category, catalog)) {
    if ((code & bit) != 0) items += (items.empty() ? "" : ",") + name;
  }
  if (!items.empty()) text += ":" + items;
  // The target is appended as given, so a sheet name in it must already have passed through
  // QuoteSheetForTarget if it needs quotes.
  return text + "@" + target;
}
