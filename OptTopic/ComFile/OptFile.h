// COptFile: the small binary file object the question-file readers and writers use, on top of
// the Win32-style file calls. Positions and lengths are 64-bit; a failed call reads or writes
// nothing and the caller sees it in the count returned.
#pragma once

#include "platform/win/win_types.h"

class COptFile {
 public:
  enum OpenMode { modeRead, modeReadWrite, modeCreateReadWrite, modeCreateWrite };

  COptFile() = default;
  ~COptFile() { Close(); }
  COptFile(const COptFile&) = delete;
  COptFile& operator=(const COptFile&) = delete;

  // Opens path (module form); the create modes truncate an existing file.
  bool Open(const char* path, OpenMode mode);
  // Opens like Open, retrying up to 20 more times with a 200 ms pause after each failure.
  bool OpenWithRetry(const char* path, OpenMode mode);
  void Close();
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

  // Bytes read or written (0 on failure).
  UINT Read(void* buffer, UINT count);
  UINT Write(const void* buffer, UINT count);
  // Moves to an absolute position; returns it.
  unsigned long long Seek(unsigned long long position);
  unsigned long long SeekToEnd();
  unsigned long long GetLength() const;
  // Cuts or extends the file (extension reads as zeros); the position is left at the end.
  bool SetLength(unsigned long long length);
  // Appends up to length bytes (all when length is negative) from source's current position,
  // in blocks of 1024 bytes; returns the bytes appended.
  unsigned long long AppendFrom(COptFile& source, long long length);

 private:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

// Trace line of a failed operation: "label (%08d : source)".
void OptTrace(const char* label, const char* source, int number);
// Creates every missing folder along path (a trailing "\" is optional); false when one cannot
// be made.
bool OptCreatePath(const char* path);
// Deletes folder and everything in it; refuses an empty text or a drive root.
bool OptDeleteTree(const char* folder);
