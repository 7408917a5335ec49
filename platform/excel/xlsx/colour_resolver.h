// Turns the colour references of a file (rgb, palette index, theme index with tint, auto)
// into the model's RGB-or-automatic colours, with the file's own palette and theme.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/excel/model/colour.h"

namespace tabrix::excel {

class ColourResolver {
 public:
  ColourResolver();
  // Reads the colour scheme of a theme part; unknown or missing entries keep the defaults.
  void ReadTheme(std::string themeXml);
  // Replaces palette entries from <colors><indexedColors> of the styles part.
  void ReadPalette(const pugi::xml_node& colorsElement);
  // Resolves a <color>, <fgColor>, <bgColor> element; a missing element gives automatic.
  Colour Resolve(const pugi::xml_node& colourElement) const;
  uint32_t PaletteColour(size_t index) const;

 private:
  std::vector<uint32_t> palette_;
  std::array<uint32_t, 12> theme_;  // in the order the styles part indexes them
};

// Applies a tint (-1 darker ... +1 lighter) to an RGB colour in HSL space.
uint32_t ApplyTint(uint32_t rgb, double tint);

}  // namespace tabrix::excel
