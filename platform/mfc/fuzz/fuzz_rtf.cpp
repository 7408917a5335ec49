// Fuzz target for the RTF reader and writer: any input must read without a fault, and what the
// writer makes of the result must read back as the same document. The control's stream-in path
// runs on the same input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/mfc/rich_edit_ctrl.h"
#include "platform/mfc/rtf_reader.h"
#include "platform/mfc/rtf_writer.h"

namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t size;
};

// Hands the input over in small, odd-sized chunks.
DWORD ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<Source*>(cookie);
  std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(cb), 13, source->size});
  if (n > 0) std::memcpy(buffer, source->data, n);
  source->data += n;
  source->size -= n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  richtext::RichTextDocument document = richtext::ReadRtf(input);
  std::string written = richtext::WriteRtf(document);
  if (!(richtext::ReadRtf(written) == document)) std::abort();

  CRichEditCtrl ctrl;
  Source source{data, size};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&source), 0, ReadChunk};
  ctrl.StreamIn(SF_RTF, es);
  if (!(ctrl.GetDocument() == document) && richtext::LooksLikeRtf(input)) std::abort();
  ctrl.GetWindowText();
  return 0;
}
