// COptData::LoadDescription: streaming the loaded file's RTF description into a rich edit
// control, reading no more than the description's recorded size. For the candidate the text is
// headed by the operation folder, in bold blue on the info background. Included by OptData.h.
#pragma once

namespace optdata_detail {

// What the stream-in callback reads from: the open file and the bytes still allowed.
struct DescriptionSource {
  CFile* file;
  DWORD remaining;
};

// A file that cannot be read ends the stream with an error; what was read so far stays loaded.
inline DWORD ReadDescription(DWORD_PTR cookie, LPBYTE buffer, LONG requested, LONG* read) {
  DescriptionSource* source = reinterpret_cast<DescriptionSource*>(cookie);
  DWORD wanted = requested < 0 ? 0 : static_cast<DWORD>(requested);
  if (wanted > source->remaining) wanted = source->remaining;
  *read = 0;
  UINT got = 0;
  try {
    got = wanted == 0 ? 0 : source->file->Read(buffer, wanted);
  } catch (const CFileException& error) {
    return static_cast<DWORD>(error.m_cause == CFileException::none
                                  ? int{CFileException::genericException}
                                  : error.m_cause);
  }
  source->remaining -= got;
  *read = static_cast<LONG>(got);
  return 0;
}

constexpr COLORREF kFolderColour = 0xFF0000;

// Moves the file to the description; false when it cannot be positioned there.
inline bool SeekDescription(CFile& file, DWORD offset) {
  try {
    file.Seek(static_cast<LONG>(offset), CFile::begin);
    return true;
  } catch (const CFileException&) {
    return false;
  }
}

}  // namespace optdata_detail

template <class TRichEdit>
void COptData::LoadDescription(TRichEdit& control, BOOL plain) {
  CFile file;
  if (!file.Open(m_strFilePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
    TraceFailure("添加试题描述失败，无法打开文件，文件名为:", 223, m_strFilePath);
    return;
  }
  if (m_Header.dwDescSize == 0 || !optdata_detail::SeekDescription(file, m_Header.dwDescOffset))
    return;
  if (!plain) control.SetBackgroundColor(FALSE, GetSysColor(COLOR_INFOBK));
  optdata_detail::DescriptionSource source{&file, m_Header.dwDescSize};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = optdata_detail::ReadDescription;
  control.StreamIn(SF_RTF, stream);
  file.Abort();
  if (plain) return;
  control.SetSel(0, 0);
  CHARFORMAT format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_BOLD | CFM_COLOR;
  format.dwEffects = CFE_BOLD;
  format.crTextColor = optdata_detail::kFolderColour;
  control.SetSelectionCharFormat(format);
  CString line;
  line.Format("本题操作目录:\"%s\"\r\n", m_strAnswerDir.c_str());
  control.ReplaceSel(line);
}
