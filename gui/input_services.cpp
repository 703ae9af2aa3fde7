// The desktop services of the input pass.
#include "gui/input_services.h"

#include "platform/window.h"

// The real window's table, built from the platform window's procedures for the mouse position and
// the clipboard text.
GuiInputServices WindowInputServices() {
  GuiInputServices services;
  services.mouse_position = MouseWindowPosition;
  services.clipboard_text = ClipboardText;
  return services;
}

GuiInputServices& CurrentGuiInputServices() {
  // Built on first use; scopes overwrite this one object in place, so every caller sees the table
  // installed last.
  static GuiInputServices services = WindowInputServices();
  return services;
}

// The table in force is copied before the new one goes in, so nested scopes restore in reverse
// order.
ScopedGuiInputServices::ScopedGuiInputServices(const GuiInputServices& services)
    : previous_(CurrentGuiInputServices()) {
  CurrentGuiInputServices() = services;
}

ScopedGuiInputServices::~ScopedGuiInputServices() { CurrentGuiInputServices() = previous_; }
