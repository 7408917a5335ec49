// CRichEditCtrl: streaming rich text and plain text in and out through the caller's callback.
#include <algorithm>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/mfc/rich_text_plain.h"
#include "platform/mfc/rtf_reader.h"
#include "platform/mfc/rtf_writer.h"
#include "platform/win/text.h"

using richtext::RichTextDocument;

namespace {

// Moves rich or plain text between the control's document and a caller's callback, at most 4096
// bytes per call. Reading gathers the whole stream into one string, parses it into a separate
// document, and only then replaces the selection or the entire content. Writing first builds the
// complete byte string from the document or its selection, then hands it out in pieces. Both
// directions clear es.dwError at the start and report failures there; the return value counts
// model characters on the way in and bytes on the way out.
constexpr LONG kChunkSize = 4096;

// The low four bits hold the type: 0x8011 (SFF_SELECTION, SF_UNICODE and SF_TEXT together) gives
// 1, SF_TEXT.
int StreamType(int nFormat) { return nFormat & 0x0F; }

bool IsKnownFormat(int nFormat) {
  int nType = StreamType(nFormat);
  return nType == SF_TEXT || nType == SF_RTF || nType == SF_RTFNOOBJS;
}

// An odd last byte is dropped: 2D 4E 41 gives the single unit 0x4E2D.
std::u16string Utf16FromLittleEndian(const std::string& strData) {
  std::u16string strText;
  for (std::size_t i = 0; i + 1 < strData.size(); i += 2) {
    strText.push_back(static_cast<char16_t>(static_cast<unsigned char>(strData[i]) |
                                            (static_cast<unsigned char>(strData[i + 1]) << 8)));
  }
  return strText;
}

std::string LittleEndianFromUtf16(const std::u16string& strText) {
  std::string strData;
  for (char16_t c : strText) {
    strData.push_back(static_cast<char>(c & 0xFF));
    strData.push_back(static_cast<char>(c >> 8));
  }
  return strData;
}

RichTextDocument WithoutObjects(RichTextDocument doc) {
  // Going from the last object to the first keeps the indices still to be visited valid after each
  // erase.
  for (std::size_t i = doc.ObjectCount(); i-- > 0;) {
    std::size_t cp = doc.ObjectPosition(i);
    doc.Erase(cp, cp + 1);
  }
  return doc;
}

// Reads everything the callback gives, up to its first error.
std::string ReadStream(EDITSTREAM& es) {
  std::string strData;
  BYTE buffer[kChunkSize];
  for (;;) {
    LONG cb = 0;
    DWORD dwResult = es.pfnCallback(es.dwCookie, buffer, kChunkSize, &cb);
    if (dwResult != 0) {
      // Bytes received before the error are kept, so StreamIn still parses and inserts them.
      es.dwError = dwResult;
      break;
    }
    if (cb < 0 || cb > kChunkSize) {
      es.dwError = E_RICHEDIT_BADCOUNT;
      break;
    }
    if (cb == 0) break;
    strData.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(cb));
  }
  return strData;
}

long WriteStream(const std::string& strData, EDITSTREAM& es) {
  long nWritten = 0;
  BYTE buffer[kChunkSize];
  std::size_t nPos = 0;
  while (nPos < strData.size()) {
    LONG cb = static_cast<LONG>(std::min<std::size_t>(kChunkSize, strData.size() - nPos));
    std::copy_n(strData.data() + nPos, cb, reinterpret_cast<char*>(buffer));
    LONG nTaken = 0;
    DWORD dwResult = es.pfnCallback(es.dwCookie, buffer, cb, &nTaken);
    if (dwResult != 0) {
      es.dwError = dwResult;
      break;
    }
    // A count of 0 has to end the loop, because nPos would not advance. A smaller count than
    // offered is fine: the next chunk starts at the first byte not taken.
    if (nTaken <= 0 || nTaken > cb) {
      es.dwError = E_RICHEDIT_BADCOUNT;
      break;
    }
    nPos += static_cast<std::size_t>(nTaken);
    nWritten += nTaken;
  }
  return nWritten;
}

}  // namespace

long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es) {
  es.dwError = 0;
  if (es.pfnCallback == nullptr || !IsKnownFormat(nFormat)) {
    es.dwError = E_RICHEDIT_INVALIDARG;
    return 0;
  }
  RichTextDocument docNew = ParseStreamData(nFormat, ReadStream(es));
  if (nFormat & SFF_SELECTION) {
    ReplaceSelection(docNew);
  } else {
    m_Document = docNew;
    m_nSelMin = m_nSelMax = 0;
  }
  UpdateInsertionFormat();
  return static_cast<long>(docNew.Length());
}

// SF_UNICODE matters only with SF_TEXT; data announced as RTF that does not look like it is
// decoded as GBK. Plain text takes the insertion format when it goes into the selection, and the
// default format when it replaces everything.
RichTextDocument CRichEditCtrl::ParseStreamData(int nFormat, const std::string& strData) const {
  int nType = StreamType(nFormat);
  if (nType != SF_TEXT && richtext::LooksLikeRtf(strData)) {
    RichTextDocument doc = richtext::ReadRtf(strData);
    return nType == SF_RTFNOOBJS ? WithoutObjects(std::move(doc)) : doc;
  }
  // Plain text: streamed as text, or rich text that is not RTF at all.
  std::u16string strText = (nType == SF_TEXT && (nFormat & SF_UNICODE))
                               ? Utf16FromLittleEndian(strData)
                               : GbkToUtf16(strData);
  RichTextDocument doc;
  const richtext::CharFormat& cf = (nFormat & SFF_SELECTION) ? m_cfInsertion : m_cfDefault;
  doc.Append(richtext::CharactersFromPlainText(strText), cf);
  return doc;
}

long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es) {
  es.dwError = 0;
  if (es.pfnCallback == nullptr || !IsKnownFormat(nFormat)) {
    es.dwError = E_RICHEDIT_INVALIDARG;
    return 0;
  }
  return WriteStream(FormatStreamData(nFormat), es);
}

std::string CRichEditCtrl::FormatStreamData(int nFormat) const {
  RichTextDocument doc =
      (nFormat & SFF_SELECTION) ? m_Document.Slice(m_nSelMin, m_nSelMax) : m_Document;
  switch (StreamType(nFormat)) {
    case SF_RTF:
      return richtext::WriteRtf(doc);
    case SF_RTFNOOBJS:
      return richtext::WriteRtf(WithoutObjects(std::move(doc)));
    default:
      break;
  }
  // The RTF types have returned by now, so SF_UNICODE has no effect on them.
  if (nFormat & SF_UNICODE) {
    return LittleEndianFromUtf16(richtext::PlainTextUtf16(doc, 0, doc.Length()));
  }
  return richtext::PlainTextGbk(doc, 0, doc.Length());
}
