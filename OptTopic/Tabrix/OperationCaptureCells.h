// The selected cells a capture of the cell categories works on, shared by the capture of cell
// contents (OperationCaptureCells.cpp) and of cell formats (OperationCaptureFormats.cpp): the
// teacher's worksheet, its namesake in the starting workbook, the selection and its areas as
// the payload stores them. Used by the capture sources only.
#pragma once

#include <vector>

#include "OptTopic/Tabrix/OperationCapture.h"

struct CCellSelection {
  Worksheet m_Sheet;              // the teacher's active worksheet
  Worksheet m_StartSheet;         // the worksheet of the same name in the starting workbook
  Range m_Selection;              // Application.Selection, at least one cell
  AreaListHeader m_Header{};      // the area count and the workbook and worksheet names
  std::vector<CellArea> m_Areas;  // one per area of the selection, in order; all zero when unread
  CString m_strAddress;           // the areas as "[A1][B2:C5]", for the description
};

// Whether sub-item bit of the capture's category has the same value on both worksheets over
// every area of the selection, that is, the teacher did not change it.
bool CellsUnchanged(const CCapture& capture, const CCellSelection& cells, DWORD bit);

// The sub-item step of the cell-format categories (alignment, font, border, pattern, size):
// captures the changed sub-items and ends the property text in capture.m_strText.
void CaptureCellFormats(CCapture& capture, const CCellSelection& cells);
