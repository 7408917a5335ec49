// The HTML pages of a batch (--report DIR): one page per submission with the report text, the
// records with the sub-items right and wrong, and the score; an index page linking them all.
// Everything taken from files (names, report text, errors) is HTML-escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/grade_outcome.h"

std::string HtmlEscape(std::string_view text);

// The page of one submission graded against question.
std::string SubmissionPage(const std::string& question, const GradeOutcome& outcome);

// The index page: one row per submission (its score or error) linking pages[i], a file name
// in the same folder.
std::string IndexPage(const std::string& question, const std::vector<GradeOutcome>& outcomes,
                      const std::vector<std::string>& pages);
