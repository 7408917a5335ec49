// Tables that map a spreadsheet constant to a fixed text: colours, chart types and the value
// tables of the description phrases (alignments, underline styles, patterns, paper sizes).
#pragma once

#include <span>

#include "platform/win/win_types.h"

struct PHRASECODETEXT {
  LONG nCode;
  const char* pszText;
};

// The text of nCode in the table, or nullptr when the table has no such code.
const char* LookupPhraseText(std::span<const PHRASECODETEXT> table, LONG nCode);

extern const std::span<const PHRASECODETEXT> g_phraseColours;
extern const std::span<const PHRASECODETEXT> g_phraseChartTypes;
extern const std::span<const PHRASECODETEXT> g_phraseHorizontalAlignments;
extern const std::span<const PHRASECODETEXT> g_phraseVerticalAlignments;
extern const std::span<const PHRASECODETEXT> g_phraseUnderlines;
extern const std::span<const PHRASECODETEXT> g_phrasePatterns;
extern const std::span<const PHRASECODETEXT> g_phrasePapers;
