// What the platform folder's own parts share about the main window. Internal to the platform folder.
#pragma once

#include <SDL.h>

// Starts SDL's video (the X11 driver where offered) once; false when no display is reachable.
bool StartVideo();
// The main window, nullptr when none is open.
SDL_Window* MainSdlWindow();
