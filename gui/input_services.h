// What the input pass asks of the desktop beyond the window event itself, as a table of procedures:
// the mouse in the main window (for passes whose event carries no position) and the clipboard's text.
// The real window's procedures by default; tests install their own.
#pragma once

#include <string>

struct GuiInputServices {
  // The mouse in the main window's inner area; -1, -1 when it is outside.
  void (*mouse_position)(int& x, int& y) = nullptr;
  // The clipboard's text, "" when it holds none.
  std::u16string (*clipboard_text)() = nullptr;
};

// The table in force: the real window's unless a test installed another.
GuiInputServices& CurrentGuiInputServices();
// The real window's table.
GuiInputServices WindowInputServices();

// Installs `services` while it lives and restores the previous table afterwards.
class ScopedGuiInputServices {
 public:
  explicit ScopedGuiInputServices(const GuiInputServices& services);
  ~ScopedGuiInputServices();
  ScopedGuiInputServices(const ScopedGuiInputServices&) = delete;
  ScopedGuiInputServices& operator=(const ScopedGuiInputServices&) = delete;

 private:
  GuiInputServices previous_;
};
