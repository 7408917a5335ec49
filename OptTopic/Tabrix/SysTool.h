// CSysTool: the stateless file, path, retry, GUID-name and trace routines the module shares.
// Paths are GBK module paths with '\' as the only separator; comparisons ignore case and treat
// double-byte characters as units. No routine throws or shows a message: each reports by its
// result, or not at all (AppendFileRange, Trace).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/file.h"
#include "platform/win/win_types.h"

class CSysTool {
 public:
  // Attempts of the retrying routines, and the pause after every failed attempt.
  static constexpr int kRetryAttempts = 21;
  static constexpr DWORD kRetryPauseMs = 200;

  // Opens file at path with CFile open flags; on failure waits 200 ms and tries again, 21
  // attempts in all. TRUE as soon as one succeeds.
  BOOL OpenWithRetry(CFile& file, LPCSTR path, UINT openFlags);
  // Deletes a file, with the same attempts and pauses.
  BOOL DeleteWithRetry(LPCSTR path);
  // Copies a file over the destination, with the same attempts and pauses.
  BOOL CopyWithRetry(LPCSTR source, LPCSTR destination);

  // Deletes a folder with everything in it. FALSE, deleting nothing, for an empty text or a
  // drive root; otherwise TRUE when the folder itself could be removed. Links inside the folder
  // are removed, never followed.
  BOOL DeleteTree(LPCSTR folder);
  // Creates every missing folder along path, the last component included. FALSE for a text of
  // at most three characters (with its final "\") or when a folder cannot be made.
  BOOL CreatePath(LPCSTR path);
  // Whether a search for path (wildcards allowed) finds a file or a folder.
  BOOL FileExists(LPCSTR path);

  // Whether path ends with a "\" of its own (not the trail byte of a double-byte character).
  BOOL EndsWithSeparator(LPCSTR path);
  // Text after the last "\" (the whole path when there is none).
  CString FileNamePart(LPCSTR path);
  // Text up to and including the last "\" (the whole path when there is none).
  CString FolderPart(LPCSTR path);
  // From the last "." to the end when that "." comes after the last "\", else "".
  CString FileExtension(LPCSTR path);
  // Text before the last "."; "" when there is no ".".
  CString StripExtension(LPCSTR path);
  // Folder (with its final "\") of the module's file; null means the executable. "C:\" when the
  // system gives no usable name.
  CString ModuleFolder(HMODULE module);
  // 32 upper-case hexadecimal digits from a new GUID.
  CString NewGuidName();
  // Whether a and b name the same file: a "file:///" prefix is dropped, each path is replaced
  // by its short form where the system gives one, and the results are compared ignoring case.
  BOOL SamePath(LPCSTR a, LPCSTR b);
  // Appends length bytes (-1, or any negative value: up to the end) of source, from its current
  // position, to the end of destination, and leaves source just after the bytes taken. File
  // errors end the copy silently.
  void AppendFileRange(CFile& destination, CFile& source, LONG length);
  // Whether the platform is of the NT family (top bit of the version clear).
  BOOL IsNtPlatform();
  // Writes "label (number : sourceFile)" with an 8-digit number, or "label (0xnumber)" with 8 hex
  // digits when sourceFile is null, and a newline to standard output.
  void Trace(LPCSTR label, LPCSTR sourceFile, int number);
};
