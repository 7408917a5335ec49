// Grading one submission in this process, exactly as the end of an answering run does: the
// answer file (a copy of the question) is laid out with StartTest, the submission takes the
// candidate's place, EndTest grades it, writes the result bits and saves the result workbook.
// The module keeps one workspace and one spreadsheet instance per process, so a process grades
// one submission at a time; the command runs each job of a batch in a worker process of its own.
#pragma once

#include <string>

#include "tools/grade_outcome.h"

struct GradeJob {
  std::string question;    // the question file, as typed
  std::string submission;  // the workbook to grade, as typed
  std::string folder;      // this submission's operation folder (absolute; created if missing)
  std::string keep;        // where the answer file, the result workbook and the report text
                           // are kept (absolute; created if missing); "" = nowhere
};

// Grades the job. Points TMPDIR and TABRIX_REGISTRY_ROOT of this process into job.folder so
// that the module's working files and settings stay there (the registry store in memory, for
// the job's time). Never throws: every failure is in the outcome's error.
GradeOutcome GradeSubmission(const GradeJob& job);
