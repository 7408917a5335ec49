// When the file routines fail: the trace line each failure writes (text, number, source or
// path, exactly), and files that fail part-way through a read or a write, which must take the
// routine's failure path instead of passing for a good file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/clock.h"
#include "platform/win/faulty_file_system.h"
#include "tests/OptTopic/ComFile/optdata_fixture.h"

namespace {

// Expected lines take the path from the same Module call that the routine was given, since the
// scratch folder's location is not known in advance.
std::string ModulePath(const CScratchFolder& folder, const char* name) {
  return folder.Module(name).str();
}

// A valid question file q.dat with one record and a 10-byte model answer, loaded into the
// workspace, and a broken file bad.dat.
void PrepareFiles(const CScratchFolder& folder, CTestWorkspace& workspace) {
  // The ASSERT_ macros return only from this helper when they fail. A test that calls it runs on,
  // so a broken setup shows up as further failures in the test body.
  folder.Write("answer.xls", "0123456789");
  workspace.Reset();
  workspace.m_strQuestionDir = folder.Module();
  ASSERT_TRUE(workspace.StoreOperation(0x07000001, "font", nullptr, nullptr, 0));
  ASSERT_TRUE(workspace.SaveDatFile(folder.Module("q.dat"), folder.Module("answer.xls"), ""));
  // Importing what was just saved fills the header and file path from q.dat, so MakeAnswerFile and
  // LoadDescription can later be called without another import.
  ASSERT_TRUE(workspace.ImportFile(folder.Module("q.dat")));
  // 200 bytes of 'x' can be opened but do not form a question file, which separates the
  // invalid-format failures from the cannot-open ones.
  folder.Write("bad.dat", std::string(200, 'x'));
}

// One failure and the exact output it must give. Both functions take the folder because the path
// in the trace differs from run to run.
struct TraceCase {
  const char* name;
  std::function<void(const CScratchFolder&, CTestWorkspace&)> fail;
  std::function<std::string(const CScratchFolder&)> line;
};

// Builds a complete trace line. The number is padded with zeros to eight digits, so label "a",
// number 318 and source "b" give "a (00000318 : b)" and a newline. Text beyond 511 bytes would be
// cut off.
std::string Line(const std::string& label, int number, const std::string& source) {
  char text[512];
  std::snprintf(text, sizeof text, "%s (%08d : %s)\n", label.c_str(), number, source.c_str());
  return text;
}

// The text expected in place of a path in the traces that name no file.
const std::string kSource = "OptTopic/ComFile/OptData";

// The label, number and source are compared literally, so changing a trace in a routine means
// changing its entry here. Both SaveDatFile cases expect kSource although a path is involved; the
// other cannot-open and cannot-create cases expect the path.
const TraceCase kTraceCases[] = {
    {"ImportFile: cannot open", [](auto& f, auto& w) { w.ImportFile(f.Module("none.dat")); },
     [](auto& f) { return Line("导入试题文件失败，文件名为:", 318, ModulePath(f, "none.dat")); }},
    {"ImportFile: invalid file", [](auto& f, auto& w) { w.ImportFile(f.Module("bad.dat")); },
     [](auto&) { return Line("导入试题文件失败，文件格式无效", 323, kSource); }},
    {"SaveDatFile: cannot create",
     [](auto& f, auto& w) { w.SaveDatFile(f.Module("no\\q.dat"), "", ""); },
     [](auto&) { return Line("保存文件失败，无法建立新文件", 526, kSource); }},
    {"SaveDatFile: no model answer",
     [](auto& f, auto& w) {
       // SaveDatFile waits for a model answer that is not there, so the case runs on virtual time
       // instead of real time.
       ScopedVirtualClock clock;
       w.SaveDatFile(f.Module("new.dat"), f.Module("none.xls"), "");
     },
     [](auto&) { return Line("保存最终答案文件失败，无法打开文件", 581, kSource); }},
    {"MakeAnswerFile: cannot open the loaded file",
     [](auto& f, auto& w) {
       // Only the path is swapped; the header still describes the imported q.dat. The routine
       // therefore has an answer to extract and fails when it opens the file.
       w.m_strFilePath = f.Module("none.dat");
       w.MakeAnswerFile(f.Module("model.xls"));
     },
     [](auto& f) {
       return Line("生成答案文件失败，无法打开文件，文件名为:", 186, ModulePath(f, "none.dat"));
     }},
    {"MakeAnswerFile: cannot create",
     [](auto& f, auto& w) { w.MakeAnswerFile(f.Module("no\\model.xls")); },
     [](auto& f) {
       return Line("生成答案文件失败，无法新建文件，文件名为:", 195,
                   ModulePath(f, "no\\model.xls"));
     }},
    {"LoadDescription: cannot open",
     [](auto& f, auto& w) {
       w.m_strFilePath = f.Module("none.dat");
       CRichEditCtrl control;
       w.LoadDescription(control, TRUE);
     },
     [](auto& f) {
       return Line("添加试题描述失败，无法打开文件，文件名为:", 223, ModulePath(f, "none.dat"));
     }},
    {"GetStuInfo: cannot open", [](auto& f, auto& w) { w.GetStuInfo(f.Module("none.dat")); },
     [](auto& f) {
       return Line("获取考生考试信息失败，无法打开文件，文件名为:", 244, ModulePath(f, "none.dat"));
     }},
    {"GetStuInfo: invalid file", [](auto& f, auto& w) { w.GetStuInfo(f.Module("bad.dat")); },
     [](auto&) { return Line("获取考生考试信息失败，文件格试无效", 250, kSource); }},
    {"GetScore: cannot open", [](auto& f, auto& w) { w.GetScore(f.Module("none.dat")); },
     [](auto& f) {
       return Line("获取考生分数失败，无法打开文件，文件名为:", 415, ModulePath(f, "none.dat"));
     }},
    {"GetScore: invalid file", [](auto& f, auto& w) { w.GetScore(f.Module("bad.dat")); },
     [](auto&) { return Line("获取考生分数失败，文件格试无效", 421, kSource); }},
};

// Each case gets its own folder and workspace, so a path or header changed by one case cannot
// affect the next.
TEST(FileTraces, EachFailureWritesItsOneLine) {
  for (const TraceCase& c : kTraceCases) {
    SCOPED_TRACE(c.name);
    CScratchFolder folder;
    CTestWorkspace workspace;
    PrepareFiles(folder, workspace);
    // Capture begins after the setup, so the comparison covers only the failing call. The whole
    // output is compared, and a second trace line would fail the case as well.
    testing::internal::CaptureStdout();
    c.fail(folder, workspace);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line(folder));
  }
}

