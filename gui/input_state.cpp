// The input state of the program and the mouse test against a rectangle.
#include "gui/input_state.h"

namespace {

InputState input_state;

}  // namespace

InputState& CurrentInput() { return input_state; }

void ResetInputState() { input_state = InputState{}; }

bool InsideSpan(int64_t position, int64_t start, int64_t length) {
  if (position < start || length <= 0) return false;
  // Scripts give any numbers: the distance is taken without overflow.
  return uint64_t(position) - uint64_t(start) < uint64_t(length);
}

int64_t MouseInRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  return InsideSpan(input_state.CursorX, x, width) && InsideSpan(input_state.CursorY, y, height) ? 1 : 0;
}

CurrentControlScope::CurrentControlScope(Control* control) : saved_(input_state.CurrentControl) {
  input_state.CurrentControl = control;
}

CurrentControlScope::~CurrentControlScope() { input_state.CurrentControl = saved_; }
