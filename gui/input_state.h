// The input state of one pass: what the window event made of the mouse and the buttons, the pressed
// event area, the text being edited, the control whose scripts run now, and the key bindings. Written
// by the input pass and the control dispatch, read by the dispatch, the drawing and the host functions.
//
// Every control reference here is cleared when its control is freed (ForgetControlReferences), so a
// reference is either null or names a live control.
#pragma once

#include <array>
#include <cstdint>

struct Control;
struct ControlEvent;

// The event bits a pass can carry; the dispatch derives enter, leave, click and pulled from them.
enum InputFlagBit : int64_t {
  kInputMouseMove = 1,
  kInputMouseWheel = 2,
  kInputMouseDown = 16,
  kInputMouseUp = 32,
  kInputMousePushed = 64,
  kInputMouseDoubleClick = 512,
};

// A held left button repeats MousePushed this long after the press, then at every interval.
inline constexpr int64_t kPushRepeatDelayMs = 400;
inline constexpr int64_t kPushRepeatIntervalMs = 100;
// The tooltip appears on the first pass this long after the last mouse movement (401 ms and later).
inline constexpr int64_t kTooltipDelayMs = 400;

struct PressedArea {
  Control* control = nullptr;  // none when no area is pressed
  int64_t area = 0;            // index into the control type's event areas
};

struct KeyBinding {
  Control* control = nullptr;  // none: the key is unbound
  const ControlEvent* event = nullptr;
};

inline constexpr int kKeyBindingCount = 256;

struct InputState {
  int64_t InputFlags = 0;
  int64_t CursorX = -1, CursorY = -1;  // the mouse in the window's inner area, -1 outside
  int64_t RelativeMouseX = 0, RelativeMouseY = 0;  // the mouse relative to the origin of the level walked
  int64_t WheelSteps = 0;   // notches of the last wheel event, away from the user positive
  int64_t RepeatDue = 0;    // clock time of the next MousePushed while the button is held; 0 none
  int64_t HoverStart = 0;   // clock time of the last mouse movement
  PressedArea Pressed;
  Control* EditedControl = nullptr;
  int64_t EditedSlot = 0;   // slot of the edited String variable in the edited control's frame
  int64_t TextCursor = 0;   // in UTF-16 units, 0 before the first
  // Whether the control dispatch walking the trees has come to the edited control since editing
  // started or the walk began: a control the walk does not reach (on a page of a panel that is not
  // chosen, under a condition that fails) is not drawn either.
  bool EditedReached = false;
  Control* CurrentControl = nullptr;  // whose scripts run now
  // The origin the drawing last gave a control (ParentX, ParentY).
  int64_t DrawOriginX = 0, DrawOriginY = 0;
  std::array<KeyBinding, kKeyBindingCount> KeyBindings{};
};

// The one input state of the program.
InputState& CurrentInput();
// Back to the state of a fresh start (for tests and a new design load).
void ResetInputState();

// start <= position < start + length, for any numbers a script gives (no overflow).
bool InsideSpan(int64_t position, int64_t start, int64_t length);
// 1 when x <= CursorX < x + width and y <= CursorY < y + height.
int64_t MouseInRect(int64_t x, int64_t y, int64_t width, int64_t height);

// Runs the scripts of `control` with it as the current control, and restores the previous one at the
// end of the scope, so a control's event fired in the middle of another's walk (the tooltip shown
// from the dispatch) does not change whose scripts the walk runs.
class CurrentControlScope {
 public:
  explicit CurrentControlScope(Control* control);
  ~CurrentControlScope();
  CurrentControlScope(const CurrentControlScope&) = delete;
  CurrentControlScope& operator=(const CurrentControlScope&) = delete;

 private:
  Control* saved_;
};
