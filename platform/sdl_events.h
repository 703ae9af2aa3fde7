// Translation of SDL's events and key codes into the program's window events and Windows virtual-key
// codes. Internal to the platform folder.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include <SDL.h>

#include "platform/window.h"

// The Windows virtual-key code (1..255) of an SDL key, 0 when it has none.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// Virtual key -> shortcut item (0 = none).
using ShortcutTable = std::array<int, 256>;

// Appends the program's events for one SDL event of the window `window_id` (several for typed text,
// none for events the program does not use). SDL_QUIT counts as the window's close request.
void TranslateSdlEvent(const SDL_Event& event, uint32_t window_id, const ShortcutTable& shortcuts,
                       std::deque<WindowEvent>& out);
