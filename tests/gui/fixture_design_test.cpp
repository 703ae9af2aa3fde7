// The fixture design the controls benchmark and the controls input fuzzer load: a design that stopped
// loading, or a type that stopped taking their argument lists, would leave the benchmark measuring
// nothing and the fuzzer trapping on its first input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "gui/control.h"
#include "gui/control_lifecycle.h"
#include "tests/fixtures/fixture_design.h"
#include "tests/gui/control_fixture.h"

namespace {

class FixtureDesign : public ControlTest {
 protected:
  const std::string folder =
      (std::filesystem::path(::testing::TempDir()) / ("quorvel_fixture_design_" + std::to_string(getpid()))).string();

  void TearDown() override {
    ControlTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

TEST_F(FixtureDesign, LoadsAndTakesTheArgumentListsOfItsUsers) {
  ASSERT_EQ(LoadDesignFile(WriteFixtureDesign(folder)), 1) << Report();
  struct Made {
    int64_t number;
    const char16_t* type;
    const char16_t* parameters;
  };
  const Made made[] = {
      {1, u"Window", u"10, 10, 400, 300, 'Fenster'"},     {2, u"Button", u"10, 10, 80, 24, 'Eins'"},
      {3, u"Text", u"10, 0, 280, 'Stufe 12'"},           {4, u"Input", u"10, 50, 200, 'Name', 0"},
      {5, u"List", u"10, 80, 200, 60"},                  {6, u"Image", u"220, 335, 0"},
      {7, u"Checkbox", u"10, 150, 0"},                   {8, u"Checkbox", u"10, 340, 1, 'Ton an'"},
  };
  for (const Made& m : made) EXPECT_NE(CreateControl(m.number, m.type, m.parameters), nullptr) << A(m.type);
  EXPECT_EQ(AddItem(5, -1, u"'a'"), 0) << "a row without its count";
  EXPECT_EQ(AddItem(5, -1, u"'b', 7"), 1);
  EXPECT_EQ(Report(), "");
  // The button names what it fires, so the fuzzer's passes fill the event queue.
  EXPECT_EQ(Move(40, 20), (FiredList{F(2, "Enter"), F(2, "Move")}));
}

}  // namespace
