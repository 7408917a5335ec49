// Reading and writing compound files: the header, the sector allocation table with its
// extension list, the mini stream with its table, and the directory's red-black tree.
#include "platform/excel/xls/compound_file.h"

#include <algorithm>
#include <cctype>

#include "platform/excel/xls/byte_cursor.h"
#include "platform/excel/xls/utf16.h"
#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel::xls {
namespace {

// Unpacks a compound file into named streams and packs streams into a new one. Reading runs in a
// fixed order, because each step needs the one before: header, sector table, directory, mini
// stream and its table, then the streams, with ReadChain following the links for all but the
// sector table itself. Writing first sizes every part, then assigns sector numbers through
// SectorLayout, and last emits the bytes in that same order. The two halves share the marker
// constants and the header and directory entry layouts, so a change to either layout has to be
// made on both sides.
constexpr std::string_view kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kEntrySize = 128;
constexpr uint8_t kStream = 2, kRoot = 5;

// Being noreturn, it lets a failed check stand as one statement, with the code after it free to
// rely on the condition.
[[noreturn]] void Corrupt(const std::string& message) {
  throw FileError(FileErrorKind::kCorrupt, "compound file: " + message);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

struct CompoundFileReader::Entry {
  std::string name;
  uint8_t type = 0;
  uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};

// The bytes are kept as a view while the constructor runs its steps; the streams it collects are
// copies.
CompoundFileReader::CompoundFileReader(std::string_view bytes) : bytes_(bytes) {
  ReadHeader();
  ReadFat();
  std::vector<Entry> entries = ReadDirectory();
  if (entries.empty() || entries[0].type != kRoot) Corrupt("the directory has no root entry");
  // The root entry's chain holds the mini stream, which has to be loaded before CollectStreams
  // reads small streams out of it.
  miniStream_ = ReadChain(entries[0].start, entries[0].size, false);
  if (miniFatSectors_ > 0) {
    // The size is whole sectors, so ReadChain fails if the chain is shorter than the header's
    // count.
    std::string table = ReadChain(firstMiniFat_, uint64_t(miniFatSectors_) << sectorShift_, false);
    ByteCursor in(table, "mini sector table");
    while (!in.AtEnd()) miniFat_.push_back(in.U32());
  }
  CollectStreams(entries);
}

const CompoundStream* CompoundFileReader::Find(std::string_view name) const {
  for (const CompoundStream& s : streams_) {
    if (SameName(s.name, name)) return &s;
  }
  return nullptr;
}

void CompoundFileReader::ReadHeader() {
  // The header fields take 512 bytes whatever the sector size, so this check covers the fixed
  // offsets read below and in ReadFat.
  if (bytes_.size() < 512) Corrupt("the file is shorter than its header");
  ByteCursor in(bytes_.substr(0, 512), "compound file header");
  if (in.Bytes(8) != kMagic)
    throw FileError(FileErrorKind::kNotWorkbook, "the file is not a compound file");
  in.Seek(28);
  if (in.U16() != 0xFFFE) Corrupt("the header's byte order mark is wrong");
  sectorShift_ = in.U16();
  miniShift_ = in.U16();
  // The shifts are powers of two: 9 gives 512-byte sectors, 12 gives 4096 and 6 gives 64-byte mini
  // sectors. Limiting them here keeps the later shifts and divisions by sector size in range.
  if (sectorShift_ != 9 && sectorShift_ != 12) Corrupt("unsupported sector size");
  if (miniShift_ != 6) Corrupt("unsupported mini sector size");
  in.Seek(44);
  fatSectors_ = in.U32();
  firstDirectory_ = in.U32();
  in.Skip(4);
  miniCutoff_ = in.U32();
  firstMiniFat_ = in.U32();
  miniFatSectors_ = in.U32();
  firstDifat_ = in.U32();
  difatSectors_ = in.U32();
  if (miniCutoff_ == 0) Corrupt("the mini stream cutoff is zero");
}

void CompoundFileReader::ReadFat() {
  size_t sectorSize = size_t(1) << sectorShift_;
  // Rounds up so that a partial last sector counts, then takes off the header's place: 1600 bytes
  // in 512-byte sectors give 4 - 1 = 3. Valid sector numbers are below this count.
  size_t sectorCount = (bytes_.size() + sectorSize - 1) / sectorSize - 1;
  // Checked before the id list and the table grow, so a huge count in the header cannot force a
  // huge allocation.
  if (fatSectors_ > sectorCount)
    Corrupt("the header claims more table sectors than the file holds");
  std::vector<uint32_t> fatSectorIds;
  ByteCursor head(bytes_.substr(76, kHeaderDifatEntries * 4), "compound file header");
  for (size_t i = 0; i < kHeaderDifatEntries && fatSectorIds.size() < fatSectors_; ++i)
    fatSectorIds.push_back(head.U32());
  uint32_t difat = firstDifat_;
  // Each pass adds at least one id, so even an extension chain that loops ends once fatSectors_
  // ids are found.
  for (uint32_t k = 0; k < difatSectors_ && fatSectorIds.size() < fatSectors_; ++k) {
    if (difat >= sectorCount) Corrupt("the table extension chain runs past the end of the file");
    ByteCursor in(bytes_.substr((size_t(difat) + 1) << sectorShift_, sectorSize),
                  "table extension sector");
    // The last slot of an extension sector links to the next one, so a 512-byte sector lists 127
    // table sectors, not 128.
    for (size_t i = 0; i + 1 < sectorSize / 4 && fatSectorIds.size() < fatSectors_; ++i)
      fatSectorIds.push_back(in.U32());
    in.Seek(sectorSize - 4);
    difat = in.U32();
  }
  if (fatSectorIds.size() < fatSectors_)
    Corrupt("the table extension list is shorter than the table");
  fat_.reserve(fatSectorIds.size() * sectorSize / 4);
  // The order of the ids matters: entry n of the joined table is the link that follows sector n.
  for (uint32_t id : fatSectorIds) {
    if (id >= sectorCount) Corrupt("a table sector lies past the end of the file");
    ByteCursor in(bytes_.substr((size_t(id) + 1) << sectorShift_, sectorSize), "table sector");
    while (!in.AtEnd()) fat_.push_back(in.U32());
  }
}

std::vector<CompoundFileReader::Entry> CompoundFileReader::ReadDirectory() {
  // The directory is read without a size, to the end of its chain; UINT64_MAX is what tells
  // ReadChain so.
  std::string data = ReadChain(firstDirectory_, UINT64_MAX, false);
  std::vector<Entry> entries;
  for (size_t pos = 0; pos + kEntrySize <= data.size(); pos += kEntrySize) {
    ByteCursor in(std::string_view(data).substr(pos, kEntrySize), "directory entry");
    std::string_view rawName = in.Bytes(64);
    uint16_t nameBytes = in.U16();
    Entry e;
    // The length counts the two-byte terminator: a four-letter name is stored as 10 and 8 bytes
    // are converted. A length out of range leaves the name empty.
    if (nameBytes >= 2 && nameBytes <= 64) e.name = Utf8FromUtf16(rawName.substr(0, nameBytes - 2));
    e.type = in.U8();
    in.Skip(1);
    e.left = in.U32();
    e.right = in.U32();
    e.child = in.U32();
    in.Seek(116);
    e.start = in.U32();
    e.size = in.U32();
    uint32_t high = in.U32();
    if (sectorShift_ == 12) e.size |= uint64_t(high) << 32;  // 512-byte files keep only 32 bits
    // Unused entries are kept too, because the left, right and child links are indexes into this
    // list.
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string CompoundFileReader::ReadChain(uint32_t start, uint64_t size, bool mini) const {
  const std::vector<uint32_t>& table = mini ? miniFat_ : fat_;
  size_t unit = size_t(1) << (mini ? miniShift_ : sectorShift_);
  std::string_view space = mini ? std::string_view(miniStream_) : bytes_;
  size_t first = mini ? 0 : unit;  // the header takes the first sector's place
  bool bounded = size != UINT64_MAX;
  // Runs before the reserve below, so a false size is refused without allocating for it.
  if (bounded && size > space.size()) Corrupt("a stream is longer than the file");
  std::string out;
  if (bounded) out.reserve(size);
  std::vector<bool> visited(table.size(), false);
  uint32_t sector = start;
  while (sector != kEndOfChain && (!bounded || out.size() < size)) {
    // The marker values are very large, so a chain that leads into a free or table sector also
    // fails the first test.
    if (sector >= table.size() || first + size_t(sector) * unit >= space.size()) {
      Corrupt("a sector chain runs past the end of the file");
    }
    // Without this a looped chain would never end when the size is unbounded, as for the
    // directory.
    if (visited[sector]) Corrupt("a sector chain loops");
    visited[sector] = true;
    out.append(space.substr(first + size_t(sector) * unit, unit));
    sector = table[sector];
  }
  if (bounded) {
    // A final sector cut off by the end of the file appends fewer bytes and is caught here.
    // Otherwise the tail is trimmed: 1000 bytes read from two 512-byte sectors come to 1024 and
    // shrink to 1000.
    if (out.size() < size) Corrupt("a stream is truncated: its sector chain ends early");
    out.resize(size);
  }
  return out;
}

void CompoundFileReader::CollectStreams(const std::vector<Entry>& entries) {
  // Walks the tree of the root's children with an explicit stack, so a deep tree cannot exhaust
  // the call stack. The child links of other entries are not followed, which leaves out streams
  // inside nested storages.
  std::vector<uint32_t> pending = {entries[0].child};
  std::vector<bool> seen(entries.size(), false);
  std::vector<uint32_t> order;
  while (!pending.empty()) {
    uint32_t id = pending.back();
    pending.pop_back();
    if (id == kNoEntry) continue;
    // Meeting an entry twice means a cycle or a shared branch; stopping there keeps the walk
    // finite.
    if (id >= entries.size() || seen[id]) Corrupt("the directory tree is broken");
    seen[id] = true;
    order.push_back(id);
    pending.push_back(entries[id].right);
    pending.push_back(entries[id].left);
  }
  // The walk yields tree order; sorting the ids restores directory order, which Streams promises.
  std::sort(order.begin(), order.end());
  for (uint32_t id : order) {
    const Entry& e = entries[id];
    if (e.type != kStream) continue;
    // Uses the cutoff from the header: with 4096, a stream of 4095 bytes is in mini sectors and
    // one of 4096 in regular sectors.
    bool mini = e.size < miniCutoff_;
    streams_.push_back({e.name, ReadChain(e.start, e.size, mini)});
  }
}

// ---- Writing ----

namespace {

// These sizes must agree with the shifts 9 and 6 that WriteCompoundFile puts in the header.
constexpr size_t kSectorSize = 512;
constexpr size_t kMiniSectorSize = 64;
constexpr size_t kMiniCutoff = 4096;
constexpr size_t kIdsPerSector = kSectorSize / 4;

size_t SectorsFor(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; }

// Names sort shorter first, then by upper-cased UTF-16 units, as the directory tree needs.
bool NameBefore(const std::string& a, const std::string& b) {
  std::string ua = Utf16FromUtf8(a), ub = Utf16FromUtf8(b);
  if (ua.size() != ub.size()) return ua.size() < ub.size();
  for (size_t i = 0; i + 1 < ua.size(); i += 2) {
    uint32_t x = uint8_t(ua[i]) | uint8_t(ua[i + 1]) << 8, y = uint8_t(ub[i]) | uint8_t(ub[i + 1])
                                                                                    << 8;
    // Only ASCII letters are folded; other units compare by their value.
    if (x < 0x80) x = uint32_t(std::toupper(int(x)));
    if (y < 0x80) y = uint32_t(std::toupper(int(y)));
    if (x != y) return x < y;
  }
  return false;
}

struct DirEntry {
  std::string name;
  uint8_t type = 0;
  uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
  uint32_t start = kEndOfChain;
  uint32_t size = 0;
};

// Links entries [lo, hi) of the sorted ids as a balanced tree; returns its root.
uint32_t LinkTree(std::vector<DirEntry>& dir, const std::vector<uint32_t>& ids, size_t lo,
                  size_t hi) {
  if (lo >= hi) return kNoEntry;
  // The middle id becomes the root of its range, which keeps the left side before it and the right
  // side after it in name order: of three ids, the second is the root.
  size_t mid = lo + (hi - lo) / 2;
  dir[ids[mid]].left = LinkTree(dir, ids, lo, mid);
  dir[ids[mid]].right = LinkTree(dir, ids, mid + 1, hi);
  return ids[mid];
}

void WriteEntry(ByteWriter& out, const DirEntry& e) {
  // Cuts the name to 31 units, so the 64-byte field has room for the two-byte terminator.
  std::string name = Utf16FromUtf8(e.name).substr(0, 62);
  out.Bytes(name).Zeros(64 - name.size());
  out.U16(e.type == 0 ? 0 : uint32_t(name.size() + 2)).U8(e.type).U8(1);
  // The zeros fill the fields between the links and the start sector, which puts the start at
  // offset 116, where ReadDirectory seeks it.
  out.U32(e.left).U32(e.right).U32(e.child).Zeros(16 + 4 + 16);
  out.U32(e.start).U32(e.size).U32(0);
}

// Hands out sector numbers in sequence while building the table. next_ equals the table's length
// after each call, so the entry added for a sector sits at that sector's own index.
class SectorLayout {
 public:
  // Reserves count consecutive sectors chained in the table; returns the first.
  uint32_t Chain(size_t count) {
    // An empty part takes no sector. Otherwise, Chain(3) with next_ at 5 adds the links 6, 7 and
    // end of chain, and returns 5.
    if (count == 0) return kEndOfChain;
    uint32_t first = uint32_t(next_);
    for (size_t i = 0; i < count; ++i)
      fat_.push_back(i + 1 < count ? uint32_t(next_ + i + 1) : kEndOfChain);
    next_ += count;
    return first;
  }
  void Mark(size_t count, uint32_t value) {
    for (size_t i = 0; i < count; ++i) fat_.push_back(value);
    next_ += count;
  }
  std::vector<uint32_t>& Table() { return fat_; }

 private:
  std::vector<uint32_t> fat_;
  size_t next_ = 0;
};

}  // namespace

std::string WriteCompoundFile(const std::vector<CompoundStream>& streams) {
  // The root is entry 0, so stream i is entry i + 1; the start sectors of big streams are filled
  // in later by that rule.
  std::vector<DirEntry> dir(1);
  dir[0].name = "Root Entry";
  dir[0].type = kRoot;
  std::string mini;
  std::vector<uint32_t> miniFat;
  std::vector<size_t> big;  // indices of streams in regular sectors
  for (size_t i = 0; i < streams.size(); ++i) {
    DirEntry e;
    e.name = streams[i].name;
    e.type = kStream;
    e.size = uint32_t(streams[i].data.size());
    if (streams[i].data.size() < kMiniCutoff) {
      size_t count = SectorsFor(e.size, kMiniSectorSize);
      e.start = count ? uint32_t(miniFat.size()) : kEndOfChain;
      // The new links follow those of earlier streams: with 3 entries present, a 100-byte stream
      // starts at 3 and adds 4 and end of chain.
      for (size_t k = 0; k < count; ++k)
        miniFat.push_back(k + 1 < count ? uint32_t(miniFat.size() + 1) : kEndOfChain);
      mini += streams[i].data;
      // Padding to whole mini sectors makes the next stream start where its number says.
      mini.resize(miniFat.size() * kMiniSectorSize, '\0');
    } else {
      big.push_back(i);
    }
    dir.push_back(std::move(e));
  }
  std::vector<uint32_t> ids;
  for (uint32_t i = 1; i < dir.size(); ++i) ids.push_back(i);
  std::sort(ids.begin(), ids.end(),
            [&](uint32_t a, uint32_t b) { return NameBefore(dir[a].name, dir[b].name); });
  dir[0].child = LinkTree(dir, ids, 0, ids.size());

  size_t dirSectors = SectorsFor(dir.size() * kEntrySize, kSectorSize);
  size_t miniFatSectors = SectorsFor(miniFat.size() * 4, kSectorSize);
  size_t miniSectors = SectorsFor(mini.size(), kSectorSize);
  size_t dataSectors = dirSectors + miniFatSectors + miniSectors;
  for (size_t i : big) dataSectors += SectorsFor(streams[i].data.size(), kSectorSize);
  size_t fatSectors = 1, difatSectors = 0;
  // The table also has entries for its own and the extension sectors, so its size is grown until
  // it covers itself: 127 data sectors fit one table sector, while 128 need two.
  while (fatSectors * kIdsPerSector < dataSectors + fatSectors + difatSectors) {
    ++fatSectors;
    difatSectors = fatSectors > kHeaderDifatEntries
                       ? SectorsFor(fatSectors - kHeaderDifatEntries, kIdsPerSector - 1)
                       : 0;
  }

  SectorLayout layout;
  // From here on the calls fix the file's order, and the output below must follow it. The table
  // comes first, so its sector numbers are simply 0, 1, 2 and so on, as the header's list assumes.
  layout.Mark(fatSectors, kFatSector);
  layout.Mark(difatSectors, kDifatSector);
  uint32_t dirStart = layout.Chain(dirSectors);
  uint32_t miniFatStart = layout.Chain(miniFatSectors);
  dir[0].start = layout.Chain(miniSectors);
  dir[0].size = uint32_t(mini.size());
  for (size_t i : big)
    dir[i + 1].start = layout.Chain(SectorsFor(streams[i].data.size(), kSectorSize));
  std::vector<uint32_t>& fat = layout.Table();
  // Fills the last table sector with free entries; no sector may be reserved after this.
  fat.resize(fatSectors * kIdsPerSector, kFree);

  ByteWriter out;
  out.Bytes(kMagic).Zeros(16).U16(0x3E).U16(3).U16(0xFFFE).U16(9).U16(6).Zeros(6);
  out.U32(0).U32(uint32_t(fatSectors)).U32(dirStart).U32(0).U32(kMiniCutoff);
  out.U32(miniFat.empty() ? kEndOfChain : miniFatStart).U32(uint32_t(miniFatSectors));
  // The extension sectors come right after the table, so the first one's number equals fatSectors.
  out.U32(difatSectors ? uint32_t(fatSectors) : kEndOfChain).U32(uint32_t(difatSectors));
  for (size_t i = 0; i < kHeaderDifatEntries; ++i) out.U32(i < fatSectors ? uint32_t(i) : kFree);
  for (uint32_t v : fat) out.U32(v);
  for (size_t d = 0; d < difatSectors; ++d) {
    for (size_t k = 0; k + 1 < kIdsPerSector; ++k) {
      // Continues after the 109 ids in the header: the first extension sector starts at id 109,
      // the second at 236.
      size_t id = kHeaderDifatEntries + d * (kIdsPerSector - 1) + k;
      out.U32(id < fatSectors ? uint32_t(id) : kFree);
    }
    out.U32(d + 1 < difatSectors ? uint32_t(fatSectors + d + 1) : kEndOfChain);
  }
  for (const DirEntry& e : dir) WriteEntry(out, e);
  // A directory sector holds four entries, so the last one is filled up with unused entries.
  for (size_t i = dir.size(); i < dirSectors * kSectorSize / kEntrySize; ++i)
    WriteEntry(out, DirEntry{});
  for (uint32_t v : miniFat) out.U32(v);
  for (size_t i = miniFat.size(); i < miniFatSectors * kIdsPerSector; ++i) out.U32(kFree);
  out.Bytes(mini).Zeros(miniSectors * kSectorSize - mini.size());
  for (size_t i : big) {
    const std::string& data = streams[i].data;
    out.Bytes(data).Zeros(SectorsFor(data.size(), kSectorSize) * kSectorSize - data.size());
  }
  return out.Take();
}

}  // namespace tabrix::excel::xls
