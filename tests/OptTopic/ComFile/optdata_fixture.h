// Shared helpers of the question-data tests: a scratch folder with module-form paths, the
// catalogue names the reports quote (for the categories the cases use), the fixture folder,
// a builder of question files laid out by hand, and a registry root of the test's own (every
// workspace reads its setting from the registry; the whole binary runs on a scratch root).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "OptTopic/ComFile/OptData.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"

class CScratchFolder {
 public:
  CScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "optdata-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~CScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  std::string Linux(const std::string& name = "") const {
    return name.empty() ? m_path : m_path + "/" + name;
  }
  // Module form ("Z:\tmp\...\name").
  CString Module(const std::string& name = "") const {
    return CString(LinuxToModulePath(m_path) + "\\" + name);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Linux(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return ReadLinux(Linux(name)); }
  static std::string ReadLinux(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_path;
};

// Points the registry at another Linux folder for the scope; the previous root comes back.
class CScopedRegistryRoot {
 public:
  explicit CScopedRegistryRoot(const std::string& linuxFolder) : m_previous(RegistryRoot()) {
    SetRegistryRoot(linuxFolder);
  }
  ~CScopedRegistryRoot() { SetRegistryRoot(m_previous); }
  CScopedRegistryRoot(const CScopedRegistryRoot&) = delete;
  CScopedRegistryRoot& operator=(const CScopedRegistryRoot&) = delete;

 private:
  std::string m_previous;
};

// Linux path of a file below tests/data.
inline std::string TestData(const std::string& relative) {
  const char* root = std::getenv("TABRIX_TEST_DATA");
  return std::string(root ? root : "tests/data") + "/" + relative;
}

// The catalogue's names for the categories the report cases use.
class CTestNames : public IOptNames {
 public:
  CTestNames();
  CString GetCategoryName(DWORD dwCategory) const override;
  CString GetSubItemName(DWORD dwCategory, DWORD dwBits) const override;
  CString GetKnowledge(DWORD dwCode) const override;

 private:
  struct Category {
    CString name;
    std::vector<CString> subItems;  // by bit number
    CString knowledge;
  };
  std::map<DWORD, Category> m_categories;  // by category number
};

// A workspace wired to the test names.
class CTestWorkspace : public COptData {
 public:
  CTestWorkspace() { SetNames(&m_names); }
  using COptData::StoreOperation;

 private:
  CTestNames m_names;
};

// Bytes of a record table entry, for building files by hand.
OptRecord MakeRecord(DWORD code, DWORD result, DWORD weight, const char* text = "");

// Writes a file of the published layout: header, records, then for each record its payload;
// the header's counts and offsets are filled in, fileSize last.
std::string BuildQuestionFile(const std::vector<OptRecord>& records,
                              const std::vector<std::string>& payloads = {});