TEST(FileTraces, SuccessWritesNothing) {
  CScratchFolder folder;
  CTestWorkspace workspace;
  // Here capture begins before the setup, so the store, the save and the import in PrepareFiles
  // must be silent too.
  testing::internal::CaptureStdout();
  PrepareFiles(folder, workspace);
  EXPECT_TRUE(workspace.MakeAnswerFile(folder.Module("model.xls")));
  EXPECT_FALSE(workspace.GetStuInfo(folder.Module("q.dat")).IsEmpty());
  CRichEditCtrl control;
  // q.dat was saved without a description, and having none to show must not be traced as a
  // failure.
  workspace.LoadDescription(control, FALSE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A file call that fails part-way, and what the routine must then report.
struct FaultCase {
  // Only the beginning of the trace is compared, because the rest of the line is not fixed by
  // these cases.
  const char* name;
  CFault fault;
  // Runs the routine under the fault; true when it reported failure.
  std::function<bool(const CScratchFolder&, CTestWorkspace&)> failed;
  const char* traceStart;  // the trace line's beginning
};

// The path is matched by a part of it, so "q.dat" also covers "q.dat.part". A skip of 1 lets the
// first matching call through and fails the next, which gets a reader past the header and into the
// records.
CFault FaultOn(CFsCall call, const char* pathPart, int skip = 0) {
  CFault fault;
  fault.m_call = call;
  fault.m_strPathPart = pathPart;
  fault.m_nSkip = skip;
  return fault;
}

// The score case needs its trace check: q.dat was saved with its results cleared, so GetScore
// would return 0 for the intact file too. Only the trace shows that the read failure was noticed.
const FaultCase kFaultCases[] = {
    {"writing the question file", FaultOn(CFsCall::kWrite, "new.dat"),
     [](auto& f, auto& w) {
       return !w.SaveDatFile(f.Module("new.dat"), f.Module("answer.xls"), "");
     },
     "SaveDatFile ("},
    {"setting the question file's length", FaultOn(CFsCall::kSetLength, "new.dat"),
     [](auto& f, auto& w) {
       return !w.SaveDatFile(f.Module("new.dat"), f.Module("answer.xls"), "");
     },
     "SaveDatFile ("},
    // The copy of the model answer used to stop silently and the file passed for saved.
    {"reading the model answer", FaultOn(CFsCall::kRead, "answer.xls"),
     [](auto& f, auto& w) {
       return !w.SaveDatFile(f.Module("new.dat"), f.Module("answer.xls"), "");
     },
     "SaveDatFile ("},
    {"reading the description", FaultOn(CFsCall::kRead, "desc.rtf"),
     [](auto& f, auto& w) {
       // PrepareFiles makes no desc.rtf, so it is written here; without it there would be no read
       // for the fault to hit.
       f.Write("desc.rtf", "{\\rtf1 text}");
       return !w.SaveDatFile(f.Module("new.dat"), f.Module("answer.xls"), f.Module("desc.rtf"));
     },
     "SaveDatFile ("},
    {"reading a question file's records", FaultOn(CFsCall::kRead, "q.dat", 1),
     [](auto& f, auto& w) { return !w.ImportFile(f.Module("q.dat")); },
     "导入试题文件失败，文件格式无效 (00000323"},
    {"reading an answer file for its score", FaultOn(CFsCall::kRead, "q.dat", 1),
     [](auto& f, auto& w) { return w.GetScore(f.Module("q.dat")) == 0; },
     "获取考生分数失败，文件格试无效 (00000421"},
    {"reading the embedded model answer", FaultOn(CFsCall::kRead, "q.dat"),
     [](auto& f, auto& w) { return !w.MakeAnswerFile(f.Module("model.xls")); }, "MakeAnswerFile ("},
    {"writing the model answer", FaultOn(CFsCall::kWrite, "model.xls"),
     [](auto& f, auto& w) { return !w.MakeAnswerFile(f.Module("model.xls")); }, "MakeAnswerFile ("},
};

TEST(FileFaults, PartWayFailuresAreReportedAsFailures) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    CScratchFolder folder;
    CTestWorkspace workspace;
    PrepareFiles(folder, workspace);
    workspace.m_Records[0].dwResult = 0;
    // The faulty file system is installed after PrepareFiles, so the setup works on real files. It
    // is declared before the scope object and so outlives it, and the previous file system is back
    // before this one is destroyed.
    CFaultyFileSystem faulty(RealFileSystem());
    CScopedFileSystem scoped(faulty);
    faulty.AddFault(c.fault);
    testing::internal::CaptureStdout();
    bool failed = c.failed(folder, workspace);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(failed);
    // Guards against a case that passes for another reason while its fault matched no call at all.
    EXPECT_GT(faulty.FailureCount(), 0);
    // rfind with position 0 looks only at the start of the string, so this is a test for a prefix.
    EXPECT_EQ(out.rfind(c.traceStart, 0), 0u) << out;
    // The workspace that refused a file keeps what it held.
    EXPECT_EQ(workspace.GetCount(), 1);
    EXPECT_STREQ(workspace.m_Records[0].szText, "font");
  }
}

