// File functions of the zip library over bytes in memory.
#include "platform/excel/xlsx/zip_memory_stream.h"

#include <algorithm>
#include <cstring>

namespace tabrix::excel {
namespace {

ZipMemoryStream* Stream(voidpf stream) { return static_cast<ZipMemoryStream*>(stream); }

voidpf Open(voidpf opaque, const void*, int) { return opaque; }

uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
  ZipMemoryStream* s = Stream(stream);
  uint64_t left = s->pos < s->size ? s->size - s->pos : 0;
  uLong n = left < size ? uLong(left) : size;
  if (n) std::memcpy(buffer, s->data + s->pos, n);
  s->pos += n;
  return n;
}

// Writes at the position, over what is there and past the end; the library goes back to fill
// in the sizes of an entry's local header.
uLong Write(voidpf, voidpf stream, const void* buffer, uLong size) {
  ZipMemoryStream* s = Stream(stream);
  if (!s->out || size == 0) return 0;
  std::string& out = *s->out;
  size_t over = s->pos < out.size() ? size_t(std::min<uint64_t>(out.size() - s->pos, size)) : 0;
  out.replace(size_t(s->pos), over, static_cast<const char*>(buffer), size);
  s->pos += size;
  s->data = out.data();
  s->size = out.size();
  return size;
}

ZPOS64_T Tell(voidpf, voidpf stream) { return Stream(stream)->pos; }

// Positions outside the bytes fail, so that a damaged offset ends the reading at once.
long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  ZipMemoryStream* s = Stream(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : s->size;
  if (origin != ZLIB_FILEFUNC_SEEK_SET && origin != ZLIB_FILEFUNC_SEEK_CUR && origin != ZLIB_FILEFUNC_SEEK_END) return -1;
  if (offset > s->size || base > s->size - offset) return -1;
  s->pos = base + offset;
  return 0;
}

int Close(voidpf, voidpf) { return 0; }

int Error(voidpf, voidpf) { return 0; }

}  // namespace

zlib_filefunc64_def ZipMemoryFileFunctions(ZipMemoryStream* stream) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = stream;
  return functions;
}

}  // namespace tabrix::excel
