// The zip layer on its own: what the writer puts in every header, lookups without case, and
// archives damaged field by field (sizes that lie, checksums, methods, names), each of which
// must fail with a FileError of the right kind instead of handing out wrong bytes.
#include "platform/excel/xlsx/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/excel/xlsx/file_error.h"

namespace tabrix::excel {
namespace {

// A header field, at its offset in the local header and in the central directory record.
struct Field {
  // For each field defined below the directory offset is the local one plus 2, because a directory
  // record has an extra two-byte version field near its start.
  size_t local;
  size_t central;
  int width;
};
constexpr Field kFlags{6, 8, 2}, kMethod{8, 10, 2}, kTime{10, 12, 2}, kDate{12, 14, 2}, kCrc{14, 16, 4},
    kCompressedSize{18, 20, 4}, kSize{22, 24, 4};
// The lengths of the fixed parts of a local header and a directory record; the entry's name
// follows directly after.
constexpr size_t kLocalName = 30, kCentralName = 46;

// Reads a little-endian number by starting at its last byte, so the bytes 07 00 give 7. The cast
// to uint8_t keeps bytes above 0x7F from being sign-extended. The width is at most 4, and the
// caller keeps the range inside the string.
uint32_t Get(const std::string& b, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

// Overwrites in place, low byte first, and never lengthens the string. The width must not exceed
// 4, since a 32-bit value cannot be shifted further; eight-byte fields are made by writing the low
// half over zeros.
void Put(std::string& b, size_t at, int width, uint32_t v) {
  for (int i = 0; i < width; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// An archive as bytes with the offsets of its headers, to damage it one field at a time.
struct Archive {
  std::string bytes;
  size_t end = 0;                // the end of central directory record (no archive comment)
  std::vector<size_t> central;   // the directory records, in order
  std::vector<size_t> local;     // the local header of each

  // Expects an intact archive without a comment, so the end record is exactly the last 22 bytes.
  // It gives the number of entries at offset 10 and the start of the directory at 16, and the walk
  // goes on from there.
  explicit Archive(std::string b) : bytes(std::move(b)) {
    end = bytes.size() - 22;
    size_t at = Get(bytes, end + 16, 4);
    for (uint32_t i = 0; i < Get(bytes, end + 10, 2); ++i) {
      central.push_back(at);
      local.push_back(Get(bytes, at + 42, 4));
      // A record is 46 fixed bytes plus its name, extra field and comment, whose lengths stand at
      // 28, 30 and 32.
      at += 46 + Get(bytes, at + 28, 2) + Get(bytes, at + 30, 2) + Get(bytes, at + 32, 2);
    }
  }
  uint32_t Central(size_t entry, Field f) const { return Get(bytes, central[entry] + f.central, f.width); }
  uint32_t Local(size_t entry, Field f) const { return Get(bytes, local[entry] + f.local, f.width); }
  void SetCentral(size_t entry, Field f, uint32_t v) { Put(bytes, central[entry] + f.central, f.width, v); }
  void SetLocal(size_t entry, Field f, uint32_t v) { Put(bytes, local[entry] + f.local, f.width, v); }
  // Changes both copies of a field, so that the reader meets the intended damage and not a local
  // header that disagrees with the directory.
  void SetBoth(size_t entry, Field f, uint32_t v) {
    SetCentral(entry, f, v);
    SetLocal(entry, f, v);
  }
  void SetNameByte(size_t entry, size_t index, char c) {
    bytes[central[entry] + kCentralName + index] = c;
    bytes[local[entry] + kLocalName + index] = c;
  }
  // Uses the name and extra lengths of the local header itself, since its extra field may differ
  // in length from the one in the directory.
  size_t DataStart(size_t entry) const {
    return local[entry] + kLocalName + Get(bytes, local[entry] + 26, 2) + Get(bytes, local[entry] + 28, 2);
  }
  // Puts bytes at a position before the central directory and moves the offsets past it.
  void Insert(size_t at, const std::string& piece) {
    bytes.insert(at, piece);
    end += piece.size();
    // All directory records lie after the insertion point and move. A local header moves if it
    // starts at that point or later, and its directory record, already at its new place, is
    // updated to match.
    for (size_t i = 0; i < central.size(); ++i) {
      central[i] += piece.size();
      if (local[i] >= at) {
        local[i] += piece.size();
        Put(bytes, central[i] + 42, 4, uint32_t(local[i]));
      }
    }
    // The end record was moved above, so this changes the directory offset at its new position.
    Put(bytes, end + 16, 4, Get(bytes, end + 16, 4) + uint32_t(piece.size()));
  }
};

// Repetitive XML that compresses well and is the same on each call: row 1 holds 0, row 2 holds 7,
// row 3 holds 14.
std::string Rows(int count) {
  std::string xml;
  for (int i = 0; i < count; ++i) xml += "<row r=\"" + std::to_string(i + 1) + "\"><c><v>" + std::to_string(i * 7) + "</v></c></row>";
  return xml;
}

std::string Pack(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter writer;
  for (const auto& [name, data] : entries) writer.Add(name, data);
  return writer.Finish();
}

TEST(ZipArchive, WriterKeepsOrderAndReaderFindsNamesWithoutCase) {
  const std::string longName = "xl/" + std::string(300, 'n') + ".xml";  // longer than a name buffer
  ZipWriter writer;
  writer.Add("xl/Workbook.xml", "<workbook/>");
  writer.Add("xl/worksheets/sheet1.xml", Rows(2000));
  writer.Add("docProps/\xE6\xA0\x87\xE9\xA2\x98.xml", "title");  // a UTF-8 name
  writer.Add(longName, "long");
  writer.Add("empty", "");
  writer.Add("xl/workbook.xml", "<other/>");        // another name: the case differs
  writer.Add("xl/Workbook.xml", "<workbook v=\"2\"/>");  // the same name again: replaces, keeps the place
  // Called last, yet the entry comes first in the names below.
  writer.Prepend("[Content_Types].xml", "<Types/>");
  ZipReader reader(writer.Finish(), ZipLimits{});
  EXPECT_EQ(reader.Names(), (std::vector<std::string>{"[Content_Types].xml", "xl/Workbook.xml", "xl/worksheets/sheet1.xml",
                                                       "docProps/\xE6\xA0\x87\xE9\xA2\x98.xml", longName, "empty",
                                                       "xl/workbook.xml"}));
  struct { const char* asked; std::string content; } lookups[] = {
      {"XL/WORKBOOK.XML", "<workbook v=\"2\"/>"},  // of two names equal without case, the first
      {"xl/Worksheets/Sheet1.xml", Rows(2000)},
      {"[content_types].xml", "<Types/>"},
      {"DOCPROPS/\xE6\xA0\x87\xE9\xA2\x98.XML", "title"},
      {longName.c_str(), "long"},
      {"empty", ""},
  };
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.asked);
    EXPECT_TRUE(reader.Has(l.asked));
    EXPECT_EQ(reader.Read(l.asked), l.content);
  }
  // The name without its extension must not match, so a lookup compares whole names.
  EXPECT_FALSE(reader.Has("xl/workbook"));
  try {
    reader.Read("xl/styles.xml");
    // Reached when no exception was thrown; without it a read that wrongly succeeds would let the
    // test pass.
    ADD_FAILURE() << "read a missing part";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::kCorrupt);
    EXPECT_STREQ(e.what(), "missing part xl/styles.xml");
  }
}

// Every header says deflate, UTF-8 names and the fixed time, so that equal content gives equal bytes.
TEST(ZipArchive, WriterHeadersAreFixed) {
  std::vector<std::pair<std::string, std::string>> entries = {{"a.xml", Rows(500)}, {"b/\xC3\xA9.xml", "x"}};
  std::string bytes = Pack(entries);
  EXPECT_EQ(bytes, Pack(entries));
  Archive archive(bytes);
  ASSERT_EQ(archive.central.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    for (Field f : {kFlags, kMethod, kTime, kDate, kCrc, kCompressedSize, kSize}) {
      EXPECT_EQ(archive.Local(i, f), archive.Central(i, f)) << "the local header agrees with the directory";
    }
    EXPECT_TRUE(archive.Central(i, kFlags) & (1u << 11)) << "names are flagged as UTF-8";
    // Method 8 is deflate, and it is expected even for the second entry, whose data is a single
    // byte.
    EXPECT_EQ(archive.Central(i, kMethod), 8u);
    EXPECT_EQ(archive.Central(i, kTime), 0u);
    // A zip date keeps the day in the low five bits, the month in the next four and the years
    // since 1980 above them, so 34 is month 1, day 2, year 0.
    EXPECT_EQ(archive.Central(i, kDate), (1u << 5) | 2u) << "1980-01-02";
    EXPECT_EQ(archive.Central(i, kSize), entries[i].second.size());
  }
  EXPECT_LT(archive.Central(0, kCompressedSize), entries[0].second.size() / 4);
}

TEST(ZipArchive, WriterRefusesNamesItCannotWrite) {
  // Byte FF never occurs in UTF-8, the second name contains a zero byte and needs its explicit
  // length of 8 to keep what follows it, and 70000 bytes do not fit the 16-bit name length, which
  // ends at 65535.
  for (std::string name : {std::string("bad\xFF.xml"), std::string("nul\0.xml", 8), std::string(70000, 'n')}) {
    ZipWriter writer;
    writer.Add("ok.xml", "ok");
    // Add stands outside the try block, so the error has to come from Finish.
    writer.Add(name, "data");
    try {
      writer.Finish();
      ADD_FAILURE() << "wrote the name " << name.substr(0, 20);
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), FileErrorKind::kIo);
    }
  }
}