// A save over an existing question file that fails, whatever the step, leaves that file as it
// was and nothing of the failed save beside it.
TEST(FileFaults, AFailedSaveOverAQuestionKeepsTheOldFile) {
  struct OverwriteCase {
    const char* name;
    CFault fault;
    const char* modelAnswer;
  };
  // The "no model answer" entry carries a fault that matches no path; its failure comes from
  // none.xls not existing. The rename entry fails at the last step, when the new content is
  // already complete.
  const OverwriteCase cases[] = {
      {"writing", FaultOn(CFsCall::kWrite, "q.dat"), "answer.xls"},
      {"setting the length", FaultOn(CFsCall::kSetLength, "q.dat"), "answer.xls"},
      {"reading the model answer", FaultOn(CFsCall::kRead, "answer.xls"), "answer.xls"},
      {"no model answer", CFault{CFsCall::kAny, "nothing matches this", 0, 0}, "none.xls"},
      {"putting the file in place", FaultOn(CFsCall::kRename, "q.dat"), "answer.xls"},
  };
  for (const OverwriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchFolder folder;
    CTestWorkspace workspace;
    PrepareFiles(folder, workspace);
    const std::string before = folder.Read("q.dat");
    // With a second record the workspace differs from q.dat, so a save that reached the old file
    // would change its bytes and be seen below.
    ASSERT_TRUE(workspace.StoreOperation(0x07000002, "more", nullptr, nullptr, 0));
    CFaultyFileSystem faulty(RealFileSystem());
    CScopedFileSystem scoped(faulty);
    faulty.AddFault(c.fault);
    ScopedVirtualClock clock;  // a missing model answer is waited for
    testing::internal::CaptureStdout();
    EXPECT_FALSE(workspace.SaveDatFile(folder.Module("q.dat"), folder.Module(c.modelAnswer), ""));
    // Ends the capture and drops the trace; this test is about the files left behind, not the
    // wording.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(folder.Read("q.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(folder.Linux("q.dat.part")));
  }
}

