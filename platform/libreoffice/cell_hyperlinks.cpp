#include "platform/libreoffice/cell_hyperlinks.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>

#include <string>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/vba_object.h"

namespace lo {
namespace {

struct Link {
  OUString url;
  OUString display;
};

// The URL fields of every cell of cells, row by row.
std::vector<Link> LinksOf(const Reference<css::table::XCellRange>& cells) {
  Reference<css::sheet::XCellRangeAddressable> addressable(cells, css::uno::UNO_QUERY_THROW);
  const css::table::CellRangeAddress area = addressable->getRangeAddress();
  std::vector<Link> links;
  for (sal_Int32 row = 0; row <= area.EndRow - area.StartRow; ++row) {
    for (sal_Int32 column = 0; column <= area.EndColumn - area.StartColumn; ++column) {
      Reference<css::text::XTextFieldsSupplier> fields(cells->getCellByPosition(column, row),
                                                       css::uno::UNO_QUERY);
      if (!fields.is()) continue;
      Reference<css::container::XEnumeration> each = fields->getTextFields()->createEnumeration();
      while (each->hasMoreElements()) {
        Reference<css::beans::XPropertySet> field(each->nextElement(), css::uno::UNO_QUERY);
        Link link;
        if (field.is() && (field->getPropertyValue("URL") >>= link.url)) {
          field->getPropertyValue("Representation") >>= link.display;
          links.push_back(link);
        }
      }
    }
  }
  return links;
}

class CellHyperlink : public CDispatchImpl<CellHyperlink> {
 public:
  static constexpr const char* s_szTypeName = "Hyperlink";
  static std::span<const CDispMember<CellHyperlink>> GetMemberTable();
  CellHyperlink(const std::shared_ptr<Office>& office, Link link)
      : CDispatchImpl(office->Server()), link_(std::move(link)) {}

 private:
  // "https://x.org/#part": Address "https://x.org/", SubAddress "part"; a link within the
  // workbook ("#Sheet2!A1") has only a SubAddress.
  VARIANT GetAddress(CDispParams&) {
    sal_Int32 hash = link_.url.indexOf('#');
    return VARIANT::Bstr(View(hash < 0 ? link_.url : link_.url.copy(0, hash)));
  }
  VARIANT GetSubAddress(CDispParams&) {
    sal_Int32 hash = link_.url.indexOf('#');
    return VARIANT::Bstr(View(hash < 0 ? OUString() : link_.url.copy(hash + 1)));
  }
  VARIANT GetTextToDisplay(CDispParams&) { return VARIANT::Bstr(View(link_.display)); }
  VARIANT GetScreenTip(CDispParams&) { return VARIANT::Bstr(u""); }

  Link link_;
};

std::span<const CDispMember<CellHyperlink>> CellHyperlink::GetMemberTable() {
  using H = CellHyperlink;
  static const CDispMember<H> kMembers[] = {
      {"Address", &H::GetAddress, nullptr, nullptr},
      {"SubAddress", &H::GetSubAddress, nullptr, nullptr},
      {"ScreenTip", &H::GetScreenTip, nullptr, nullptr},
      {"TextToDisplay", &H::GetTextToDisplay, nullptr, nullptr},
  };
  return kMembers;
}

class CellHyperlinks : public CDispatchImpl<CellHyperlinks> {
 public:
  static constexpr const char* s_szTypeName = "Hyperlinks";
  static std::span<const CDispMember<CellHyperlinks>> GetMemberTable();
  CellHyperlinks(const std::shared_ptr<Office>& office, std::vector<Link> links)
      : CDispatchImpl(office->Server()), office_(office), links_(std::move(links)) {}

 private:
  VARIANT GetCount(CDispParams&) { return VARIANT::I4(static_cast<LONG>(links_.size())); }
  VARIANT Item(CDispParams& args) {
    const LONG i = args.GetI4(1);
    if (i < 1 || static_cast<size_t>(i) > links_.size()) {
      throw CDispatchException(DISP_E_BADINDEX, "Hyperlinks.Item: index out of range");
    }
    CComPtr<IDispatch> link(new CellHyperlink(office_, links_[static_cast<size_t>(i - 1)]));
    return VARIANT::Dispatch(link);
  }

  std::shared_ptr<Office> office_;
  std::vector<Link> links_;
};

std::span<const CDispMember<CellHyperlinks>> CellHyperlinks::GetMemberTable() {
  using H = CellHyperlinks;
  static const CDispMember<H> kMembers[] = {
      {"Count", &H::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &H::Item},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewCellHyperlinks(VbaObject& range) {
  return CComPtr<IDispatch>(new CellHyperlinks(range.GetOffice(), LinksOf(CalcRangeOf(range))));
}

}  // namespace lo
