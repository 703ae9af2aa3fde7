// A test fixture for the GUI framework: a recording surface installed, every graphic, typeface and
// animated value freed afterwards, and small helpers for pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/graphic.h"
#include "gui/typeface.h"
#include "platform/testing/recording_surface.h"

class GuiTest : public ::testing::Test {
 protected:
  RecordingSurface surface;
  ScopedSurface installed{surface};

  void TearDown() override {
    FreeGraphic(-1);
    FreeTypeface(-1);
  }

  // A picture of one colour everywhere, alpha 255.
  Picture SolidPicture(int width, int height, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    return surface.AddPicture(width, height, rgba);
  }
};
