// The game's way to the interface's controls: each call goes to the installed procedure, if any.
#include "game/game_controls.h"

namespace {

// The pointer is kept as given and never copied or freed; nullptr drops every write.
const GameControls* installed = nullptr;

}  // namespace

// Takes effect from the next call on; nullptr uninstalls.
void SetGameControls(const GameControls* controls) { installed = controls; }

void SetGameControlVariable(int64_t control, std::u16string_view name, std::u16string_view text) {
  // Each call checks both the table and its own entry, so a partly filled table works: a missing
  // setter does nothing, and a missing reader gives empty text, 0 or false.
  if (installed && installed->set_variable) installed->set_variable(control, name, text);
}

std::u16string GameControlVariable(int64_t control, std::u16string_view name) {
  return installed && installed->variable ? installed->variable(control, name) : std::u16string();
}

void SetGameControlValue(int64_t control, int64_t value) {
  if (installed && installed->set_value) installed->set_value(control, value);
}

int64_t GameControlValue(int64_t control) {
  return installed && installed->value ? installed->value(control) : 0;
}

void ShowGameControl(int64_t control) {
  // Showing and hiding share set_hidden, and enabling and disabling share set_disabled; only the
  // flag passed differs.
  if (installed && installed->set_hidden) installed->set_hidden(control, false);
}

void HideGameControl(int64_t control) {
  if (installed && installed->set_hidden) installed->set_hidden(control, true);
}

void EnableGameControl(int64_t control) {
  if (installed && installed->set_disabled) installed->set_disabled(control, false);
}

void DisableGameControl(int64_t control) {
  if (installed && installed->set_disabled) installed->set_disabled(control, true);
}

// False without a procedure, so with no interface no control counts as shown.
bool GameControlShown(int64_t control) { return installed && installed->shown && installed->shown(control); }

bool GameControlDisabled(int64_t control) {
  return installed && installed->disabled && installed->disabled(control);
}

void RebuildGameInterface() {
  if (installed && installed->rebuild) installed->rebuild();
}
