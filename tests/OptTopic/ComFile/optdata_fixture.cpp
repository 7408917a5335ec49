// The helpers of optdata_fixture.h.
#include "tests/OptTopic/ComFile/optdata_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Keeps every test of the binary away from the user's own registry.
class CScratchRegistry : public ::testing::Environment {
 public:
  // The folder has to exist before the registry root can point into it. Google Test runs this
  // before the first test, so workspaces built inside tests read the scratch root.
  void SetUp() override {
    m_folder = std::make_unique<CScratchFolder>();
    SetRegistryRoot(m_folder->Linux());
  }
  // The root is moved off the folder before reset() destroys the object, whose destructor deletes
  // the folder from disk.
  void TearDown() override {
    SetRegistryRoot("");
    m_folder.reset();
  }

 private:
  // Created in SetUp() and not with the environment object, which is already built during static
  // initialisation.
  std::unique_ptr<CScratchFolder> m_folder;
};

// The initialiser registers the environment before main() runs, and the variable exists only for
// that call. Google Test takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_scratchRegistry =
    ::testing::AddGlobalTestEnvironment(new CScratchRegistry);

}  // namespace

CTestNames::CTestNames() {
  // Wrapping the left part in CString makes the + below possible, since two character pointers
  // cannot be added.
  const char* const kSettings = "\r\n\t1)知道如何设置单元格的各种属性;";
  // The key is the top byte of an operation code, and a sub-item's place in the list is its bit
  // number. Reordering a list changes which name a bit gets.
  m_categories[6] = {"单元格对齐",
                     {"水平对齐", "垂直对齐", "缩进", "文本方向", "文本控制"},
                     CString("单元格对齐操作要求掌握知识点:") + kSettings};
  m_categories[7] = {"单元格字体",
                     {"字体", "字形", "字号", "颜色", "下划线", "特殊效果"},
                     CString("单元格字体操作要求掌握知识点:") + kSettings};
  m_categories[9] = {"单元格图案",
                     {"背景色", "图案", "图案色"},
                     CString("单元格图案操作要求掌握知识点:") + kSettings};
  m_categories[12] = {"公式",
                      {"公式应用"},
                      "公式操作要求掌握知识点:\r\n\t1)了解公式的作用;\n\t2)能添加一些简单的公式;"};
  m_categories[16] = {
      "页面设置-页眉、页脚",
      {"页眉", "页脚"},
      "页面设置-页眉、页脚操作要求掌握知识点:\r\n\t1)知道如何正确设置工作表的页面;"};
  m_categories[18] = {
      "行隐藏",
      {"隐藏", "取消隐藏"},
      "行隐藏-行隐藏操作要求掌握知识点:\r\n\t1)知道如何进行隐藏和取消隐藏行的操作;"};
}

// The shift leaves the category number: 0x07000003 gives 7. A category not entered above yields an
// empty name.
CString CTestNames::GetCategoryName(DWORD dwCategory) const {
  auto found = m_categories.find(dwCategory >> 24);
  return found == m_categories.end() ? CString() : found->second.name;
}

// Names only the lowest set bit. For category 7 and bits 6, bit 0 is clear and bit 1 gives "字形";
// bit 2 is not reached. Bits beyond the list yield an empty name.
CString CTestNames::GetSubItemName(DWORD dwCategory, DWORD dwBits) const {
  auto found = m_categories.find(dwCategory >> 24);
  if (found == m_categories.end()) return CString();
  const std::vector<CString>& names = found->second.subItems;
  for (size_t bit = 0; bit < names.size(); ++bit) {
    if (dwBits & (DWORD{1} << bit)) return names[bit];
  }
  return CString();
}

// Unlike the two name lookups, an unknown category gives a fixed text here, not an empty one.
CString CTestNames::GetKnowledge(DWORD dwCode) const {
  auto found = m_categories.find(dwCode >> 24);
  return found == m_categories.end() ? CString("未知") : found->second.knowledge;
}

// Payload offset and size stay 0 until BuildQuestionFile() fills them in. strncpy pads short texts
// with zeros, so equal records are equal byte for byte.
OptRecord MakeRecord(DWORD code, DWORD result, DWORD weight, const char* text) {
  OptRecord record{};
  record.dwCode = code;
  record.dwResult = result;
  record.dwWeight = weight;
  std::strncpy(record.szText, text, OPT_TEXT_MAX);
  return record;
}

// Returns the bytes and leaves writing them to the caller. Records without a matching payload keep
// offset and size 0, and surplus payloads are ignored.
std::string BuildQuestionFile(const std::vector<OptRecord>& records,
                              const std::vector<std::string>& payloads) {
  OptHeader header{};
  header.dwMagic = OPT_MAGIC;
  header.dwVersion = OPT_VERSION;
  header.dwRecordOffset = OPT_HEADER_SIZE;
  header.wModuleKind = OPT_MODULE_KIND;
  header.wCount = static_cast<WORD>(records.size());
  std::vector<OptRecord> table = records;
  std::string tail;
  DWORD offset = OPT_HEADER_SIZE + static_cast<DWORD>(sizeof(OptRecord) * table.size());
  for (size_t i = 0; i < table.size() && i < payloads.size(); ++i) {
    // The offset is taken before the payload is appended. With two records the first payload
    // starts at 148 + 424 = 572.
    table[i].dwPayloadOffset = offset + static_cast<DWORD>(tail.size());
    table[i].dwPayloadSize = static_cast<DWORD>(payloads[i].size());
    tail += payloads[i];
  }
  // The attachment count stays 0, so this offset marks an empty table at the very end of the file.
  header.dwAttachOffset = offset + static_cast<DWORD>(tail.size());
  header.dwFileSize = header.dwAttachOffset;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(table.data()), sizeof(OptRecord) * table.size());
  bytes += tail;
  return bytes;
}
