// The drive table and the two path conversions. Separators are found character by character so
// that a GBK trail byte equal to '\' (0x5C) stays part of its character.
#include "platform/win/paths.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/last_error.h"
#include "platform/win/mbcs.h"
#include "platform/win/text.h"

namespace {

// Translates paths between module form and Linux form with a table of drive roots. The table is
// filled from the environment on first use, and its mutex is held by the callers of the functions
// whose names end in Locked. Towards Linux, a path is split into GBK components, normalised if
// absolute, and joined again as UTF-8. The way back picks the drive with the longest root that
// contains the path. Z: is handled apart from the table, so it works without an entry.
constexpr char kRootDrive = 'Z';

// m_mutex guards both the flag and the map. m_bLoaded tells that the environment has been read,
// even if it held no mappings.
struct CDriveTable {
  std::mutex m_mutex;
  bool m_bLoaded = false;
  std::map<char, std::string> m_roots;  // upper-case letter -> Linux folder without final '/'
};

CDriveTable& Drives() {
  static CDriveTable table;
  return table;
}

char UpperDrive(char drive) {
  if (drive >= 'a' && drive <= 'z') return static_cast<char>(drive - 'a' + 'A');
  return drive;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "/srv/c//" becomes "/srv/c" and "/" becomes an empty string. JoinUtf8 puts a '/' before each
// component, so a root kept with its final slash would give a double one.
std::string TrimFinalSlashes(std::string_view root) {
  std::string trimmed(root);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return trimmed == "/" ? std::string() : trimmed;
}

// Caller holds the lock.
bool AddMappingLocked(CDriveTable& table, char drive, std::string_view root) {
  // The letter is raised first, so that 'z' is refused like 'Z' and "c" and "C" share one entry.
  drive = UpperDrive(drive);
  if (!IsDriveLetter(drive) || drive == kRootDrive) return false;
  if (root.empty()) {
    table.m_roots.erase(drive);
    return true;
  }
  if (root.front() != '/') return false;
  table.m_roots[drive] = TrimFinalSlashes(root);
  return true;
}

bool LoadTableLocked(CDriveTable& table, std::string_view text) {
  bool ok = true;
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (entry.empty()) continue;
    // An entry needs a letter, '=' and at least one character of root, so "C=" counts as malformed
    // here and cannot remove a mapping as an empty root does in SetDriveMapping. The size test
    // comes first because it guards the index.
    if (entry.size() < 3 || entry[1] != '=' ||
        !AddMappingLocked(table, entry[0], entry.substr(2))) {
      ok = false;
    }
  }
  return ok;
}

void EnsureLoadedLocked(CDriveTable& table) {
  if (table.m_bLoaded) return;
  // Set even when the variable is missing or has bad entries, so the environment is read once
  // until ResetDriveMappings clears the flag.
  table.m_bLoaded = true;
  if (const char* env = std::getenv("TABRIX_DRIVES")) LoadTableLocked(table, env);
}

bool LookupRoot(char drive, std::string* root) {
  drive = UpperDrive(drive);
  if (drive == kRootDrive) {
    root->clear();
    return true;
  }
  CDriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  EnsureLoadedLocked(table);
  auto it = table.m_roots.find(drive);
  if (it == table.m_roots.end()) return false;
  *root = it->second;
  return true;
}

// Splits a GBK path into its components at '\' and '/'; empty components are dropped.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t pos = 0; pos < path.size();) {
    std::size_t len = MbCharLength(path, pos);
    // A separator counts only as a one-byte character. Two-byte characters are appended whole and
    // skipped by len, so their second byte is never tested.
    if (len == 1 && (path[pos] == '\\' || path[pos] == '/')) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.append(path.substr(pos, len));
    }
    pos += len;
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Resolves "." and ".." of an absolute path; ".." at the root stays at the root.
std::vector<std::string> Normalise(const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      // "a", "..", "..", "b" gives just "b": the second ".." finds nothing left to remove.
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether the last character is a separator; a trail byte 0x5C that ends the path is none.
bool EndsWithSeparator(std::string_view path) {
  bool separator = false;
  for (std::size_t pos = 0; pos < path.size(); pos += MbCharLength(path, pos)) {
    separator = MbCharLength(path, pos) == 1 && IsSeparator(path[pos]);
  }
  return separator;
}

// prefix is the Linux root of an absolute path ("" for "/"), or absent for a relative one.
// False when a component has no exact UTF-8 form: it could only be replaced, and the
// replacement would name some other file.
bool JoinUtf8(const std::string* prefix, const std::vector<std::string>& parts, bool trailing,
              std::string* out) {
  std::string joined = prefix ? *prefix : std::string();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 || prefix) joined += '/';
    std::string utf8;
    if (!GbkToUtf8Exact(parts[i], &utf8)) return false;
    joined += utf8;
  }
  if (trailing && !parts.empty()) joined += '/';
  *out = std::move(joined);
  return true;
}

