// CRichEditDoc: the client items it owns.
#include "platform/mfc/rich_edit_doc.h"

#include <algorithm>

CRichEditCntrItem* CRichEditDoc::AddClientItem() {
  m_items.push_back(CreateClientItem());
  return m_items.back().get();
}

void CRichEditDoc::RemoveClientItem(CRichEditCntrItem* item) {
  std::erase_if(m_items, [item](const auto& owned) { return owned.get() == item; });
}

std::unique_ptr<CRichEditCntrItem> CRichEditDoc::CreateClientItem() {
  return std::make_unique<CRichEditCntrItem>(this);
}
