// Reading back what the frame drew on the recording surface: numbered pictures of known sizes, and
// typefaces 0 and 1 with a test glyph set in which every glyph is 10 × 20 at size 1 and tells its
// character by its place in the atlas, so the texts drawn can be read again. A fixture with the board
// laid out at a window size of the test's choice, card definitions of the test's own and the fake
// clock, for the match screen and menu drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/cards.h"
#include "game/match.h"
#include "platform/core/clock.h"
#include "platform/testing/recording_surface.h"
#include "tests/client/client_test_support.h"

// A picture as drawn: the point its origin was placed at, its size and turn (degrees, from its top
// edge), and how it was coloured.
struct PlacedPicture {
  int64_t graphic = 0;
  float x = 0, y = 0, width = 0, height = 0, angle = 0;
  DrawKind kind = DrawKind::kPlain;
  int intensity = 255;
  uint32_t colour = 0;
};

// A text as drawn: its characters, the top left of its first glyph, its size, and how it was coloured.
struct DrawnText {
  int64_t typeface = 0;
  std::u16string text;
  float left = 0, top = 0, size = 0;
  DrawKind kind = DrawKind::kPlain;
  int intensity = 255;
  uint32_t colour = 0;
  // The point it was anchored at, for an alignment (h, v): left + h × width, top + v × height.
  float AnchorX(float h) const { return left + h * 10 * size * static_cast<float>(text.size()); }
  float AnchorY(float v) const { return top + v * 20 * size; }
};

class DrawingRecorder {
 public:
  explicit DrawingRecorder(RecordingSurface& surface) : surface_(surface) {}

  // Creates the numbered pictures of the frame with the origins the resource loading gives them, each
  // `width` × `height` (the card pictures' 2:3 by default).
  void MakeNumberedPictures();
  // A graphic with a picture of its own, placed by `origin`.
  int64_t MakeGraphic(int64_t number, int width, int height, float origin_x = 0.5f, float origin_y = 0.5f);
  // Typefaces 0 and 1 on the test glyph set.
  void MakeTypefaces();
  // Reads back the pictures of a graphic made elsewhere (the card data's).
  void Track(int64_t graphic);

  std::vector<PlacedPicture> Pictures(int64_t graphic) const;
  std::vector<PlacedPicture> AllPictures() const;
  std::vector<DrawnText> Texts(int64_t typeface) const;
  // The texts of a typeface whose characters are exactly `text`.
  std::vector<DrawnText> TextsReading(int64_t typeface, std::u16string_view text) const;
  void Clear() { surface_.draws.clear(); }

 private:
  PlacedPicture Place(const RecordedDraw& draw, int64_t graphic) const;
  RecordingSurface& surface_;
  std::map<Picture, int64_t> graphic_of_;
  std::map<Picture, int64_t> typeface_of_;
};

class DrawingTest : public ::testing::Test {
 public:
  RecordingSurface surface{1600, 900};
  ScopedSurface installed{surface};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  DrawingRecorder drawn{surface};
  ScopedUiScale scale;

  void SetUp() override;
  void TearDown() override;

  // Sets the window size: the session's, the interface scale and the board.
  void LayOut(int64_t width, int64_t height);
  // A card definition with a picture of its own (60 × 90), appended to the card data with `count`
  // copies in the deck.
  CardDefinition& AddDefinition(std::u16string name, int64_t number, int64_t type, int64_t set, int64_t count = 1);
  // A card of a definition on a pile, with its animated place set (no layout).
  CardInstance* Put(CardPile& pile, const CardDefinition& definition, float x, float y, int64_t played = 0);
  // Loads a language file written from `entries` ("key", "translation", optional "Parameters").
  void UseLanguage(const std::vector<std::vector<std::u16string>>& entries);

 private:
  std::string folder_;
  int64_t next_id_ = 0;
};
