// Typed wrapper of a worksheet's page setup: margins as doubles, switches as Booleans, sizes
// and orders as 32-bit integers, header and footer texts and print ranges as text, the zoom and
// fit-to-pages settings as the variants the object model reports (Zoom reads False when the
// sheet is fitted to pages).
#pragma once

#include "OptTopic/Tabrix/ExcelWrapper.h"

class PageSetup : public CExcelWrapper {
 public:
  using CExcelWrapper::CExcelWrapper;

  double GetLeftMargin() const { return GetDouble("LeftMargin"); }
  double GetRightMargin() const { return GetDouble("RightMargin"); }
  double GetTopMargin() const { return GetDouble("TopMargin"); }
  double GetBottomMargin() const { return GetDouble("BottomMargin"); }
  double GetHeaderMargin() const { return GetDouble("HeaderMargin"); }
  double GetFooterMargin() const { return GetDouble("FooterMargin"); }

  BOOL GetPrintHeadings() const { return GetBool("PrintHeadings"); }
  BOOL GetPrintGridlines() const { return GetBool("PrintGridlines"); }
  BOOL GetCenterHorizontally() const { return GetBool("CenterHorizontally"); }
  BOOL GetCenterVertically() const { return GetBool("CenterVertically"); }
  BOOL GetBlackAndWhite() const { return GetBool("BlackAndWhite"); }
  BOOL GetDraft() const { return GetBool("Draft"); }

  LONG GetPaperSize() const { return GetLong("PaperSize"); }
  LONG GetFirstPageNumber() const { return GetLong("FirstPageNumber"); }
  LONG GetOrder() const { return GetLong("Order"); }
  LONG GetOrientation() const { return GetLong("Orientation"); }
  LONG GetPrintComments() const { return GetLong("PrintComments"); }

  CString GetCenterHeader() const { return GetText("CenterHeader"); }
  CString GetCenterFooter() const { return GetText("CenterFooter"); }
  CString GetLeftHeader() const { return GetText("LeftHeader"); }
  CString GetLeftFooter() const { return GetText("LeftFooter"); }
  CString GetRightHeader() const { return GetText("RightHeader"); }
  CString GetRightFooter() const { return GetText("RightFooter"); }
  CString GetPrintArea() const { return GetText("PrintArea"); }
  CString GetPrintTitleColumns() const { return GetText("PrintTitleColumns"); }
  CString GetPrintTitleRows() const { return GetText("PrintTitleRows"); }

  VARIANT GetFitToPagesTall() const { return Get("FitToPagesTall"); }
  VARIANT GetFitToPagesWide() const { return Get("FitToPagesWide"); }
  VARIANT GetZoom() const { return Get("Zoom"); }
};
