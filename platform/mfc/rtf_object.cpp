// Reading the declared size of an embedded object group. The first value of each kind wins, so a
// picture nested in an object's result does not override the object's own size.
#include "platform/mfc/rtf_object.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/mfc/rtf_tokenizer.h"

namespace richtext {

namespace {

std::int32_t TwipsToHimetric(std::int64_t twips, std::int64_t scale_percent) {
  // Clamped so that damaged values cannot overflow the product.
  twips = std::clamp<std::int64_t>(twips, 0, INT32_MAX);
  scale_percent = std::clamp<std::int64_t>(scale_percent, 0, 10000);
  std::int64_t himetric = twips * 2540 * scale_percent / (1440 * 100);
  if (himetric < 0) return 0;
  return static_cast<std::int32_t>(himetric > INT32_MAX ? INT32_MAX : himetric);
}

// The first value of every control word in the group.
std::map<std::string_view, std::int32_t> FirstValues(std::string_view rtf) {
  std::map<std::string_view, std::int32_t> values;
  RtfTokenizer tokenizer(rtf);
  for (RtfToken token = tokenizer.Next(); token.kind != RtfToken::Kind::kEnd;
       token = tokenizer.Next()) {
    if (token.kind == RtfToken::Kind::kControlWord && token.has_parameter) {
      values.try_emplace(token.word, token.parameter);
    }
  }
  return values;
}

std::int64_t ValueOr(const std::map<std::string_view, std::int32_t>& values, std::string_view word,
                     std::int64_t fallback) {
  auto it = values.find(word);
  return it == values.end() ? fallback : it->second;
}

}  // namespace

bool IsObjectDestination(std::string_view word, bool starred) {
  if (starred) return word == "shppict";
  return word == "object" || word == "pict" || word == "shp";
}

EmbeddedObject MakeEmbeddedObject(std::string rtf) {
  EmbeddedObject object;
  auto values = FirstValues(rtf);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t scale_x = 100;
  std::int64_t scale_y = 100;
  if (values.count("objw") || values.count("objh")) {
    width = ValueOr(values, "objw", 0);
    height = ValueOr(values, "objh", 0);
    scale_x = ValueOr(values, "objscalex", 100);
    scale_y = ValueOr(values, "objscaley", 100);
  } else if (values.count("picwgoal") || values.count("pichgoal")) {
    width = ValueOr(values, "picwgoal", 0);
    height = ValueOr(values, "pichgoal", 0);
    scale_x = ValueOr(values, "picscalex", 100);
    scale_y = ValueOr(values, "picscaley", 100);
  } else {
    width = ValueOr(values, "shpright", 0) - ValueOr(values, "shpleft", 0);
    height = ValueOr(values, "shpbottom", 0) - ValueOr(values, "shptop", 0);
  }
  object.width_himetric = TwipsToHimetric(width, scale_x);
  object.height_himetric = TwipsToHimetric(height, scale_y);
  object.rtf = std::move(rtf);
  return object;
}

}  // namespace richtext
