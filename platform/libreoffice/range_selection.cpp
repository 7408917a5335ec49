#include "platform/libreoffice/range_selection.h"

#include <cppuhelper/weakref.hxx>

#include <mutex>
#include <vector>

namespace lo {
namespace {

struct Selected {
  css::uno::WeakReference<css::frame::XModel> document;
  SelectedRange range;
};

std::mutex mutex;
std::vector<Selected> selections;

}  // namespace

void RememberSelection(const Reference<css::frame::XModel>& document, const SelectedRange& range) {
  std::lock_guard<std::mutex> guard(mutex);
  std::erase_if(selections, [&](const Selected& each) {
    Reference<css::frame::XModel> known = each.document;
    return !known.is() || known == document;
  });
  selections.push_back({document, range});
}

std::optional<SelectedRange> RememberedSelection(const Reference<css::frame::XModel>& document) {
  std::lock_guard<std::mutex> guard(mutex);
  for (const Selected& each : selections) {
    Reference<css::frame::XModel> known = each.document;
    if (known.is() && known == document) return each.range;
  }
  return std::nullopt;
}

}  // namespace lo