// The drive whose root holds the absolute Linux path, the longest root winning, and the length
// of that root ('Z' and 0 when no mapped drive holds it).
std::pair<char, std::size_t> DriveHolding(std::string_view linuxPath) {
  CDriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  EnsureLoadedLocked(table);
  std::pair<char, std::size_t> best{kRootDrive, 0};
  for (const auto& [drive, root] : table.m_roots) {
    bool inside = linuxPath.compare(0, root.size(), root) == 0 &&
                  (linuxPath.size() == root.size() || linuxPath[root.size()] == '/');
    if (inside && root.size() > best.second) best = {drive, root.size()};
  }
  return best;
}

}  // namespace

bool SetDriveMapping(char drive, std::string_view linuxRoot) {
  CDriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  // The environment is loaded before the new mapping is added; loaded later, it could overwrite
  // what the caller has set.
  EnsureLoadedLocked(table);
  return AddMappingLocked(table, drive, linuxRoot);
}

void ResetDriveMappings() {
  CDriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  // Clearing and reloading happen under one lock, so other threads do not see the table empty in
  // between.
  table.m_roots.clear();
  table.m_bLoaded = false;
  EnsureLoadedLocked(table);
}

bool LoadDriveMappings(std::string_view text) {
  CDriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.m_mutex);
  EnsureLoadedLocked(table);
  return LoadTableLocked(table, text);
}

bool ModuleToLinuxPath(std::string_view path, std::string* linuxPath) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return false;  // network
  bool trailing = EndsWithSeparator(path);
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    std::string root;
    if (!LookupRoot(path[0], &root)) return false;
    // "C:x" (relative to the drive's current folder) is taken from the drive's root.
    std::vector<std::string> parts = Normalise(SplitComponents(path.substr(2)));
    if (parts.empty()) {
      *linuxPath = root + "/";
      return true;
    }
    return JoinUtf8(&root, parts, trailing, linuxPath);
  }
  if (!path.empty() && IsSeparator(path[0])) {
    std::vector<std::string> parts = Normalise(SplitComponents(path));
    if (parts.empty()) {
      *linuxPath = "/";
      return true;
    }
    std::string root;
    return JoinUtf8(&root, parts, trailing, linuxPath);
  }
  return JoinUtf8(nullptr, SplitComponents(path), trailing, linuxPath);
}

bool LinuxToModulePath(std::string_view linuxPath, std::string* modulePath) {
  std::string prefix;
  std::string_view rest = linuxPath;
  if (!linuxPath.empty() && linuxPath.front() == '/') {
    auto [drive, rootLength] = DriveHolding(linuxPath);
    prefix = std::string(1, drive) + ":";
    rest = linuxPath.substr(rootLength);
    if (rest.empty()) rest = "/";
  }
  std::string gbk;
  if (!Utf8ToGbkExact(rest, &gbk)) return false;
  // Every '/' of the UTF-8 text is a separator, and GBK keeps it as the byte it was.
  std::string out = prefix;
  out.reserve(prefix.size() + gbk.size());
  for (char c : gbk) out += c == '/' ? '\\' : c;
  *modulePath = std::move(out);
  return true;
}

std::string LinuxToModulePath(std::string_view linuxPath) {
  std::string modulePath;
  if (!LinuxToModulePath(linuxPath, &modulePath)) throw CUnrepresentablePath(linuxPath);
  return modulePath;
}

std::string UnrepresentablePathMessage(std::string_view linuxPath) {
  return "the path '" + std::string(linuxPath) +
         "' cannot be given to the module: it has characters outside GBK";
}

CUnrepresentablePath::CUnrepresentablePath(std::string_view linuxPath)
    : std::runtime_error(UnrepresentablePathMessage(linuxPath)) {}

bool MapPathArgument(const char* modulePath, std::string* linuxPath) {
  if (!modulePath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!ModuleToLinuxPath(modulePath, linuxPath)) {
    std::string utf8;
    SetLastError(GbkToUtf8Exact(modulePath, &utf8) ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
    return false;
  }
  return true;
}
