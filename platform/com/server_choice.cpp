// The process's setting is an environment variable, so that the worker processes a tool starts
// use the server the tool was told to use.
#include "platform/com/server_choice.h"

#include <cstdlib>

#include "platform/com/dispatch_impl.h"
#include "platform/com/server_registration.h"
#include "platform/win/registry.h"

namespace {

const char* SettingVariable(std::string_view progId) {
  return dispatch_detail::NameEquals(progId, "Excel.Application") ? kSpreadsheetChoiceVariable
                                                                  : nullptr;
}

std::string Normalised(std::string choice) { return choice == kDefaultServerChoice ? "" : choice; }

}  // namespace

std::string ChosenServer(std::string_view progId) {
  const char* variable = SettingVariable(progId);
  const char* setting = variable != nullptr ? std::getenv(variable) : nullptr;
  if (setting != nullptr && *setting != '\0') return Normalised(setting);
  return Normalised(ReadServerChoice(RegistryRoot(), progId));
}
