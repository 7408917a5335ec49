// The Range object: one or more rectangular areas of a worksheet. Its members are spread over
// range.cpp (geometry and navigation), range_values.cpp (values, formulas, text, number
// formats), range_layout.cpp (sizes, hiding, merging, alignment), range_notes.cpp (comments
// and hyperlinks) and range_cells_by_kind.cpp (the cells that hold constants or formulas).
#pragma once

#include "platform/excel/object_model/object_base.h"
#include "platform/excel/object_model/objects.h"

namespace tabrix::excel::om {

// Presents a list of areas on one sheet to automation clients. The object holds no cell data, only
// a RangeRef: members reach the sheet and workbook through Sheet_ and Book_ at each call, so two
// objects over the same cells see each other's changes. Members share a few signatures, which lets
// the member table point at them. A member that changes cells calls Touch itself once the change
// is made, and one that returns another range builds its RangeRef from this one, for example with
// Sub.
class RangeObject : public Object<RangeObject> {
 public:
  static constexpr const char* s_szTypeName = "Range";
  static std::span<const CDispMember<RangeObject>> GetMemberTable();
  RangeObject(std::shared_ptr<Instance> app, RangeRef range) : Object(std::move(app)), range_(std::move(range)) {}
  // The reference points into this object and is valid only as long as the object lives.
  const RangeRef& Ref() const { return range_; }

  // range.cpp
  VARIANT GetRow(CDispParams&);
  VARIANT GetColumn(CDispParams&);
  VARIANT GetCount(CDispParams&);
  VARIANT GetRows(CDispParams&);
  VARIANT GetColumns(CDispParams&);
  VARIANT GetAreas(CDispParams&);
  VARIANT GetEntireRow(CDispParams&);
  VARIANT GetEntireColumn(CDispParams&);
  VARIANT GetAddress(CDispParams&);
  VARIANT GetRange(CDispParams&);
  VARIANT GetCells(CDispParams&);
  VARIANT GetItem(CDispParams&);
  VARIANT GetWorksheet(CDispParams&);
  VARIANT GetFont(CDispParams&);
  VARIANT GetInterior(CDispParams&);
  VARIANT GetBorders(CDispParams&);
  VARIANT Select(CDispParams&);
  VARIANT Activate(CDispParams&);

  // range_values.cpp
  VARIANT GetValue(CDispParams&);
  void PutValue(CDispParams&, const VARIANT&);
  // Differs from GetValue only for numbers: dates and currency come back as plain doubles.
  VARIANT GetValue2(CDispParams&);
  VARIANT GetText(CDispParams&);
  VARIANT GetFormula(CDispParams&);
  void PutFormula(CDispParams&, const VARIANT&);
  VARIANT GetFormulaR1C1(CDispParams&);
  void PutFormulaR1C1(CDispParams&, const VARIANT&);
  // Null when some cells hold formulas and others don't.
  VARIANT GetHasFormula(CDispParams&);
  VARIANT GetNumberFormat(CDispParams&);
  void PutNumberFormat(CDispParams&, const VARIANT&);
  VARIANT GetNumberFormatLocal(CDispParams&);
  void PutNumberFormatLocal(CDispParams&, const VARIANT&);
  VARIANT ClearContents(CDispParams&);
  VARIANT ClearFormats(CDispParams&);
  VARIANT Clear(CDispParams&);

  // range_layout.cpp
  VARIANT GetColumnWidth(CDispParams&);
  void PutColumnWidth(CDispParams&, const VARIANT&);
  VARIANT GetRowHeight(CDispParams&);
  void PutRowHeight(CDispParams&, const VARIANT&);
  VARIANT GetHidden(CDispParams&);
  void PutHidden(CDispParams&, const VARIANT&);
  VARIANT GetMergeCells(CDispParams&);
  void PutMergeCells(CDispParams&, const VARIANT&);
  VARIANT GetMergeArea(CDispParams&);
  VARIANT Merge(CDispParams&);
  VARIANT UnMerge(CDispParams&);
  VARIANT GetHorizontalAlignment(CDispParams&);
  void PutHorizontalAlignment(CDispParams&, const VARIANT&);
  VARIANT GetVerticalAlignment(CDispParams&);
  void PutVerticalAlignment(CDispParams&, const VARIANT&);
  VARIANT GetIndentLevel(CDispParams&);
  void PutIndentLevel(CDispParams&, const VARIANT&);
  VARIANT GetOrientation(CDispParams&);
  void PutOrientation(CDispParams&, const VARIANT&);
  VARIANT GetWrapText(CDispParams&);
  void PutWrapText(CDispParams&, const VARIANT&);
  VARIANT GetShrinkToFit(CDispParams&);
  void PutShrinkToFit(CDispParams&, const VARIANT&);

  // range_notes.cpp
  VARIANT GetComment(CDispParams&);
  VARIANT AddComment(CDispParams&);
  VARIANT ClearComments(CDispParams&);
  VARIANT GetHyperlinks(CDispParams&);

  // range_cells_by_kind.cpp
  VARIANT SpecialCells(CDispParams&);

 private:
  // Const covers the reference held here, not the sheet, so const members can still hand out a
  // sheet that may be changed.
  Sheet& Sheet_() const { return range_.sheet.Get(); }
  Workbook& Book_() const { return range_.sheet.Model(); }
  // The whole range must lie on a worksheet; a chart sheet has no cells.
  void Touch() const { range_.sheet.book->saved = false; }
  // Same sheet, other areas. The list is taken by value so that a caller can move a long one in.
  RangeRef Sub(std::vector<Area> areas) const { return {range_.sheet, std::move(areas)}; }
  RangeRef RowOfFirstArea(long i) const;
  RangeRef ColumnOfFirstArea(long i) const;

  // Must hold at least one area, since members read areas[0] without a check. Order matters too:
  // the first area alone supplies the array of GetValue and the cell of GetComment.
  RangeRef range_;
};

}  // namespace tabrix::excel::om
