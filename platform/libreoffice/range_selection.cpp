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

// Never destroyed: its weak references must not reach for an office gone at exit.
std::vector<Selected>& Selections() {
  static auto* selections = new std::vector<Selected>();
  return *selections;
}

// The document of an entry; null when it was closed or its office has gone.
Reference<css::frame::XModel> DocumentOf(const Selected& entry) {
  try {
    return entry.document;
  } catch (const css::uno::Exception&) {
    return nullptr;
  }
}

}  // namespace

void RememberSelection(const Reference<css::frame::XModel>& document, const SelectedRange& range) {
  std::lock_guard<std::mutex> guard(mutex);
  std::vector<Selected>& selections = Selections();
  std::erase_if(selections, [&](const Selected& each) {
    Reference<css::frame::XModel> known = DocumentOf(each);
    return !known.is() || known == document;
  });
  selections.push_back({document, range});
}

std::optional<SelectedRange> RememberedSelection(const Reference<css::frame::XModel>& document) {
  std::lock_guard<std::mutex> guard(mutex);
  for (const Selected& each : Selections()) {
    Reference<css::frame::XModel> known = DocumentOf(each);
    if (known.is() && known == document) return each.range;
  }
  return std::nullopt;
}

}  // namespace lo
