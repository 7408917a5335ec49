// Fuzz target for the question and answer file readers: the input is written as a file and
// loaded, reported on, scored and its model answer extracted. No input may crash a reader or
// make it read or write outside its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "OptTopic/ComFile/OptData.h"
#include "platform/win/paths.h"

namespace {

// Names every category and sub-item so that the report code runs in full.
class CFuzzNames : public IOptNames {
 public:
  CString GetCategoryName(DWORD) const override { return "category"; }
  CString GetSubItemName(DWORD, DWORD) const override { return "item"; }
  CString GetKnowledge(DWORD) const override { return "knowledge"; }
};

const std::string& ScratchBase() {
  static const std::string base = "/tmp/fuzz_optdata." + std::to_string(::getpid());
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CFuzzNames names;
  static COptData workspace;
  workspace.SetNames(&names);
  const std::string input = ScratchBase() + ".dat";
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string modulePath, answerPath;
  if (!LinuxToModulePath(input, &modulePath) ||
      !LinuxToModulePath(ScratchBase() + ".xls", &answerPath))
    return 0;
  CString path(modulePath);
  if (workspace.ImportFile(path)) {
    workspace.MakeAnswerFile(CString(answerPath));
    CString summary;
    workspace.ScoreSummary(summary);
  }
  workspace.GetStuInfo(path);
  workspace.GetScore(path);
  OptHeader header;
  std::vector<OptRecord> records;
  COptData::ReadRecordTable(path, header, records);
  return 0;
}