// Names written by programs that do not flag UTF-8 are code page 437 unless they are UTF-8.
TEST(ZipArchive, UnflaggedNamesAreCodePage437) {
  Archive archive(Pack({{"xl/Q.xml", "one"}, {"xl/\xC3\xA9t\xC3\xA9.xml", "two"}}));
  // Index 3 is the Q after "xl/"; one byte replaces another, so no length or offset changes.
  archive.SetNameByte(0, 3, '\x82');  // é in code page 437
  // With the flag cleared on both, the reader must judge by the bytes. A lone 82 is not valid
  // UTF-8 and is taken as code page 437, while C3 A9 in the second name is valid and stays as it
  // is.
  for (size_t i = 0; i < 2; ++i) archive.SetBoth(i, kFlags, archive.Central(i, kFlags) & ~(1u << 11));
  ZipReader reader(archive.bytes, ZipLimits{});
  EXPECT_EQ(reader.Names(), (std::vector<std::string>{"xl/\xC3\xA9.xml", "xl/\xC3\xA9t\xC3\xA9.xml"}));
  EXPECT_EQ(reader.Read("XL/\xC3\xA9.xml"), "one");
  EXPECT_EQ(reader.Read("xl/\xC3\xA9t\xC3\xA9.xml"), "two");
}

