// Comments and hyperlinks as members of a range: the comment of its first cell, adding and
// clearing comments, and the hyperlinks inside the range.
#include "platform/excel/object_model/range_object.h"

namespace tabrix::excel::om {

VARIANT RangeObject::GetComment(CDispParams&) {
  CellRef first = range_.areas[0].first;
  if (Sheet_().comments.count(first) == 0) return VARIANT::Dispatch(nullptr);
  return DispatchOf(NewComment(instance_, range_.sheet, first));
}

// AddComment(Text): fails when the cell has a comment already, as in the application.
VARIANT RangeObject::AddComment(CDispParams& args) {
  CellRef first = range_.areas[0].first;
  Sheet& sheet = Sheet_();
  if (sheet.comments.count(first) != 0) Fail("AddComment: the cell has a comment already");
  Comment comment;
  if (!args.IsMissing(1)) comment.text = ArgText(args, 1);
  sheet.comments[first] = comment;
  Touch();
  return DispatchOf(NewComment(instance_, range_.sheet, first));
}

VARIANT RangeObject::ClearComments(CDispParams&) {
  Sheet& sheet = Sheet_();
  std::erase_if(sheet.comments, [&](const auto& entry) {
    for (const Area& a : range_.areas) {
      if (a.Contains(entry.first)) return true;
    }
    return false;
  });
  Touch();
  return VARIANT();
}

VARIANT RangeObject::GetHyperlinks(CDispParams&) { return DispatchOf(NewHyperlinks(instance_, range_)); }

}  // namespace tabrix::excel::om
