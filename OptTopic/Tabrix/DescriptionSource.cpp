// LoadDescriptionSource: the file streamed into the editor in the format its name suggests.
#include "OptTopic/Tabrix/DescriptionSource.h"

#include "platform/mfc/file.h"

namespace {

DWORD ReadSourceChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* read) {
  *read = 0;
  try {
    *read =
        static_cast<LONG>(reinterpret_cast<CFile*>(cookie)->Read(buffer, static_cast<UINT>(count)));
  } catch (const CFileException& error) {
    return error.m_cause == CFileException::none ? DWORD{CFileException::genericException}
                                                 : static_cast<DWORD>(error.m_cause);
  }
  return 0;
}

}  // namespace

BOOL LoadDescriptionSource(CRichEditCtrl& control, const char* path) {
  if (path == nullptr || *path == '\0') return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  CString lowered(path);
  lowered.MakeLower();
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  stream.pfnCallback = ReadSourceChunk;
  control.StreamIn(lowered.Find(".rtf") >= 0 ? SF_RTF : SF_TEXT, stream);
  file.Close();
  return TRUE;
}
