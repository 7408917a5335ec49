// SessionUser: matching prompts against the script's expectations and printing each one.
#include "host/session_user.h"

#include <cstdio>

#include "platform/win/text.h"

namespace {

// Answers the module's prompts from a queue that Expect fills at the back and Take empties from
// the front, so prompts must come in the script's order. A prompt's text is converted from GBK to
// UTF-8 and put on one line before it is compared. Message boxes and text input can be answered
// here; the file, font, object and menu prompts go straight to Refuse. Refuse records the text and
// throws, which is why the methods ending in it return nothing.
const struct {
  const char* name;
  int result;
} kButtons[] = {{"OK", IDOK},       {"Cancel", IDCANCEL}, {"Yes", IDYES},      {"No", IDNO},
                {"Retry", IDRETRY}, {"Abort", IDABORT},   {"Ignore", IDIGNORE}};

bool Matches(const std::string& pattern, const std::string& text) {
  // Save* compares the first 4 characters, and a shorter text fails. A lone '*' matches even an
  // empty text; a star elsewhere is an ordinary character.
  if (!pattern.empty() && pattern.back() == '*') {
    return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  }
  return pattern == text;
}

}  // namespace

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A line feed becomes a backslash and an n, and \r vanishes, so CRLF and LF give the same
    // text. Expectations are compared with this form, so a script writes \n for a line break.
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c != '\r')
      out += c;
  }
  return out;
}

void SessionUser::Expect(const std::string& text, const std::string& answer) {
  expected_.push_back({text, answer});
}

void SessionUser::Refuse(const std::string& text) {
  // The first refusal is kept, as later ones may only follow from it. An empty text gets a
  // substitute because "" means that nothing was refused.
  if (unexpected_.empty()) unexpected_ = text.empty() ? "(a prompt without text)" : text;
  throw CUnexpectedPrompt("unexpected prompt: " + text);
}

SessionUser::Expectation SessionUser::Take(const std::string& text) {
  // Only the front expectation is tried. Refuse throws before the pop, so on a mismatch it stays
  // pending.
  if (expected_.empty() || !Matches(expected_.front().text, OneLine(text))) Refuse(OneLine(text));
  Expectation next = expected_.front();
  expected_.pop_front();
  return next;
}

int SessionUser::AskMessageBox(HWND, const std::string& text, const std::string& caption,
                               UINT type) {
  const std::string utf8 = GbkToUtf8(text);
  Expectation expectation = Take(utf8);
  for (const auto& button : kButtons) {
    if (expectation.answer != button.name) continue;
    // The named button must also be one the box offers: Yes for a box with just OK finds no match
    // and ends in Refuse, with the expectation already used up.
    for (int offered : MessageBoxButtons(type)) {
      if (offered != button.result) continue;
      std::printf("prompt %s: %s -> %s\n", GbkToUtf8(caption).c_str(), OneLine(utf8).c_str(),
                  button.name);
      return offered;
    }
  }
  Refuse(OneLine(utf8) + " (no button " + expectation.answer + ")");
}

std::optional<std::string> SessionUser::AskText(const INPUTREQUEST& request) {
  const std::string utf8 = GbkToUtf8(request.strPrompt);
  Expectation expectation = Take(utf8);
  std::printf("prompt %s: %s -> %s\n", GbkToUtf8(request.strCaption).c_str(), OneLine(utf8).c_str(),
              expectation.answer.c_str());
  // Checked after printing, so a cancelled dialog is logged too. The word Cancel therefore cannot
  // be entered as text.
  if (expectation.answer == "Cancel") return std::nullopt;
  return Utf8ToGbk(expectation.answer);
}

std::optional<std::string> SessionUser::AskFileName(const FILEDIALOGREQUEST& request) {
  Refuse("file dialog " + GbkToUtf8(request.strTitle));
}

std::optional<FONTCHOICE> SessionUser::AskFont(const FONTREQUEST&) { Refuse("font dialog"); }

std::optional<OBJECTCHOICE> SessionUser::AskObject(const OBJECTREQUEST&) {
  Refuse("object dialog");
}

UINT SessionUser::AskMenuChoice(const POPUPMENUREQUEST&) { Refuse("popup menu"); }