// An entry whose sizes are only in a data descriptor after its data, as streaming writers do it.
TEST(ZipArchive, ReadsEntriesWithADataDescriptor) {
  std::string rows = Rows(300);
  Archive archive(Pack({{"first.xml", rows}, {"second.xml", "second"}}));
  std::string descriptor("PK\x07\x08", 4);
  // Four bytes each for the signature, checksum, compressed size and size.
  descriptor.resize(16);
  Put(descriptor, 4, 4, archive.Central(0, kCrc));
  Put(descriptor, 8, 4, archive.Central(0, kCompressedSize));
  Put(descriptor, 12, 4, archive.Central(0, kSize));
  // The descriptor goes right behind the first entry's data, which is where the second local
  // header starts, so that header moves on by 16.
  archive.Insert(archive.DataStart(0) + archive.Central(0, kCompressedSize), descriptor);
  archive.SetBoth(0, kFlags, archive.Central(0, kFlags) | (1u << 3));
  // The local copies become zero as streaming writers leave them, and the true values remain in
  // the directory and the descriptor.
  for (Field f : {kCrc, kCompressedSize, kSize}) archive.SetLocal(0, f, 0);
  ZipReader reader(archive.bytes, ZipLimits{});
  EXPECT_EQ(reader.Read("first.xml"), rows);
  EXPECT_EQ(reader.Read("second.xml"), "second");
}

