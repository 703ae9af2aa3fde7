// The close box of a window manager, sent to a window of the display: WM_DELETE_WINDOW.
#pragma once

// False when the display cannot be opened or the request not sent.
bool SendCloseRequest(unsigned long window);
