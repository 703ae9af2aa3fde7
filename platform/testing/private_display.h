// A virtual display of a test's own (a private Xvfb), so other tests' windows and pointer moves on a
// shared display cannot take the focus or move the pointer in the middle of a test's input.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/testing/scoped_environment.h"

class PrivateDisplay {
 public:
  // Starts Xvfb with one 1920 x 1080 screen and waits until it accepts connections.
  PrivateDisplay();
  // Ends the server, in the process that started it only: a forked child that ends through exit()
  // runs this too, and must leave its parent's display alive.
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  // ":N", or empty when Xvfb could not be started.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = 0;
  pid_t owner_ = 0;  // the process that started the server
  std::string name_;
};

// ":N" of the test process's own private display, started on first use and kept until the process
// ends; empty when Xvfb could not be started.
const std::string& ProcessPrivateDisplay();

// Makes the process's own private display its DISPLAY (unless it could not be started) while it lives,
// and puts the caller's DISPLAY back afterwards, so the tests after it find the environment as it was.
// The video system stays connected to the display its first window opened on, so when one test of a
// program reads back or drives what the screen shows, every test of that program that opens a window
// holds one of these first: else, run in one process after another test's window, it would share the
// caller's display, and the other programs' windows on it, after all.
class ScopedPrivateDisplay {
 public:
  ScopedPrivateDisplay();
  ~ScopedPrivateDisplay();
  ScopedPrivateDisplay(const ScopedPrivateDisplay&) = delete;
  ScopedPrivateDisplay& operator=(const ScopedPrivateDisplay&) = delete;

 private:
  ScopedEnvironment display_;
};
