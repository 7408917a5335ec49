// The catalogue's source texts, one definition per category in category order. Only COptCatalog
// reads them; everything else goes through its lookups.
#pragma once

#include "OptTopic/Tabrix/OptCatalog.h"

constexpr int OPT_MAX_SUBITEMS = 6;       // the most sub-items any category has
constexpr int OPT_FIXED_MESSAGE_COUNT = 2;

struct OPTCATEGORYDEF {
  const char* pszName;
  const char* pszSubItems[OPT_MAX_SUBITEMS];  // in bit order; nullptr after the last one
  OptAddRule nAddRule;
  const char* pszHint;
  const char* pszKnowledge;
  const char* pszHelp;
};

// Message table entries 1 and 2 of the authoring window.
extern const char* const g_pszOptFixedMessages[OPT_FIXED_MESSAGE_COUNT];
// Entry c - 1 describes category c.
extern const OPTCATEGORYDEF g_optCategoryDefs[OPT_CATEGORY_COUNT];
