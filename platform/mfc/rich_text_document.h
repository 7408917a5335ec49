// The rich text document model behind the edit control: a sequence of characters, each with its
// character format. Paragraph breaks, line breaks and embedded objects are characters of their own,
// so every position counts one character, an object included.
// Independent of any window or control code; the RTF reader and writer build and walk it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/rich_text_format.h"

namespace richtext {

inline constexpr char16_t kParagraphBreak = u'\r';
inline constexpr char16_t kLineBreak = u'\v';
inline constexpr char16_t kTab = u'\t';
inline constexpr char16_t kObjectMark = u'\uFFFC';

// Consecutive characters of one format, or one embedded object.
struct TextRun {
  std::size_t start = 0;  // position of the first character
  std::u16string text;    // may contain breaks; kObjectMark for an object
  CharFormat format;
  const EmbeddedObject* object = nullptr;  // set only for an object run (text is one mark)
};

class RichTextDocument {
 public:
  std::size_t Length() const { return text_.size(); }
  bool Empty() const { return text_.empty(); }
  // The characters, an object shown as kObjectMark.
  const std::u16string& Text() const { return text_; }
  // Format of the character at pos; precondition pos < Length().
  const CharFormat& FormatAt(std::size_t pos) const;

  // Inserts text at pos (clamped to the end) in one format. kObjectMark characters in text are
  // dropped: objects enter only through InsertObject. Returns the number of characters inserted.
  std::size_t Insert(std::size_t pos, std::u16string_view text, const CharFormat& format);
  void InsertObject(std::size_t pos, EmbeddedObject object, const CharFormat& format);
  // Inserts a whole document, formats and objects included.
  void Insert(std::size_t pos, const RichTextDocument& other);
  std::size_t Append(std::u16string_view text, const CharFormat& format) {
    return Insert(Length(), text, format);
  }
  void AppendObject(EmbeddedObject object, const CharFormat& format) {
    InsertObject(Length(), std::move(object), format);
  }
  // Removes the characters in [from, to), clamped to the text; objects among them go too.
  void Erase(std::size_t from, std::size_t to);
  void Clear();
  // A copy of the characters in [from, to), clamped to the text.
  RichTextDocument Slice(std::size_t from, std::size_t to) const;
  // Calls change on the format of every character in [from, to).
  void ChangeFormat(std::size_t from, std::size_t to,
                    const std::function<void(CharFormat&)>& change);

  std::size_t ObjectCount() const { return objects_.size(); }
  // Precondition index < ObjectCount().
  const EmbeddedObject& Object(std::size_t index) const { return objects_[index]; }
  std::size_t ObjectPosition(std::size_t index) const;

  // The text as runs: a new run starts where the format changes and at every object.
  std::vector<TextRun> Runs() const;
  // The runs split into paragraphs; a paragraph's runs end with its break (the last paragraph
  // has none when the text does not end with a break).
  std::vector<std::vector<TextRun>> Paragraphs() const;

  bool operator==(const RichTextDocument& other) const;

 private:
  std::size_t Intern(const CharFormat& format);
  std::size_t ObjectsBefore(std::size_t pos) const;

  std::u16string text_;
  std::vector<std::size_t> format_of_;  // one format index per character
  std::vector<CharFormat> formats_;     // every format used so far, never shrinks
  std::map<CharFormat, std::size_t> format_index_;
  std::vector<EmbeddedObject> objects_;  // in text order: the i-th kObjectMark is objects_[i]
};

}  // namespace richtext