// The archive with entry 0's sizes moved into a zip64 field of its directory record, as
// writers do for entries past 4 GiB.
std::string WithZip64Sizes(Archive a) {
  // The archive was passed by value, so the caller's copy stays intact.
  const size_t record = a.central[0];
  const size_t extraAt = record + kCentralName + Get(a.bytes, record + 28, 2) + Get(a.bytes, record + 30, 2);
  // Two bytes of field id, two of length, then two sizes of eight bytes each, which is why the
  // length written below is 16 and not 20. The size must come before the compressed size.
  std::string extra(20, '\0');
  Put(extra, 0, 2, 1);  // the zip64 field
  Put(extra, 2, 2, 16);
  Put(extra, 4, 4, a.Central(0, kSize));
  Put(extra, 12, 4, a.Central(0, kCompressedSize));
  a.bytes.insert(extraAt, extra);
  Put(a.bytes, record + 30, 2, Get(a.bytes, record + 30, 2) + 20);
  // All ones tells the reader to look in the zip64 field. The real sizes were copied out above,
  // before being overwritten here.
  a.SetCentral(0, kSize, 0xFFFFFFFF);
  a.SetCentral(0, kCompressedSize, 0xFFFFFFFF);
  // The bytes were inserted directly into the string, so the stored offset of the end record is 20
  // too small. The directory still starts where it did, and just its size has to grow.
  const size_t end = a.end + 20;
  Put(a.bytes, end + 12, 4, Get(a.bytes, end + 12, 4) + 20);  // the directory's size
  return a.bytes;
}

// Shapes of intact archives that writers produce: each reads every entry as written.
TEST(ZipArchive, ReadsArchivesInEveryIntactShape) {
  const std::string rows = Rows(300);
  const std::string packed = Pack({{"first.xml", rows}, {"second.xml", "second"}});
  std::string commented = packed;
  // The last two bytes of the end record give the comment's length, 7 for the word appended next.
  Put(commented, commented.size() - 2, 2, 7);
  commented += "comment";
  const std::pair<const char*, std::string> shapes[] = {
      {"as written", packed},
      {"after a stub of other bytes", std::string(300, 'M') + packed},
      {"with an archive comment", commented},
      {"with sizes in a zip64 field", WithZip64Sizes(Archive(packed))},
  };
  for (const auto& [shape, bytes] : shapes) {
    SCOPED_TRACE(shape);
    ZipReader reader(bytes, ZipLimits{});
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"first.xml", "second.xml"}));
    EXPECT_EQ(reader.Read("first.xml"), rows);
    EXPECT_EQ(reader.Read("second.xml"), "second");
  }
}

// One way to damage the good archive, or to tighten the limits on it, with the error it must
// cause. Empty limits mean the defaults.
struct DamagedCase {
  const char* name;
  std::function<void(Archive&)> damage;
  ZipLimits limits;
  FileErrorKind kind;
  const char* message;  // a piece of the message
};

constexpr uint64_t kRowsSize = 100000;

