// Reading and changing the cells of a range: the format each cell shows (its own, else its
// row's, else its column's), one value for a property over many cells (Null when the cells
// disagree), and changes of format applied to every cell, row or column an area covers.
#pragma once

#include <functional>
#include <vector>

#include "platform/com/variant.h"
#include "platform/excel/model/workbook.h"
#include "platform/excel/object_model/format_changes.h"

namespace tabrix::excel::om {

// The format index a cell shows.
uint32_t EffectiveStyle(const Sheet& sheet, CellRef ref);
// Calls visit with the format of every cell of areas (cells that share a source are visited
// once); stops when visit returns false. Big areas cost their stored cells, rows and columns.
void VisitFormats(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                  const std::function<bool(const CellFormat&)>& visit);
// Calls visit with every font that characters of the cells of areas show: in rich text the
// runs' own fonts (the cell's font for a run without one), elsewhere the format's font.
void VisitFonts(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                const std::function<bool(const Font&)>& visit);
// The property of every font shown: one value when they all agree, VT_NULL otherwise.
VARIANT CommonFontValue(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                        const std::function<VARIANT(const Font&)>& property);
// Changes the own fonts of the rich-text runs of the cells of areas (runs without one show the
// cell's font, which UpdateFormats changes).
void UpdateRunFonts(Sheet& sheet, const std::vector<Area>& areas, const std::function<void(Font&)>& change);
// The property of every visited format: one value when they all agree, VT_NULL otherwise.
VARIANT CommonValue(const Workbook& book, const Sheet& sheet, const std::vector<Area>& areas,
                    const std::function<VARIANT(const CellFormat&)>& property);
// Changes the format of every cell of areas by change; whole rows and columns change their
// row or column format as well, so cells filled in later show it too.
void UpdateFormats(Workbook& book, Sheet& sheet, const std::vector<Area>& areas,
                   const std::function<void(CellFormat&)>& change);
// Sets the number format code of every cell of areas, as UpdateFormats does; a single cell
// takes its new format index from changes when the same change was made before.
void SetNumberFormats(Workbook& book, Sheet& sheet, const std::vector<Area>& areas,
                      const std::string& code, FormatChanges& changes);
// Equality of two scalar automation values (type and value).
bool SameValue(const VARIANT& a, const VARIANT& b);
// Calls visit for every cell position of areas, row by row.
void ForEachCell(const std::vector<Area>& areas, const std::function<void(CellRef)>& visit);

}  // namespace tabrix::excel::om