// A save that succeeds replaces the file and leaves nothing beside it.
TEST(FileFaults, ASaveOverAQuestionReplacesIt) {
  CScratchFolder folder;
  CTestWorkspace workspace;
  PrepareFiles(folder, workspace);
  ASSERT_TRUE(workspace.StoreOperation(0x07000002, "more", nullptr, nullptr, 0));
  ASSERT_TRUE(workspace.SaveDatFile(folder.Module("q.dat"), folder.Module("answer.xls"), ""));
  EXPECT_FALSE(std::filesystem::exists(folder.Linux("q.dat.part")));
  ASSERT_TRUE(workspace.ImportFile(folder.Module("q.dat")));
  // The old q.dat held one record, so a count of 2 can only come from the new file.
  EXPECT_EQ(workspace.GetCount(), 2);
}

TEST(FileFaults, ModelAnswerCutShortSinceLoadingIsNotPassedOn) {
  CScratchFolder folder;
  CTestWorkspace workspace;
  PrepareFiles(folder, workspace);
  std::string file = folder.Read("q.dat");
  // The model answer is the last block in the file, so 6 of its 10 bytes remain while the loaded
  // header still says 10. Extraction has to compare what it read with that size instead of
  // stopping at the end of the file.
  folder.Write("q.dat", file.substr(0, file.size() - 4));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(workspace.MakeAnswerFile(folder.Module("model.xls")));
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("MakeAnswerFile (", 0), 0u);
}

TEST(FileFaults, DescriptionThatCannotBeReadEndsTheStreamQuietly) {
  CScratchFolder folder;
  folder.Write("desc.rtf", "{\\rtf1\\ansi Sort the list.\\par}");
  CTestWorkspace workspace;
  workspace.Reset();
  workspace.m_strQuestionDir = folder.Module();
  ASSERT_TRUE(workspace.SaveDatFile(folder.Module("q.dat"), "", folder.Module("desc.rtf")));
  ASSERT_TRUE(workspace.ImportFile(folder.Module("q.dat")));
  workspace.m_strAnswerDir = "D:\\ks\\";
  CFaultyFileSystem faulty(RealFileSystem());
  CScopedFileSystem scoped(faulty);
  // Added after the import, so the header promises a description but the first read for it fails.
  // The heading must still appear, and no exception may leave the stream callback.
  faulty.AddFault(FaultOn(CFsCall::kRead, "q.dat"));
  CRichEditCtrl control;
  EXPECT_NO_THROW(workspace.LoadDescription(control, FALSE));
  EXPECT_EQ(control.GetLine(0), "本题操作目录:\"D:\\ks\\\"");
}

}  // namespace
