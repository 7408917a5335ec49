// The RTF reader's main loop: groups, destinations and the fallback text after \uN. Destinations
// that hold no document text are skipped whole; object groups are kept byte for byte.
#include "platform/mfc/rtf_reader.h"

#include <array>

#include "platform/mfc/rtf_object.h"
#include "platform/mfc/rtf_reader_impl.h"

namespace richtext {

namespace {

// Destinations without document text that appear without \*.
constexpr std::array<std::string_view, 28> kSkippedDestinations = {
    "stylesheet", "info",         "header",   "headerl",  "headerr",   "headerf",
    "footer",     "footerl",      "footerr",  "footerf",  "footnote",  "annotation",
    "nonshppict", "fldinst",      "filetbl",  "revtbl",   "listtable", "listoverridetable",
    "rsidtbl",    "generator",    "xmlnstbl", "pgdsctbl", "themedata", "colorschememapping",
    "datastore",  "latentstyles", "template", "objdata"};

bool IsSkippedDestination(std::string_view word) {
  for (std::string_view skipped : kSkippedDestinations) {
    if (word == skipped) return true;
  }
  return false;
}

}  // namespace

bool LooksLikeRtf(std::string_view data) { return data.substr(0, 5) == "{\\rtf"; }

RichTextDocument ReadRtf(std::string_view rtf) { return rtf_reader_detail::Reader(rtf).Read(); }

namespace rtf_reader_detail {

RichTextDocument Reader::Read() {
  code_page_ = kDefaultAnsiCodePage;
  while (!done_) {
    RtfToken token = tokenizer_.Next();
    if (token.kind == RtfToken::Kind::kEnd) break;
    if (skip_ > 0 && IsFallback(token)) {
      --skip_;
      continue;
    }
    skip_ = 0;
    Handle(token);
  }
  if (!stack_.empty()) {
    FlushText();
    if (Top().destination == Destination::kFontTable) FinishFontEntry();
  }
  return std::move(document_);
}

// The characters that stand in for a \uN: bytes, escapes and control words, never a brace.
bool Reader::IsFallback(const RtfToken& token) const {
  return token.kind != RtfToken::Kind::kGroupOpen && token.kind != RtfToken::Kind::kGroupClose;
}

void Reader::Handle(const RtfToken& token) {
  using Kind = RtfToken::Kind;
  if (token.kind == Kind::kGroupOpen) {
    if (!starred_) return OpenGroup(token);
    // \* followed by a group: an ignorable destination without a name, skipped whole.
    starred_ = false;
    at_group_start_ = false;
    if (!tokenizer_.SkipRestOfGroup()) done_ = true;
    return SkipGroup();
  }
  if (stack_.empty()) return;  // nothing counts before the document's first '{'
  bool text = token.kind == Kind::kText || token.kind == Kind::kHexByte;
  if (!text) FlushText();
  if (token.kind == Kind::kGroupClose) return CloseGroup();

  bool first = at_group_start_;
  at_group_start_ = false;
  bool starred = starred_;
  starred_ = false;
  if (token.kind == Kind::kControlSymbol && token.byte == '*' && first) {
    starred_ = true;
    at_group_start_ = true;
    return;
  }
  if (token.kind == Kind::kControlWord && first && HandleDestination(token.word, starred)) return;
  if (starred) return SkipGroup();  // \* before anything but a word: nothing to read in it

  switch (token.kind) {
    case Kind::kControlWord:
      return HandleWord(token);
    case Kind::kControlSymbol:
      return HandleWord(token);
    case Kind::kText:
      return HandleTextByte(token.byte, false);
    case Kind::kHexByte:
      return HandleTextByte(token.byte, true);
    default:
      return;  // binary data outside an object has no text
  }
}

void Reader::OpenGroup(const RtfToken& token) {
  FlushText();
  if (stack_.size() >= kMaxGroupDepth) {
    // Too deep to be a real document: skip the group without keeping state for it.
    if (!tokenizer_.SkipRestOfGroup()) done_ = true;
    return;
  }
  stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
  group_start_ = token.offset;
  at_group_start_ = true;
  starred_ = false;
}

void Reader::CloseGroup() {
  if (Top().destination == Destination::kFontTable) FinishFontEntry();
  stack_.pop_back();
  at_group_start_ = false;
  if (stack_.empty()) done_ = true;
}

bool Reader::HandleDestination(std::string_view word, bool starred) {
  if (IsObjectDestination(word, starred)) {
    if (Top().destination == Destination::kBody) {
      KeepObject();
    } else {
      SkipGroup();
    }
    return true;
  }
  if (starred && word == "ud" && Top().in_upr) {
    Top().destination = Top().upr_outer;
    Top().in_upr = false;
    return true;
  }
  if (starred || IsSkippedDestination(word)) {
    SkipGroup();
    return true;
  }
  if (word == "fonttbl") {
    Top().destination = Destination::kFontTable;
    return true;
  }
  if (word == "colortbl") {
    Top().destination = Destination::kColourTable;
    colours_.clear();
    return true;
  }
  return false;
}

void Reader::SkipGroup() {
  if (!tokenizer_.SkipRestOfGroup()) done_ = true;
  stack_.pop_back();
  if (stack_.empty()) done_ = true;
}

void Reader::KeepObject() {
  std::size_t start = group_start_;
  CharFormat format = CurrentFormat();
  if (tokenizer_.SkipRestOfGroup()) {
    std::string rtf(input_.substr(start, tokenizer_.Offset() - start));
    document_.AppendObject(MakeEmbeddedObject(std::move(rtf)), format);
  } else {
    done_ = true;  // a truncated object is dropped: its data would be damaged
  }
  stack_.pop_back();
  if (stack_.empty()) done_ = true;
}

}  // namespace rtf_reader_detail
}  // namespace richtext
