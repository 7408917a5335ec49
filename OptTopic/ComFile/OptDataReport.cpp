// What the host and the candidate learn of an answer: the report text and score of an answer
// file, the score summary of the records in memory, the result workbook's path and the result
// block sent when an answering run ends.
// Result block, OPT_RESULT_BLOCK_SIZE bytes:
//   OFFSET     SIZE   MEANING
//   0          4      score, signed 32-bit, percent
//   4          4      0
//   8          n + 1  result-workbook path, zero-terminated
//   9 + n      m + 1  report text, zero-terminated (cut to fit, at a character boundary)
//   10 + n + m rest   zero
#include <cstring>

#include "OptTopic/ComFile/OptData.h"
#include "OptTopic/ComFile/OptFileCheck.h"
#include "OptTopic/ComFile/OptScore.h"
#include "platform/win/text.h"

namespace {

BYTE g_ResultBlock[OPT_RESULT_BLOCK_SIZE];

enum class TableRead { kOk, kCannotOpen, kInvalid };

TableRead LoadTable(const char* path, OptHeader& header, std::vector<OptRecord>& records) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
    return TableRead::kCannotOpen;
  OptFileTables tables;
  bool valid = ReadFileTables(file, OPT_MODULE_KIND, tables);
  file.Abort();
  if (!valid) return TableRead::kInvalid;
  header = tables.header;
  records = std::move(tables.records);
  return TableRead::kOk;
}

// The length of at most limit bytes of text that ends on a character boundary.
size_t FitToCharacters(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  size_t end = 0;
  while (end < limit) {
    size_t step = IsGbkLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < length ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return end;
}

}  // namespace

// The head line of record n (1-based): index, category name and weight.
static CString RecordHeadLine(const IOptNames* names, int n, const OptRecord& record) {
  CString category = names ? names->GetCategoryName(OptCodeCategory(record.dwCode)) : CString();
  CString line;
  line.Format("    %d) \"%s\"操作(权重%d%%):", n, category.c_str(),
              static_cast<int>(record.dwWeight));
  return line;
}

// "  name<对>;" or "  name<错>;" for every sub-item bit of the code, lowest bit first.
static CString SubItemMarks(const IOptNames* names, const OptRecord& record) {
  CString marks;
  for (int bit = 0; bit < 24; ++bit) {
    DWORD value = DWORD{1} << bit;
    if (!(record.dwCode & value)) continue;
    CString name = names ? names->GetSubItemName(OptCodeCategory(record.dwCode), value) : CString();
    CString mark;
    mark.Format("  %s<%s>;", name.c_str(), (record.dwResult & value) ? "对" : "错");
    marks += mark;
  }
  return marks;
}

static CString RecordScoreLine(DWORD score) {
  CString line;
  line.Format("\t得分%d%%\n", static_cast<int>(score));
  return line;
}

static CString TotalLine(DWORD total) {
  CString line;
  line.Format("\n总分数: %d%%", static_cast<int>(total));
  return line;
}

CString COptData::GetStuInfo(CString path) {
  OptHeader header;
  std::vector<OptRecord> records;
  switch (LoadTable(path, header, records)) {
    case TableRead::kCannotOpen:
      TraceFailure("获取考生考试信息失败，无法打开文件，文件名为:", 244, path);
      return CString();
    case TableRead::kInvalid:
      TraceFailure("获取考生考试信息失败，文件格试无效", 250, OPTDATA_SOURCE);
      return CString();
    case TableRead::kOk:
      break;
  }
  CString text = "答题情况:\n";
  DWORD total = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const OptRecord& record = records[i];
    DWORD score = OptRecordScore(record);
    total += score;
    text += RecordHeadLine(m_pNames, static_cast<int>(i + 1), record);
    if (OptRecordFull(record.dwCode, record.dwResult)) {
      text += "\t全对\n\n";
      continue;
    }
    text += SubItemMarks(m_pNames, record);
    text += RecordScoreLine(score);
    text += "    ";
    if (m_pNames) text += m_pNames->GetKnowledge(record.dwCode);
    text += "\n\n";
  }
  if (!records.empty() && total == 100)
    text += "\n恭喜你,本题满分！";
  else
    text += TotalLine(total);
  return text;
}

int COptData::GetScore(CString path) {
  OptHeader header;
  std::vector<OptRecord> records;
  switch (LoadTable(path, header, records)) {
    case TableRead::kCannotOpen:
      TraceFailure("获取考生分数失败，无法打开文件，文件名为:", 415, path);
      return 0;
    case TableRead::kInvalid:
      TraceFailure("获取考生分数失败，文件格试无效", 421, OPTDATA_SOURCE);
      return 0;
    case TableRead::kOk:
      break;
  }
  DWORD total = 0;
  for (const OptRecord& record : records) total += OptRecordScore(record);
  return static_cast<int>(total);
}

int COptData::ScoreSummary(CString& out) {
  out = "分数统计:\n";
  DWORD total = 0;
  for (int i = 0; i < m_nCount; ++i) {
    DWORD score = OptRecordScore(m_Records[i]);
    total += score;
    out += RecordHeadLine(m_pNames, i + 1, m_Records[i]);
    out += SubItemMarks(m_pNames, m_Records[i]);
    out += RecordScoreLine(score);
  }
  out += TotalLine(total);
  return static_cast<int>(total);
}

CString COptData::GetResultFile(CString path) const {
  return m_strTempDir + path.Mid(path.ReverseFind('\\') + 1) + ".xls";
}

const BYTE* COptData::ResultBlock() { return g_ResultBlock; }

BOOL COptData::ReadRecordTable(const char* path, OptHeader& header,
                               std::vector<OptRecord>& records) {
  return LoadTable(path, header, records) == TableRead::kOk ? TRUE : FALSE;
}

void COptData::SendResult(int score) {
  CString path = GetResultFile(m_strFilePath);
  CString report = GetStuInfo(m_strFilePath);
  std::memset(g_ResultBlock, 0, sizeof g_ResultBlock);
  LONG value = score;
  std::memcpy(g_ResultBlock, &value, sizeof value);
  // Room after offset 8 for the path, the report and both terminators.
  const size_t room = sizeof g_ResultBlock - 8 - 2;
  size_t pathLength = FitToCharacters(path, static_cast<size_t>(path.GetLength()), room);
  std::memcpy(g_ResultBlock + 8, path.c_str(), pathLength);
  size_t reportLength =
      FitToCharacters(report, static_cast<size_t>(report.GetLength()), room - pathLength);
  std::memcpy(g_ResultBlock + 9 + pathLength, report.c_str(), reportLength);
  if (IsWindow(m_hNotifyWnd))
    SendMessageA(m_hNotifyWnd, WM_OPTNOTIFY, 0x03000102, reinterpret_cast<LPARAM>(g_ResultBlock));
}
