// Question files: the writer's layout byte for byte, reading back, the validity check on
// damaged and hostile files, and the model-answer extraction.
#include <gtest/gtest.h>

#include <cstring>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/OptFileCheck.h"
#include "platform/win/clock.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// Copies the raw bytes, zeros included, so structures can be joined to a file image or compared
// whole.
std::string Bytes(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

// The pattern repeats every 71 bytes, so a block copied from a slightly wrong offset does not
// compare equal. With seed 'a', bytes 0 and 71 are both 'a' and byte 1 is 'b'.
std::string Filled(size_t size, char seed) {
  std::string bytes(size, 0);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 71);
  return bytes;
}

// The question of the worked example: two operations with payloads of 20 and 0 bytes, a
// 100-byte description, one 1 000-byte attachment and a 5 000-byte model answer.
class WorkedExample : public ::testing::Test {
 protected:
  // The blocks are given different seeds, so one written in another's place is noticed as well.
  void SetUp() override {
    folder.Write("desc.rtf", description);
    folder.Write("answer.xls", answer);
    workspace.Reset();
    workspace.m_strQuestionDir = folder.Module();
    // The name is stored with its terminating zero and becomes the 20-byte payload. The second
    // operation passes nullptr and gets no payload.
    ASSERT_TRUE(workspace.StoreOperation(0x01000001, "打开文件", payloadName, nullptr, 0));
    ASSERT_TRUE(workspace.StoreOperation(0x02000001, "工作表操作", nullptr, nullptr, 0));
    workspace.m_Records[0].dwWeight = 40;
    workspace.m_Records[1].dwWeight = 60;
    workspace.m_Records[0].dwResult = 1;  // saving must clear it
    // The offset stays 0 here; saving works it out. The size of 1000 covers the 11 bytes of name
    // and zero plus 989 bytes of workbook.
    workspace.m_Attach[0] = {OPT_ATTACH_WORKBOOK, 0, 1000};
    workspace.m_pAttachData[0] = new BYTE[1000];
    std::memcpy(workspace.m_pAttachData[0], attachment.data(), 1000);
    workspace.m_nAttachCount = 1;
  }

  BOOL Save() {
    return workspace.SaveDatFile(folder.Module("q.dat"), folder.Module("answer.xls"),
                                 folder.Module("desc.rtf"));
  }

  // The file the layout calls for, put together field by field.
  std::string ExpectedFile() const {
    // The offsets add up block by block. Two records of 212 bytes after the 148-byte header end at
    // 572, the payload at 592, the description at 692, the 12-byte attachment entry at 704, the
    // attachment at 1704 and the answer at 6704. Changing the size of any block in the fixture
    // moves each offset after it.
    OptHeader header{};
    header.dwMagic = OPT_MAGIC;
    header.dwVersion = OPT_VERSION;
    header.dwRecordOffset = 148;
    header.dwFileSize = 6704;
    header.wModuleKind = 258;
    header.wCount = 2;
    header.dwDescOffset = 592;
    header.dwDescSize = 100;
    header.dwAnswerOffset = 1704;
    header.dwAnswerSize = 5000;
    header.dwAttachCount = 1;
    header.dwAttachOffset = 692;
    std::strcpy(header.szModuleName, "Tabrix.dll");
    OptRecord records[2] = {MakeRecord(0x01000001, 0, 40, "打开文件"),
                            MakeRecord(0x02000001, 0, 60, "工作表操作")};
    // Only the first record has a payload. The second keeps offset and size 0 rather than pointing
    // at an empty range.
    records[0].dwPayloadOffset = 572;
    records[0].dwPayloadSize = 20;
    // The entry's offset counts from the start of the file and points at the data just behind the
    // one-entry table: 692 + 12 = 704.
    OptAttachment entry{OPT_ATTACH_WORKBOOK, 704, 1000};
    return Bytes(&header, sizeof header) + Bytes(records, sizeof records) + Bytes(payloadName, 20) +
           description + Bytes(&entry, sizeof entry) + attachment + answer;
  }

  CScratchFolder folder;
  CTestWorkspace workspace;
  const char* payloadName = "scores-2003-tab.xls";  // 19 bytes and the zero: 20
  std::string description = Filled(100, 'a');
  // A starting-workbook block: its file name, a zero byte, then the workbook's bytes.
  std::string attachment = std::string("成绩表.xls", 11) + Filled(1000 - 11, 'A');
  std::string answer = Filled(5000, '0');
};