// Limits start with the bytes allowed per entry, the bytes for all entries together and the number
// of entries. In the total limit case 100006 bytes are allowed: the first two entries take 100005,
// and the third brings the sum to 100010. The case that declares 1000 bytes has an entry limit of
// 50000, so the declared size passes, and the data's true length must be reported as damage and
// not as too large.
const DamagedCase kDamagedCases[] = {
    {"bad checksum", [](Archive& a) { a.SetBoth(0, kCrc, a.Central(0, kCrc) ^ 1); }, {}, FileErrorKind::kCorrupt, "checksum"},
    {"declares fewer bytes than it holds", [](Archive& a) { a.SetBoth(0, kSize, 1000); },
     {50000, 1u << 30, 100, 1000}, FileErrorKind::kCorrupt, "damaged part data.xml"},
    {"declares more bytes than it holds", [](Archive& a) { a.SetBoth(0, kSize, uint32_t(kRowsSize + 5)); }, {},
     FileErrorKind::kCorrupt, "declared"},
    {"declares more than the limit: refused before reading",
     [](Archive& a) {
       // Just below the all-ones value that points to a zip64 field, so it counts as an ordinary
       // size.
       a.SetBoth(0, kSize, 0xFFFFFFF0u);
       // With the data ruined as well, decompressing first would report damage; the expected
       // kTooLarge shows that the size is checked before that.
       for (size_t i = a.DataStart(0); i < a.DataStart(0) + 64; ++i) a.bytes[i] = 'x';
     },
     {}, FileErrorKind::kTooLarge, "data.xml expands past the size limit"},
    {"entry past the entry limit", [](Archive&) {}, {kRowsSize - 1, 1u << 30, 100, 1000}, FileErrorKind::kTooLarge,
     "data.xml expands past the size limit"},
    {"entries together past the total limit", [](Archive&) {}, {1u << 20, kRowsSize + 6, 100, 1000},
     FileErrorKind::kTooLarge, "archive expands past the size limit"},
    {"too many entries", [](Archive&) {}, {1u << 20, 1u << 30, 2, 1000}, FileErrorKind::kTooLarge, "too many entries (3)"},
    {"declares more than deflate can expand to",
     [](Archive& a) { a.SetBoth(0, kSize, uint32_t(a.Central(0, kCompressedSize) * 2000)); }, {},
     FileErrorKind::kCorrupt, "more than its compressed data can hold"},
    {"compressed data cut short", [](Archive& a) { a.SetBoth(0, kCompressedSize, a.Central(0, kCompressedSize) / 2); }, {},
     FileErrorKind::kCorrupt, "damaged part data.xml"},
    {"compressed data garbled",
     [](Archive& a) {
       // The XOR changes each of the 20 bytes, whatever it held, and leaves the start of the
       // compressed data alone.
       for (size_t i = a.DataStart(0) + 20; i < a.DataStart(0) + 40; ++i) a.bytes[i] = char(a.bytes[i] ^ 0x5A);
     },
     {}, FileErrorKind::kCorrupt, "damaged part data.xml"},
    {"encrypted", [](Archive& a) { a.SetBoth(0, kFlags, a.Central(0, kFlags) | 1); }, {}, FileErrorKind::kCorrupt, "encrypted"},
    {"other compression method", [](Archive& a) { a.SetBoth(0, kMethod, 12); }, {}, FileErrorKind::kCorrupt,
     "compression method 12"},
    {"local header disagrees", [](Archive& a) { a.SetLocal(0, kCrc, a.Central(0, kCrc) ^ 1); }, {}, FileErrorKind::kCorrupt,
     "local header"},
    {"local header missing", [](Archive& a) { a.bytes[a.local[0]] = 'X'; }, {}, FileErrorKind::kCorrupt, "local header"},
    {"name flagged UTF-8 that is not", [](Archive& a) { a.SetNameByte(1, 0, '\xFF'); }, {}, FileErrorKind::kCorrupt,
     "not valid UTF-8"},
    {"directory record garbled", [](Archive& a) { a.bytes[a.central[1]] = 'X'; }, {}, FileErrorKind::kCorrupt,
     "not a readable zip archive"},
    {"directory offset past the end", [](Archive& a) { Put(a.bytes, a.end + 16, 4, 0x7FFFFFFF); }, {},
     FileErrorKind::kCorrupt, "not a readable zip archive"},
    {"end record missing", [](Archive& a) { a.bytes.resize(a.end); }, {}, FileErrorKind::kCorrupt,
     "not a readable zip archive"},
};

TEST(ZipArchive, DamagedArchivesFailWithTheRightError) {
  // A row is at least 32 characters, so 6000 rows are long enough to cut to 100000. The cut may
  // fall inside a tag, which does not matter because the zip layer does not parse XML.
  std::string rows = Rows(6000).substr(0, kRowsSize);
  const std::string good = Pack({{"data.xml", rows}, {"other.xml", "other"}, {"third.xml", "third"}});
  // The undamaged archive must read correctly first, so that a failure below comes from the case's
  // own change.
  ASSERT_EQ(ZipReader(good, ZipLimits{}).Read("data.xml"), rows);
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    Archive archive(good);
    c.damage(archive);
    try {
      ZipReader reader(archive.bytes, c.limits);
      // Some damage is found on opening and some when an entry is read, so both happen inside the
      // try block and all entries are read.
      for (const std::string& name : reader.Names()) reader.Read(name);
      ADD_FAILURE() << "read without an error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tabrix::excel
