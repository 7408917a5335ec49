// The document model's editing operations. Formats are interned, so a character costs one index
// however rich its format; objects are kept in text order beside their marks.
#include "platform/mfc/rich_text_document.h"

#include <algorithm>

namespace richtext {

// Stores the text as parallel sequences that insertions and erasures change together: the
// characters, one format index per character, and the objects in the order of their marks. Indices
// point into a table of distinct formats that only grows, so they stay valid after text is erased.
// An edit finds its place in the object list by counting the marks before a position, which must
// happen before the text itself changes. Runs and Paragraphs walk the same sequences to give out
// the text in formatted pieces.
const CharFormat& RichTextDocument::FormatAt(std::size_t pos) const {
  return formats_[format_of_[pos]];
}

std::size_t RichTextDocument::Intern(const CharFormat& format) {
  // A known format keeps its index. A new one is given the current table size, which is the slot
  // the push_back below fills.
  auto [it, inserted] = format_index_.try_emplace(format, formats_.size());
  if (inserted) formats_.push_back(format);
  return it->second;
}

// Scans from the start of the text; pos must not exceed Length(). With marks at 1 and 3, pos 3
// gives 1.
std::size_t RichTextDocument::ObjectsBefore(std::size_t pos) const {
  return static_cast<std::size_t>(
      std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(pos), kObjectMark));
}

std::size_t RichTextDocument::Insert(std::size_t pos, std::u16string_view text,
                                     const CharFormat& format) {
  pos = std::min(pos, Length());
  std::u16string clean;
  clean.reserve(text.size());
  for (char16_t c : text) {
    // A mark let through here would have no entry in objects_ and would shift the pairing of the
    // marks after it.
    if (c != kObjectMark) clean.push_back(c);
  }
  if (clean.empty()) return 0;
  std::size_t id = Intern(format);
  text_.insert(pos, clean);
  format_of_.insert(format_of_.begin() + static_cast<std::ptrdiff_t>(pos), clean.size(), id);
  return clean.size();
}

void RichTextDocument::InsertObject(std::size_t pos, EmbeddedObject object,
                                    const CharFormat& format) {
  pos = std::min(pos, Length());
  std::size_t index = ObjectsBefore(pos);
  std::size_t id = Intern(format);
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(pos), kObjectMark);
  format_of_.insert(format_of_.begin() + static_cast<std::ptrdiff_t>(pos), id);
  objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void RichTextDocument::Insert(std::size_t pos, const RichTextDocument& other) {
  // A vector cannot insert a range of its own elements, so a document inserted into itself is
  // copied first.
  if (&other == this) {
    RichTextDocument copy = other;
    Insert(pos, copy);
    return;
  }
  pos = std::min(pos, Length());
  std::vector<std::size_t> ids;
  ids.reserve(other.Length());
  // Indices of the other document refer to its own table, so its formats are interned here.
  for (std::size_t i = 0; i < other.Length(); ++i) ids.push_back(Intern(other.FormatAt(i)));
  auto at = objects_.begin() + static_cast<std::ptrdiff_t>(ObjectsBefore(pos));
  objects_.insert(at, other.objects_.begin(), other.objects_.end());
  text_.insert(pos, other.text_);
  format_of_.insert(format_of_.begin() + static_cast<std::ptrdiff_t>(pos), ids.begin(), ids.end());
}

void RichTextDocument::Erase(std::size_t from, std::size_t to) {
  to = std::min(to, Length());
  if (from >= to) return;
  // With marks at 1 and 4, erasing [2, 5) gives first 1 and count 2 - 1 = 1, so objects_[1] goes.
  std::size_t first = ObjectsBefore(from);
  std::size_t count = ObjectsBefore(to) - first;
  auto object = objects_.begin() + static_cast<std::ptrdiff_t>(first);
  objects_.erase(object, object + static_cast<std::ptrdiff_t>(count));
  text_.erase(from, to - from);
  format_of_.erase(format_of_.begin() + static_cast<std::ptrdiff_t>(from),
                   format_of_.begin() + static_cast<std::ptrdiff_t>(to));
}

void RichTextDocument::Clear() { Erase(0, Length()); }

RichTextDocument RichTextDocument::Slice(std::size_t from, std::size_t to) const {
  RichTextDocument slice = *this;
  // The tail is cut first so that from still names the original position. For [2, 5) of eight
  // characters, 5 to 7 go, then 0 and 1, leaving three.
  slice.Erase(std::min(to, Length()), Length());
  slice.Erase(0, from);
  return slice;
}

void RichTextDocument::ChangeFormat(std::size_t from, std::size_t to,
                                    const std::function<void(CharFormat&)>& change) {
  to = std::min(to, Length());
  for (std::size_t i = from; i < to; ++i) {
    // Works on a copy, since the table entry is shared by other characters of the same format.
    CharFormat format = FormatAt(i);
    change(format);
    format_of_[i] = Intern(format);
  }
}

std::size_t RichTextDocument::ObjectPosition(std::size_t index) const {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // The counter moves only at marks; an index past the last object yields Length().
    if (text_[i] == kObjectMark && seen++ == index) return i;
  }
  return text_.size();
}

std::vector<TextRun> RichTextDocument::Runs() const {
  std::vector<TextRun> runs;
  std::size_t object = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    bool is_object = text_[i] == kObjectMark;
    // Comparing indices is enough, because equal formats share one. The look back at i - 1 is
    // reached only when a run already exists, so i is at least 1.
    bool extends = !runs.empty() && !is_object && runs.back().object == nullptr &&
                   format_of_[i] == format_of_[i - 1];
    if (extends) {
      runs.back().text.push_back(text_[i]);
      continue;
    }
    TextRun run;
    run.start = i;
    run.text.push_back(text_[i]);
    run.format = FormatAt(i);
    // Points into objects_, so the run must not outlive the document or a change to its objects.
    if (is_object) run.object = &objects_[object++];
    runs.push_back(std::move(run));
  }
  return runs;
}

std::vector<std::vector<TextRun>> RichTextDocument::Paragraphs() const {
  std::vector<std::vector<TextRun>> paragraphs(1);
  for (TextRun& run : Runs()) {
    std::size_t begin = 0;
    while (begin < run.text.size()) {
      std::size_t brk = run.text.find(kParagraphBreak, begin);
      // The break stays with the piece it ends: a run "ab\rcd" starting at 10 becomes "ab\r" at 10
      // and "cd" at 13.
      std::size_t end = brk == std::u16string::npos ? run.text.size() : brk + 1;
      TextRun piece = run;
      piece.start = run.start + begin;
      piece.text = run.text.substr(begin, end - begin);
      paragraphs.back().push_back(std::move(piece));
      if (brk != std::u16string::npos) paragraphs.emplace_back();
      begin = end;
    }
  }
  // Text that ends with a break, or is empty, leaves an unfilled last paragraph, which is dropped.
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

bool RichTextDocument::operator==(const RichTextDocument& other) const {
  if (text_ != other.text_ || objects_ != other.objects_) return false;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // Compares the formats themselves, since two documents may have numbered them differently.
    if (!(FormatAt(i) == other.FormatAt(i))) return false;
  }
  return true;
}

}  // namespace richtext
