// The range a workbook's Range.Select chose last, for a headless office: it has no current
// document to give Application.Selection, and its view widens a selection to whole merged
// cells where the embedded application keeps the range selected. Kept as the sheet's name and
// the range's address, so that nothing of the office outlives the connection.
#pragma once

#include <com/sun/star/frame/XModel.hpp>

#include <optional>
#include <string>

#include "platform/libreoffice/uno.h"

namespace lo {

struct SelectedRange {
  OUString sheet;
  std::string address;  // "A1:B2,D4"
};

void RememberSelection(const Reference<css::frame::XModel>& document, const SelectedRange& range);
// Nothing when no range of document was selected, or document is closed.
std::optional<SelectedRange> RememberedSelection(const Reference<css::frame::XModel>& document);

}  // namespace lo
