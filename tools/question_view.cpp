// Reading and describing question files for the tools.
#include "tools/question_view.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "OptTopic/ComFile/Payload.h"
#include "OptTopic/Tabrix/OptCatalog.h"
#include "OptTopic/Tabrix/Operation.h"
#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "tools/grade_stdout_capture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads a question file and turns its contents into JSON, and that JSON into text. QuestionFile
// keeps the path and the loaded data: records and attachments are taken from memory, while the raw
// description and model answer are read again from the path, so the file must stay in place while
// the object is used. DescribeQuestion gathers everything into one JSON value with the help of
// Payload and SubItems, and QuestionText works from that value alone. Stored text is GBK and
// leaves here as UTF-8; sizes taken from the file limit how far a block is read.
std::string Utf8(const char* gbk) { return GbkToUtf8(gbk); }

// Always eight digits, so codes line up: 255 becomes 0x000000FF. That takes 11 bytes with the
// terminator.
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The A1 address of a stored area, as the grader reads it.
std::string AreaAddress(const CellArea& area) {
  // A last row or column of 0 means that no second corner is stored. Equal corners are treated the
  // same way, so one cell gets a plain address and not a range.
  const bool single = area.nLastRow == 0 || area.nLastColumn == 0 ||
                      (area.nFirstRow == area.nLastRow && area.nFirstColumn == area.nLastColumn);
  if (single) return COperation::CellAddress(area.nFirstRow, area.nFirstColumn).str();
  return COperation::CellAddress(area.nFirstRow, area.nFirstColumn, area.nLastRow, area.nLastColumn).str();
}

// A field of fixed width that may lack its terminator.
std::string FixedText(const char* field, size_t width) {
  // The width is tested before the byte is read, so a field filled to its last byte ends at the
  // width.
  size_t length = 0;
  while (length < width && field[length] != '\0') ++length;
  return GbkToUtf8(std::string(field, length));
}

// The top byte of the code decides how the block is read: 0x12000000 gives category 18, a sheet
// name with a row number. No block gives JSON null, which QuestionText leaves out.
json Payload(DWORD code, const BYTE* block, DWORD size) {
  if (block == nullptr || size == 0) return nullptr;
  const DWORD category = code >> 24;
  const char* text = reinterpret_cast<const char*>(block);
  if (category == 1 || category == 20) return {{"name", FixedText(text, size)}};
  if (category == 18 || category == 19) {
    const std::string name = FixedText(text, size);
    // The number follows the name and its terminator, so the offset has to be counted in GBK
    // bytes, not in the UTF-8 of name. Two Chinese characters take 4 bytes in GBK and 6 in UTF-8,
    // which puts the number at offset 5.
    const size_t at = Utf8ToGbk(name).size() + 1;
    LONG number = 0;
    // When the block ends too early the number stays 0. The offset depends on the name and may be
    // unaligned, hence memcpy.
    if (at + sizeof number <= size) std::memcpy(&number, block + at, sizeof number);
    return {{"sheet", name}, {category == 18 ? "row" : "column", number}};
  }
  if (category >= 4 && category <= 17 && size >= sizeof(AreaListHeader)) {
    AreaListHeader header;
    std::memcpy(&header, block, sizeof header);
    json areas = json::array();
    // The stored count is not enough: an entry is read only if it lies wholly inside the block. A
    // count of 5 with room for 3 areas gives 3 addresses.
    for (WORD i = 0; i < header.wCount && sizeof header + (i + 1u) * sizeof(CellArea) <= size; ++i) {
      CellArea area;
      std::memcpy(&area, block + sizeof header + i * sizeof(CellArea), sizeof area);
      areas.push_back(AreaAddress(area));
    }
    return {{"book", FixedText(header.szBook, sizeof header.szBook)},
            {"sheet", FixedText(header.szSheet, sizeof header.szSheet)},
            {"areas", areas}};
  }
  // Reached by the other categories and by an area list too short for its header; only the size is
  // reported.
  return {{"bytes", size}};
}

