// Loading the file a new question's description starts from into the description editor.
#pragma once

#include "platform/mfc/rich_edit_ctrl.h"

// Streams the whole file at path into control: as rich text when the lower-cased path contains
// ".rtf" anywhere, else as plain text. A file that cannot be opened (or a null path) leaves the
// control as it is; FALSE then.
BOOL LoadDescriptionSource(CRichEditCtrl& control, const char* path);
