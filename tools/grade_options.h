// The command line of `tabrix grade`: the question, the submissions and the options that say
// where the results are kept, how many workers grade at once, how long and how much memory
// each submission may take and how results are printed.
#pragma once

#include <string>
#include <vector>

struct GradeOptions {
  std::string question;                  // the question file (.dat), as typed
  std::vector<std::string> submissions;  // workbooks and folders to grade, as typed, in order
  std::string filesFrom;        // --files-from: a file of submissions, one a line; "-" = stdin
  std::string out;              // folder of the operation folders; "" = a new temporary one
  int jobs = 0;                 // worker processes at once; 0 = one per core
  bool json = false;            // one JSON object per line and submission
  int timeoutSeconds = 60;      // wall-clock time one submission may take
  long memoryMegabytes = 2048;  // memory one submission's worker may add to its start
  std::string csv;              // --csv: the results table; "" = none
  std::string report;           // --report: the folder of HTML pages; "" = none
  bool resume = false;          // --resume: go on with an interrupted batch in --out
  std::string spreadsheet;      // the spreadsheet that grades ("embedded", "libreoffice"); "" = as set
};

// Parses the arguments after "grade". false for a usage mistake, its message written to
// standard error.
bool ParseGradeOptions(const std::vector<std::string>& args, GradeOptions& options);

// Worker processes to use: options.jobs or the number of cores, never more than the
// submissions and never less than 1.
int EffectiveJobs(const GradeOptions& options, size_t submissions);

extern const char* const kGradeHelp;
