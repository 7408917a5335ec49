// ScriptUser: matching prompts against the script's expectations and printing each one.
#include "host/script_user.h"

#include <cstdio>
#include <sstream>

#include "host/module_paths.h"
#include "platform/win/text.h"

namespace {

// Answers the module's prompts from a queue that Expect fills. Each Ask method takes the front
// entry, which must match the prompt, so prompts have to come in the script's order. A mismatch or
// an unusable answer goes to Refuse, which records it and throws, and ScriptRunner::Run reads that
// record after each action. Prompts arrive in GBK and are matched and printed in UTF-8; text
// answers go back in GBK.
const struct {
  const char* name;
  int result;
} kButtons[] = {{"OK", IDOK},       {"Cancel", IDCANCEL}, {"Yes", IDYES},      {"No", IDNO},
                {"Retry", IDRETRY}, {"Abort", IDABORT},   {"Ignore", IDIGNORE}};

// A "*" at the end matches by prefix: "Save*" accepts "Save changes?", and "*" alone accepts any
// text. Anywhere else it is an ordinary character.
bool Matches(const std::string& pattern, const std::string& text) {
  if (!pattern.empty() && pattern.back() == '*') {
    return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  }
  return pattern == text;
}

}  // namespace

// A line break becomes a backslash and an "n", and "\r" is dropped, so CRLF and LF texts look
// alike. Expectations are compared with this form, so a script has to spell breaks that way.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c != '\r')
      out += c;
  }
  return out;
}

void ScriptUser::Expect(const std::string& text, const std::string& answer) {
  expected_.push_back({text, answer});
}

void ScriptUser::Refuse(const std::string& text) {
  // The first refusal is kept, as later ones may only follow from it. A prompt without text gets a
  // placeholder because an empty record means that nothing was refused.
  if (unexpected_.empty()) unexpected_ = text.empty() ? "(a prompt without text)" : text;
  throw CUnexpectedPrompt("unexpected prompt: " + text);
}

ScriptUser::Expectation ScriptUser::Take(const std::string& text) {
  // Refuse throws, so front() below is not reached on an empty queue, and an entry that does not
  // match stays queued.
  if (expected_.empty() || !Matches(expected_.front().text, OneLine(text))) Refuse(OneLine(text));
  Expectation next = expected_.front();
  expected_.pop_front();
  return next;
}

int ScriptUser::AskMessageBox(HWND, const std::string& text, const std::string& caption,
                               UINT type) {
  const std::string utf8 = GbkToUtf8(text);
  Expectation expectation = Take(utf8);
  for (const auto& button : kButtons) {
    if (expectation.answer != button.name) continue;
    // The button must be one that this box offers: "Yes" for a box with only OK finds no match and
    // is refused below.
    for (int offered : MessageBoxButtons(type)) {
      if (offered != button.result) continue;
      PrintPrompt(GbkToUtf8(caption), utf8, button.name);
      return offered;
    }
  }
  Refuse(OneLine(utf8) + " (no button " + expectation.answer + ")");
}

std::optional<std::string> ScriptUser::AskText(const INPUTREQUEST& request) {
  const std::string utf8 = GbkToUtf8(request.strPrompt);
  Expectation expectation = Take(utf8);
  PrintPrompt(GbkToUtf8(request.strCaption), utf8, expectation.answer);
  if (expectation.answer == "Cancel") return std::nullopt;
  return Utf8ToGbk(expectation.answer);
}

void PrintPrompt(const std::string& caption, const std::string& text, const std::string& answer) {
  std::printf("prompt %s: %s -> %s\n", OneLine(caption).c_str(), OneLine(text).c_str(),
              answer.c_str());
  std::fflush(stdout);
}