// Goes through the sub-items the catalog has for the category of code and keeps the names whose
// bit is set in code. The catalog gives no count, so the first empty name ends the loop.
json SubItems(const COptCatalog& catalog, DWORD code) {
  json names = json::array();
  for (int i = 0;; ++i) {
    DWORD bit = 0;
    CString name = catalog.GetSubItem(code & OPT_CATEGORY_MASK, i, bit);
    if (name.IsEmpty()) break;
    if ((code & bit & OPT_SUBITEM_MASK) != 0) names.push_back(Utf8(name));
  }
  return names;
}

}  // namespace

QuestionFile::QuestionFile(const std::string& path) : path_(path) {
  std::error_code ec;
  // With an error code the test returns false instead of throwing, so a missing file and a folder
  // get the same message.
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error(path + " is not a file that can be read");
  const std::string module = Utf8ToGbk(LinuxToModulePath(fs::absolute(path).string()));
  // The reader traces why it refused on standard output; it becomes part of the message.
  StdoutCapture trace;
  const bool loaded = data_.ImportFile(module.c_str());
  // Taken whether or not the load worked, but used only in the message of a failed one. Trailing
  // newlines are cut so that the message stays on one line when the trace is a single line.
  std::string why = GbkToUtf8(trace.Take());
  while (!why.empty() && why.back() == '\n') why.pop_back();
  if (!loaded) throw std::runtime_error(path + " is not a valid question or answer file" + (why.empty() ? "" : ": " + why));
}

// Opens the file anew on each call. A relative path therefore needs the same working folder as at
// construction.
std::string QuestionFile::Bytes(DWORD offset, DWORD size) const {
  std::ifstream in(path_, std::ios::binary);
  std::string bytes(size, '\0');
  in.seekg(offset);
  in.read(bytes.data(), size);
  // A read that comes up short sets the fail state, so a cut-off file throws and no partly filled
  // string is returned.
  if (!in) throw std::runtime_error(path_ + " cannot be read");
  return bytes;
}

// Size 0 gives "" without opening the file. RunExtract takes the empty string to mean that the
// part is absent; a part that is present but unreadable throws.
std::string QuestionFile::DescriptionBytes() const {
  return data_.m_Header.dwDescSize == 0 ? "" : Bytes(data_.m_Header.dwDescOffset, data_.m_Header.dwDescSize);
}

std::string QuestionFile::ModelAnswerBytes() const {
  return data_.m_Header.dwAnswerSize == 0 ? "" : Bytes(data_.m_Header.dwAnswerOffset, data_.m_Header.dwAnswerSize);
}

std::string QuestionFile::DescriptionText() {
  if (data_.m_Header.dwDescSize == 0) return "";
  // The rich edit control serves as the converter: the description is loaded into it and read back
  // as its window text.
  CRichEditCtrl control;
  data_.LoadDescription(control, TRUE);
  return GbkToUtf8(control.GetWindowText());
}

bool QuestionFile::StartingWorkbook(std::string& name, std::string& bytes) const {
  // Searched from the end, so the last usable attachment of type 1 wins when there are several.
  for (int i = data_.m_nAttachCount - 1; i >= 0; --i) {
    const OptAttachment& entry = data_.m_Attach[i];
    const BYTE* block = data_.m_pAttachData[i];
    if (entry.dwType != 1 || entry.dwSize == 0 || block == nullptr) continue;
    const char* text = reinterpret_cast<const char*>(block);
    const size_t length = strnlen(text, entry.dwSize);
    // The block is a name, a zero byte and then the workbook. With no zero byte inside dwSize
    // there is no telling where the workbook starts, so the entry is passed over.
    if (length == entry.dwSize) continue;
    name = GbkToUtf8(std::string(text, length));
    // For a block of 100 bytes named "book.xlsx" the name takes 9 and the zero byte 1, which
    // leaves 90 for the workbook.
    bytes.assign(text + length + 1, entry.dwSize - length - 1);
    return true;
  }
  return false;
}

