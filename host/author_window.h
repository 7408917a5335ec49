// The window actions of a session script, done to the authoring window through the window
// manager as a person (or a testing tool) would: choosing from the category combo, ticking
// sub-items, pressing buttons by caption, editing a weight in place, typing the description,
// closing. Texts are UTF-8; the window's are GBK. Each action throws std::runtime_error when
// the window or control it needs is not there.
#pragma once

#include <string>

#include "platform/win/win_types.h"

class AuthoringWindow {
 public:
  // The authoring window now on the screen; throws when there is none.
  static AuthoringWindow Find();

  void Choose(const std::string& category) const;
  void Tick(const std::string& sub_item, bool checked) const;
  void Press(const std::string& caption) const;
  void Drop(const std::string& caption) const;
  void Weight(int row, const std::string& value) const;
  void Type(const std::string& text) const;
  void Close() const;
  void Print() const;
  HWND handle() const { return hwnd_; }
  // Whether an authoring window is on the screen.
  static bool IsOpen();

 private:
  explicit AuthoringWindow(HWND hwnd) : hwnd_(hwnd) {}
  HWND Child(const char* class_name, int id) const;

  HWND hwnd_;
};
