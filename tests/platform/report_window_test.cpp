// The fatal report window: wrapped, scrollable text drawn with a system font, and the end of the
// program (exit code 1) on the close request or, without a display, after writing to standard error.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/fatal_report.h"
#include "platform/report_view.h"
#include "platform/report_window.h"
#include "platform/testing/hang_limit.h"
#include "platform/window.h"
#include "tests/platform/x_close_request.h"

namespace {

TEST(ReportViewTest, TextWrapsWithinTheWindowAndKeepsLineBreaks) {
  ReportView view;
  ASSERT_TRUE(view.HasFont()) << "fonts-dejavu-core provides the report's font";
  std::u16string long_line;
  for (int i = 0; i < 40; ++i) long_line += u"Grafik ";
  std::u16string word(200, u'W');  // one word far wider than the window
  view.SetText(u"Pfad: /Controls/ControlType\n\n" + long_line + u"\n" + word);
  const auto& lines = view.Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], U"Pfad: /Controls/ControlType");
  EXPECT_EQ(lines[1], U"");
  size_t chars = 0;
  for (const auto& line : lines) {
    EXPECT_LE(view.Measure(line), kReportWidth - 18) << std::string(line.begin(), line.end());
    chars += line.size();
  }
  // Nothing is lost but the blanks where lines were wrapped.
  EXPECT_GE(chars, 27u + 40 * 6 + 200);
}

// A report from anywhere may be of any length: what is laid out stops where nobody reads on, with a
// mark, and still wraps within the window.
TEST(ReportViewTest, AHugeTextIsLaidOutOnlyAsFarAsAnyoneReadsWithAMark) {
  ReportView view;
  ASSERT_TRUE(view.HasFont()) << "fonts-dejavu-core provides the report's font";
  for (const std::u16string& text : {u"Zahl X = " + std::u16string(10000000, u'1'),
                                     std::u16string(3000000, u'\n') + u"end",
                                     std::u16string(2000000, u'\u200B')}) {
    view.SetText(text);
    const auto& lines = view.Lines();
    ASSERT_FALSE(lines.empty());
    size_t chars = 0;
    for (const auto& line : lines) {
      chars += line.size();
      ASSERT_LE(view.Measure(line), kReportWidth - 18);
    }
    EXPECT_LE(chars, kLongestReport + 1);
    EXPECT_LE(lines.size(), kLongestReport + 1);
    ASSERT_FALSE(lines.back().empty());
    EXPECT_EQ(lines.back().back(), U'\u2026');
  }
}

TEST(ReportViewTest, ScrollingStaysWithinTheText) {
  ReportView view;
  std::u16string text;
  for (int i = 0; i < 100; ++i) text += u"line " + std::u16string(1, char16_t(u'0' + i % 10)) + u"\n";
  view.SetText(text);
  int last = int(view.Lines().size()) - view.VisibleLines();
  ASSERT_GT(last, 0);
  view.ScrollBy(-5);
  EXPECT_EQ(view.Top(), 0);
  view.ScrollBy(3);
  EXPECT_EQ(view.Top(), 3);
  view.ScrollToEnd();
  EXPECT_EQ(view.Top(), last);
  view.ScrollBy(10);
  EXPECT_EQ(view.Top(), last);
  view.SetText(u"short");
  EXPECT_EQ(view.Top(), 0);
  view.ScrollBy(5);
  EXPECT_EQ(view.Top(), 0);
}

TEST(ReportViewTest, DrawsDarkTextOnWhite) {
  ReportView view;
  view.SetText(u"Designdatei 'Controls.xml' konnte nicht geladen werden!");
  std::vector<uint32_t> pixels(size_t(kReportWidth) * kReportHeight, 0x123456);
  view.Draw(pixels.data(), kReportWidth);
  int dark = 0, white = 0, other = 0;
  for (uint32_t p : pixels) {
    if (p == 0xFFFFFF) ++white;
    else if ((p & 0xFF) < 0x80 && (p >> 16) == (p & 0xFF)) ++dark;
    else ++other;
  }
  EXPECT_GT(dark, 100);
  EXPECT_GT(white, kReportWidth * kReportHeight * 9 / 10);
  // Only the first line holds text: everything below it stays white.
  for (int y = 3 * view.LineHeight(); y < kReportHeight; ++y)
    for (int x = 0; x < kReportWidth; ++x) ASSERT_EQ(pixels[size_t(y) * kReportWidth + size_t(x)], 0xFFFFFFu);
}

