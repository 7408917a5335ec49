// CWinApp: the application object of a module. The module's own class derives from it and adds
// nothing; it exists so that the module has exactly one application object, built at load.
#pragma once

#include "platform/win/user.h"

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr) : m_pszAppName(appName) { s_pApp = this; }
  virtual ~CWinApp() {
    if (s_pApp == this) s_pApp = nullptr;
  }
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  const char* m_pszAppName;
  static CWinApp* s_pApp;
};

// The module's application object, or null before it is built and after it is destroyed.
inline CWinApp* AfxGetApp() { return CWinApp::s_pApp; }
inline CWinApp* CWinApp::s_pApp = nullptr;

// A message box of the application: its caption is the application's name.
inline int AfxMessageBox(const char* text, UINT type = MB_OK) {
  CWinApp* app = AfxGetApp();
  const char* caption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "Tabrix";
  return MessageBoxA(nullptr, text, caption, type);
}
