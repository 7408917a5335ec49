// The terminal user: questions on the error stream, answers from the input stream.
#include "platform/win/user_terminal.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

#include "platform/win/text.h"

namespace {

// The cast to unsigned char is required: std::tolower is undefined for negative values, and bytes
// of 0x80 and above in GBK text are negative where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The button a typed answer names: its number, its name or its first letter.
std::optional<int> ParseButton(const std::string& answer, const std::vector<int>& buttons) {
  // Buttons are tried in display order and the first match wins, so a letter shared by two names
  // picks the earlier button. If the second button is named No, then "2", "NO" and "n" all return
  // its id.
  const std::string a = Lower(answer);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const std::string name = Lower(MessageBoxButtonName(buttons[i]));
    if (a == std::to_string(i + 1) || a == name || (a.size() == 1 && a[0] == name[0])) {
      return buttons[i];
    }
  }
  return std::nullopt;
}

std::optional<COLORREF> ParseColour(const std::string& token) {
  if (token.size() != 7 || token[0] != '#') return std::nullopt;
  try {
    // The byte casts cut off the higher channels: "#FF8000" parses to 0xFF8000, giving red 0xFF,
    // green 0x80 and blue 0x00, which RGB packs as 0x000080FF.
    const unsigned long rgb = std::stoul(token.substr(1), nullptr, 16);
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
  } catch (const std::exception&) {
    // std::stoul throws when no hexadecimal number can be read; that counts as a word that is no
    // colour, which makes ParseFont reject the whole line.
    return std::nullopt;
  }
}

// "face size [bold] [italic] [underline] [strikeout] [#RRGGBB]"; the face may not contain spaces.
std::optional<FONTCHOICE> ParseFont(const std::string& line, const FONTCHOICE& initial) {
  std::istringstream in(line);
  // Starting from the initial font keeps its colour when the line names none. Weight and the style
  // flags are reset below, so plain "Arial 12" turns off an initial bold.
  FONTCHOICE font = initial;
  double points = 0;
  if (!(in >> font.strFaceName >> points) || points <= 0 || points > 1638) return std::nullopt;
  // Sizes are held in tenths of a point and rounded to the nearest: 9.75 gives 98.0 after adding
  // 0.5, hence 98.
  font.nPointSizeTenths = static_cast<int>(points * 10 + 0.5);
  font.lWeight = 400;
  font.bItalic = font.bUnderline = font.bStrikeOut = false;
  std::string word;
  while (in >> word) {
    const std::string w = Lower(word);
    if (w == "bold") {
      font.lWeight = 700;
    } else if (w == "italic") {
      font.bItalic = true;
    } else if (w == "underline") {
      font.bUnderline = true;
    } else if (w == "strikeout") {
      font.bStrikeOut = true;
    } else if (const auto colour = ParseColour(w)) {
      font.crColor = *colour;
    } else {
      // One unknown word rejects the whole line, so a misspelt option makes AskFont ask again
      // instead of being dropped silently.
      return std::nullopt;
    }
  }
  return font;
}

}  // namespace

CTerminalUser::CTerminalUser() : CTerminalUser(std::cin, std::cerr) {}

// The streams are held by reference and must outlive this object.
CTerminalUser::CTerminalUser(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}

std::optional<std::string> CTerminalUser::ReadLine() {
  // Prompts end without a newline, so they are flushed here; otherwise a buffered stream could
  // wait for an answer to a question not yet visible.
  m_out.flush();
  std::string line;
  // A last line without a newline still counts as an answer; getline fails only when nothing is
  // left to read.
  if (!std::getline(m_in, line)) return std::nullopt;
  // Input with CRLF line ends leaves a carriage return, which would keep an empty line from being
  // seen as empty.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Utf8ToGbk(line);
}

int CTerminalUser::AskMessageBox(HWND, const std::string& text, const std::string& caption,
                                 UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  const int fallback = MessageBoxDefaultButton(type);
  m_out << "[" << GbkToUtf8(caption) << "] " << GbkToUtf8(text) << "\n";
  for (;;) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      m_out << (i ? "  " : "") << i + 1 << "=" << MessageBoxButtonName(buttons[i])
            << (buttons[i] == fallback ? "*" : "");
    }
    m_out << "> ";
    const std::optional<std::string> line = ReadLine();
    // The end of input must leave the loop, because each further read would fail as well and the
    // question would repeat forever.
    if (!line) {
      const bool cancellable = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
      return cancellable ? IDCANCEL : fallback;
    }
    // An empty line takes the default button, the one marked with an asterisk, even when the box
    // has a Cancel button.
    if (line->empty()) return fallback;
    if (const auto button = ParseButton(*line, buttons)) return *button;
    m_out << "Please choose one of the buttons.\n";
  }
}

