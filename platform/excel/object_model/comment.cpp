// The Comment object of one cell: its text (read, or replaced and inserted into with Text),
// author, visibility, Delete.
#include <algorithm>

#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

class CommentObject : public Object<CommentObject> {
 public:
  static constexpr const char* s_szTypeName = "Comment";
  static std::span<const CDispMember<CommentObject>> GetMemberTable();
  CommentObject(std::shared_ptr<Instance> app, SheetRef sheet, CellRef cell)
      : Object(std::move(app)), sheet_(std::move(sheet)), cell_(cell) {}

 private:
  Comment& Note() {
    auto& comments = sheet_.Get().comments;
    auto found = comments.find(cell_);
    if (found == comments.end()) Fail("the comment has been deleted");
    return found->second;
  }
  // Text(Text, Start, Overwrite): without Text it reads; with it, it replaces the text or,
  // given Start, inserts at that 1-based character (overwriting when Overwrite is true).
  VARIANT TextMethod(CDispParams& args) {
    Comment& note = Note();
    if (args.IsMissing(1)) return Text(note.text);
    std::u16string text = Utf8ToUtf16(note.text);
    std::u16string insert = args.GetString(1);
    if (args.IsMissing(2)) {
      text = insert;
    } else {
      long start = args.GetI4(2);
      size_t at = size_t(std::clamp<long>(start - 1, 0, long(text.size())));
      if (args.GetBool(3, false)) text.replace(at, std::min(insert.size(), text.size() - at), insert);
      else text.insert(at, insert);
    }
    note.text = Utf16ToUtf8(text);
    sheet_.book->saved = false;
    return Text(note.text);
  }
  VARIANT GetAuthor(CDispParams&) { return Text(Note().author); }
  VARIANT GetVisible(CDispParams&) { return Bool(Note().visible); }
  void PutVisible(CDispParams&, const VARIANT& v) { Note().visible = ValueBool(v); }
  VARIANT Delete(CDispParams&) {
    Note();
    sheet_.Get().comments.erase(cell_);
    sheet_.book->saved = false;
    return VARIANT();
  }

  SheetRef sheet_;
  CellRef cell_;
};

std::span<const CDispMember<CommentObject>> CommentObject::GetMemberTable() {
  using C = CommentObject;
  static const CDispMember<C> kMembers[] = {
      {"Text", nullptr, nullptr, &C::TextMethod},
      {"Author", &C::GetAuthor, nullptr, nullptr},
      {"Visible", &C::GetVisible, &C::PutVisible, nullptr},
      {"Delete", nullptr, nullptr, &C::Delete},
  };
  return kMembers;
}

}  // namespace

CComPtr<IDispatch> NewComment(const Instance_& app, const SheetRef& sheet, CellRef cell) {
  return CreateComObject<CommentObject>(app, sheet, cell);
}

}  // namespace tabrix::excel::om
