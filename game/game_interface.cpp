// The interface table and the safe calls through it.
#include "game/game_interface.h"

#include "gui/graphic.h"
#include "script/number_text.h"

namespace {

// A function-local static, built on first use with every entry nullptr, so calls before
// SetGameInterface already run headless.
GameInterface& Table() {
  static GameInterface table;
  return table;
}

}  // namespace

// The whole table is copied by assignment; later changes to the caller's table have no effect
// until it is installed again.
void SetGameInterface(const GameInterface& table) { Table() = table; }

// A reference to the live table; it reflects any later SetGameInterface.
const GameInterface& CurrentGameInterface() { return Table(); }

void ShowControl(int64_t control) {
  if (Table().show_control) Table().show_control(control);
}

void HideControl(int64_t control) {
  if (Table().hide_control) Table().hide_control(control);
}

// With no procedure a control counts as hidden, the same as an empty control.
bool IsControlHidden(int64_t control) { return Table().control_hidden ? Table().control_hidden(control) : true; }

void SetGameControlVariable(int64_t control, std::u16string_view name, std::u16string_view text) {
  if (Table().set_control_variable) Table().set_control_variable(control, name, text);
}

std::u16string ControlVariable(int64_t control, std::u16string_view name) {
  return Table().control_variable ? Table().control_variable(control, name) : std::u16string();
}

void SetGameControlValue(int64_t control, int64_t value) {
  if (Table().set_control_value) Table().set_control_value(control, value);
}

// The value queries, the connection, the tutorial step and the tips switch all answer 0 without an
// entry, so headless play counts as offline and outside the tutorial.
int64_t ControlValue(int64_t control) { return Table().control_value ? Table().control_value(control) : 0; }

int64_t GameConnection() { return Table().connection ? Table().connection() : 0; }

int64_t GameTutorialStep() { return Table().tutorial_step ? Table().tutorial_step() : 0; }

int64_t GameTipsEnabled() { return Table().game_tips ? Table().game_tips() : 0; }

void DisableGameControl(int64_t control) {
  if (Table().set_control_disabled) Table().set_control_disabled(control, true);
}

void EnableGameControl(int64_t control) {
  if (Table().set_control_disabled) Table().set_control_disabled(control, false);
}

bool IsGameControlDisabled(int64_t control) {
  // Without a procedure no control counts as disabled.
  return Table().control_disabled ? Table().control_disabled(control) : false;
}

void SetGameTutorialStep(int64_t step) {
  if (Table().set_tutorial_step) Table().set_tutorial_step(step);
}

void RebuildInterface() {
  if (Table().rebuild_interface) Table().rebuild_interface();
}

// Uses the sprite of frame 0; a sprite of 0 means there is none and gives "-1", any other is
// written in decimal by IntegerAsText.
std::u16string PictureImageText(int64_t graphic) {
  Picture sprite = GraphicSprite(graphic, 0);
  return sprite == 0 ? std::u16string(u"-1") : IntegerAsText(sprite);
}
