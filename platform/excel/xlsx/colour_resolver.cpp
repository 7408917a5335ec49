// Palette, theme and tint resolution of file colours.
#include "platform/excel/xlsx/colour_resolver.h"

#include <algorithm>
#include <cmath>

#include "platform/excel/xlsx/xml_read.h"

namespace tabrix::excel {
namespace {

// The standard 64-entry palette of indexed colours.
constexpr uint32_t kDefaultPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Default theme colours (lt1, dk1, lt2, dk2, accent1-6, hlink, folHlink).
constexpr std::array<uint32_t, 12> kDefaultTheme = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                                    0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Turns the colour notations of a workbook file into plain RGB values or the automatic colour. The
// resolver starts with built-in palette and theme tables, which ReadTheme and ReadPalette
// overwrite entry by entry, so they must run before the Resolve calls that depend on them. Resolve
// picks the notation an element uses, looks up the base colour and passes it through ApplyTint,
// which changes the lightness by way of hue, saturation and lightness.
uint32_t ParseHex(const std::string& text) {
  // ARGB "FFRRGGBB" or RGB "RRGGBB"; the alpha byte is ignored.
  std::string digits = text.size() == 8 ? text.substr(2) : text;
  if (digits.size() != 6) return 0;
  return uint32_t(std::strtoul(digits.c_str(), nullptr, 16)) & 0xFFFFFFu;
}

// Computes one channel from hue t, a fraction of the full circle, between the low level p and the
// high level q. Callers pass the hue shifted by a third either way, so t can leave 0 to 1 by less
// than one turn, and a single correction is enough.
double HueToRgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

// A negative tint scales lightness towards black, a positive one moves it towards white. For
// 0xFF0000 and 0.5, lightness goes from 0.5 to 0.75 with hue 0 and saturation 1, so q is 1 and p
// is 0.5, giving 0xFF8080.
uint32_t ApplyTint(uint32_t rgb, double tint) {
  if (tint == 0) return rgb;
  double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  double maxc = std::max({r, g, b}), minc = std::min({r, g, b});
  double l = (maxc + minc) / 2, h = 0, s = 0;
  // Greys skip this block, since d would be 0 and the divisions undefined; hue and saturation stay
  // 0.
  if (maxc != minc) {
    double d = maxc - minc;
    s = l > 0.5 ? d / (2 - maxc - minc) : d / (maxc + minc);
    // Adding 6 keeps the hue positive when blue exceeds green: 0xFF0080 gives about -0.5, then 5.5
    // of 6.
    if (maxc == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (maxc == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  // Without saturation all channels equal the lightness: white with tint -0.5 becomes 0.5, which
  // rounds to 128, or 0x808080.
  if (s == 0) {
    uint32_t v = channel(l);
    return (v << 16) | (v << 8) | v;
  }
  return (channel(HueToRgb(p, q, h + 1.0 / 3)) << 16) | (channel(HueToRgb(p, q, h)) << 8) |
         channel(HueToRgb(p, q, h - 1.0 / 3));
}

ColourResolver::ColourResolver() : palette_(std::begin(kDefaultPalette), std::end(kDefaultPalette)), theme_(kDefaultTheme) {}

void ColourResolver::ReadTheme(std::string themeXml) {
  pugi::xml_document doc;
  // Parsing in place modifies the buffer and leaves the nodes pointing into it, hence the string
  // taken by value, which outlives doc.
  if (!doc.load_buffer_inplace(themeXml.data(), themeXml.size())) return;  // a broken theme keeps defaults
  // The first colour scheme in document order, wherever it is nested.
  pugi::xml_node scheme = doc.find_node([](const pugi::xml_node& n) {
    return n.type() == pugi::node_element && LocalName(n) == "clrScheme";
  });
  if (!scheme) return;
  // The styles part numbers the scheme with the first two pairs swapped: lt1, dk1, lt2, dk2.
  static const char* kOrder[12] = {"lt1", "dk1", "lt2", "dk2", "accent1", "accent2",
                                   "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};
  for (size_t i = 0; i < 12; ++i) {
    pugi::xml_node entry = Child(scheme, kOrder[i]);
    // A missing entry keeps the colour already in that slot, so a partial scheme is merged with
    // the defaults.
    if (!entry) continue;
    if (pugi::xml_node srgb = Child(entry, "srgbClr")) {
      theme_[i] = ParseHex(AttrText(srgb, "val"));
    } else if (pugi::xml_node sys = Child(entry, "sysClr")) {
      // A system colour is taken from the value recorded in the file, not from the running system.
      theme_[i] = ParseHex(AttrText(sys, "lastClr"));
    }
  }
}

void ColourResolver::ReadPalette(const pugi::xml_node& colorsElement) {
  pugi::xml_node indexed = Child(colorsElement, "indexedColors");
  size_t i = 0;
  for (pugi::xml_node c : indexed.children()) {
    if (LocalName(c) != "rgbColor") continue;
    // Entries replace the palette from the front: a shorter list leaves the rest unchanged, and
    // entries past the end are ignored.
    if (i < palette_.size()) palette_[i] = ParseHex(AttrText(c, "rgb"));
    ++i;
  }
}

// An index out of range gives black here, whereas Resolve answers with the automatic colour.
uint32_t ColourResolver::PaletteColour(size_t index) const { return index < palette_.size() ? palette_[index] : 0; }

// The first notation present decides, in the order auto, rgb, theme, indexed. A theme number out
// of range gives the automatic colour without trying indexed. With the default theme, theme 1 and
// tint 0.4 start from black, reach lightness 0.4 and give 0x666666.
Colour ColourResolver::Resolve(const pugi::xml_node& element) const {
  if (!element) return Colour::Auto();
  if (AttrBool(element, "auto", false)) return Colour::Auto();
  double tint = AttrDouble(element, "tint").value_or(0);
  if (pugi::xml_attribute rgb = Attribute(element, "rgb")) return Colour::Rgb(ApplyTint(ParseHex(rgb.value()), tint));
  if (auto theme = AttrInt(element, "theme")) {
    if (*theme >= 0 && *theme < 12) return Colour::Rgb(ApplyTint(theme_[size_t(*theme)], tint));
    return Colour::Auto();
  }
  if (auto index = AttrInt(element, "indexed")) {
    // 64 and 65 are the system foreground and background: automatic.
    if (*index >= 0 && size_t(*index) < palette_.size()) return Colour::Rgb(ApplyTint(palette_[size_t(*index)], tint));
    return Colour::Auto();
  }
  return Colour::Auto();
}

}  // namespace tabrix::excel
