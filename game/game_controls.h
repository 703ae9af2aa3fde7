// The interface as the card game sees it: controls named by their fixed numbers, with their script
// variables, integer values and the hidden and disabled states. The game never holds a control; the
// client installs the procedures that reach the real controls, and tests install a recording fake, so
// every rule and the tutorial run headless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct GameControls {
  void (*set_variable)(int64_t control, std::u16string_view name, std::u16string_view text) = nullptr;
  std::u16string (*variable)(int64_t control, std::u16string_view name) = nullptr;
  void (*set_value)(int64_t control, int64_t value) = nullptr;
  int64_t (*value)(int64_t control) = nullptr;
  void (*set_hidden)(int64_t control, bool hidden) = nullptr;
  void (*set_disabled)(int64_t control, bool disabled) = nullptr;
  bool (*shown)(int64_t control) = nullptr;
  bool (*disabled)(int64_t control) = nullptr;
  // Builds every window of the interface again (leaving the tutorial puts each back to its start).
  void (*rebuild)() = nullptr;
};

// Installs the procedures (nullptr, the start: no interface; writes are dropped, reads give "" and 0).
// The caller keeps the table alive while it is installed.
void SetGameControls(const GameControls* controls);

void SetGameControlVariable(int64_t control, std::u16string_view name, std::u16string_view text);
std::u16string GameControlVariable(int64_t control, std::u16string_view name);
void SetGameControlValue(int64_t control, int64_t value);
int64_t GameControlValue(int64_t control);
void ShowGameControl(int64_t control);
void HideGameControl(int64_t control);
void EnableGameControl(int64_t control);
void DisableGameControl(int64_t control);
bool GameControlShown(int64_t control);
bool GameControlDisabled(int64_t control);
void RebuildGameInterface();
