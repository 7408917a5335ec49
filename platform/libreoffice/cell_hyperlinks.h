// The Hyperlinks of a range, read from the office's plain cells (their URL fields): its
// automation objects cannot read a file's hyperlinks. Count, Item and each link's Address,
// SubAddress (after '#'), TextToDisplay and ScreenTip (the office keeps none: "").
#pragma once

#include <memory>

#include "platform/com/unknown.h"

namespace lo {

class Office;
class VbaObject;

CComPtr<IDispatch> NewCellHyperlinks(VbaObject& range);

}  // namespace lo
