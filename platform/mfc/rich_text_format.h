// Character formatting of rich text: the attributes a run of characters carries in the document
// model, and the embedded objects that stand in the text as single characters.
// Plain value types; this header must not include window or control code.
#pragma once

#include <cstdint>
#include <string>

namespace richtext {

// 0x00BBGGRR, the way the platform stores colours.
using Colour = std::uint32_t;

inline constexpr char16_t kDefaultFace[] = u"宋体";
inline constexpr int kDefaultSizeHalfPoints = 24;
// 1638 points is the largest size the edit control accepts.
inline constexpr int kMaxSizeHalfPoints = 3276;

struct CharFormat {
  std::u16string face = kDefaultFace;             // font face name
  int size_half_points = kDefaultSizeHalfPoints;  // 1 .. kMaxSizeHalfPoints
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool auto_colour = true;  // the window text colour
  Colour colour = 0;        // valid only when auto_colour is false

  bool operator==(const CharFormat& other) const;
  bool operator<(const CharFormat& other) const;  // any strict order, for interning
};

// Display aspects of an embedded object.
inline constexpr std::uint32_t kAspectContent = 1;
inline constexpr std::uint32_t kAspectIcon = 4;

// An object embedded in the text (OLE object, picture, drawing shape). It is kept as the RTF group
// it was read from, "{" to the matching "}", and written back byte for byte.
struct EmbeddedObject {
  std::string rtf;                        // the whole group
  std::uint32_t aspect = kAspectContent;  // kAspectContent or kAspectIcon
  std::int32_t width_himetric = 0;        // 0.01 mm; 0 when the group gives no size
  std::int32_t height_himetric = 0;

  bool operator==(const EmbeddedObject& other) const = default;
};

}  // namespace richtext