TEST_F(WorkedExample, IsWrittenByteForByte) {
  // The offsets in ExpectedFile rest on this length, so a changed name stops the test here and not
  // at a puzzling byte difference.
  ASSERT_EQ(std::strlen(payloadName) + 1, 20u);
  ASSERT_TRUE(Save());
  std::string written = folder.Read("q.dat");
  // This must be fatal: the std::mismatch below reads as many bytes from the expected file as the
  // written one has.
  ASSERT_EQ(written.size(), 6704u);
  // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure message, which
  // gives the position of the first difference instead.
  EXPECT_TRUE(written == ExpectedFile())
      << "first difference at "
      << std::mismatch(written.begin(), written.end(), ExpectedFile().begin()).first -
             written.begin();
  // Saving also updates the workspace: results are cleared in memory, and the header takes the
  // values written to the file.
  EXPECT_EQ(workspace.m_Records[0].dwResult, 0u);
  EXPECT_EQ(workspace.m_Header.dwFileSize, 6704u);
}

TEST_F(WorkedExample, ReadsBackIdentically) {
  ASSERT_TRUE(Save());
  CTestWorkspace loaded;
  ASSERT_TRUE(loaded.ImportFile(folder.Module("q.dat")));
  // This works because Save left the final offsets and sizes in the writer's own header and
  // records.
  EXPECT_EQ(Bytes(&loaded.m_Header, sizeof(OptHeader)),
            Bytes(&workspace.m_Header, sizeof(OptHeader)));
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(Bytes(loaded.m_Records, 2 * sizeof(OptRecord)),
            Bytes(workspace.m_Records, 2 * sizeof(OptRecord)));
  EXPECT_EQ(Bytes(loaded.m_pPayload[0], 20), Bytes(payloadName, 20));
  // An empty payload is loaded as a null pointer, not as a buffer of length zero.
  EXPECT_EQ(loaded.m_pPayload[1], nullptr);
  ASSERT_EQ(loaded.m_nAttachCount, 1);
  EXPECT_EQ(Bytes(loaded.m_pAttachData[0], 1000), attachment);
  // Only the name is kept here, without its folder.
  EXPECT_EQ(loaded.m_strFileName, CString("q.dat"));

  // Saving what was loaded writes the same file again.
  loaded.m_strQuestionDir = folder.Module();
  ASSERT_TRUE(loaded.SaveDatFile(folder.Module("again.dat"), folder.Module("answer.xls"),
                                 folder.Module("desc.rtf")));
  EXPECT_TRUE(folder.Read("again.dat") == folder.Read("q.dat"));

  ASSERT_TRUE(loaded.MakeAnswerFile(folder.Module("model.xls")));
  EXPECT_TRUE(folder.Read("model.xls") == answer);
}

TEST_F(WorkedExample, FailuresReportFalse) {
  // The second save waits for its model answer, and the virtual clock spares the test that time.
  ScopedVirtualClock clock;
  EXPECT_FALSE(
      workspace.SaveDatFile(folder.Module("missing-folder\\q.dat"), "", folder.Module("desc.rtf")));
  EXPECT_FALSE(workspace.SaveDatFile(folder.Module("q.dat"), folder.Module("no-answer.xls"),
                                     folder.Module("desc.rtf")));
}

TEST_F(WorkedExample, MissingDescriptionAndAnswerGiveEmptyFields) {
  // The two inputs differ. A description file that does not exist counts as no description, while
  // a model answer that is named but absent makes the save fail; only an empty name means no
  // answer.
  ASSERT_TRUE(workspace.SaveDatFile(folder.Module("q.dat"), "", folder.Module("no-desc.rtf")));
  CTestWorkspace loaded;
  ASSERT_TRUE(loaded.ImportFile(folder.Module("q.dat")));
  EXPECT_EQ(loaded.m_Header.dwDescOffset, 0u);
  EXPECT_EQ(loaded.m_Header.dwDescSize, 0u);
  EXPECT_EQ(loaded.m_Header.dwAnswerSize, 0u);
  // Without a model answer the extraction succeeds and creates nothing.
  EXPECT_TRUE(loaded.MakeAnswerFile(folder.Module("model.xls")));
  EXPECT_FALSE(std::filesystem::exists(folder.Linux("model.xls")));
}

