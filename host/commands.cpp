// Subcommands of examhost. Paths typed by the user are Linux paths in UTF-8; the module gets them
// in its own form (Z:\... in GBK) and its answers are converted back.
#include "host/commands.h"

#include <cstdio>
#include <functional>
#include <map>

#include "host/answer_command.h"
#include "host/author_command.h"
#include "host/module_paths.h"
#include "platform/win/text.h"

namespace {

// The argument count of a command that checks its own arguments.
constexpr size_t kOwnArguments = static_cast<size_t>(-1);

// One row of the table behind RunCommand and the help texts. The result of run becomes the process
// exit code. With a fixed arg_count, run may index its arguments up to that count without
// checking.
struct Command {
  std::string args;  // argument synopsis
  std::string help;
  size_t arg_count;  // kOwnArguments: the command checks them
  std::function<int(const ModuleExports&, const std::vector<std::string>&)> run;
};

int Desc(const ModuleExports& m, const std::vector<std::string>&) {
  short kind = 0;
  const char* name = m.GetDesc(&kind);
  // A null name prints as an empty one, and the kind code still follows it.
  std::printf("%s %d\n", GbkToUtf8(name ? name : "").c_str(), kind);
  return 0;
}

int Score(const ModuleExports& m, const std::vector<std::string>& a) {
  std::string file;
  // a[0] exists because RunCommand has compared the argument count with the table. A path that
  // cannot be converted ends the command with 1 before the module is called, as in the other
  // commands that take a file.
  if (!ToModulePath(a[0], &file)) return 1;
  std::printf("%d\n", m.Answer(nullptr, file.c_str(), "", 0, 0, 1, 0));
  return 0;
}

int Report(const ModuleExports& m, const std::vector<std::string>& a) {
  std::string file;
  if (!ToModulePath(a[0], &file)) return 1;
  const char* report = m.GetStuInfo(file.c_str());
  // Null and the empty text are both taken as the module's sign that it could not read the file.
  // The message shows the path as the user typed it, not the converted one.
  if (report == nullptr || *report == '\0') {
    std::fprintf(stderr, "examhost: no report: %s is not a readable answer file\n", a[0].c_str());
    return 1;
  }
  std::printf("%s\n", GbkToUtf8(report).c_str());
  return 0;
}

int Enum(const ModuleExports& m, const std::vector<std::string>& a) {
  std::string file;
  if (!ToModulePath(a[0], &file)) return 1;
  short index = 0;
  // Asks for items 0, 1, 2 and so on until EnumTestInfo returns false. After the loop index is
  // therefore the number of items printed.
  for (;; ++index) {
    // These are declared inside the loop so that each item starts from zeros. A field the module
    // leaves unset prints as 0 or an empty name, not as the previous item's value.
    short kind = 0;
    int category = 0;
    int percent = 0;
    char name[65] = {};
    if (!m.EnumTestInfo(file.c_str(), index, &kind, &category, &percent, name)) break;
    std::printf("%d\tkind %d\tcategory 0x%08X\t%d%%\t%s\n", index, kind,
                static_cast<unsigned>(category), percent, GbkToUtf8(name).c_str());
  }
  // EnumTestInfo gives the same false for both cases, so the report text decides between them. A
  // readable file without items prints nothing and exits with 0.
  if (index == 0) {
    // No item: either a valid file without operations or a file every reader refuses.
    const char* report = m.GetStuInfo(file.c_str());
    if (report == nullptr || *report == '\0') {
      std::fprintf(stderr, "examhost: %s is not a readable answer file\n", a[0].c_str());
      return 1;
    }
  }
  return 0;
}

int ResultFile(const ModuleExports& m, const std::vector<std::string>& a) {
  std::string file;
  if (!ToModulePath(a[0], &file)) return 1;
  // The module's answer is converted back to a Linux path. Nothing here checks that the workbook
  // exists, so a printed path is no proof of a file.
  std::printf("%s\n", ToUserPath(m.GetResultFile(file.c_str())).c_str());
  return 0;
}

int Clear(const ModuleExports& m, const std::vector<std::string>& a) {
  std::string file, dir;
  // Both paths are converted before ClearTest runs, so a bad DIR stops the command with nothing
  // deleted. A DIR typed as /tmp/work then gets a backslash appended, while /tmp/work/ is passed
  // on as ToModulePath returned it.
  if (!ToModulePath(a[0], &file) || !ToModulePath(a[1], &dir)) return 1;
  // Decided on the Linux side: in GBK a last byte 0x5C may be a trail byte, not a separator.
  if (!dir.empty() && (a[1].empty() || a[1].back() != '/')) dir += '\\';
  m.ClearTest(file.c_str(), dir.c_str());
  return 0;
}

// The table is built on the first call and shared from then on. Being a std::map it is sorted by
// name, so the usage text runs from answer and author to score whatever the order here. A new
// entry is enough for lookup, help and dispatch; a command that opens windows must also be named
// in ShowsWindows in the main program.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"desc", {"", "Print the module's name and kind code (GetDesc).", 0, Desc}},
      {"score",
       {"FILE", "Print the score of an answer file (Answer in score-only mode).", 1, Score}},
      {"report", {"FILE", "Print the report text of an answer file (GetStuInfo).", 1, Report}},
      {"enum",
       {"FILE", "List the per-operation results of an answer file (EnumTestInfo).", 1, Enum}},
      {"result-file",
       {"FILE", "Print the path of the result workbook of an answer file (GetResultFile).", 1,
        ResultFile}},
      {"answer", {kAnswerSynopsis, kAnswerHelp, kOwnArguments, RunAnswer}},
      {"author",
       {"--questions DIR --descriptions DIR [--script FILE]",
        "Author a new question in the authoring window (SetTQ), as the session script says\n"
        "                        (without one: the teacher at the display).",
        kOwnArguments, RunAuthor}},
      {"edit",
       {"QUESTION.dat --descriptions DIR [--script FILE]",
        "Edit a question in the authoring window (EditDatFile), as the session script says\n"
        "                        (without one: the teacher at the display).",
        kOwnArguments, RunEdit}},
      {"clear",
       {"FILE DIR", "Delete the working files a test of FILE left, and empty DIR (ClearTest).", 2,
        Clear}},
  };
  return commands;
}

}  // namespace

