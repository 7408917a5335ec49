// Walks every entry of an object's member table: CheckMemberTable finds entries that cannot
// work (no name, no handler, a name listed twice ignoring case); ProbeGetters reads every
// readable member without arguments and reports each result or failure as text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/com/unknown.h"

// One line per problem; empty when the table is sound.
std::vector<std::string> CheckMemberTable(const IDispatch& object);
// (member name, "VT_I4 3" or the exception's ToString()) for every member with a read handler.
// Any exception other than CDispatchException escapes: a handler must not throw one.
std::vector<std::pair<std::string, std::string>> ProbeGetters(IDispatch& object);