// A damaged or hostile file and what it breaks.
struct DamageCase {
  const char* name;
  bool valid;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work on the
  // file text alone.
  void (*damage)(std::string& file);
  // Only loading refuses it: the reports never turn payload names into paths.
  bool loadOnly = false;
};

// Both helpers return references into the string's own buffer. The string must be long enough to
// hold the structure, and the reference ends with any change of its size. RecordOf counts from the
// fixed header size and not from dwRecordOffset.
OptHeader& HeaderOf(std::string& file) { return *reinterpret_cast<OptHeader*>(file.data()); }
OptRecord& RecordOf(std::string& file, int i) {
  return *reinterpret_cast<OptRecord*>(file.data() + OPT_HEADER_SIZE + i * sizeof(OptRecord));
}

const DamageCase kDamageCases[] = {
    {"untouched", true, [](std::string&) {}},
    {"file size one byte short", false, [](std::string& f) { HeaderOf(f).dwFileSize -= 1; }},
    {"file size one byte long", false, [](std::string& f) { HeaderOf(f).dwFileSize += 1; }},
    {"module kind 259", false, [](std::string& f) { HeaderOf(f).wModuleKind = 259; }},
    {"wrong magic", false, [](std::string& f) { HeaderOf(f).dwMagic = 0x1154504F; }},
    {"description ends at the file's end", true,
     [](std::string& f) {
       // Ten bytes starting ten before the end finish exactly at the end, which is the last range
       // allowed. The next case asks for 11 and is one too many.
       HeaderOf(f).dwDescOffset = static_cast<DWORD>(f.size()) - 10;
       HeaderOf(f).dwDescSize = 10;
     }},
    {"description one byte past the end", false,
     [](std::string& f) {
       HeaderOf(f).dwDescOffset = static_cast<DWORD>(f.size()) - 10;
       HeaderOf(f).dwDescSize = 11;
     }},
    {"description offset plus size wraps round", false,
     [](std::string& f) {
       // In 32 bits 0xFFFFFFF0 + 0x20 is 0x10, a small number that a plain check of offset plus
       // size against the file size would let through.
       HeaderOf(f).dwDescOffset = 0xFFFFFFF0;
       HeaderOf(f).dwDescSize = 0x20;
     }},
    {"model answer wraps round", false,
     [](std::string& f) {
       // Here the start lies inside the file and the size alone is absurd: 16 + 0xFFFFFFF8 wraps
       // to 8.
       HeaderOf(f).dwAnswerOffset = 16;
       HeaderOf(f).dwAnswerSize = 0xFFFFFFF8;
     }},
    {"101 records declared", false, [](std::string& f) { HeaderOf(f).wCount = 101; }},
    {"record table runs past the end", false, [](std::string& f) { HeaderOf(f).wCount = 3; }},
    {"record offset past the end", false,
     [](std::string& f) { HeaderOf(f).dwRecordOffset = 0xFFFFFF00; }},
    {"17 attachments declared", false, [](std::string& f) { HeaderOf(f).dwAttachCount = 17; }},
    {"attachment table past the end", false, [](std::string& f) { HeaderOf(f).dwAttachCount = 1; }},
    {"payload past the end", false, [](std::string& f) { RecordOf(f, 0).dwPayloadSize = 0x1000; }},
    {"payload offset plus size wraps round", false,
     [](std::string& f) {
       // The sum wraps to 1. The same range rule has to hold for each record's payload as well as
       // for the header's fields.
       RecordOf(f, 0).dwPayloadOffset = 0xFFFFFFFF;
       RecordOf(f, 0).dwPayloadSize = 2;
     }},
    {"workbook name leading out of the folder", false,
     [](std::string& f) { std::memcpy(f.data() + RecordOf(f, 0).dwPayloadOffset, "..\\a.xls", 9); },
     true},
    {"workbook name with a drive", false,
     [](std::string& f) { std::memcpy(f.data() + RecordOf(f, 0).dwPayloadOffset, "C:a.xls", 8); },
     true},
    {"workbook name with a slash after a double-byte lead byte", false,
     [](std::string& f) {
       // A slash is no valid second byte in GBK, so the 0x81 before it must not hide it from the
       // check. The eight characters and the zero exactly fill the 9 bytes that "book.xls" had.
       std::memcpy(f.data() + RecordOf(f, 0).dwPayloadOffset, "\x81/ab.xls", 9);
     },
     true},
    {"result bits outside the code", false,
     [](std::string& f) { RecordOf(f, 1).dwResult = 0x00FFFFFF; }},
    {"weight 101", false, [](std::string& f) { RecordOf(f, 1).dwWeight = 101; }},
    {"weight 0xFFFFFFFF", false, [](std::string& f) { RecordOf(f, 0).dwWeight = 0xFFFFFFFF; }},
};

