// A test fixture with the whole interface built from the shipped design and the English language file,
// headless: recording surface, fake sound, recording report window, fake clock, real controls. Tasks,
// the match, the session and the connection are cleaned up afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "tests/client/client_test_support.h"

class BuiltInterface : public ::testing::Test {
 public:
  RecordingSurface surface;
  ScopedSurface installed_surface{surface};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  // Set for the window's size, and again by a new window size applied.
  ScopedUiScale scale;

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The design error report's first text, "" when none.
  std::string Report() const;

  // ---- Controls, read back as UTF-8.
  static std::string Var(int64_t control, std::u16string_view name);
  static std::string ItemText(int64_t list, int64_t row);
  static bool Shown(int64_t control);
  static bool Disabled(int64_t control);
  static int64_t Value(int64_t control);

  // ---- Input through the real input pass, each queued event handled as the main loop does (the
  // client's follow step first, when the step table has one).
  // One pass; the named events it queued as "number name".
  std::vector<std::string> Pass(int kind, int x = -1, int y = -1, int key = 0, char16_t character = 0);
  void Frame(int64_t milliseconds = 40);
  std::vector<std::string> Click(int x, int y);
  void Type(std::u16string_view text);

  // Runs the frame phase's task steps: due tasks, then the login and registration results.
  void RunTasksAndCollect();
  // Waits (real time) until task `number` no longer runs its thread; false when only a hang would wait.
  static bool WaitForWorker(int64_t number);
};
