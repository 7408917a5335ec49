// The connection to the one spreadsheet instance the module drives: starting it by automation,
// finding its main window, terminating stale instances, closing its popups and quitting it.
// The module holds one CExcelConnection (Module.cpp); tests make their own.
#pragma once

#include <functional>

#include "platform/mfc/ole_dispatch_driver.h"
#include "platform/win/win_types.h"

class CExcelConnection {
 public:
  CExcelConnection() = default;
  CExcelConnection(const CExcelConnection&) = delete;
  CExcelConnection& operator=(const CExcelConnection&) = delete;

  // Starts "Excel.Application" and finds its "XLMAIN" window. FALSE, after telling the user,
  // when the spreadsheet is not installed; FALSE silently when it has no main window.
  BOOL ConnectExcel();
  // Terminates every process named "excel.exe", waiting 500 ms after each.
  void KillStaleExcel();
  // Closes the workbooks and quits the instance when savedMainWnd is still a window, then
  // clears the connected flag and, when asked, terminates every "excel.exe".
  void ReleaseExcel(HWND savedMainWnd, BOOL terminateProcesses);
  // Presses Escape in the spreadsheet and closes the popup it shows above its main window,
  // unless that popup is keepWnd.
  static void CloseExcelPopups(HWND excelWnd, BOOL pressEscape, HWND keepWnd);

  // Id of the first process whose executable name is name (ignoring case), or 0.
  static DWORD FindProcessByName(const char* name);
  // Terminates process id with exit code 293; failures are ignored.
  static void TerminateProcessById(DWORD id);

  // What ReleaseExcel runs to close every open workbook without saving (the workspace's
  // CloseAll); nothing when unset.
  void SetCloseAll(std::function<void()> closeAll) { m_fnCloseAll = std::move(closeAll); }

  COleDispatchDriver m_App;     // the Application object while connected
  bool m_bConnected = false;
  HWND m_hMainWnd = nullptr;    // ExcelMainWnd: kept after a release

 private:
  std::function<void()> m_fnCloseAll;
};
