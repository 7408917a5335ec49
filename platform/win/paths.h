// Mapping between the module's paths (GBK, '\' separated, "Z:\home\ann\q.dat") and Linux paths
// (UTF-8, "/home/ann/q.dat") at the operating-system boundary. Drive Z: is the Linux root; other
// drive letters map to folders set from code or from TABRIX_DRIVES ("C=/srv/c;D=/data").
// Relative paths stay relative. '/' is accepted as a separator on input, as Windows does.
#pragma once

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
// never above the drive's root). Fails for an unmapped drive letter or a network path.
bool ModuleToLinuxPath(std::string_view modulePath, std::string* linuxPath);
// Converts a Linux path the system gave (temporary folder, executable) to module form.
std::string LinuxToModulePath(std::string_view linuxPath);

// For the Win32-style calls: maps a path argument, setting the last error and returning false
// when it is null (ERROR_INVALID_PARAMETER) or cannot be mapped (ERROR_PATH_NOT_FOUND).
bool MapPathArgument(const char* modulePath, std::string* linuxPath);
