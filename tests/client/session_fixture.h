// The client state the interface tests start from: cleared, with the five window sizes a 1920 x 1080
// display offers. Each test then sets the session fields its expectations depend on.
#pragma once

#include <cstdint>

#include "client/client_session.h"

inline ClientSession& ResetSessionWithFiveWindowSizes() {
  ResetClientState();
  for (int64_t size : {PackWindowSize(1200, 675), PackWindowSize(1280, 720), PackWindowSize(1366, 768),
                       PackWindowSize(1600, 900), PackWindowSize(1920, 1080)})
    WindowSizes().push_back(size);
  ClientSession& session = Session();
  session.WindowSizeCount = 5;
  return session;
}
