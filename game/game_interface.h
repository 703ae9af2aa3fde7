// The card game's narrow way to the interface and the session: the rules address windows and controls
// only by their fixed numbers, through a table of procedures the client fills in (tests install a
// fake). Every entry may be left empty: then showing and setting do nothing and every query answers
// as for an empty control (hidden, value 0, empty text), so the rules run headless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/interface_numbers.h"

struct GameInterface {
  void (*show_control)(int64_t control) = nullptr;
  void (*hide_control)(int64_t control) = nullptr;
  bool (*control_hidden)(int64_t control) = nullptr;
  // A control's script variable ("Text", "Title", "Image", "X", ...) as text.
  void (*set_control_variable)(int64_t control, std::u16string_view name, std::u16string_view text) = nullptr;
  std::u16string (*control_variable)(int64_t control, std::u16string_view name) = nullptr;
  // A control's integer value.
  void (*set_control_value)(int64_t control, int64_t value) = nullptr;
  int64_t (*control_value)(int64_t control) = nullptr;
  // The session: the server connection (0 none), the tutorial step (0 outside), the game-tips switch.
  int64_t (*connection)() = nullptr;
  int64_t (*tutorial_step)() = nullptr;
  int64_t (*game_tips)() = nullptr;
  // A control's disabled state (a window passes it down to its children).
  void (*set_control_disabled)(int64_t control, bool disabled) = nullptr;
  bool (*control_disabled)(int64_t control) = nullptr;
  // The tutorial moves its step on (the session keeps it) and, when left, has every window built again.
  void (*set_tutorial_step)(int64_t step) = nullptr;
  void (*rebuild_interface)() = nullptr;
};

// Installs the table (copied); an empty table restores the headless default.
void SetGameInterface(const GameInterface& table);
const GameInterface& CurrentGameInterface();

// The calls the rules make; each is safe with an empty entry.
void ShowGameControl(int64_t control);
void HideGameControl(int64_t control);
bool IsGameControlHidden(int64_t control);
void SetGameControlVariable(int64_t control, std::u16string_view name, std::u16string_view text);
std::u16string GameControlVariable(int64_t control, std::u16string_view name);
void SetGameControlValue(int64_t control, int64_t value);
int64_t GameControlValue(int64_t control);
int64_t GameConnection();
int64_t GameTutorialStep();
int64_t GameTipsEnabled();
void DisableGameControl(int64_t control);
void EnableGameControl(int64_t control);
bool IsGameControlDisabled(int64_t control);
void SetGameTutorialStep(int64_t step);
void RebuildInterface();

// The sprite number a control's "Image" names for frame 0 of a graphic, in decimal ("-1" for none).
std::u16string PictureImageText(int64_t graphic);
