// tabrix: the module's own command-line tools. One subcommand per tool.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/workbook_view.h"
#ifdef TABRIX_HAS_GRADE
#include "tools/author_command.h"
#include "tools/author_options.h"
#include "tools/grade_command.h"
#include "tools/grade_options.h"
#include "tools/question_commands.h"
#endif

namespace {

// Picks the command from the first argument and hands the remaining ones to its Run function,
// whose result becomes the exit code. The version is looked for first, then help, then the
// commands. Text the user asked for goes to standard output with exit code 0, while the usage
// shown after a mistake goes to standard error with 2. Without TABRIX_HAS_GRADE only inspect is
// known, and the other commands end as unknown.
const char* const kUsage =
    "usage: tabrix COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  inspect FILE [TARGET ...] [--props ...] [--json]\n"
    "                 print what the spreadsheet's object model reports about a workbook\n"
#ifdef TABRIX_HAS_GRADE
    "  grade QUESTION.dat SUBMISSION|FOLDER... [-o DIR] [-j N] [--json] [--csv FILE] [--report DIR]\n"
    "                 grade submissions against a question unattended, in parallel\n"
    "  author --start START --model MODEL --out Q.dat --op OPERATION...\n"
    "                 author a question file from a start and model workbook pair\n"
    "  show Q.dat [--json]\n"
    "                 show the records, attachments and description of a question file\n"
    "  extract Q.dat [--start] [--model] [--description] --out DIR\n"
    "                 write a question's starting workbook, model answer and description\n"
#endif
    "\n"
    "Run 'tabrix COMMAND --help' for one command, 'tabrix --version' for the version.\n";

// Looks at every argument, so "tabrix show Q.dat --version" prints the version and runs no
// command.
bool WantsVersion(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--version") return true;
  }
  return false;
}

// Finds the option at any place after the command, before the command parses its arguments; help
// is shown even when the others are wrong.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (WantsVersion(args)) {
    std::printf("tabrix %s\n", TABRIX_VERSION);
    return 0;
  }
  std::string command = args[0];
  // Done before the help test, so that test and the Run functions see only what follows the
  // command.
  args.erase(args.begin());
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "inspect") {
    if (WantsHelp(args)) {
      std::fputs(kInspectHelp, stdout);
      return 0;
    }
    return RunInspect(args);
  }
#ifdef TABRIX_HAS_GRADE
  if (command == "grade") {
    if (WantsHelp(args)) {
      std::fputs(kGradeHelp, stdout);
      return 0;
    }
    return RunGrade(args);
  }
  // Both commands come from the same source file and differ only in the help text and the function
  // chosen.
  if (command == "show" || command == "extract") {
    if (WantsHelp(args)) {
      std::fputs(command == "show" ? kShowHelp : kExtractHelp, stdout);
      return 0;
    }
    return command == "show" ? RunShow(args) : RunExtract(args);
  }
  if (command == "author") {
    if (WantsHelp(args)) {
      std::fputs(kAuthorHelp, stdout);
      return 0;
    }
    return RunAuthor(args);
  }
#endif
  std::fprintf(stderr, "tabrix: unknown command '%s'\n\n%s", command.c_str(), kUsage);
  return 2;
}
