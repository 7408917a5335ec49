// Writing the HTML pages of the results.
#include "tools/grade_html.h"

#include <cstdio>

#include "OptTopic/ComFile/OptScore.h"
#include "tools/grade_names.h"
#include "tools/utf8_escape.h"

namespace {

// Text from a file as HTML: valid UTF-8 (other bytes as \xHH), then escaped.
std::string Text(std::string_view text) { return HtmlEscape(EscapeInvalidUtf8(text)); }

// No names give an empty string, and so an empty table cell.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : "、") + n;
  return text;
}

// A file name as a relative link: every byte but unreserved ASCII percent-encoded.
std::string Href(const std::string& name) {
  std::string href;
  for (unsigned char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    char escaped[4];
    // The loop variable is unsigned, so a byte such as 0xE7 prints as two digits, "%E7". With the
    // terminating null that fills the four bytes of the buffer.
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    href += plain ? std::string(1, static_cast<char>(c)) : std::string(escaped);
  }
  return href;
}

// The title goes in as it is, so callers escape it first. The body is left open for the page
// functions to close.
std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"zh\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
         "td,th{border:1px solid #999;padding:.2em .5em;text-align:left}"
         ".wrong{color:#b00}.right{color:#070}pre{white-space:pre-wrap}</style>\n</head>\n<body>\n";
}

// One row per record, numbered from 1. The code's bits are the sub-items asked for and the
// result's bits those achieved: code 7 with result 5 lists bits 5 as right and bit 2 as wrong.
// Result bits outside the code appear in neither column.
std::string RecordRows(const GradeOutcome& o) {
  std::string rows;
  for (size_t i = 0; i < o.records.size(); ++i) {
    const GradeRecord& r = o.records[i];
    rows += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + Text(CategoryName(r.code)) +
            "</td><td>" + CodeHex(r.code) + "</td><td>" + std::to_string(r.weight) + "%</td><td>" +
            std::to_string(OptRecordPercent(r.code, r.result)) + "%</td><td>" +
            std::to_string(r.score) + "</td><td class=\"right\">" +
            Text(Joined(SubItemNames(r.code, r.code & r.result))) + "</td><td class=\"wrong\">" +
            Text(Joined(SubItemNames(r.code, r.code & ~r.result))) + "</td></tr>\n";
  }
  return rows;
}

}  // namespace

// Each character is looked at once, so the ampersand of an entity just written is not escaped
// again. Bytes of multi-byte UTF-8 characters pass through unchanged. Escaping text twice would
// show the entities to the reader.
std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string SubmissionPage(const std::string& question, const GradeOutcome& o) {
  std::string page = Head(Text(o.submission));
  page += "<h1>" + Text(o.submission) + "</h1>\n<p>question: " + Text(question) + "</p>\n";
  // An outcome with an error ends here, before the score is dereferenced. Past this line the score
  // must be set.
  if (o.error) return page + "<p class=\"wrong\">error: " + Text(*o.error) + "</p>\n</body>\n</html>\n";
  page += "<p class=\"score\">score: " + std::to_string(*o.score) + "</p>\n";
  page += "<table>\n<tr><th>#</th><th>category</th><th>code</th><th>weight</th><th>percent</th>"
          "<th>score</th><th>right</th><th>wrong</th></tr>\n" + RecordRows(o) + "</table>\n";
  // The pre element keeps the report's line breaks, and the style in the head lets long lines
  // wrap.
  page += "<h2>report</h2>\n<pre class=\"report\">" + Text(o.report) + "</pre>\n";
  return page + "</body>\n</html>\n";
}

// Entry i of pages is the file name of the page for outcome i, relative to the folder the index is
// in, so both lists must be in the same order.
std::string IndexPage(const std::string& question, const std::vector<GradeOutcome>& outcomes,
                      const std::vector<std::string>& pages) {
  std::string page = Head("results: " + Text(question));
  page += "<h1>results: " + Text(question) + "</h1>\n<table>\n"
          "<tr><th>submission</th><th>score</th><th>error</th></tr>\n";
  // Stops at the shorter list, so neither index runs past its end.
  for (size_t i = 0; i < outcomes.size() && i < pages.size(); ++i) {
    const GradeOutcome& o = outcomes[i];
    // Percent-encoding leaves no quote, ampersand or angle bracket in the link, so it needs no
    // HTML escaping as well.
    page += "<tr><td><a href=\"" + Href(pages[i]) + "\">" + Text(o.submission) + "</a></td><td>" +
            (o.score ? std::to_string(*o.score) : "") + "</td><td>" +
            (o.error ? Text(*o.error) : "") + "</td></tr>\n";
  }
  return page + "</table>\n</body>\n</html>\n";
}
