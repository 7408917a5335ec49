// A zip archive held in memory, as the file functions the zip library reads and writes through:
// reading from bytes the caller holds, or writing into a string.
#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <string>

namespace tabrix::excel {

struct ZipMemoryStream {
  const char* data = nullptr;  // the bytes read (a reading stream)
  uint64_t size = 0;
  std::string* out = nullptr;  // the bytes written (a writing stream); data and size follow it
  uint64_t pos = 0;
};

// File functions over the stream; the "file name" given to the library is not used.
zlib_filefunc64_def ZipMemoryFileFunctions(ZipMemoryStream* stream);

}  // namespace tabrix::excel
