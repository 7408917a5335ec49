// A colour of the workbook model: 0xRRGGBB, or "automatic" (the application's default, usually
// black text and no fill). Conversions to other byte orders belong to the object model.
#pragma once

#include <cstdint>

namespace tabrix::excel {

struct Colour {
  bool automatic = true;  // when true, rgb is 0 and means nothing
  uint32_t rgb = 0;       // 0xRRGGBB; valid when !automatic

  static Colour Auto() { return Colour{}; }
  static Colour Rgb(uint32_t rgb) { return Colour{false, rgb & 0xFFFFFFu}; }
  bool operator==(const Colour&) const = default;
};

}  // namespace tabrix::excel
