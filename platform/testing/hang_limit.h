// How long a test waits for what another thread, another process or the window system is to do before
// it takes the wait for a hang and fails. Only a hang reaches it: on a machine busy with other work what
// is waited for comes late, and a test whose guess of that time is too short fails for nothing. A test
// waits on the thing itself (a condition, a descriptor, the process, the window) and sleeps between
// looks only where nothing tells it.
#pragma once

#include <chrono>
#include <thread>

inline constexpr std::chrono::milliseconds kHangLimit = std::chrono::minutes(2);

// Asks `done` until it holds, a millisecond apart, for at most `limit`; its last answer.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit = kHangLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
