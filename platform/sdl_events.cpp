// SDL events -> window events: mouse buttons and double clicks, wheel notches, keys as Windows
// virtual-key codes with the Ctrl state, shortcuts, and typed text as UTF-16 units.
#include "platform/sdl_events.h"

#include "platform/core/utf.h"

// SDL letter keycodes are lowercase ASCII, while virtual-key codes use uppercase. For example, 'q'
// (113) becomes 'Q' (81). Digit keycodes already equal their virtual-key codes, 48 to 57.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  if (key >= 'a' && key <= 'z') return static_cast<int>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<int>(key);
  switch (key) {
    // Left and right modifier keys collapse to one code each. Keypad Enter shares Return's 13.
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    case SDLK_KP_1: return 97;
    case SDLK_KP_2: return 98;
    case SDLK_KP_3: return 99;
    case SDLK_KP_4: return 100;
    case SDLK_KP_5: return 101;
    case SDLK_KP_6: return 102;
    case SDLK_KP_7: return 103;
    case SDLK_KP_8: return 104;
    case SDLK_KP_9: return 105;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_F1: return 112;
    case SDLK_F2: return 113;
    case SDLK_F3: return 114;
    case SDLK_F4: return 115;
    case SDLK_F5: return 116;
    case SDLK_F6: return 117;
    case SDLK_F7: return 118;
    case SDLK_F8: return 119;
    case SDLK_F9: return 120;
    case SDLK_F10: return 121;
    case SDLK_F11: return 122;
    case SDLK_F12: return 123;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    // The punctuation keys map by the keycode the layout produces, not by their position.
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: break;
  }
  // Layouts whose letter keys give no Latin letter still have them where the letters would be.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // The digits are tested separately from 0 because SDL places SDL_SCANCODE_0 after
  // SDL_SCANCODE_9. For example, the scancode of 3 gives '1' + 2 = '3'.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return '0';
  // TranslateSdlEvent drops key presses that return 0.
  return 0;
}

namespace {

// Builds an event of the given kind and position, leaving every other field at its default. Events
// that carry no position pass -1, -1.
WindowEvent At(WindowEventKind kind, int x, int y) {
  WindowEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event, uint32_t window_id, const ShortcutTable& shortcuts,
                       std::deque<WindowEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
      // SDL_QUIT names no window, so it always becomes this window's close.
      out.push_back(At(kWindowClose, -1, -1));
      return;
    case SDL_WINDOWEVENT:
      // Close requests for other windows are ignored here.
      if (event.window.windowID == window_id && event.window.event == SDL_WINDOWEVENT_CLOSE)
        out.push_back(At(kWindowClose, -1, -1));
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID == window_id) out.push_back(At(kWindowMouseMove, event.motion.x, event.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
      // Only left presses are reported; a right press is dropped and only its release is sent.
      // SDL's click count picks the kind: counts 1 and 3 give kLeftDown, counts 2 and 4 give a
      // double click.
      if (event.button.windowID != window_id || event.button.button != SDL_BUTTON_LEFT) return;
      // Every second click of a run is the double click, as on the system this imitates.
      out.push_back(At(event.button.clicks % 2 == 0 ? kWindowLeftDoubleClick : kWindowLeftDown, event.button.x,
                       event.button.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != window_id) return;
      // A middle-button release or any other button's release is dropped.
      if (event.button.button == SDL_BUTTON_LEFT)
        out.push_back(At(kWindowLeftUp, event.button.x, event.button.y));
      else if (event.button.button == SDL_BUTTON_RIGHT)
        out.push_back(At(kWindowRightUp, event.button.x, event.button.y));
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.windowID != window_id) return;
      // Only vertical notches are used. A flipped device is negated so that a given sign always
      // means the same direction. A purely horizontal scroll gives 0 steps and is dropped.
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) return;
      WindowEvent e = At(kWindowWheel, -1, -1);
      e.wheel_steps = steps;
      out.push_back(e);
      return;
    }
    case SDL_KEYDOWN: {
      if (event.key.windowID != window_id) return;
      int key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
      // This keeps the value a valid index into the 256-entry table and drops keys that have no
      // code.
      if (key <= 0 || key > 255) return;
      uint16_t mod = event.key.keysym.mod;
      // The shortcut fires only with Ctrl, Shift and Alt all released. For example, if the table
      // maps F5 (116) to item 7, F5 sends shortcut 7, while Ctrl+F5 sends key 116 with control
      // set.
      if (shortcuts[static_cast<size_t>(key)] != 0 && (mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) == 0) {
        // The shortcut replaces the key press, automatic repeats included.
        WindowEvent e = At(kWindowShortcut, -1, -1);
        e.item = shortcuts[static_cast<size_t>(key)];
        out.push_back(e);
        return;
      }
      WindowEvent e = At(kWindowKeyDown, -1, -1);
      e.key = key;
      // Only Ctrl is passed on; Shift and Alt are not reported with the key.
      e.control = (mod & KMOD_CTRL) != 0;
      out.push_back(e);
      return;
    }
    case SDL_TEXTINPUT: {
      if (event.text.windowID != window_id) return;
      // One event per UTF-16 unit, so a character outside the Basic Multilingual Plane arrives as
      // two events, a surrogate pair.
      for (char16_t unit : Utf8ToUtf16(event.text.text)) {
        WindowEvent e = At(kWindowCharacter, -1, -1);
        e.character = unit;
        out.push_back(e);
      }
      return;
    }
    // Key releases, motion in other windows and every other event type add nothing.
    default:
      return;
  }
}
