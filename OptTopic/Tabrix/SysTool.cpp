// The routines of CSysTool on top of the platform's file, search, path, GUID and clock calls.
// Separators and dots are found with CString's double-byte aware searches, so a GBK trail byte
// equal to '\' never splits a name.
#include "OptTopic/Tabrix/SysTool.h"

#include <cstdio>

#include "platform/win/clock.h"
#include "platform/win/files.h"
#include "platform/win/find.h"
#include "platform/win/full_path.h"
#include "platform/win/guid.h"
#include "platform/win/module_path.h"
#include "platform/win/version.h"

namespace {

constexpr UINT kBlockSize = 1024;
const char kFileUrlPrefix[] = "file:///";

// The pause follows every failed attempt, the last included, so a caller that gets FALSE has
// waited kRetryAttempts pauses in full.
template <class Attempt>
BOOL Retry(Attempt attempt) {
  for (int i = 0; i < CSysTool::kRetryAttempts; ++i) {
    if (attempt()) return TRUE;
    Sleep(CSysTool::kRetryPauseMs);
  }
  return FALSE;
}

bool HasFinalSeparator(const CString& path) {
  return !path.IsEmpty() && path.ReverseFind('\\') == path.GetLength() - 1;
}

// Whether folder, resolved to its absolute form, is the root of a drive ("Z:\").
bool IsDriveRoot(LPCSTR folder) {
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(folder, MAX_PATH, full, nullptr);
  // The resolved length is what counts, so "Z:\a\.." is caught as well: it resolves to "Z:\",
  // three characters.
  return length > 0 && length <= 3;
}

// A link to a folder is removed as a link; its target is left alone.
bool IsLink(const WIN32_FIND_DATAA& data) {
  return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsDotEntry(const char* name) {
  return (name[0] == '.' && name[1] == '\0') ||
         (name[0] == '.' && name[1] == '.' && name[2] == '\0');
}

CString DropFileUrlPrefix(LPCSTR path) {
  CString text(path);
  // The prefix is 8 characters long and matches in any case; a text that is nothing but the prefix
  // stays as it is.
  if (text.GetLength() > 8 && text.Left(8).CompareNoCase(kFileUrlPrefix) == 0) return text.Mid(8);
  return text;
}

// The short form of path, or path itself when the system gives none (it does not exist).
CString ShortForm(const CString& path) {
  char buffer[MAX_PATH];
  DWORD length = GetShortPathNameA(path, buffer, MAX_PATH);
  // A length of MAX_PATH or more means that the buffer was too small and holds no usable result.
  if (length == 0 || length >= MAX_PATH) return path;
  return CString(buffer);
}

}  // namespace

BOOL CSysTool::OpenWithRetry(CFile& file, LPCSTR path, UINT openFlags) {
  return Retry([&] { return file.Open(path, openFlags) != FALSE; });
}

BOOL CSysTool::DeleteWithRetry(LPCSTR path) {
  return Retry([&] { return DeleteFileA(path) != FALSE; });
}

BOOL CSysTool::CopyWithRetry(LPCSTR source, LPCSTR destination) {
  // FALSE lets the copy overwrite an existing destination.
  return Retry([&] { return CopyFileA(source, destination, FALSE) != FALSE; });
}

BOOL CSysTool::DeleteTree(LPCSTR folder) {
  CString path(folder);
  if (path.GetLength() < 4 || IsDriveRoot(path)) return FALSE;
  if (!HasFinalSeparator(path)) path += '\\';
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path + "*", &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (IsDotEntry(data.cFileName)) continue;
      CString entry = path + data.cFileName;
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(data)) {
        DeleteTree(entry);
        RemoveDirectoryA(entry);
      } else {
        DeleteFileA(entry);
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  return RemoveDirectoryA(path.Left(path.GetLength() - 1));
}

BOOL CSysTool::CreatePath(LPCSTR text) {
  CString path(text);
  if (!HasFinalSeparator(path)) path += '\\';
  if (path.GetLength() <= 3) return FALSE;
  bool handled = false;
  for (int slash = path.Find('\\', 3); slash >= 0; slash = path.Find('\\', slash + 1)) {
    CString prefix = path.Left(slash);
    DWORD attributes = GetFileAttributesA(prefix);
    bool isFolder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!isFolder && !CreateDirectoryA(prefix, nullptr)) return FALSE;
    handled = true;
  }
  return handled ? TRUE : FALSE;
}

BOOL CSysTool::FileExists(LPCSTR path) {
  WIN32_FIND_DATAA data;
  // The search finds folders as well as files, so either one counts as existing.
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(find);
  return TRUE;
}

