// A request from outside to end the program (SIGTERM, as sent by a session's log-out or a service
// manager), which the main loop takes like the window's close, so that the program ends through its
// normal path: the configuration saved and the sound device closed.
#pragma once

// Installs the handler; once, before the main loop. A handler installed before it (the window
// system's) is called as well, so that a window waiting for its close still hears the request.
void WatchEndRequests();
// Whether a request has come since the start.
bool EndRequested();
