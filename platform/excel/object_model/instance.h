// One running instance of the embedded spreadsheet application: its open workbooks and which
// is active, its main window of class "XLMAIN", its virtual process "excel.exe" and the server
// whose end makes every call to its objects fail. The automation objects all share it.
// This layer builds on the workbook model, the xlsx codec, platform/com and platform/win; it
// must not include platform/mfc or OptTopic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/excel/model/workbook.h"
#include "platform/excel/object_model/format_changes.h"
#include "platform/win/win_types.h"

namespace tabrix::excel::om {

// The grid the object model offers: columns A to IV, rows 1 to 65536.
inline constexpr uint32_t kGridColumns = 256;
inline constexpr uint32_t kGridRows = 65536;

// What a workbook window remembers about one sheet.
struct SheetView {
  std::vector<Area> selection{Area{{1, 1}, {1, 1}}};
  CellRef activeCell{1, 1};
};

// A workbook open in the instance.
struct OpenWorkbook {
  uint32_t id = 0;
  std::unique_ptr<Workbook> book;
  std::string name;    // UTF-8 file name ("q.xlsx") or "Book1" for a new workbook
  std::string folder;  // UTF-8 module-form folder without trailing '\'; empty until saved
  bool saved = true;
  bool windowVisible = true;
  bool readOnly = false;
  long fileFormat = 51;         // FileFormat: 51 xlsx (new workbooks too), 56 legacy binary, 60 OpenDocument
  bool closed = false;          // set when the workbook is closed; its objects then fail
  uint64_t lastActivated = 0;   // activation order; the most recent visible one is active
  std::map<uint32_t, SheetView> views;  // by sheet id
  FormatChanges formatChanges;          // number format changes made in book

  // folder + "\" + name, or the name alone for a workbook never saved.
  std::string FullName() const { return folder.empty() ? name : folder + "\\" + name; }
  SheetView& ViewOf(uint32_t sheetId) { return views[sheetId]; }
};

class Instance : public std::enable_shared_from_this<Instance> {
 public:
  // Starts an instance: the main window (hidden) on the calling thread and the virtual process.
  static std::shared_ptr<Instance> Start();
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  const std::shared_ptr<CComServer>& Server() const { return server_; }
  bool Running() const { return running_; }
  // Ends the instance: the server disconnects, the windows go, the process is gone. Idempotent.
  void End();
  HWND MainWindow() const { return mainWindow_; }
  DWORD ProcessId() const { return processId_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  const std::vector<std::shared_ptr<OpenWorkbook>>& Books() const { return books_; }
  // Adds a workbook (visible, active) and returns it.
  std::shared_ptr<OpenWorkbook> AddBook(std::unique_ptr<Workbook> book, std::string name,
                                        std::string folder);
  // A new workbook with three empty worksheets, named Book1, Book2, ...
  std::shared_ptr<OpenWorkbook> AddNewBook();
  void CloseBook(OpenWorkbook& book);
  // The most recently activated workbook whose window is visible; null when there is none.
  std::shared_ptr<OpenWorkbook> ActiveBook() const;
  void Activate(OpenWorkbook& book);
  void UpdateTitle();

  // A pending in-cell edit: typed characters not yet committed to the active cell.
  bool Editing() const { return editing_; }
  void TypeCharacter(char16_t c);
  void CommitEdit();
  void CancelEdit() { editing_ = false; editText_.clear(); }

  // Shows a popup owned by the main window (the main window is disabled meanwhile, as under
  // a modal dialog); WM_CLOSE dismisses it. Returns its handle.
  HWND ShowPopup(const std::string& gbkTitle);
  HWND Popup() const { return popup_; }
  void PopupClosed();

  // Every automation object counts itself here; when the last one goes while the instance is
  // not visible (nobody can see or use it), the instance ends, as an automation server does.
  void ObjectCreated() { ++objects_; }
  void ObjectReleased();

  // The instance whose main window is hwnd, if it is still running.
  static std::shared_ptr<Instance> FromWindow(HWND hwnd);

 private:
  Instance();
  void CreateMainWindow();

  std::shared_ptr<CComServer> server_;
  bool running_ = true;
  bool visible_ = false;
  HWND mainWindow_ = nullptr;
  HWND popup_ = nullptr;
  DWORD processId_ = 0;
  std::vector<std::shared_ptr<OpenWorkbook>> books_;
  uint32_t nextBookId_ = 1;
  uint32_t nextNewBookNumber_ = 1;
  uint64_t activationCounter_ = 0;
  bool editing_ = false;
  std::u16string editText_;
  uint64_t objects_ = 0;
};

// The instances that are running, oldest first (a released but visible instance keeps running).
std::vector<std::shared_ptr<Instance>> RunningInstances();

}  // namespace tabrix::excel::om