BOOL CSysTool::EndsWithSeparator(LPCSTR path) { return HasFinalSeparator(CString(path)); }

CString CSysTool::FileNamePart(LPCSTR path) {
  CString text(path);
  int slash = text.ReverseFind('\\');
  return slash < 0 ? text : text.Mid(slash + 1);
}

CString CSysTool::FolderPart(LPCSTR path) {
  CString text(path);
  int slash = text.ReverseFind('\\');
  return slash < 0 ? text : text.Left(slash + 1);
}

CString CSysTool::FileExtension(LPCSTR path) {
  CString text(path);
  int dot = text.ReverseFind('.');
  // A dot before the last separator belongs to a folder name: "C:\a.b\c" has no extension.
  if (dot < 0 || dot < text.ReverseFind('\\')) return CString();
  return text.Mid(dot);
}

CString CSysTool::StripExtension(LPCSTR path) {
  CString text(path);
  int dot = text.ReverseFind('.');
  // Without a dot the result is empty, not the unchanged path.
  return dot < 0 ? CString() : text.Left(dot);
}

CString CSysTool::ModuleFolder(HMODULE module) {
  char buffer[MAX_PATH] = "";
  // If this call fails the buffer stays empty, and the length test below falls back to "C:\".
  GetModuleFileNameA(module, buffer, MAX_PATH);
  CString name(buffer);
  int slash = name.ReverseFind('\\');
  if (name.GetLength() < 3 || slash < 0) return CString("C:\\");
  return name.Left(slash + 1);
}

CString CSysTool::NewGuidName() {
  GUID guid{};
  CoCreateGuid(&guid);
  // Joins two bytes with the lower index as the low byte, so 0x12, 0x34 prints as "3412". The name
  // is always 32 hex digits without braces or hyphens.
  auto word = [&guid](int low) {
    return static_cast<unsigned>(guid.Data4[low]) | static_cast<unsigned>(guid.Data4[low + 1]) << 8;
  };
  CString name;
  name.Format("%08X%04X%04X%04X%04X%04X%04X", static_cast<unsigned>(guid.Data1),
              static_cast<unsigned>(guid.Data2), static_cast<unsigned>(guid.Data3), word(0),
              word(2), word(4), word(6));
  return name;
}

BOOL CSysTool::SamePath(LPCSTR a, LPCSTR b) {
  // Short forms make the long and the 8.3 spelling of one existing file compare equal; paths that
  // do not exist are compared as given.
  CString shortA = ShortForm(DropFileUrlPrefix(a));
  CString shortB = ShortForm(DropFileUrlPrefix(b));
  return shortA.CompareNoCase(shortB) == 0 ? TRUE : FALSE;
}

void CSysTool::AppendFileRange(CFile& destination, CFile& source, LONG length) {
  bool toEnd = length < 0;
  try {
    DWORD start = source.GetPosition();
    DWORD oldLength = destination.GetLength();
    DWORD limit = oldLength + static_cast<DWORD>(toEnd ? 0 : length);
    destination.SeekToEnd();
    char block[kBlockSize];
    for (;;) {
      UINT got = source.Read(block, kBlockSize);
      destination.Write(block, got);
      // Whole blocks are written and the excess is cut off afterwards. With 100 bytes in the
      // destination and a length of 1500 the limit is 1600: two blocks reach 2148, and SetLength
      // trims that to 1600.
      if (!toEnd && destination.GetLength() > limit) {
        destination.SetLength(limit);
        break;
      }
      if (got < kBlockSize) break;
    }
    DWORD after = start + static_cast<DWORD>(toEnd ? 0 : length);
    // The blocks may have read past the range, so the source is put back just behind it, at 1500
    // in that example, for the caller's next read.
    if (!toEnd && after < source.GetLength()) source.Seek(static_cast<LONG>(after), CFile::begin);
  } catch (const CFileException&) {
    // Reported by the caller's own checks of the files; nothing is raised from here.
  }
}

// GetVersion leaves its top bit clear on NT-based Windows.
BOOL CSysTool::IsNtPlatform() { return (GetVersion() & 0x80000000u) == 0 ? TRUE : FALSE; }

void CSysTool::Trace(LPCSTR label, LPCSTR sourceFile, int number) {
  const char* text = label ? label : "";
  // With a source file the number is printed in decimal, 42 as 00000042; without one it is
  // hexadecimal, 0x0000002a.
  if (sourceFile) {
    std::printf("%s (%08d : %s)\n", text, number, sourceFile);
  } else {
    std::printf("%s (0x%08x)\n", text, static_cast<unsigned>(number));
  }
  std::fflush(stdout);
}
