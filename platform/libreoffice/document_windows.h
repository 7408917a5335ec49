// The Windows of a workbook: the office's own need a window it gives its automation objects,
// which hidden documents lack. Here a workbook has one window, its document's frame, whose
// Visible shows and hides the frame.
#pragma once

#include <memory>
#include <span>

#include <com/sun/star/frame/XModel.hpp>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;
class VbaObject;

CComPtr<IDispatch> NewDocumentWindows(const std::shared_ptr<Office>& office,
                                      const Reference<css::frame::XModel>& document);

// Range.Select: the range as given becomes the selection of its document's window. The office's
// own Select widens it over every merged cell the range touches; the embedded application
// does not.
VARIANT SelectRange(VbaObject& range, WORD wFlags, std::span<const VARIANT> args);
// Application.Selection: the cells selected in the active workbook's window (one area or
// several), read from the window. The office's own reads the office's current document, which a hidden one never is,
// and takes the office down without one. Nothing when no workbook is open.
VARIANT SelectedCells(VbaObject& application, WORD wFlags, std::span<const VARIANT> args);

}  // namespace lo
