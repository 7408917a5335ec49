/*
 * Reads the URL text fields in a range's cells into a list and serves them as a collection of
 * read-only link objects. NewCellHyperlinks runs LinksOf once and hands the result to
 * CellHyperlinks, whose Item wraps a copy of one entry in a CellHyperlink. Add goes the other way:
 * it joins address and sub-address into one URL, and PutLink replaces the text of the anchor's
 * first cell with a new URL field. A link keeps that single URL, which is cut at the first '#'
 * whenever Address or SubAddress is read.
 */
#include "platform/libreoffice/cell_hyperlinks.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>

#include <string>
#include <vector>

#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/libreoffice/calc_range.h"
#include "platform/libreoffice/office.h"
#include "platform/libreoffice/office_guard.h"
#include "platform/libreoffice/vba_object.h"
#include "platform/libreoffice/workbook_files.h"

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
  // getCellByPosition counts from the range's own corner, so the loops run from 0 to the
  // difference of the end and start indexes: B3:C4 gives rows 0 to 1 and columns 0 to 1.
  for (sal_Int32 row = 0; row <= area.EndRow - area.StartRow; ++row) {
    for (sal_Int32 column = 0; column <= area.EndColumn - area.StartColumn; ++column) {
      Reference<css::text::XTextFieldsSupplier> fields(cells->getCellByPosition(column, row),
                                                       css::uno::UNO_QUERY);
      if (!fields.is()) continue;
      Reference<css::container::XEnumeration> each = fields->getTextFields()->createEnumeration();
      while (each->hasMoreElements()) {
        Reference<css::beans::XPropertySet> field(each->nextElement(), css::uno::UNO_QUERY);
        Link link;
        // The extraction is false when the value is not a string, and the field is then left out.
        // A cell with several URL fields gives one entry for each.
        if (field.is() && (field->getPropertyValue("URL") >>= link.url)) {
          field->getPropertyValue("Representation") >>= link.display;
          links.push_back(link);
        }
      }
    }
  }
  return links;
}

// Makes link the whole text of the range's first cell. A number or formula there would turn
// into text: without a text to display given, the call raises the application's error.
void PutLink(VbaObject& range, Link& link, bool displayGiven) {
  // Only the top left cell is changed, so the check for numbers and formulas looks at that cell
  // alone and not at the rest of the anchor.
  Reference<css::table::XCellRange> first = CalcRangeOf(range)->getCellRangeByPosition(0, 0, 0, 0);
  Reference<css::text::XText> text(first->getCellByPosition(0, 0), css::uno::UNO_QUERY_THROW);
  if (!displayGiven) {
    namespace flags = css::sheet::CellFlags;
    Reference<css::sheet::XCellRangesQuery> query(first, css::uno::UNO_QUERY_THROW);
    if (query->queryContentCells(flags::VALUE | flags::DATETIME | flags::FORMULA)->getCount() > 0) {
      FailCall("Hyperlinks.Add: the office links only text; give TextToDisplay for a number or formula");
    }
    // link is the caller's object: the display text chosen here also reaches the CellHyperlink
    // that Add returns.
    link.display = text->getString();
    if (link.display.isEmpty()) {
      // An empty cell shows the address without the part after '#': "a.html#top" is displayed as
      // "a.html".
      sal_Int32 hash = link.url.indexOf('#');
      link.display = hash < 0 ? link.url : link.url.copy(0, hash);
    }
  }
  // A text field has to be created by the document it goes into, so the factory is the range's own
  // document.
  Reference<css::lang::XMultiServiceFactory> factory(DocumentAbove(range), css::uno::UNO_QUERY_THROW);
  Reference<css::beans::XPropertySet> field(factory->createInstance("com.sun.star.text.TextField.URL"),
                                            css::uno::UNO_QUERY_THROW);
  field->setPropertyValue("URL", Any(link.url));
  field->setPropertyValue("Representation", Any(link.display));
  // The old text goes first, so that the field inserted next is the cell's whole content. The
  // false below inserts at the cursor without replacing what it spans.
  text->setString(OUString());
  Reference<css::text::XTextRange> start(text->createTextCursor(), css::uno::UNO_QUERY_THROW);
  text->insertTextContent(start,
                          Reference<css::text::XTextContent>(field, css::uno::UNO_QUERY_THROW), false);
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
  // The columns are name, getter, setter and method; no entry has a setter, so a link cannot be
  // changed through this object. The table is static because the returned span points into it.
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
  // Add(Anchor, Address, SubAddress, ScreenTip, TextToDisplay): the anchor's first cell shows
  // the link as its whole text: TextToDisplay, else the cell's own text, else the address.
  VARIANT Add(CDispParams& args) {
    auto* anchor = dynamic_cast<VbaObject*>(args.GetDispatch(1));
    // The cast gives null for an object of another implementation; the type name then turns away
    // wrappers of other office objects.
    if (anchor == nullptr || std::string_view(anchor->GetTypeName()) != "Range") {
      args.BadArgument(1, "a range expected");
    }
    Link link;
    link.url = Ou(args.GetString(2));
    const std::u16string subAddress = args.GetString(3, u"");
    // "a.html" with "top" becomes "a.html#top"; an empty address with "Sheet2!A1" becomes
    // "#Sheet2!A1", a link within the workbook.
    if (!subAddress.empty()) link.url += "#" + Ou(subAddress);
    // Refused before PutLink runs, so the cell is still unchanged when the error is raised.
    if (!args.GetString(4, u"").empty()) {
      FailCall("Hyperlinks.Add: the office keeps no screen tip of a cell's link");
    }
    // Whether the argument was passed decides, not whether it is empty: with a text given, PutLink
    // skips its check and replaces even a number.
    const bool displayGiven = !args.IsMissing(5);
    if (displayGiven) link.display = Ou(args.GetString(5));
    Guarded("Hyperlinks.Add", [&] { PutLink(*anchor, link, displayGiven); });
    CComPtr<IDispatch> added(new CellHyperlink(office_, link));
    return VARIANT::Dispatch(added);
  }
  VARIANT Item(CDispParams& args) {
    const LONG i = args.GetI4(1);
    // Indexes start at 1: with three links 1 to 3 are valid. Zero has to be refused here, as i - 1
    // would turn into a huge unsigned index below.
    if (i < 1 || static_cast<size_t>(i) > links_.size()) {
      throw CDispatchException(DISP_E_BADINDEX, "Hyperlinks.Item: index out of range");
    }
    CComPtr<IDispatch> link(new CellHyperlink(office_, links_[static_cast<size_t>(i - 1)]));
    return VARIANT::Dispatch(link);
  }

  std::shared_ptr<Office> office_;
  // Read once when the collection is made; Count and Item answer from this copy and not from the
  // cells.
  std::vector<Link> links_;
};

std::span<const CDispMember<CellHyperlinks>> CellHyperlinks::GetMemberTable() {
  using H = CellHyperlinks;
  static const CDispMember<H> kMembers[] = {
      {"Count", &H::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &H::Item},
      {"Add", nullptr, nullptr, &H::Add},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewCellHyperlinks(VbaObject& range) {
  return CComPtr<IDispatch>(new CellHyperlinks(range.GetOffice(), LinksOf(CalcRangeOf(range))));
}

}  // namespace lo
