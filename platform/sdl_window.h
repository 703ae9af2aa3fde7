// What the platform folder's own parts share about the main window. Internal to the platform folder.
#pragma once

#include <SDL.h>

// Starts SDL's video (the X11 driver where offered) once; false when no display is reachable.
bool StartVideo();
// The handler the video system put on `signal` (SIGINT or SIGTERM) when it started, which turns the
// signal into a quit event of its own and stays until the process ends; nullptr for any other signal,
// for one that had a handler or was ignored when it started, and while it has not started. The
// checks that a test leaves the process's signals as it found it take it for the default it replaced.
const void* VideoSystemSignalHandler(int signal);
// The main window, nullptr when none is open.
SDL_Window* MainSdlWindow();
