// The show and extract commands.
#include "tools/question_commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/command_options.h"
#include "tools/question_view.h"
#include "tools/work_folder.h"

namespace fs = std::filesystem;

// Runs the two commands that look into a question file: one prints a description, the other writes
// the stored parts out as files. Both follow the same path: parse the options, insist on exactly
// one file, then load it as a QuestionFile inside a try block. Usage errors return 2 through Usage
// before anything is opened. A std::runtime_error from loading, reading or writing ends in one
// line on standard error and exit code 1.
const char* const kShowHelp =
    "usage: tabrix show Q.dat [--json]\n"
    "Shows what a question or answer file holds: its records (index, code, category and\n"
    "sub-item names, weight, result bits and the sub-items they name, text, payload: the\n"
    "workbook and sheet with the areas as addresses, or the file or sheet name and the row or\n"
    "column), the attachments with their names and sizes, the model answer's size and the\n"
    "description as plain text.\n"
    "\n"
    "  --json   one JSON object: {\"file\", \"module_kind\", \"records\": [{\"index\", \"code\",\n"
    "           \"category\", \"sub_items\", \"weight\", \"result\", \"result_sub_items\", \"text\",\n"
    "           \"payload\"}], \"attachments\": [{\"type\", \"name\", \"bytes\"}], \"description\",\n"
    "           \"model_answer_bytes\"}\n"
    "\n"
    "Exit code: 0 shown, 1 the file is missing or not a valid question file, 2 usage error.\n";

const char* const kExtractHelp =
    "usage: tabrix extract Q.dat [--start] [--model] [--description] --out DIR\n"
    "Writes what a question file holds into DIR (made when missing): the starting workbook\n"
    "under its own name (--start), the model answer as model-NAME (--model), the description\n"
    "as Q.rtf (--description); without any of them, all three. Files already in DIR are\n"
    "replaced. Prints each file written.\n"
    "\n"
    "Exit code: 0 written, 1 the file is not a valid question file, has not what was asked or\n"
    "DIR cannot be written, 2 usage error.\n";

namespace {

// why is "" when the message has already been written.
int Usage(const char* command, const std::string& why) {
  // Even without a message of its own it prints the hint about --help; the returned 2 is the exit
  // code for usage errors.
  if (!why.empty()) std::fprintf(stderr, "tabrix %s: %s\n", command, why.c_str());
  std::fprintf(stderr, "Run 'tabrix %s --help' for the options.\n", command);
  return 2;
}

// Writes under a ".part" name beside the target and renames at the end, so a file already at path
// stays whole until the new bytes are complete.
void WriteFile(const fs::path& path, const std::string& bytes) {
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may only reach the disk here and a full disk
    // would otherwise go unnoticed.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
  std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
}

}  // namespace

int RunShow(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  // The name need not be looked at, as json is the only option defined for this command.
  auto take = [&](const std::string&, const std::string&) {
    json = true;
    return std::string();
  };
  if (!ParseCommandLine("tabrix show", args, {{"json", 0, false}}, take, files))
    return Usage("show", "");
  if (files.size() > 1) return Usage("show", "give one question file");
  const std::string path = files.empty() ? "" : files.front();
  if (path.empty()) return Usage("show", "no question file given");
  try {
    // Declared before the file, so it is destroyed after it.
    WorkFolder work("show");
    QuestionFile file(path);
    const nlohmann::json described = DescribeQuestion(file);
    // Both forms come from the same JSON value, so what the text shows is also in the --json
    // output.
    std::fputs(json ? (described.dump() + "\n").c_str() : QuestionText(described).c_str(), stdout);
    return 0;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "tabrix show: %s\n", e.what());
    return 1;
  }
}

int RunExtract(const std::vector<std::string>& args) {
  std::string out;
  bool start = false, model = false, description = false;
  std::vector<std::string> files;
  // The last two branches can only be reached by "out", the one option in defs with a value. An
  // empty string returned means the option was accepted.
  auto take = [&](const std::string& name, const std::string& value) {
    if (name == "start") start = true;
    else if (name == "model") model = true;
    else if (name == "description") description = true;
    else if (value.empty()) return std::string("--out needs a folder");
    else out = value;
    return std::string();
  };
  const std::vector<OptionDef> defs = {
      {"start", 0, false}, {"model", 0, false}, {"description", 0, false}, {"out", 'o', true}};
  if (!ParseCommandLine("tabrix extract", args, defs, take, files)) return Usage("extract", "");
  if (files.size() > 1) return Usage("extract", "give one question file");
  const std::string path = files.empty() ? "" : files.front();
  if (path.empty()) return Usage("extract", "no question file given");
  if (out.empty()) return Usage("extract", "--out is missing: the folder to write into");
  // Setting all three flags makes each part required: a file without a model answer then fails
  // just as it would with --model.
  if (!start && !model && !description) start = model = description = true;
  try {
    WorkFolder work("extract");
    QuestionFile file(path);
    std::error_code ec;
    // The error code is tested and not the return value, which is also false when the folder
    // already exists.
    fs::create_directories(out, ec);
    if (ec) throw std::runtime_error("cannot make " + out + ": " + ec.message());
    std::string name, bytes;
    // Asked for even without --start, because the model answer's file name is built from the
    // workbook's name.
    const bool hasStart = file.StartingWorkbook(name, bytes);
    if (start && !hasStart) throw std::runtime_error(path + " holds no starting workbook");
    // Only the last component of the stored name is used: "a/book.xlsx" becomes book.xlsx in the
    // output folder.
    if (start) WriteFile(fs::path(out) / fs::path(name).filename(), bytes);
    if (model) {
      const std::string answer = file.ModelAnswerBytes();
      if (answer.empty()) throw std::runtime_error(path + " holds no model answer");
      // With a starting workbook book.xlsx the answer becomes model-book.xlsx; with none it is
      // model-answer.xlsx.
      WriteFile(fs::path(out) / ("model-" + (hasStart ? fs::path(name).filename().string() : std::string("answer.xlsx"))), answer);
    }
    if (description) {
      const std::string rtf = file.DescriptionBytes();
      // Each part is checked just before it is written, so files written earlier stay when a later
      // part is missing.
      if (rtf.empty()) throw std::runtime_error(path + " holds no description");
      // Named after the question file, not after anything stored in it: sets/Q1.dat gives Q1.rtf.
      WriteFile(fs::path(out) / (fs::path(path).stem().string() + ".rtf"), rtf);
    }
    return 0;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "tabrix extract: %s\n", e.what());
    return 1;
  }
}
