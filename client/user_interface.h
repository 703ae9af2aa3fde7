// Interface construction: every window of the client and every control in it, created from the
// design's control types with fixed numbers and parameter texts, in the stacking order of the screen.
//
// What building asks of the GUI framework and the game goes through InterfaceOps, a table of
// procedures: the real framework by default (user_interface_gui.cpp), a recording fake in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The numbers of the controls and of the sliding windows' animated values it creates.
#include "game/interface_numbers.h"

struct InterfaceOps {
  // ---- Checked before every creation, so that a bad design ends through the report window.
  bool (*type_exists)(std::u16string_view type) = nullptr;
  // Why the type's declaration rejects `parameters` (too many arguments, a type mismatch, a text that
  // does not compile); "" when it takes them.
  std::u16string (*parameter_error)(std::u16string_view type, std::u16string_view parameters) = nullptr;

  // ---- The framework's creation and state operations.
  // The new control's number (its own handle for -1), or -1 when nothing was created.
  int64_t (*create_control)(int64_t number, std::u16string_view type, std::u16string_view parameters) = nullptr;
  // Whether anything was pushed (a control without children or items pushes nothing).
  bool (*push_context)(int64_t control, int64_t item) = nullptr;
  void (*pop_context)() = nullptr;
  int64_t (*add_item)(int64_t control, int64_t position, std::u16string_view parameters) = nullptr;
  void (*set_item_disabled)(int64_t control, int64_t index, int64_t disabled) = nullptr;
  void (*set_item_value)(int64_t control, int64_t index, int64_t value) = nullptr;
  void (*set_hidden)(int64_t control, int64_t hidden) = nullptr;
  void (*set_disabled)(int64_t control, int64_t disabled) = nullptr;
  void (*set_value)(int64_t control, int64_t value) = nullptr;
  std::u16string (*get_variable)(int64_t control, std::u16string_view name) = nullptr;
  void (*set_variable)(int64_t control, std::u16string_view name, std::u16string_view text) = nullptr;
  void (*set_tooltip)(int64_t control, std::u16string_view text) = nullptr;
  void (*bind_key)(int64_t key, int64_t control, std::u16string_view event) = nullptr;
  // A value with the cosine easing starting at `start`, and a value's current value.
  void (*create_animated_value)(int64_t number, float start) = nullptr;
  float (*animated_value_now)(int64_t number) = nullptr;

  // ---- What the game supplies.
  // The match music chooses its track for the current situation at the configured volume.
  void (*update_music)() = nullptr;
  // The board's width, height and top.
  void (*board)(int64_t& width, int64_t& height, int64_t& top) = nullptr;
  // The sprite number of frame 0 of picture slot `slot`.
  int64_t (*picture_sprite)(int64_t slot) = nullptr;
  // The sprite number of frame 0 of the picture of the card definition named `name`; -1 when there
  // is no such definition.
  int64_t (*card_sprite)(std::u16string_view name) = nullptr;
};

// The table in force; the real framework's until a test replaces it.
InterfaceOps& CurrentInterfaceOps();
// The framework's and the game's own operations.
InterfaceOps RealInterfaceOps();

// Why the control type named `type` would not take `parameters` as a control's parameter text: it
// does not compile, passes more arguments than the type declares, or passes one of another type
// ("" when it fits). Checked the way a new control receives them, in a copy of the type's frame.
std::u16string ParameterTextError(std::u16string_view type, std::u16string_view parameters);

// Builds (or builds again, replacing every control in place) the whole interface: the four icons of
// the top strip and the 23 windows. Leaves the main menu, the icons and the three sliding windows in
// view. A control type the design lacks, or a parameter text its type rejects, ends the program
// through the design error report (in tests: building stops after the report).
void BuildUserInterface();