std::optional<std::string> CTerminalUser::AskFileName(const FILEDIALOGREQUEST& r) {
  m_out << (r.bOpen ? "Open file" : "Save file");
  if (!r.strTitle.empty()) m_out << " - " << GbkToUtf8(r.strTitle);
  m_out << "\n  types: " << GbkToUtf8(r.strFilter) << "\n";
  if (!r.strInitialDir.empty()) m_out << "  folder: " << GbkToUtf8(r.strInitialDir) << "\n";
  if (!r.strFileName.empty()) m_out << "  name: " << GbkToUtf8(r.strFileName) << "\n";
  m_out << "Path (an empty line cancels)> ";
  std::optional<std::string> line = ReadLine();
  if (!line || line->empty()) return std::nullopt;
  return line;
}

std::optional<std::string> CTerminalUser::AskText(const INPUTREQUEST& r) {
  if (!r.strCaption.empty()) m_out << "[" << GbkToUtf8(r.strCaption) << "] ";
  m_out << GbkToUtf8(r.strPrompt);
  if (!r.strInitial.empty()) m_out << " (now: " << GbkToUtf8(r.strInitial) << ")";
  m_out << "\n(end of input cancels)> ";
  // Unlike the other questions, an empty line is a real answer here and comes back as an empty
  // string; only the end of input gives nullopt.
  return ReadLine();
}

std::optional<FONTCHOICE> CTerminalUser::AskFont(const FONTREQUEST& r) {
  for (;;) {
    m_out << "Font: face size [bold] [italic] [underline] [strikeout] [#RRGGBB] (now: "
          << GbkToUtf8(r.initial.strFaceName) << " " << r.initial.nPointSizeTenths / 10.0
          << "; an empty line cancels)> ";
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return std::nullopt;
    if (auto font = ParseFont(*line, r.initial)) return font;
    m_out << "Not a font description.\n";
  }
}

std::optional<OBJECTCHOICE> CTerminalUser::AskObject(const OBJECTREQUEST&) {
  m_out << "Insert object: a ProgID, or file:<path>; add \" icon\" to show it as an icon"
           " (an empty line cancels)> ";
  std::optional<std::string> line = ReadLine();
  if (!line || line->empty()) return std::nullopt;
  OBJECTCHOICE choice;
  const std::string suffix = " icon";
  // The strict size comparison leaves at least one character before the suffix. "file:C:\a.xls
  // icon" becomes "file:C:\a.xls" with the icon flag set, and the prefix test below then yields
  // "C:\a.xls".
  if (line->size() > suffix.size() &&
      line->compare(line->size() - suffix.size(), suffix.size(), suffix) == 0) {
    choice.bAsIcon = true;
    line->resize(line->size() - suffix.size());
  }
  if (line->rfind("file:", 0) == 0) {
    choice.bCreateNew = false;
    choice.strFileName = line->substr(5);
  } else {
    choice.strClassName = *line;
  }
  return choice;
}

UINT CTerminalUser::AskMenuChoice(const POPUPMENUREQUEST& r) {
  for (;;) {
    // Separators take no number. The look-up below must count in the same way, or the typed number
    // would select a different item from the one shown.
    std::size_t number = 0;
    for (const POPUPMENUITEM& item : r.items) {
      if (item.bSeparator) {
        m_out << "  ----\n";
        continue;
      }
      m_out << "  " << ++number << ") " << GbkToUtf8(item.strText)
            << (item.bGrayed ? " (unavailable)" : "") << (item.bChecked ? " [x]" : "") << "\n";
    }
    m_out << "Choose a number (an empty line dismisses)> ";
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty() || *line == "0") return 0;
    std::size_t wanted = 0;
    try {
      wanted = std::stoul(*line);
    } catch (const std::exception&) {
      // Zero matches no item, since numbering starts at 1, so unreadable input falls through to
      // the message and the menu is shown again.
      wanted = 0;
    }
    std::size_t n = 0;
    for (const POPUPMENUITEM& item : r.items) {
      if (item.bSeparator || ++n != wanted) continue;
      // A grayed item keeps its number but is not returned; the loop runs out and the user is
      // asked again.
      if (!item.bGrayed) return item.nId;
    }
    m_out << "That item cannot be chosen.\n";
  }
}
