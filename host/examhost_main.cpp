// examhost: the examination host stand-in. Parses the command line, loads the module and runs
// one subcommand.
#include <cstdio>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/module_library.h"
#include "platform/excel/object_model/registration.h"
#include "platform/panefit/panefit.h"
#include "platform/win/user.h"
#include "platform/win/user_terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string module_path = ModuleLibrary::DefaultPath();
  bool spreadsheet = true;
  for (bool more = true; more;) {
    more = false;
    if (args.size() >= 2 && args[0] == "--module") {
      module_path = args[1];
      args.erase(args.begin(), args.begin() + 2);
      more = true;
    } else if (!args.empty() && args[0] == "--no-spreadsheet") {
      spreadsheet = false;
      args.erase(args.begin());
      more = true;
    }
  }
  for (const std::string& arg : args) {
    if (arg == "--version") {
      std::printf("examhost %s\n", TABRIX_VERSION);
      return 0;
    }
  }
  // The machine's spreadsheet application: the embedded one answers "Excel.Application".
  if (spreadsheet) tabrix::excel::om::RegisterExcelApplication();
  // The docking helper the authoring window loads, installed as on a teacher's machine.
  tabrix::panefit::RegisterLibrary();
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(UsageText().c_str(), args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  const std::string name = args[0];
  args.erase(args.begin());
  if (!IsCommand(name)) {
    std::fprintf(stderr, "examhost: unknown command '%s'\n\n%s", name.c_str(), UsageText().c_str());
    return 2;
  }
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(CommandHelp(name).c_str(), stdout);
      return 0;
    }
  }
  // Whatever the module asks the person at the machine (message boxes, dialogs) is asked on
  // the terminal.
  CTerminalUser terminal_user;
  CScopedUser scoped_user(terminal_user);
  try {
    ModuleLibrary module(module_path);
    int rc = RunCommand(module.exports(), name, args);
    std::fflush(stdout);
    return rc;
  } catch (const ModuleLoadError& e) {
    std::fprintf(stderr, "examhost: %s\n", e.what());
    return 1;
  }
}
