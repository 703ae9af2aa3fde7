// Translation of SDL events into window events, as a table, and the event path through a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl_events.h"
#include "platform/sdl_window.h"
#include "platform/testing/private_display.h"
#include "platform/testing/scoped_environment.h"
#include "platform/window.h"

namespace {

// The id passed to TranslateSdlEvent as this window's; events carrying another id are dropped.
constexpr uint32_t kWindow = 7;

// Each builder zeroes the whole SDL_Event union first, so every field a case does not set is 0.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y, uint32_t window = kWindow) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.button.windowID = window;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Always a key press; by default no modifiers, an unknown scancode and no repeat.
SDL_Event Key(SDL_Keycode key, uint16_t mod = 0, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, uint8_t repeat = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.windowID = kWindow;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Only the vertical y is set; a flipped direction negates the steps, so 3 becomes -3.
SDL_Event Wheel(int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = kWindow;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

// Sets only the type, leaving windowID 0.
SDL_Event Other(uint32_t type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

SDL_Event WindowClose(uint32_t window) {
  SDL_Event e = Other(SDL_WINDOWEVENT);
  e.window.windowID = window;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e = Other(SDL_MOUSEMOTION);
  e.motion.windowID = kWindow;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// strncpy copies at most size-1 bytes, and the memset left the last byte zero, so the text always
// ends in NUL.
SDL_Event Text(const char* utf8) {
  SDL_Event e = Other(SDL_TEXTINPUT);
  e.text.windowID = kWindow;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// x and y default to -1, which the table expects for events without a position, such as keys,
// wheel and characters.
struct Expected {
  WindowEventKind kind;
  int value = 0;  // key, wheel steps, character or item, by kind
  bool control = false;
  int x = -1, y = -1;
};

TEST(EventTranslationTest, SdlEventsBecomeWindowEvents) {
  // Zero-initialised: keys whose entry is 0 stay ordinary key-downs, as F11 (122) shows.
  ShortcutTable shortcuts{};
  shortcuts[123] = 1;  // F12 -> item 1
  // The events expected, in order; an empty vector means the SDL event is dropped.
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Expected> expected;
  } cases[] = {
      {"close box", WindowClose(kWindow), {{kWindowClose}}},
      {"close box of another window", WindowClose(kWindow + 1), {}},
      {"quit request", Other(SDL_QUIT), {{kWindowClose}}},
      {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20), {{kWindowLeftDown, 0, false, 10, 20}}},
      {"double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 11, 21), {{kWindowLeftDoubleClick, 0, false, 11, 21}}},
      {"third click is a press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 1, 2), {{kWindowLeftDown, 0, false, 1, 2}}},
      {"fourth click is a double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 1, 2), {{kWindowLeftDoubleClick, 0, false, 1, 2}}},
      {"left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6), {{kWindowLeftUp, 0, false, 5, 6}}},
      {"right release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 5, 6), {{kWindowRightUp, 0, false, 5, 6}}},
      {"right press unused", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 5, 6), {}},
      {"middle release unused", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 5, 6), {}},
      {"press in another window", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 6, kWindow + 1), {}},
      {"mouse move", Motion(300, 40), {{kWindowMouseMove, 0, false, 300, 40}}},
      {"wheel away", Wheel(1), {{kWindowWheel, 1}}},
      {"wheel two notches toward", Wheel(-2), {{kWindowWheel, -2}}},
      {"flipped wheel", Wheel(3, SDL_MOUSEWHEEL_FLIPPED), {{kWindowWheel, -3}}},
      {"sideways wheel", Wheel(0), {}},
      {"return", Key(SDLK_RETURN), {{kWindowKeyDown, 13}}},
      {"keypad enter", Key(SDLK_KP_ENTER), {{kWindowKeyDown, 13}}},
      {"backspace", Key(SDLK_BACKSPACE), {{kWindowKeyDown, 8}}},
      {"delete", Key(SDLK_DELETE), {{kWindowKeyDown, 46}}},
      {"left", Key(SDLK_LEFT), {{kWindowKeyDown, 37}}},
      {"up", Key(SDLK_UP), {{kWindowKeyDown, 38}}},
      {"right", Key(SDLK_RIGHT), {{kWindowKeyDown, 39}}},
      {"down", Key(SDLK_DOWN), {{kWindowKeyDown, 40}}},
      {"home", Key(SDLK_HOME), {{kWindowKeyDown, 36}}},
      {"end", Key(SDLK_END), {{kWindowKeyDown, 35}}},
      {"escape", Key(SDLK_ESCAPE), {{kWindowKeyDown, 27}}},
      {"tab", Key(SDLK_TAB), {{kWindowKeyDown, 9}}},
      {"space", Key(SDLK_SPACE), {{kWindowKeyDown, 32}}},
      {"letter a", Key(SDLK_a), {{kWindowKeyDown, 65}}},
      {"letter z", Key(SDLK_z), {{kWindowKeyDown, 90}}},
      {"digit 0", Key(SDLK_0), {{kWindowKeyDown, 48}}},
      {"digit 9", Key(SDLK_9), {{kWindowKeyDown, 57}}},
      {"ctrl+v", Key(SDLK_v, KMOD_LCTRL), {{kWindowKeyDown, 86, true}}},
      {"right ctrl+v", Key(SDLK_v, KMOD_RCTRL), {{kWindowKeyDown, 86, true}}},
      {"shift+v has no ctrl", Key(SDLK_v, KMOD_LSHIFT), {{kWindowKeyDown, 86}}},
      {"letter of a non-latin layout by its place", Key(0x444, 0, SDL_SCANCODE_A), {{kWindowKeyDown, 65}}},
      {"f1", Key(SDLK_F1), {{kWindowKeyDown, 112}}},
      {"f11", Key(SDLK_F11), {{kWindowKeyDown, 122}}},
      {"f12 is the shortcut", Key(SDLK_F12), {{kWindowShortcut, 1}}},
      {"held f12 repeats the shortcut", Key(SDLK_F12, 0, SDL_SCANCODE_F12, 1), {{kWindowShortcut, 1}}},
      {"ctrl+f12 is a key", Key(SDLK_F12, KMOD_LCTRL), {{kWindowKeyDown, 123, true}}},
      {"shift+f12 is a key", Key(SDLK_F12, KMOD_LSHIFT), {{kWindowKeyDown, 123}}},
      {"key without a code", Key(SDLK_MUTE), {}},
      {"typed ascii", Text("a"), {{kWindowCharacter, 'a'}}},
      {"typed latin-1", Text("\xC3\xA9"), {{kWindowCharacter, 0xE9}}},
      {"typed several", Text("ab"), {{kWindowCharacter, 'a'}, {kWindowCharacter, 'b'}}},
      {"typed beyond the basic plane", Text("\xF0\x9F\x98\x80"), {{kWindowCharacter, 0xD83D}, {kWindowCharacter, 0xDE00}}},
      {"key release unused", Other(SDL_KEYUP), {}},
  };
  // Click counts alternate in the table: odd counts (1, 3) give a press and even ones (2, 4) a
  // double click.
  for (const Case& c : cases) {
    std::deque<WindowEvent> out;
    // Appends to out; one SDL event can give several, e.g. typed text gives one event per UTF-16
    // unit, so U+1F600 arrives as 0xD83D then 0xDE00.
    TranslateSdlEvent(c.event, kWindow, shortcuts, out);
    ASSERT_EQ(out.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < out.size(); ++i) {
      const WindowEvent& e = out[i];
      const Expected& x = c.expected[i];
      EXPECT_EQ(e.kind, x.kind) << c.name;
      // Which field is compared depends on the expected kind; other kinds compare 0.
      int value = x.kind == kWindowKeyDown     ? e.key
                  : x.kind == kWindowWheel     ? e.wheel_steps
                  : x.kind == kWindowCharacter ? int(e.character)
                  : x.kind == kWindowShortcut  ? e.item
                                               : 0;
      EXPECT_EQ(value, x.value) << c.name;
      EXPECT_EQ(e.control, x.control) << c.name;
      EXPECT_EQ(e.x, x.x) << c.name;
      EXPECT_EQ(e.y, x.y) << c.name;
    }
  }
}

// Steps through 0..0x200, then from 0x200 jumps to 0x40000000 and goes on up to 0x40000129, the
// keycodes SDL derives from scancodes; each must map to 0..255.
TEST(EventTranslationTest, EveryMappedKeyIsAByteCode) {
  for (SDL_Keycode key = 0; key < 0x4000012A; key = key < 0x200 ? key + 1 : key == 0x200 ? 0x40000000 : key + 1) {
    int code = VirtualKeyFromSdl(key, SDL_SCANCODE_UNKNOWN);
    EXPECT_TRUE(code >= 0 && code <= 255) << key;
  }
}

// Queued events come out in queueing order with no window open; once empty, PollWindowEvent
// returns false and sets kind to kWindowNone.
TEST(WindowEventsTest, QueuedEventsComeFirstAndWorkWithoutAWindow) {
  WindowEvent a;
  a.kind = kWindowKeyDown;
  a.key = 13;
  WindowEvent b;
  b.kind = kWindowShortcut;
  b.item = 1;
  QueueWindowEvent(a);
  QueueWindowEvent(b);
  WindowEvent e;
  ASSERT_TRUE(PollWindowEvent(e));
  EXPECT_EQ(e.kind, kWindowKeyDown);
  EXPECT_EQ(e.key, 13);
  ASSERT_TRUE(PollWindowEvent(e));
  EXPECT_EQ(e.kind, kWindowShortcut);
  EXPECT_FALSE(PollWindowEvent(e));
  EXPECT_EQ(e.kind, kWindowNone);
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Set in SetUp, once the test is not skipped; DISPLAY goes back after TearDown.
  std::optional<ScopedPrivateDisplay> private_display_;
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so the private display is not created.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // The pointer is moved and read back.
    private_display_.emplace();
  }
  // private_display_ is destroyed after this, with the fixture, so the window closes before
  // DISPLAY is restored.
  void TearDown() override { CloseMainWindow(); }
};

TEST_F(MainWindowTest, EventsOfTheWindowArriveTranslatedAndShortcutsApply) {
  ASSERT_TRUE(OpenMainWindow(320, 180, u"events"));
  AddWindowShortcut(123, 1);
  // Drains the events from opening, so only the pushed events are seen below.
  WindowEvent e;
  while (PollWindowEvent(e)) {
  }
  SDL_Window* window = MainSdlWindow();
  ASSERT_NE(window, nullptr);
  const uint32_t id = SDL_GetWindowID(window);
  SDL_Event key;
  std::memset(&key, 0, sizeof key);
  key.type = SDL_KEYDOWN;
  key.key.windowID = id;
  key.key.keysym.sym = SDLK_F12;
  // Both pushed events carry the window's own id, so the translation keeps them and applies the
  // shortcut added for key 123.
  SDL_PushEvent(&key);
  SDL_Event press;
  std::memset(&press, 0, sizeof press);
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = id;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.clicks = 2;
  press.button.x = 30;
  press.button.y = 12;
  SDL_PushEvent(&press);
  std::vector<WindowEvent> got;
  while (PollWindowEvent(e))
    if (e.kind != kWindowMouseMove) got.push_back(e);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, kWindowShortcut);
  EXPECT_EQ(got[0].item, 1);
  EXPECT_EQ(got[1].kind, kWindowLeftDoubleClick);
  EXPECT_EQ(got[1].x, 30);

  // Reopening replaces the window and forgets its shortcuts.
  ASSERT_TRUE(OpenMainWindow(200, 100, u"events"));
  EXPECT_EQ(MainWindowWidth(), 200);
  EXPECT_EQ(MainWindowHeight(), 100);
  while (PollWindowEvent(e)) {
  }
  SDL_Window* second = MainSdlWindow();
  ASSERT_NE(second, nullptr);
  // The new window has a new id; the same F12 sent to it now gives a plain key-down 123, since its
  // shortcuts were forgotten.
  ASSERT_NE(SDL_GetWindowID(second), id);
  key.key.windowID = SDL_GetWindowID(second);
  SDL_PushEvent(&key);
  ASSERT_TRUE(PollWindowEvent(e));
  EXPECT_EQ(e.kind, kWindowKeyDown);
  EXPECT_EQ(e.key, 123);
}

TEST_F(MainWindowTest, WindowIsCentredOnThePrimaryDisplayAndMoves) {
  std::vector<DisplaySize> displays = Displays();
  ASSERT_FALSE(displays.empty());
  // The private display is expected to be 1920 by 1080.
  EXPECT_EQ(displays[0].width, 1920);
  EXPECT_EQ(displays[0].height, 1080);
  ASSERT_TRUE(OpenMainWindow(1600, 900, u"Quorvel"));
  int x = 0, y = 0;
  // Centred: (1920-1600)/2 = 160 and (1080-900)/2 = 90.
  MainWindowPosition(x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 90);
  MoveMainWindow(40, 50);
  WindowEvent e;
  // Events are drained between moving and reading the position.
  while (PollWindowEvent(e)) {
  }
  MainWindowPosition(x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(MainWindowWidth(), 1600);
  // The mouse relative to the window, or -1 when outside it.
  SDL_WarpMouseGlobal(100, 60);
  int mx = 0, my = 0;
  MouseDesktopPosition(mx, my);
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 60);
  // With the window at (40, 50), desktop (100, 60) is (60, 10) inside it.
  MouseWindowPosition(mx, my);
  EXPECT_EQ(mx, 60);
  EXPECT_EQ(my, 10);
  // (5, 5) is left of and above the window at (40, 50), so both coordinates read -1.
  SDL_WarpMouseGlobal(5, 5);
  MouseWindowPosition(mx, my);
  EXPECT_EQ(mx, -1);
  EXPECT_EQ(my, -1);
}

TEST_F(MainWindowTest, ClipboardCarriesUtf16Text) {
  ASSERT_TRUE(OpenMainWindow(100, 100, u"clip"));
  ASSERT_TRUE(SetClipboardText(u"Grüße \u20AC"));
  EXPECT_EQ(ClipboardText(), u"Grüße \u20AC");
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; empty values are passed over (row 4 gives
// de); the language ends at '_' or '@'; C, POSIX and unset give empty.
TEST(DesktopTest, UserLanguageFromTheEnvironment) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "en"},
      {"fr_FR@euro", "en_GB", "de_DE", "fr"},
      {"", "", "de_AT", "de"},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // All three variables go back when each iteration ends.
    const ScopedEnvironment all("LC_ALL", c.lc_all);
    const ScopedEnvironment messages("LC_MESSAGES", c.lc_messages);
    const ScopedEnvironment lang("LANG", c.lang);
    EXPECT_EQ(UserLanguage(), c.language) << (c.lang ? c.lang : "none");
  }
}

TEST(DesktopTest, LocalDateTimeIsPlausible) {
  LocalDateTime now = CurrentLocalDateTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  // Up to 60 admits a leap second.
  EXPECT_TRUE(now.second >= 0 && now.second <= 60);
}

}  // namespace
