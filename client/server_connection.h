// The server connection seen from the main loop: the poll that takes at most one complete message a
// frame, and giving up a connection that was lost.
//
// The poll runs only while no task of any kind exists, so a login or registration worker never stores
// the connection while the main thread reads it, and every deferred game step has played before the
// next message is read. Waiting data is taken before a loss is acted on, so a server's last reply
// before it closes is still handled.
#pragma once

#include <cstdint>

// Once per frame: when connected, no task exists and no language is on trial in the settings window
// (settings_visit.h), takes what the connection has and dispatches one complete message (freed
// afterwards); a lost connection is given up.
void PollServer();

// Closes the session's connection (its unfinished frame goes with it) and clears it, showing nothing.
void CloseConnection();

// Closes the session's connection as CloseConnection does, hides the wait for the other player's
// decision, and shows "connection to server lost" with "ok" and no title in the progress window, which
// then cancels nothing.
void GiveUpConnection();

// Whether the session has a connection.
bool Connected();
