// The batch of submissions of `tabrix grade`: the files named on the command line and in a
// --files-from list, each folder among them replaced by the workbook files under it.
#pragma once

#include <string>
#include <vector>

// Whether a file name ends in one of the workbook extensions (.xlsx .xlsm .xltx .xltm .xls
// .ods .fods), in any letter case.
bool IsWorkbookName(const std::string& name);

// The submissions in order: each given path that is a folder becomes the workbook files found
// in it and its sub-folders (symbolic links to folders are not followed), sorted by path;
// anything else stays as given, to be graded or refused with its own error. listFile ("" for
// none, "-" for standard input) adds one path per line after the given ones; empty lines are
// skipped. false with the reason in error when the list cannot be read.
bool CollectSubmissions(const std::vector<std::string>& given, const std::string& listFile,
                        std::vector<std::string>& submissions, std::string& error);
