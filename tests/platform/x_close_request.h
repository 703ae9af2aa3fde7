// The window manager's close request (WM_DELETE_WINDOW through WM_PROTOCOLS) to the X window behind one
// of the program's windows, sent over a connection of its own as the window manager would. Kept apart:
// Xlib's macros clash with the test framework's names.
#pragma once

struct SDL_Window;

// Sends the request to the X window that stands for `window` at the call. False when the window is not
// on X11 or the request could not be sent.
bool SendXCloseRequest(SDL_Window* window);
