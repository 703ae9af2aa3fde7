// The main window and what the program asks of the desktop: opening, placing and minimising the
// borderless window, its drawing surface, events taken without waiting, the displays, the clipboard,
// the user's locale and the local date and time.
//
// Call flow: OpenMainWindow -> AddWindowShortcut(123, 1) -> OpenWindowSurface (installs it as
// CurrentSurface) -> each pass: while (PollWindowEvent(e)) {...} -> draw -> CurrentSurface().Present().
// To change the size: CloseWindowSurface -> OpenMainWindow(new size) -> OpenWindowSurface.
// Everything here runs on the main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- The main window ------------------------------------------------------------------------------

// Opens the borderless main window with the inner size width x height, titled, centred on the
// primary display. Opening again replaces the earlier window (close its surface first). False when no
// display can show a window; every later call then does nothing.
bool OpenMainWindow(int width, int height, std::u16string_view title);
void CloseMainWindow();
bool MainWindowIsOpen();
// Inner size in pixels (0 without a window).
int MainWindowWidth();
int MainWindowHeight();
// The window frame's top-left corner on the desktop (a borderless window's frame is its inner area).
void MainWindowPosition(int& x, int& y);
// Moves the frame's top-left corner to x, y on the desktop, keeping the size.
void MoveMainWindow(int x, int y);
void MinimiseMainWindow();

// A key press of `virtual_key` (0..255) without Ctrl, Shift or Alt arrives as a kWindowShortcut event
// with `item` instead of as a key press. The table empties when the window is reopened.
void AddWindowShortcut(int virtual_key, int item);

// ---- Drawing surface ------------------------------------------------------------------------------

// Opens the OpenGL drawing surface filling the main window's inner area, presented with vertical
// synchronisation where the display offers it, and installs it as CurrentSurface(). False (and the
// do-nothing surface stays installed) when it cannot be opened. Filtering starts as nearest.
bool OpenWindowSurface();
// Frees every picture, uninstalls and closes the surface.
void CloseWindowSurface();

// ---- Events ---------------------------------------------------------------------------------------

enum WindowEventKind : int {
  kWindowNone = 0,
  kWindowClose = 1,            // the close request of the main window
  kWindowLeftDown = 2,
  kWindowLeftUp = 3,
  kWindowLeftDoubleClick = 4,  // arrives instead of the second press
  kWindowRightUp = 5,
  kWindowMouseMove = 6,
  kWindowWheel = 7,            // wheel_steps
  kWindowKeyDown = 8,          // key, control (also for automatic repeats)
  kWindowCharacter = 9,        // character: one UTF-16 unit per event
  kWindowShortcut = 10,        // item (see AddWindowShortcut)
};

struct WindowEvent {
  WindowEventKind kind = kWindowNone;
  int key = 0;              // Windows virtual-key code 0..255 (kWindowKeyDown)
  bool control = false;     // Ctrl was down (kWindowKeyDown)
  char16_t character = 0;   // kWindowCharacter
  int wheel_steps = 0;      // signed notches, away from the user positive (kWindowWheel)
  int item = 0;             // kWindowShortcut
  int x = -1;               // mouse events: the mouse in window coordinates; -1 for other kinds
  int y = -1;
};

// Takes the next event of the main window without waiting; false (kind kWindowNone) when none is
// pending. Events of kinds the program does not use are dropped here.
bool PollWindowEvent(WindowEvent& event);
// For tests of higher subsystems: `event` is returned by a later PollWindowEvent before any event of
// the system (first in, first out). Works without a window.
void QueueWindowEvent(const WindowEvent& event);

// The mouse in the main window's inner area, -1, -1 when it is outside (or there is no window).
void MouseWindowPosition(int& x, int& y);
// The mouse on the desktop.
void MouseDesktopPosition(int& x, int& y);
// Whether a Ctrl key is held now.
bool ControlKeyDown();

// ---- Desktop --------------------------------------------------------------------------------------

struct DisplaySize {
  int width = 0;
  int height = 0;
};
// The attached displays, primary first; empty when there is no display.
std::vector<DisplaySize> Displays();

// The clipboard's text ("" when it holds none).
std::u16string ClipboardText();
bool SetClipboardText(std::u16string_view text);

// The primary language of the user's locale, lower case ("de", "en", ...), from the first non-empty
// of LC_ALL, LC_MESSAGES and LANG; "" when none is set or it is "C" or "POSIX".
std::string UserLanguage();

struct LocalDateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
};
LocalDateTime CurrentLocalDateTime();

// ---- Screenshot -----------------------------------------------------------------------------------

// Writes 8-bit RGB rows (top first, width * 3 bytes each) as a PNG file: no row filtering,
// compression level 9. False when the file cannot be written or the sizes don't fit the data.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
// The last presented frame of CurrentSurface() written with WritePngFile; false on any failure.
bool SaveScreenshot(const std::string& path);
