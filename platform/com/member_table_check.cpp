// The member-table walker used by tests and the inspection tool.
#include "platform/com/member_table_check.h"

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/com/variant_text.h"

// Inspects a dispatch object through its IDispatch interface. CheckMemberTable judges the listed
// entries without calling them, while ProbeGetters really runs the getters, with whatever side
// effects they have. Both report in the order of GetMembers.
std::vector<std::string> CheckMemberTable(const IDispatch& object) {
  std::vector<std::string> problems;
  std::vector<DISPMEMBERINFO> members = object.GetMembers();
  std::string type = object.GetTypeName();
  for (size_t i = 0; i < members.size(); ++i) {
    const DISPMEMBERINFO& m = members[i];
    std::string where = type + " entry " + std::to_string(i + 1);
    if (m.strName.empty()) problems.push_back(where + " has no name");
    if (!m.bGet && !m.bPut && !m.bMethod) problems.push_back(where + " '" + m.strName + "' has no handler");
    // Looking only at earlier entries reports a pair once, at the later one. The same name at
    // entries 1, 2 and 3 gives three lines: 2 repeats 1, 3 repeats 1 and 3 repeats 2.
    for (size_t j = 0; j < i; ++j) {
      if (dispatch_detail::NameEquals(members[j].strName, m.strName)) {
        problems.push_back(where + " '" + m.strName + "' repeats entry " + std::to_string(j + 1));
      }
    }
  }
  return problems;
}

std::vector<std::pair<std::string, std::string>> ProbeGetters(IDispatch& object) {
  std::vector<std::pair<std::string, std::string>> results;
  for (const DISPMEMBERINFO& m : object.GetMembers()) {
    if (!m.bGet) continue;
    try {
      results.emplace_back(m.strName, VariantToString(object.Invoke(m.strName, DISPATCH_PROPERTYGET, {})));
    } catch (const CDispatchException& e) {
      // A failing getter becomes a result like the others, so the walk goes on to the next member.
      results.emplace_back(m.strName, e.ToString());
    }
  }
  return results;
}
