// The fatal report window: a 400 x 300 utility window centred over the program's window, showing the
// report read-only and scrollable (wheel, arrows, page keys, Home, End). Every other event is dropped;
// the close request of any window ends the program at once with exit code 1, nothing saved.
#include "platform/report_window.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/utf.h"
#include "platform/report_view.h"
#include "platform/sdl_window.h"

namespace {

[[noreturn]] void ReportToStandardError(std::u16string_view title, std::u16string_view text) {
  std::fprintf(stderr, "%s\n%s\n", Utf16ToUtf8(title).c_str(), Utf16ToUtf8(text).c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void Show(SDL_Window* window, const ReportView& view) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kReportWidth, kReportHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (!canvas) return;
  view.Draw(static_cast<uint32_t*>(canvas->pixels), canvas->pitch / 4);
  SDL_BlitSurface(canvas, nullptr, target, nullptr);
  SDL_FreeSurface(canvas);
  SDL_UpdateWindowSurface(window);
}

struct SdlReportWindow : FatalReportWindow {
  void ShowAndEnd(std::u16string_view title, std::u16string_view text) override {
    if (!StartVideo()) ReportToStandardError(title, text);
    int x = int(SDL_WINDOWPOS_CENTERED_DISPLAY(0)), y = x;
    if (SDL_Window* main = MainSdlWindow()) {
      int mx = 0, my = 0, mw = 0, mh = 0;
      SDL_GetWindowPosition(main, &mx, &my);
      SDL_GetWindowSize(main, &mw, &mh);
      x = mx + (mw - kReportWidth) / 2;
      y = my + (mh - kReportHeight) / 2;
    }
    // Made hidden and shown only when drawn: the first surface of a window can make the video layer
    // recreate it (an accelerated window surface needs a window of its renderer's kind), and a close
    // request sent to the window mapped before would reach a window that is gone. A few lines of text
    // need no renderer: the plain surface keeps the window as it was made wherever the choice is
    // still open.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow(Utf16ToUtf8(title).c_str(), x, y, kReportWidth, kReportHeight,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_UTILITY);
    if (!window) ReportToStandardError(title, text);
    ReportView view;
    // Without a font the window would stay blank: the text goes to standard error as well.
    if (!view.HasFont()) std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
    view.SetText(text);
    SDL_GetWindowSurface(window);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    Show(window, view);
    uint32_t id = SDL_GetWindowID(window);
    SDL_Event event;
    for (;;) {
      if (!SDL_WaitEvent(&event)) ReportToStandardError(title, text);
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        std::_Exit(1);
      int before = view.Top();
      bool redraw = false;
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == id)
        redraw = event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN;
      else if (event.type == SDL_MOUSEWHEEL && event.wheel.windowID == id)
        view.ScrollBy(-3 * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
      else if (event.type == SDL_KEYDOWN && event.key.windowID == id) {
        int page = view.VisibleLines() - 1;
        switch (event.key.keysym.sym) {
          case SDLK_UP: view.ScrollBy(-1); break;
          case SDLK_DOWN: view.ScrollBy(1); break;
          case SDLK_PAGEUP: view.ScrollBy(-page); break;
          case SDLK_PAGEDOWN: view.ScrollBy(page); break;
          case SDLK_HOME: view.ScrollBy(-view.Top()); break;
          case SDLK_END: view.ScrollToEnd(); break;
          default: break;
        }
      }
      if (redraw || view.Top() != before) Show(window, view);
    }
  }
};

}  // namespace

FatalReportWindow& SystemFatalReportWindow() {
  static SdlReportWindow window;
  return window;
}

void InstallSystemFatalReportWindow() { SetCurrentFatalReportWindow(&SystemFatalReportWindow()); }
