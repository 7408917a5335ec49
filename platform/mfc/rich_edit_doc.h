// CRichEditDoc: the document behind a rich edit view. It keeps the client items of the objects
// inserted through the view; the text itself lives in the view's control.
// This header must not include anything from OptTopic or platform/excel.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/rich_edit_cntr_item.h"

class CRichEditDoc {
 public:
  CRichEditDoc() = default;
  virtual ~CRichEditDoc() = default;
  CRichEditDoc(const CRichEditDoc&) = delete;
  CRichEditDoc& operator=(const CRichEditDoc&) = delete;

  // A new, empty client item that the document owns; a derived document may make its own kind.
  CRichEditCntrItem* AddClientItem();
  // Deletes item (one of the document's).
  void RemoveClientItem(CRichEditCntrItem* item);
  std::size_t GetItemCount() const { return m_items.size(); }

 protected:
  virtual std::unique_ptr<CRichEditCntrItem> CreateClientItem();

 private:
  std::vector<std::unique_ptr<CRichEditCntrItem>> m_items;
};
