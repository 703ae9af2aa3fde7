// The main window on SDL: opening and replacing it, placing it, shortcuts, events without waiting,
// mouse, displays, clipboard, the user's language and the local time.
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "platform/core/utf.h"
#include "platform/gl_surface.h"
#include "platform/sdl_events.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

struct WindowState {
  bool video_tried = false;
  bool video_started = false;
  // What the video system put on SIGINT and SIGTERM as it started (see VideoSystemSignalHandler).
  const void* interrupt_handler = nullptr;
  const void* terminate_handler = nullptr;
  SDL_Window* window = nullptr;
  ShortcutTable shortcuts{};
  std::deque<WindowEvent> queued;      // placed by QueueWindowEvent
  std::deque<WindowEvent> translated;  // the rest of one SDL event's translation
};

WindowState& State() {
  static WindowState state;
  return state;
}

// Window events after which the window shows no longer what was last swapped onto it.
bool LosesWindowContents(uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

// The procedure that takes `signal`, nullptr where the signal has the default or is ignored.
const void* SignalHandler(int signal) {
  struct sigaction action {};
  if (sigaction(signal, nullptr, &action) != 0) return nullptr;
  if (action.sa_flags & SA_SIGINFO) return reinterpret_cast<const void*>(action.sa_sigaction);
  if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return nullptr;
  return reinterpret_cast<const void*>(action.sa_handler);
}

}  // namespace

bool StartVideo() {
  WindowState& s = State();
  if (s.video_tried) return s.video_started;
  s.video_tried = true;
  // A borderless window can only be moved by the program itself where the X11 driver runs it.
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Its events start with it, and with them its own handlers of the signals that ask a program to
  // quit, on those that have the default: they are told apart from the program's by what was there
  // before.
  const bool interrupt_unhandled = SignalHandler(SIGINT) == nullptr;
  const bool terminate_unhandled = SignalHandler(SIGTERM) == nullptr;
  bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!started && !chosen) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  // Drivers that show nothing to anyone do not count as a display.
  if (started) {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      started = false;
    }
  }
  s.video_started = started;
  // A video system that did not start, or was ended again, put back what it replaced.
  if (started && interrupt_unhandled) s.interrupt_handler = SignalHandler(SIGINT);
  if (started && terminate_unhandled) s.terminate_handler = SignalHandler(SIGTERM);
  return started;
}

const void* VideoSystemSignalHandler(int signal) {
  if (signal == SIGINT) return State().interrupt_handler;
  if (signal == SIGTERM) return State().terminate_handler;
  return nullptr;
}

SDL_Window* MainSdlWindow() { return State().window; }

bool OpenMainWindow(int width, int height, std::u16string_view title) {
  CloseMainWindow();
  if (width <= 0 || height <= 0 || !StartVideo()) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow(Utf16ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                        SDL_WINDOWPOS_CENTERED_DISPLAY(0), width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (!window) return false;
  State().window = window;
  State().shortcuts.fill(0);
  State().translated.clear();
  SDL_StartTextInput();
  return true;
}

void CloseMainWindow() {
  WindowState& s = State();
  if (!s.window) return;
  CloseWindowSurface();
  SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.translated.clear();
}

bool MainWindowIsOpen() { return State().window != nullptr; }

int MainWindowWidth() {
  int w = 0, h = 0;
  if (SDL_Window* window = State().window) SDL_GetWindowSize(window, &w, &h);
  return w;
}

int MainWindowHeight() {
  int w = 0, h = 0;
  if (SDL_Window* window = State().window) SDL_GetWindowSize(window, &w, &h);
  return h;
}

void MainWindowPosition(int& x, int& y) {
  x = y = 0;
  if (SDL_Window* window = State().window) SDL_GetWindowPosition(window, &x, &y);
}

void MoveMainWindow(int x, int y) {
  if (SDL_Window* window = State().window) SDL_SetWindowPosition(window, x, y);
}

void MinimiseMainWindow() {
  if (SDL_Window* window = State().window) SDL_MinimizeWindow(window);
}

void AddWindowShortcut(int virtual_key, int item) {
  if (virtual_key < 0 || virtual_key > 255) return;
  State().shortcuts[static_cast<size_t>(virtual_key)] = item;
}

bool PollWindowEvent(WindowEvent& event) {
  WindowState& s = State();
  event = WindowEvent{};
  if (!s.queued.empty()) {
    event = s.queued.front();
    s.queued.pop_front();
    return true;
  }
  if (s.translated.empty() && s.window) {
    uint32_t id = SDL_GetWindowID(s.window);
    SDL_Event raw;
    while (s.translated.empty() && SDL_PollEvent(&raw)) {
      if (raw.type == SDL_WINDOWEVENT && raw.window.windowID == id && LosesWindowContents(raw.window.event))
        RedrawWindowSurface();
      TranslateSdlEvent(raw, id, s.shortcuts, s.translated);
    }
  }
  if (s.translated.empty()) return false;
  event = s.translated.front();
  s.translated.pop_front();
  return true;
}

void QueueWindowEvent(const WindowEvent& event) { State().queued.push_back(event); }

void MouseDesktopPosition(int& x, int& y) {
  x = y = 0;
  if (StartVideo()) SDL_GetGlobalMouseState(&x, &y);
}

void MouseWindowPosition(int& x, int& y) {
  x = y = -1;
  SDL_Window* window = State().window;
  if (!window) return;
  int mx = 0, my = 0, wx = 0, wy = 0, w = 0, h = 0;
  SDL_GetGlobalMouseState(&mx, &my);
  SDL_GetWindowPosition(window, &wx, &wy);
  SDL_GetWindowSize(window, &w, &h);
  mx -= wx;
  my -= wy;
  if (mx < 0 || my < 0 || mx >= w || my >= h) return;
  x = mx;
  y = my;
}

bool ControlKeyDown() {
  if (!State().video_started) return false;
  return (SDL_GetModState() & KMOD_CTRL) != 0;
}

std::vector<DisplaySize> Displays() {
  std::vector<DisplaySize> displays;
  if (!StartVideo()) return displays;
  // SDL lists the primary display first.
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back({bounds.w, bounds.h});
  }
  return displays;
}

std::u16string ClipboardText() {
  if (!StartVideo()) return u"";
  char* text = SDL_GetClipboardText();
  if (!text) return u"";
  std::u16string result = Utf8ToUtf16(text);
  SDL_free(text);
  return result;
}

bool SetClipboardText(std::u16string_view text) {
  return StartVideo() && SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

std::string UserLanguage() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return "";
  std::string language;
  for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (language == "c" || language == "posix") return "";
  return language;
}

LocalDateTime CurrentLocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  LocalDateTime result;
  if (!localtime_r(&now, &parts)) return result;
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  return result;
}