// Takes the file as non-const because DescriptionText is not a const method.
json DescribeQuestion(QuestionFile& file) {
  const COptData& data = file.Data();
  const COptCatalog catalog;
  json records = json::array();
  for (int i = 0; i < data.m_nCount; ++i) {
    const OptRecord& r = data.m_Records[i];
    // The index shown counts from 1. For result_sub_items the category bits of dwCode are added to
    // dwResult, since SubItems needs them to look names up.
    records.push_back({{"index", i + 1},
                       {"code", Hex(r.dwCode)},
                       {"category", Utf8(catalog.GetCategoryName(r.dwCode & OPT_CATEGORY_MASK))},
                       {"sub_items", SubItems(catalog, r.dwCode)},
                       {"weight", r.dwWeight},
                       {"result", Hex(r.dwResult)},
                       {"result_sub_items", SubItems(catalog, (r.dwCode & OPT_CATEGORY_MASK) | r.dwResult)},
                       {"text", FixedText(r.szText, sizeof r.szText)},
                       {"payload", Payload(r.dwCode, data.m_pPayload[i], r.dwPayloadSize)}});
  }
  json attachments = json::array();
  for (int i = 0; i < data.m_nAttachCount; ++i) {
    const OptAttachment& entry = data.m_Attach[i];
    std::string name;
    // Only type 1 blocks start with a name; the others keep "", and a block that was not loaded is
    // not touched.
    if (entry.dwType == 1 && data.m_pAttachData[i] != nullptr && entry.dwSize > 0) {
      const char* text = reinterpret_cast<const char*>(data.m_pAttachData[i]);
      name = GbkToUtf8(std::string(text, strnlen(text, entry.dwSize)));
    }
    attachments.push_back({{"type", entry.dwType}, {"name", name}, {"bytes", entry.dwSize}});
  }
  return {{"file", file.Path()},
          {"module_kind", data.m_Header.wModuleKind},
          {"records", records},
          {"attachments", attachments},
          {"description", file.DescriptionText()},
          {"model_answer_bytes", data.m_Header.dwAnswerSize}};
}

// Expects the keys DescribeQuestion writes: operator[] on a const json value requires that the key
// exists, so a key renamed there must be renamed here too.
std::string QuestionText(const json& d) {
  std::ostringstream out;
  out << d["file"].get<std::string>() << ": " << d["records"].size() << " operations, module kind "
      << d["module_kind"] << "\n";
  for (const json& r : d["records"]) {
    // get<std::string>() gives the bare text; streaming the JSON value itself would print it in
    // quotes.
    out << "  " << r["index"] << ". " << r["code"].get<std::string>() << " " << r["category"].get<std::string>();
    std::string items;
    for (const json& s : r["sub_items"]) items += (items.empty() ? "" : ",") + s.get<std::string>();
    out << ":" << items << "  weight " << r["weight"] << "  result " << r["result"].get<std::string>() << "\n";
    out << "     " << r["text"].get<std::string>() << "\n";
    if (!r["payload"].is_null()) out << "     payload " << r["payload"].dump() << "\n";
  }
  for (const json& a : d["attachments"]) {
    out << "  attachment type " << a["type"] << ": " << a["name"].get<std::string>() << " (" << a["bytes"] << " bytes)\n";
  }
  out << "  model answer: " << d["model_answer_bytes"] << " bytes\n";
  out << "  description:\n";
  std::istringstream lines(d["description"].get<std::string>());
  for (std::string line; std::getline(lines, line);) {
    // getline splits at '\n' only, so the '\r' of a "\r\n" line end would otherwise be printed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << "    " << line << "\n";
  }
  return out.str();
}
