// examhost: the examination host stand-in. Parses the command line, loads the module and runs
// one subcommand.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/host_display.h"
#include "host/module_library.h"
#include "platform/excel/object_model/registration.h"
#include "platform/panefit/panefit.h"
#include "platform/win/user.h"
#include "platform/win/user_terminal.h"
#include "platform/display/qt_display.h"

namespace {

// The commands that open the module's windows.
bool ShowsWindows(const std::string& command) {
  return command == "answer" || command == "author" || command == "edit";
}

// Removes --headless wherever it is; true when it was there.
bool TakeHeadless(std::vector<std::string>& args) {
  const auto end = std::remove(args.begin(), args.end(), std::string("--headless"));
  const bool found = end != args.end();
  args.erase(end, args.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  // Each line the host prints (a notification, a prompt answered) is out as soon as it is
  // printed, also into a file or a pipe: whoever reads along sees the run as it goes, and a run
  // that ends abruptly loses nothing already printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool headless = TakeHeadless(args);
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
  // On a display the windows are shown and the person answers there.
  std::unique_ptr<HostDisplay> display;
  if (!headless && ShowsWindows(name) && DisplayAvailable()) {
    try {
      display = std::make_unique<HostDisplay>();
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "examhost: %s; running headless\n", e.what());
    }
  }
  std::optional<CScopedUser> display_user;
  if (display) display_user.emplace(display->user());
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
