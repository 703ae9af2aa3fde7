// What the platform folder's own parts share about the main window. Internal to the platform folder.
#pragma once

#include <SDL.h>

// Starts SDL's video (the X11 driver where offered) once; false when no display is reachable.
bool StartVideo();
// The main window, nullptr when none is open.
SDL_Window* MainSdlWindow();
// The window's contents were lost (exposed, restored, resized): the surface draws and shows the next
// frame even when it is the same as the last one.
void RedrawWindowSurface();
