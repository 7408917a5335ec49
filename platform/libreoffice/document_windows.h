// The Windows of a workbook: the office's own need a window it gives its automation objects,
// which hidden documents lack. Here a workbook has one window, its document's frame, whose
// Visible shows and hides the frame.
#pragma once

#include <memory>

#include <com/sun/star/frame/XModel.hpp>

#include "platform/com/unknown.h"
#include "platform/libreoffice/uno.h"

namespace lo {

class Office;

CComPtr<IDispatch> NewDocumentWindows(const std::shared_ptr<Office>& office,
                                      const Reference<css::frame::XModel>& document);

}  // namespace lo
