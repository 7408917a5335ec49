// Sections and plain text of header and footer texts.
#include "platform/excel/model/page_setup.h"

#include <algorithm>
#include <cctype>

namespace tabrix::excel {
namespace {

// Length of the code that starts at text[pos] == '&' (at least 1).
size_t CodeLength(const std::string& text, size_t pos) {
  // A lone '&' at the end still counts as one character, so callers that advance by this length
  // always move on.
  if (pos + 1 >= text.size()) return 1;
  char c = text[pos + 1];
  if (c == '"') {
    // The code runs through the closing quote: &"Arial" has length 8. Without a closing quote it
    // takes the rest of the text.
    size_t close = text.find('"', pos + 2);
    return close == std::string::npos ? text.size() - pos : close - pos + 1;
  }
  if (std::isdigit(static_cast<unsigned char>(c))) {
    size_t end = pos + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - pos;
  }
  // '&', 'K' and six more characters, cut short when the text ends sooner.
  if (c == 'K') return std::min<size_t>(8, text.size() - pos);
  return 2;
}

}  // namespace

HeaderFooterSections SplitHeaderFooter(const std::string& text) {
  HeaderFooterSections sections;
  // Switching sections only moves this pointer, so a repeated code appends: "&LA&CB&LC" gives "AC"
  // on the left.
  std::string* current = &sections.center;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] != '&') {
      *current += text[pos++];
      continue;
    }
    char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    if (next == 'L' || next == 'C' || next == 'R') {
      current = next == 'L' ? &sections.left : next == 'C' ? &sections.center : &sections.right;
      pos += 2;
      continue;
    }
    // Codes are copied whole so that their contents are not read as section codes. In "&&L" the
    // pair "&&" is consumed first and the L stays plain text.
    size_t length = CodeLength(text, pos);
    *current += text.substr(pos, length);
    pos += length;
  }
  return sections;
}

std::string JoinHeaderFooter(const HeaderFooterSections& sections) {
  std::string text;
  if (!sections.left.empty()) text += "&L" + sections.left;
  // The centre always gets its code, so "Title" split and joined becomes "&CTitle".
  if (!sections.center.empty()) text += "&C" + sections.center;
  if (!sections.right.empty()) text += "&R" + sections.right;
  return text;
}

std::string HeaderFooterPlainText(const std::string& section) {
  static const std::string kFields = "PNDTFAZG";
  std::string plain;
  for (size_t pos = 0; pos < section.size();) {
    if (section[pos] != '&') {
      plain += section[pos++];
      continue;
    }
    char next = pos + 1 < section.size() ? section[pos + 1] : '\0';
    if (next == '&') {
      plain += '&';
      pos += 2;
    } else if (next != '\0' && kFields.find(next) != std::string::npos) {
      plain += section.substr(pos, 2);
      pos += 2;
    } else {
      // Other codes vanish: &"Arial"&12Page &P becomes "Page &P".
      pos += CodeLength(section, pos);
    }
  }
  return plain;
}

}  // namespace tabrix::excel
