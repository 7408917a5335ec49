// The registry: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and the other hives as a small store of
// folders (one per key, named as the key in UTF-8) and one values file per key, under a root
// folder from SetRegistryRoot, else TABRIX_REGISTRY_ROOT, else
// $XDG_DATA_HOME/tabrix/registry (default ~/.local/share/tabrix/registry).
// Key names are looked up ignoring case; components "." and ".." and names containing '/' are
// refused, so no key reaches outside the root. Results are Win32 error codes (LONG).
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));
inline HKEY const HKEY_CURRENT_CONFIG =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000005u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Uses folder (a Linux path) as the store's root; an empty text goes back to the environment
// and the default. Tests point it at a temporary folder.
void SetRegistryRoot(const std::string& linuxFolder);
// The Linux folder of the store in force.
std::string RegistryRoot();

// Opens subKey of key, creating every missing key on the way. *disposition (optional) tells
// whether the last key was created. ERROR_BAD_PATHNAME for a refused name.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM desired, void* securityAttributes, PHKEY result, DWORD* disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when a key on the way is missing.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Opens an existing key of hive (a predefined key) in the store rooted at the Linux folder
// storeRoot instead of the store in force, for reading only: a store kept beside the user's,
// such as the one an installation carries. ERROR_FILE_NOT_FOUND when a key on the way is
// missing, ERROR_INVALID_HANDLE when hive is not a predefined key.
LONG RegOpenStoreKeyA(const std::string& storeRoot, HKEY hive, LPCSTR subKey, PHKEY result);
// Reads a value (name null or "" for the key's default value). With data null, only the size
// and type are reported. When *dataSize is smaller than the value, nothing is written to data,
// *dataSize receives the size needed and the result is ERROR_MORE_DATA.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
// Stores dataSize bytes of data as the value's contents, with the given type.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegCloseKey(HKEY key);
