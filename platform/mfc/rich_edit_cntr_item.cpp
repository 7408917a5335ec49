// CRichEditCntrItem: checking the dialog's choice and the object group it gives.
#include "platform/mfc/rich_edit_cntr_item.h"

#include "platform/com/progid.h"
#include "platform/win/files.h"

namespace {

// The size an embedded object declares, in twips (2 x 1 inches).
constexpr int kObjectWidthTwips = 2880;
constexpr int kObjectHeightTwips = 1440;

// RTF text of a GBK name: braces and backslashes escaped.
std::string RtfEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

// The class an object group names: a file's contents travel as a package.
std::string RtfGroupClass(const OBJECTCHOICE& choice) {
  return choice.bCreateNew ? choice.strClassName : "Package";
}

}  // namespace

BOOL CRichEditCntrItem::CreateFromChoice(const OBJECTCHOICE& choice) {
  const bool available =
      choice.bCreateNew ? !choice.strClassName.empty() && IsProgIdRegistered(choice.strClassName)
                        : GetFileAttributesA(choice.strFileName.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!available) return FALSE;
  m_choice = choice;
  return TRUE;
}

std::string CRichEditCntrItem::RtfGroup() const {
  std::string group = m_choice.bLink ? "{\\object\\objlink" : "{\\object\\objemb";
  group += "{\\*\\objclass " + RtfEscaped(RtfGroupClass(m_choice)) + "}";
  group +=
      "\\objw" + std::to_string(kObjectWidthTwips) + "\\objh" + std::to_string(kObjectHeightTwips);
  group += "{\\*\\objdata }";
  if (!m_choice.bCreateNew) group += "{\\result " + RtfEscaped(m_choice.strFileName) + "}";
  return group + "}";
}
