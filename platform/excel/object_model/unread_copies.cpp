// Whether Workbook.SaveCopyAs writes its copy.
#include "platform/excel/object_model/unread_copies.h"

namespace tabrix::excel::om {
namespace {

// One flag for the whole program decides whether copies are written; a scope saves the value it
// found and restores that value, so nested scopes unwind correctly.
bool g_saveCopyAsWrites = true;

}  // namespace

void SetSaveCopyAsWrites(bool writes) { g_saveCopyAsWrites = writes; }
bool SaveCopyAsWrites() { return g_saveCopyAsWrites; }

UnreadCopiesScope::UnreadCopiesScope(bool unread) : before_(g_saveCopyAsWrites) {
  if (unread) g_saveCopyAsWrites = false;
}
UnreadCopiesScope::~UnreadCopiesScope() { g_saveCopyAsWrites = before_; }

}  // namespace tabrix::excel::om
