// Comparisons of character formats. The colour value takes part only when it is not automatic,
// so two automatic formats are equal whatever stale value the colour field holds.
#include "platform/mfc/rich_text_format.h"

#include <tuple>

namespace richtext {

namespace {

auto Key(const CharFormat& f) {
  return std::tie(f.face, f.size_half_points, f.bold, f.italic, f.underline, f.strike,
                  f.auto_colour);
}

Colour EffectiveColour(const CharFormat& f) { return f.auto_colour ? 0 : f.colour; }

}  // namespace

bool CharFormat::operator==(const CharFormat& other) const {
  return Key(*this) == Key(other) && EffectiveColour(*this) == EffectiveColour(other);
}

bool CharFormat::operator<(const CharFormat& other) const {
  if (Key(*this) != Key(other)) return Key(*this) < Key(other);
  return EffectiveColour(*this) < EffectiveColour(other);
}

}  // namespace richtext
