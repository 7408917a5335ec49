// The command line of `tabrix author` and its help text.
#pragma once

#include <optional>
#include <string>
#include <vector>

extern const char* const kAuthorHelp;

struct AuthorOptions {
  enum class Mode { kNew, kEdit, kSuggest } mode = Mode::kNew;
  std::string start;                 // --start
  std::string model;                 // --model (optional when editing)
  std::string edit;                  // --edit
  std::string out;                   // --out
  std::string description;           // --description FILE.rtf or --description-text TEXT
  bool descriptionIsRtf = false;
  std::vector<std::string> ops;      // --op, in order
  std::vector<int> drops;            // --drop, 1-based
  bool json = false;
};

// false when the command line is not valid: with error set, or with error "" when the
// message has already been written to standard error.
bool ParseAuthorOptions(const std::vector<std::string>& args, AuthorOptions& options, std::string& error);