// Callers have to ask this first: CommandHelp and RunCommand look the name up with at(), which
// throws std::out_of_range for an unknown one.
bool IsCommand(const std::string& name) { return Commands().count(name) != 0; }

std::string UsageText() {
  std::string text =
      "usage: examhost [--module LIB] [--no-spreadsheet] [--headless] COMMAND [ARGS]\n"
      "Plays the examination host: loads the module (default: ../lib/libTabrix.so from\n"
      "examhost's folder, or $TABRIX_MODULE) and calls its exports. The embedded spreadsheet\n"
      "application answers \"Excel.Application\"; with --no-spreadsheet only a registered one does.\n"
      "When DISPLAY or WAYLAND_DISPLAY is set, answer, author and edit show the module's windows\n"
      "there and ask their questions in dialogs; --headless (or no display) keeps them unseen.\n"
      "\ncommands:\n";
  for (const auto& [name, command] : Commands()) {
    // The blank is added with the arguments, so a command without any leaves no trailing blank in
    // its synopsis.
    std::string synopsis = name + (command.args.empty() ? "" : " " + command.args);
    // Help starts in column 24: two blanks of indent and a synopsis padded to 22. "report FILE"
    // has 11 characters and gets 11 blanks; a synopsis of 22 or more puts the help on a line of
    // its own, indented by 24. The help texts of author and edit carry their own indent after the
    // line break, so a change of the column must be made there as well.
    text += "  " + synopsis +
            (synopsis.size() < 22 ? std::string(22 - synopsis.size(), ' ')
                                  : "\n" + std::string(24, ' ')) +
            command.help + "\n";
  }
  text +=
      "\nRun 'examhost COMMAND --help' for one command, 'examhost --version' for the version.\n";
  return text;
}

std::string CommandHelp(const std::string& name) {
  const Command& command = Commands().at(name);
  std::string help = "usage: examhost " + name + (command.args.empty() ? "" : " " + command.args) +
                     "\n" + command.help + "\n";
  // The commands that check their own arguments are answer, author and edit, which are also the
  // ones that take a script. A new command marked kOwnArguments would get this section too.
  if (command.arg_count == kOwnArguments) {
    help +=
        "\nScript actions, one a line (# starts a comment; docs/session-scripts.md):\n"
        "  open PATH | select TARGET | set TARGET MEMBER.PATH VALUE\n"
        "  call TARGET MEMBER.PATH ARGS...\n"
        "  print inspect TARGET PROPS | print window | wait SECONDS | press CAPTION\n"
        "  print display | shot FILE   (on a display: the window as shown, a PNG of it)\n"
        "  expect TEXT -> ANSWER   (a message box's button, an input text, a file dialog's\n"
        "                          path, a font, an object, a menu item; Cancel cancels)\n"
        "  authoring only: choose CATEGORY | tick SUBITEM | untick SUBITEM | weight ROW N |\n"
        "                  type TEXT | drop CAPTION (a split button's menu) | close\n"
        "TARGET: SHEET!RANGE, a sheet name, SHEET#N (a chart), Workbook or book, Application\n"
        "or app, sheet, selection. Notifications print as 'notify EVENT DATA'. A prompt the\n"
        "script did not expect fails the run (exit 1).\n";
  }
  return help;
}

int RunCommand(const ModuleExports& module, const std::string& name,
               const std::vector<std::string>& args) {
  const Command& command = Commands().at(name);
  // kOwnArguments is the largest size_t, so it cannot be mistaken for a real count, but it has to
  // be excluded here or those commands would be refused whatever their arguments. "clear a.dat"
  // expects 2 and has 1, so it prints its help to stderr and returns 2, which keeps misuse apart
  // from the 1 of a command that failed.
  if (command.arg_count != kOwnArguments && args.size() != command.arg_count) {
    std::fprintf(stderr, "examhost %s: expected %zu argument(s), got %zu\n%s", name.c_str(),
                 command.arg_count, args.size(), CommandHelp(name).c_str());
    return 2;
  }
  return command.run(module, args);
}