constexpr char kReportTitle[] = "GraphicalUserInterface - Report";

// Ends the report's process with code 3 once the hang limit is over: a report that waits for ever
// (its window never shown, or the close request lost) makes the test fail instead of leaving it to
// the test runner's time-out.
void EndAtTheHangLimit() {
  std::thread([] {
    std::this_thread::sleep_for(kHangLimit);
    std::_Exit(3);
  }).detach();
}

// Watches the events of the report's run: when the report window shows, reports what it looks like
// on standard error and asks to close it. The window is found by its title, whatever its kind: one
// that came out a renderer's window is told, not waited past.
int WatchReport(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
  SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
  if (!window || std::string(SDL_GetWindowTitle(window)) != kReportTitle) return 0;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const bool plain = !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL);
  std::fprintf(stderr, "shown: '%s' %dx%d at %d,%d, %s\n", SDL_GetWindowTitle(window), w, h, x, y,
               plain ? "plain" : "a renderer's window");
  SDL_Event close;
  SDL_zero(close);
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = event->window.windowID;
  SDL_PushEvent(&close);
  return 0;
}

// A few lines of text need no renderer: the report shows on a plain window, the one it was made as,
// not a renderer's window that replaced it.
TEST(ReportWindowTest, ShowsOverTheProgramsWindowAndClosingEndsTheProgramWithCode1) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The main window, 640 x 360, is centred on the 1920 x 1080 display at 640, 360; the report,
  // 400 x 300, is centred over it at 760, 390.
  EXPECT_EXIT(
      {
        OpenMainWindow(640, 360, u"main");
        OpenWindowSurface();
        InstallSystemFatalReportWindow();
        SDL_AddEventWatch(WatchReport, nullptr);
        EndAtTheHangLimit();
        CurrentFatalReportWindow().ShowAndEnd(u"GraphicalUserInterface - Report", u"Fehler");
        std::_Exit(0);  // never reached
      },
      ::testing::ExitedWithCode(1), "shown: 'GraphicalUserInterface - Report' 400x300 at 760,390, plain\n");
}

// Closes the report window as its user would, through the X server, the first time it is mapped; once
// only, as a user who sees it close would not ask again.
int CloseReportWhenMapped(void* sent, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
  SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
  if (!window || std::string(SDL_GetWindowTitle(window)) != kReportTitle) return 0;
  if (*static_cast<bool*>(sent)) return 0;
  *static_cast<bool*>(sent) = true;
  std::fprintf(stderr, "close request sent: %d\n", SendXCloseRequest(window) ? 1 : 0);
  return 0;
}

// The window the report maps is the one it waits on: were it replaced after mapping (as the video layer
// does to give a window an accelerated surface), a request sent to it would be lost with it.
TEST(ReportWindowTest, OneCloseRequestAsSoonAsTheWindowIsMappedEndsTheProgram) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OpenMainWindow(640, 360, u"main");
        OpenWindowSurface();
        InstallSystemFatalReportWindow();
        static bool sent = false;
        SDL_AddEventWatch(CloseReportWhenMapped, &sent);
        EndAtTheHangLimit();
        CurrentFatalReportWindow().ShowAndEnd(u"GraphicalUserInterface - Report", u"Fehler");
        std::_Exit(0);  // never reached
      },
      ::testing::ExitedWithCode(1), "close request sent: 1");
}

TEST(ReportWindowTest, WithoutADisplayTheReportGoesToStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        InstallSystemFatalReportWindow();
        CurrentFatalReportWindow().ShowAndEnd(u"GraphicalUserInterface - Report", u"Schrift 'x.tf' fehlt");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "GraphicalUserInterface - Report\nSchrift 'x.tf' fehlt");
}

}  // namespace
