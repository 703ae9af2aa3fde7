// A test fixture for the design file and controls: the script library registered once, a recording
// surface, fake sound service, fake clock and recording report window installed, and everything a load
// built freed afterwards. Designs come from tests/gui/designs/ or from a text written beside copies of
// its pictures and typeface.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gui/control.h"
#include "gui/design_file.h"
#include "platform/core/clock.h"
#include "platform/core/utf.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "tests/gui/gui_fixture.h"

class DesignTest : public GuiTest {
 protected:
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  FakeClock clock;
  ScopedClock installed_clock{clock};

  static void SetUpTestSuite();
  void TearDown() override;

  // A file of tests/gui/designs/.
  static std::string Fixture(std::string_view name);
  // Writes `xml` as `name` into a scratch folder that also holds the fixture pictures and typeface,
  // and gives its path.
  static std::string WriteDesign(std::string_view xml, std::string_view name = "design.xml");
  int64_t LoadText(std::string_view xml) { return LoadDesignFile(WriteDesign(xml)); }
  int64_t LoadFixture(std::string_view name) { return LoadDesignFile(Fixture(name)); }

  // The one report shown, "" when none was; a second report fails the test.
  std::string Report();
};

inline std::u16string U(std::string_view text) { return Utf8ToUtf16(text); }
inline std::string A(std::u16string_view text) { return Utf16ToUtf8(text); }