TEST(QuestionFileCheck, DamagedFilesAreRefusedByEveryReader) {
  CScratchFolder folder;
  // Two records: a workbook-open operation with its file name, and a half-right font operation.
  std::string good = BuildQuestionFile(
      {MakeRecord(0x01000001, 1, 50), MakeRecord(0x07000003, 1, 50)}, {std::string("book.xls", 9)});
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    // Each case damages a new copy, so the damage never adds up.
    std::string file = good;
    c.damage(file);
    folder.Write("q.dat", file);

    CTestWorkspace workspace;
    ASSERT_TRUE(workspace.StoreOperation(0x02000001, "kept", nullptr, nullptr, 0));
    EXPECT_EQ(workspace.ImportFile(folder.Module("q.dat")), c.valid ? TRUE : FALSE);
    // A loadOnly case is refused by ImportFile, but the three readers below must still accept it.
    bool readable = c.valid || c.loadOnly;
    EXPECT_EQ(workspace.GetStuInfo(folder.Module("q.dat")).IsEmpty(), !readable);
    // The first operation is fully right and gives its 50. The second has result 1 out of the two
    // bits in 0x3, so it gives half of 50; together that is 75. A refused file scores 0.
    EXPECT_EQ(workspace.GetScore(folder.Module("q.dat")), readable ? 75 : 0);
    OptHeader header;
    std::vector<OptRecord> records;
    EXPECT_EQ(COptData::ReadRecordTable(folder.Module("q.dat"), header, records),
              readable ? TRUE : FALSE);
    if (!c.valid) {
      // A refused file leaves the records as they were.
      ASSERT_EQ(workspace.GetCount(), 1);
      EXPECT_STREQ(workspace.m_Records[0].szText, "kept");
    } else {
      EXPECT_EQ(workspace.GetCount(), 2);
    }
  }
}

