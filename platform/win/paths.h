// Mapping between the module's paths (GBK, '\' separated, "Z:\home\ann\q.dat") and Linux paths
// (UTF-8, "/home/ann/q.dat") at the operating-system boundary. Drive Z: is the Linux root; other
// drive letters map to folders set from code or from TABRIX_DRIVES ("C=/srv/c;D=/data").
// Relative paths stay relative. '/' is accepted as a separator on input, as Windows does.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Maps drive (a letter, any case) to the Linux folder root; an empty root removes the mapping.
// Z: always names the Linux root and cannot be remapped. Returns false for a bad letter or root.
bool SetDriveMapping(char drive, std::string_view linuxRoot);
// Forgets every mapping set so far and reads TABRIX_DRIVES again.
void ResetDriveMappings();
// Parses a table such as "C=/srv/c;D=/data" and adds its entries; returns false (adding the
// valid entries) when an entry is malformed.
bool LoadDriveMappings(std::string_view table);

// Converts a module path to a Linux path. Absolute paths are normalised ("." and ".." resolved,
// never above the drive's root). Fails for an unmapped drive letter, a network path or a name
// that is no valid GBK text.
bool ModuleToLinuxPath(std::string_view modulePath, std::string* linuxPath);
// Converts a Linux path (typed by a user, or given by the system: temporary folder, executable)
// to module form. Fails for a path with characters outside GBK (or no valid UTF-8): such a path
// is refused, never given to the module with a character replaced, which would name another.
bool LinuxToModulePath(std::string_view linuxPath, std::string* modulePath);
// The same for callers that cannot report a failure: throws CUnrepresentablePath.
std::string LinuxToModulePath(std::string_view linuxPath);

// "the path '...' cannot be given to the module: it has characters outside GBK".
std::string UnrepresentablePathMessage(std::string_view linuxPath);
class CUnrepresentablePath : public std::runtime_error {
 public:
  explicit CUnrepresentablePath(std::string_view linuxPath);
};

// For the Win32-style calls: maps a path argument, setting the last error and returning false
// when it is null (ERROR_INVALID_PARAMETER), is no valid GBK text (ERROR_INVALID_NAME) or
// cannot be mapped (ERROR_PATH_NOT_FOUND).
bool MapPathArgument(const char* modulePath, std::string* linuxPath);