std::optional<std::string> ScriptUser::AskFileName(const FILEDIALOGREQUEST& request) {
  std::string title = GbkToUtf8(request.strTitle);
  // Without a title the script has to expect these words, one for opening and one for saving.
  if (title.empty()) title = request.bOpen ? "打开" : "另存为";
  Expectation expectation = Take(title);
  PrintPrompt("file", title, expectation.answer);
  if (expectation.answer == "Cancel") return std::nullopt;
  const std::string& path = expectation.answer;
  return ScriptPathToModule(path);
}

std::optional<FONTCHOICE> ScriptUser::AskFont(const FONTREQUEST& request) {
  // The request's own text is not used: the font, object and menu prompts are each matched by a
  // fixed word.
  Expectation expectation = Take("字体");
  if (expectation.answer == "Cancel") {
    PrintPrompt("font", "字体", "Cancel");
    return std::nullopt;
  }
  std::istringstream words(expectation.answer);
  // Starts from the initial font, so whatever the answer does not set is carried over.
  FONTCHOICE font = request.initial;
  double points = 0;
  // The face name is a single word, since >> stops at a blank.
  if (!(words >> font.strFaceName >> points) || points <= 0) {
    Refuse("字体 (answer FACE SIZE [bold] [italic] [underline] [strikeout])");
  }
  font.strFaceName = Utf8ToGbk(font.strFaceName);
  // Rounds to tenths of a point: 10.5 gives 105.
  font.nPointSizeTenths = static_cast<int>(points * 10 + 0.5);
  // Weight and effects are reset, so only those the answer names apply, not those of the initial
  // font.
  font.lWeight = 400;
  font.bItalic = font.bUnderline = font.bStrikeOut = false;
  for (std::string word; words >> word;) {
    if (word == "bold") {
      font.lWeight = 700;
    } else if (word == "italic") {
      font.bItalic = true;
    } else if (word == "underline") {
      font.bUnderline = true;
    } else if (word == "strikeout") {
      font.bStrikeOut = true;
    } else {
      Refuse("字体 (no font effect " + word + ")");
    }
  }
  PrintPrompt("font", "字体", expectation.answer);
  return font;
}

std::optional<OBJECTCHOICE> ScriptUser::AskObject(const OBJECTREQUEST&) {
  Expectation expectation = Take("插入对象");
  // Printed before the answer is parsed, so the line appears even if the answer is then refused;
  // AskFont prints only after parsing.
  PrintPrompt("object", "插入对象", expectation.answer);
  if (expectation.answer == "Cancel") return std::nullopt;
  std::istringstream words(expectation.answer);
  std::string how;
  std::string what;
  // A missing second word leaves what empty, which both branches below test for.
  words >> how >> what;
  OBJECTCHOICE choice;
  if (how == "new" && !what.empty()) {
    choice.strClassName = what;
  } else if (how == "file" && !what.empty()) {
    choice.bCreateNew = false;
    choice.strFileName = ScriptPathToModule(what);
  } else {
    Refuse("插入对象 (answer new PROGID | file PATH [link] [icon])");
  }
  for (std::string word; words >> word;) {
    if (word == "link") {
      choice.bLink = true;
    } else if (word == "icon") {
      choice.bAsIcon = true;
    } else {
      Refuse("插入对象 (no option " + word + ")");
    }
  }
  return choice;
}

UINT ScriptUser::AskMenuChoice(const POPUPMENUREQUEST& request) {
  Expectation expectation = Take("菜单");
  PrintPrompt("menu", "菜单", expectation.answer);
  if (expectation.answer == "Cancel") return 0;
  for (const POPUPMENUITEM& item : request.items) {
    // The whole item text must equal the answer, and separators are passed over. The first match
    // decides, so a greyed item is refused without looking further.
    if (item.bSeparator || GbkToUtf8(item.strText) != expectation.answer) continue;
    if (item.bGrayed) Refuse("菜单 (" + expectation.answer + " is greyed)");
    return item.nId;
  }
  Refuse("菜单 (no item " + expectation.answer + ")");
}