TEST(QuestionFileCheck, RecordsHoldOnlyResultsOfTheirCodeAndWeightsUpTo100) {
  // The result must use only bits that the code has: 0x7 against 0x07000003 leaves 0x4 over, and
  // 0x08000001 leaves 0x08000000.
  struct Case {
    const char* what;
    DWORD code, result, weight;
    bool sound;
  };
  const Case cases[] = {
      {"nothing achieved", 0x07000003, 0, 50, true},
      {"every sub-item achieved, weight 100", 0x07000003, 0x3, 100, true},
      {"weight 0", 0x07000003, 0x1, 0, true},
      {"one bit beyond the code", 0x07000003, 0x7, 50, false},
      {"a bit of the category byte the code lacks", 0x07000003, 0x08000001, 50, false},
      {"weight 101", 0x07000003, 0x1, 101, false},
      {"weight -1", 0x07000003, 0x1, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first record is sound, so the verdict depends on the second, and a check that stopped
    // after one record would fail here.
    EXPECT_EQ(
        RecordsAreSound({MakeRecord(0x01000001, 1, 0), MakeRecord(c.code, c.result, c.weight)}),
        c.sound);
  }
}

TEST(QuestionFileCheck, UnreadableFileIsReported) {
  CTestWorkspace workspace;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(workspace.ImportFile("Z:\\no\\such\\file.dat"));
  EXPECT_TRUE(workspace.GetStuInfo("Z:\\no\\such\\file.dat").IsEmpty());
  EXPECT_EQ(workspace.GetScore("Z:\\no\\such\\file.dat"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("(00000318 : Z:\\no\\such\\file.dat)"), std::string::npos) << out;
  EXPECT_NE(out.find("(00000244 : "), std::string::npos) << out;
  EXPECT_NE(out.find("(00000415 : "), std::string::npos) << out;
  // The file name is set even when the file cannot be opened, unlike the records, which a refused
  // import leaves alone.
  EXPECT_EQ(workspace.m_strFileName, CString("file.dat"));
}

TEST(QuestionFileCheck, TruncatedFilesNeverPass) {
  CScratchFolder folder;
  std::string good = BuildQuestionFile({MakeRecord(0x07000003, 1, 50)});
  // Steps of 7 cut inside the header, inside fields and inside the record, not only at block
  // borders.
  for (size_t length = 0; length < good.size(); length += 7) {
    SCOPED_TRACE(length);
    std::string file = good.substr(0, length);
    // The stored size is corrected to the shortened length, so the size comparison cannot refuse
    // the file and the range checks must. Shorter files have no complete header to patch.
    if (length >= sizeof(OptHeader)) HeaderOf(file).dwFileSize = static_cast<DWORD>(length);
    folder.Write("q.dat", file);
    CTestWorkspace workspace;
    EXPECT_FALSE(workspace.ImportFile(folder.Module("q.dat")));
  }
}

}  // namespace

namespace {

// A rich edit control that keeps what it is given.
struct CRecordingRichEdit {
  // It is not derived from CRichEditCtrl; it offers the calls that LoadDescription makes and
  // records their arguments. Each kept value is the latest one, except streamed, which grows.
  std::string streamed, inserted;
  COLORREF background = 0;
  bool backgroundSet = false;
  CHARFORMAT format{};
  void SetBackgroundColor(BOOL, COLORREF colour) {
    background = colour;
    backgroundSet = true;
  }
  void StreamIn(int, EDITSTREAM& stream) {
    // The small buffer forces many callbacks: 100 bytes take 14 full reads and one of 2 bytes. The
    // callback must therefore keep its position and stop at the description's end, although the
    // attachment and the answer follow in the file.
    BYTE buffer[7];
    LONG got = 0;
    // Reading ends on a nonzero return or when no bytes were delivered, so a callback has two ways
    // to finish the stream.
    while (stream.pfnCallback(stream.dwCookie, buffer, sizeof buffer, &got) == 0 && got > 0)
      streamed.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(got));
  }
  void SetSel(long, long) {}
  void SetSelectionCharFormat(CHARFORMAT& cf) { format = cf; }
  void ReplaceSel(const char* text) { inserted = text; }
};

TEST_F(WorkedExample, LoadDescriptionStreamsOnlyTheDescription) {
  ASSERT_TRUE(Save());
  CTestWorkspace loaded;
  ASSERT_TRUE(loaded.ImportFile(folder.Module("q.dat")));
  loaded.m_strAnswerDir = "D:\\ks\\";
  CRecordingRichEdit plain, candidate;
  loaded.LoadDescription(plain, TRUE);
  // The plain form leaves the control's background alone and inserts no heading.
  EXPECT_EQ(plain.streamed, description);
  EXPECT_FALSE(plain.backgroundSet);
  EXPECT_TRUE(plain.inserted.empty());

  loaded.LoadDescription(candidate, FALSE);
  EXPECT_EQ(candidate.streamed, description);
  EXPECT_EQ(candidate.background, GetSysColor(COLOR_INFOBK));
  // The paragraph break belongs to the inserted text, so the heading stays on a line of its own
  // above the description.
  EXPECT_EQ(candidate.inserted, "本题操作目录:\"D:\\ks\\\"\r\n");
  EXPECT_EQ(candidate.format.dwEffects & CFE_BOLD, CFE_BOLD);
  // A COLORREF holds blue in its high colour byte, so 0xFF0000 is pure blue, not red.
  EXPECT_EQ(candidate.format.crTextColor, 0xFF0000u);
}

}  // namespace

namespace {

// A workspace saved before it was ever reset or loaded holds no magic in its header; the file
// written must still be one that the readers accept.
TEST(QuestionFileWriter, FreshWorkspaceWritesAReadableFile) {
  CScratchFolder folder;
  // Reset is deliberately not called here, unlike in the fixture's SetUp.
  CTestWorkspace workspace;
  workspace.m_strQuestionDir = folder.Module();
  ASSERT_TRUE(workspace.StoreOperation(0x07000003, "font", nullptr, nullptr, 0));
  workspace.m_Records[0].dwWeight = 100;
  ASSERT_TRUE(workspace.SaveDatFile(folder.Module("q.dat"), "", ""));
  CTestWorkspace loaded;
  // ImportFile refuses a wrong magic, so this passes only if saving filled in the header's fixed
  // fields itself.
  EXPECT_TRUE(loaded.ImportFile(folder.Module("q.dat")));
  EXPECT_EQ(loaded.GetCount(), 1);
}

}  // namespace
