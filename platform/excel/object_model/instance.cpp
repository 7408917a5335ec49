// The running instance: workbooks and activation, the pending in-cell edit, the popup, and the
// end of the instance by Quit, by its main window closing or by its process being terminated.
#include "platform/excel/object_model/instance.h"

#include <algorithm>
#include <mutex>

#include "platform/excel/object_model/cell_input.h"
#include "platform/excel/object_model/main_window.h"
#include "platform/win/processes.h"
#include "platform/win/text.h"

namespace tabrix::excel::om {
namespace {

// Starts instances, holds their workbooks and pending edit, and ends them. Start gives an instance
// its window and virtual process and adds it to a mutex-guarded registry, whose shared pointer
// keeps it alive when callers let go. The active workbook is worked out from activation numbers,
// and the title and a committed edit follow it. Closing the window, terminating the process and
// releasing the last object of a hidden instance all lead to End, which does its work once.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::shared_ptr<Instance>>& Registry() {
  static std::vector<std::shared_ptr<Instance>> running;
  return running;
}

}  // namespace

// The copy is made under the lock, so a caller can walk it while instances end.
std::vector<std::shared_ptr<Instance>> RunningInstances() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return Registry();
}

Instance::Instance() : server_(std::make_shared<CComServer>("Excel.Application")) {}

Instance::~Instance() = default;

std::shared_ptr<Instance> Instance::Start() {
  std::shared_ptr<Instance> instance(new Instance());
  // Must come after the shared pointer exists: CreateMainFrame stores weak_from_this, which would
  // be empty inside the constructor.
  instance->CreateMainWindow();
  std::weak_ptr<Instance> weak = instance;
  instance->processId_ = RegisterVirtualProcess("excel.exe", [weak](UINT) {
    if (auto self = weak.lock()) {
      self->processId_ = 0;  // already unregistered by the termination
      self->End();
    }
  });
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().push_back(instance);
  return instance;
}

void Instance::CreateMainWindow() {
  mainWindow_ = CreateMainFrame(this);
  UpdateTitle();
}

void Instance::End() {
  if (!running_) return;
  running_ = false;
  server_->Disconnect();
  for (auto& book : books_) book->closed = true;
  if (processId_ != 0) UnregisterVirtualProcess(processId_);
  processId_ = 0;
  // FromWindow gives null once running_ is false, so the popup's WM_DESTROY does not reach
  // PopupClosed and popup_ is cleared by hand.
  DestroyFrameWindow(popup_);
  popup_ = nullptr;
  DestroyFrameWindow(mainWindow_);
  // Declared outside the locked block, so a last reference is dropped only after the mutex is
  // free.
  std::shared_ptr<Instance> keepAlive;  // the registry may hold the last reference
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& running = Registry();
    auto found = std::find_if(running.begin(), running.end(),
                              [this](const std::shared_ptr<Instance>& p) { return p.get() == this; });
    if (found != running.end()) {
      keepAlive = *found;
      running.erase(found);
    }
  }
}

void Instance::SetVisible(bool visible) {
  visible_ = visible;
  ShowFrame(mainWindow_, visible);
}

std::shared_ptr<OpenWorkbook> Instance::AddBook(std::unique_ptr<Workbook> book, std::string name,
                                                std::string folder) {
  auto open = std::make_shared<OpenWorkbook>();
  open->id = nextBookId_++;
  open->book = std::move(book);
  open->name = std::move(name);
  open->folder = std::move(folder);
  books_.push_back(open);
  Activate(*open);
  return open;
}

std::shared_ptr<OpenWorkbook> Instance::AddNewBook() {
  auto book = std::make_unique<Workbook>();
  for (int i = 1; i <= 3; ++i) book->InsertSheet(book->SheetCount(), "Sheet" + std::to_string(i));
  auto open = AddBook(std::move(book), "Book" + std::to_string(nextNewBookNumber_++), "");
  open->saved = true;
  return open;
}

void Instance::CloseBook(OpenWorkbook& book) {
  // Set before the erase, because books_ may hold the last reference to book.
  book.closed = true;
  std::erase_if(books_, [&](const std::shared_ptr<OpenWorkbook>& p) { return p.get() == &book; });
  UpdateTitle();
}

std::shared_ptr<OpenWorkbook> Instance::ActiveBook() const {
  std::shared_ptr<OpenWorkbook> active;
  for (const auto& book : books_) {
    // With activation numbers 3 and 5, where 5 is hidden, the workbook numbered 3 is active.
    if (book->windowVisible && (!active || book->lastActivated > active->lastActivated)) active = book;
  }
  return active;
}

void Instance::Activate(OpenWorkbook& book) {
  book.lastActivated = ++activationCounter_;
  UpdateTitle();
}

void Instance::UpdateTitle() {
  auto active = ActiveBook();
  std::string title = active ? "Excel - " + Utf8ToGbk(active->name) : "Excel";
  SetFrameTitle(mainWindow_, title);
}

void Instance::TypeCharacter(char16_t c) {
  if (!ActiveBook()) return;
  editing_ = true;
  editText_ += c;
}

void Instance::CommitEdit() {
  if (!editing_) return;
  // Taken before CancelEdit clears editText_; the edit is over even when no sheet can receive the
  // text.
  std::u16string text = std::move(editText_);
  CancelEdit();
  auto active = ActiveBook();
  if (!active || active->book->SheetCount() == 0) return;
  Workbook& book = *active->book;
  // An index past the end is clamped: 5 in a book of 3 sheets gives 2. The check for zero sheets
  // above keeps the bound from going below zero.
  Sheet& sheet = book.SheetAt(std::min(book.activeSheet, book.SheetCount() - 1));
  if (sheet.Kind() != SheetKind::kWorksheet) return;
  EnterCellText(book, sheet, active->ViewOf(sheet.Id()).activeCell, text);
  active->saved = false;
}

HWND Instance::ShowPopup(const std::string& gbkTitle) {
  if (popup_ == nullptr) popup_ = CreatePopupFrame(mainWindow_, gbkTitle);
  return popup_;
}

void Instance::PopupClosed() { popup_ = nullptr; }

// A visible instance outlives its last object. End may free this instance, so no member may be
// used after it.
void Instance::ObjectReleased() {
  if (--objects_ == 0 && running_ && !visible_) End();
}

}  // namespace tabrix::excel::om
