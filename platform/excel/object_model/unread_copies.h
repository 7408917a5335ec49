// Copies that nobody reads: a program that knows the copies Workbook.SaveCopyAs writes are
// thrown away unread (a batch grading that keeps nothing) may turn their writing off. The
// path and format are still checked as for a written copy; nothing is written or removed.
// Copies are written unless a program says otherwise; every other save is unaffected.
#pragma once

namespace tabrix::excel::om {

void SetSaveCopyAsWrites(bool writes);
bool SaveCopyAsWrites();

// Turns the writing of copies off for the life of a scope when asked to, and back on after.
class UnreadCopiesScope {
 public:
  explicit UnreadCopiesScope(bool unread);
  ~UnreadCopiesScope();
  UnreadCopiesScope(const UnreadCopiesScope&) = delete;
  UnreadCopiesScope& operator=(const UnreadCopiesScope&) = delete;

 private:
  bool before_;
};

}  // namespace tabrix::excel::om
