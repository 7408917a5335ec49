// The hyperlinks of a range (those whose cell lies inside it, in sheet order) and one
// Hyperlink: Address, SubAddress, ScreenTip, TextToDisplay. Hyperlinks.Add puts a link on a
// cell and shows its text there.
#include "platform/excel/object_model/cell_input.h"
#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

// Exposes a sheet's hyperlinks to automation callers as a collection over a range and as single
// link objects. Neither keeps a copy of a link: the collection filters the sheet's list anew on
// each call, and a link object remembers only its sheet and area and searches for the entry on
// each access. Changes made through one object are therefore seen by the others, and an object
// whose link is gone fails on its next use.
class HyperlinkObject : public Object<HyperlinkObject> {
 public:
  static constexpr const char* s_szTypeName = "Hyperlink";
  static std::span<const CDispMember<HyperlinkObject>> GetMemberTable();
  HyperlinkObject(std::shared_ptr<Instance> app, SheetRef sheet, Area ref)
      : Object(std::move(app)), sheet_(std::move(sheet)), ref_(ref) {}

 private:
  // Searches each time because adding or erasing links can move the entries, which would leave a
  // stored pointer dangling. The area is the identity, so a link put on the same cell later is
  // found by older objects too.
  Hyperlink& Link() {
    for (Hyperlink& link : sheet_.Get().hyperlinks) {
      if (link.ref == ref_) return link;
    }
    Fail("the hyperlink has been deleted");
  }
  VARIANT GetAddress(CDispParams&) { return Text(Link().target); }
  void PutAddress(CDispParams&, const VARIANT& v) { Link().target = ValueText(v); }
  VARIANT GetSubAddress(CDispParams&) { return Text(Link().location); }
  void PutSubAddress(CDispParams&, const VARIANT& v) { Link().location = ValueText(v); }
  VARIANT GetScreenTip(CDispParams&) { return Text(Link().tooltip); }
  void PutScreenTip(CDispParams&, const VARIANT& v) { Link().tooltip = ValueText(v); }
  VARIANT GetTextToDisplay(CDispParams&) { return Text(Link().display); }
  void PutTextToDisplay(CDispParams&, const VARIANT& v) { Link().display = ValueText(v); }
  VARIANT Delete(CDispParams&) {
    // Called only for its failure: deleting a link twice reports an error instead of quietly
    // erasing nothing.
    Link();
    std::erase_if(sheet_.Get().hyperlinks, [&](const Hyperlink& l) { return l.ref == ref_; });
    return VARIANT();
  }

  SheetRef sheet_;
  Area ref_;
};

std::span<const CDispMember<HyperlinkObject>> HyperlinkObject::GetMemberTable() {
  using H = HyperlinkObject;
  // Each row gives a name, a getter, a setter and a method, with nullptr for what the member
  // lacks. The array is static because the returned span only points to it.
  static const CDispMember<H> kMembers[] = {
      {"Address", &H::GetAddress, &H::PutAddress, nullptr},
      {"SubAddress", &H::GetSubAddress, &H::PutSubAddress, nullptr},
      {"ScreenTip", &H::GetScreenTip, &H::PutScreenTip, nullptr},
      {"TextToDisplay", &H::GetTextToDisplay, &H::PutTextToDisplay, nullptr},
      {"Delete", nullptr, nullptr, &H::Delete},
  };
  return kMembers;
}

class Hyperlinks : public Object<Hyperlinks> {
 public:
  static constexpr const char* s_szTypeName = "Hyperlinks";
  static std::span<const CDispMember<Hyperlinks>> GetMemberTable();
  Hyperlinks(std::shared_ptr<Instance> app, RangeRef range) : Object(std::move(app)), range_(std::move(range)) {}

 private:
  // Overlap is enough, so a link over several cells counts when the range touches one of them. The
  // break keeps a link that meets two areas from being listed twice.
  std::vector<Area> Inside() {
    std::vector<Area> refs;
    for (const Hyperlink& link : range_.sheet.Get().hyperlinks) {
      for (const Area& a : range_.areas) {
        if (a.Intersects(link.ref)) {
          refs.push_back(link.ref);
          break;
        }
      }
    }
    return refs;
  }
  VARIANT GetCount(CDispParams&) { return Long(long(Inside().size())); }
  VARIANT Item(CDispParams& args) {
    // Indexes start at 1 and refer to the list as it is now. After item 1 is deleted, the former
    // item 2 answers to 1, so a loop that deletes by index has to run downwards.
    std::vector<Area> refs = Inside();
    long i = args.GetI4(1);
    if (i < 1 || size_t(i) > refs.size()) Fail("Hyperlinks.Item: index out of range", DISP_E_BADINDEX);
    return DispatchOf(CreateComObject<HyperlinkObject>(instance_, range_.sheet, refs[size_t(i - 1)]));
  }
  // Add(Anchor, Address, SubAddress, ScreenTip, TextToDisplay).
  VARIANT Add(CDispParams& args) {
    RangeRef anchor;
    if (!RangeOf(args.GetDispatch(1), &anchor)) args.BadArgument(1, "a range expected");
    Sheet& sheet = anchor.sheet.Get();
    Workbook& book = anchor.sheet.Model();
    // Only the top left cell of the first area gets the link, so an anchor of B2:D5 puts it on B2.
    // The collection's own range plays no part.
    Area ref{anchor.areas[0].first, anchor.areas[0].first};
    // Runs before the new link is appended, so the cell ends up with one link. An older link over
    // several cells is removed entirely if it covers this one.
    std::erase_if(sheet.hyperlinks, [&](const Hyperlink& l) { return l.ref.Intersects(ref); });
    Hyperlink link;
    link.ref = ref;
    link.target = ArgText(args, 2);
    if (!args.IsMissing(3)) link.location = ArgText(args, 3);
    if (!args.IsMissing(4)) link.tooltip = ArgText(args, 4);
    link.display = args.IsMissing(5) ? link.target : ArgText(args, 5);
    sheet.hyperlinks.push_back(link);
    const Cell* cell = sheet.cells.Find(ref.first);
    // Existing cell content is kept unless the caller passed a text to display; an empty cell
    // shows the address instead.
    if (!args.IsMissing(5) || cell == nullptr || cell->value.IsEmpty())
      StoreCellValue(book, sheet, ref.first, VARIANT::BstrUtf8(link.display));
    anchor.sheet.book->saved = false;
    return DispatchOf(CreateComObject<HyperlinkObject>(instance_, anchor.sheet, ref));
  }

  RangeRef range_;
};

std::span<const CDispMember<Hyperlinks>> Hyperlinks::GetMemberTable() {
  static const CDispMember<Hyperlinks> kMembers[] = {
      {"Count", &Hyperlinks::GetCount, nullptr, nullptr},
      {"Item", nullptr, nullptr, &Hyperlinks::Item},
      {"Add", nullptr, nullptr, &Hyperlinks::Add},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewHyperlinks(const Instance_& app, RangeRef range) {
  return CreateComObject<Hyperlinks>(app, std::move(range));
}

}  // namespace tabrix::excel::om
