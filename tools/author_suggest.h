// `tabrix author --suggest`: every category's capture run as a dry run over what differs
// between the starting workbook and the model answer, printed as the --op arguments that
// would record it.
#pragma once

#include "tools/author_options.h"

// Prints the suggestions; the exit code.
int Suggest(const AuthorOptions& options);
