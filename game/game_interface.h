// The card game's narrow way to the interface and the session: the rules address windows and controls
// only by their fixed numbers, through a table of procedures the client fills in (tests install a
// fake). Every entry may be left empty: then showing and setting do nothing and every query answers
// as for an empty control (hidden, value 0, empty text), so the rules run headless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The windows and controls the rules touch.
inline constexpr int64_t kAttackWindow = 7;
inline constexpr int64_t kOpeningDrawWindow = 12;
inline constexpr int64_t kSmashWindow = 30;
inline constexpr int64_t kPickWindow = 41;
inline constexpr int64_t kPickFirstCard = 42;
inline constexpr int64_t kPickSecondCard = 43;
inline constexpr int64_t kPickButton = 45;
inline constexpr int64_t kDoubleChanceWindow = 62;
inline constexpr int64_t kHintWindow = 74;
inline constexpr int64_t kHintText = 75;
inline constexpr int64_t kHintFirstPicture = 76;  // 76..84
inline constexpr int64_t kMissionWindow = 96;
inline constexpr int64_t kMissionFirstCard = 97;  // 97..100
inline constexpr int64_t kMissionFirstMark = 101;  // 101..104
inline constexpr int64_t kMissionMarks = 4;
inline constexpr int64_t kNinthOfficerWindow = 106;
inline constexpr int64_t kJoinRequestWindow = 135;
inline constexpr int64_t kResultWindow = 139;
inline constexpr int64_t kTutorialWindow = 161;

// The animated value of the mission window's x position (the hint window's is kHintPanelValue).
inline constexpr int64_t kMissionPanelValue = 7;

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
void ShowControl(int64_t control);
void HideControl(int64_t control);
bool IsControlHidden(int64_t control);
void SetGameControlVariable(int64_t control, std::u16string_view name, std::u16string_view text);
std::u16string ControlVariable(int64_t control, std::u16string_view name);
void SetGameControlValue(int64_t control, int64_t value);
int64_t ControlValue(int64_t control);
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
