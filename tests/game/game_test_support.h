// Test support for the card game: a fixture with the recording surface, a fake clock and the fake
// sound service installed and every game table, card, graphic and animated value freed afterwards;
// resource folders built from the fixture card files with small generated card pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/cards.h"
#include "game/game_sound.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "platform/core/clock.h"
#include "platform/png_writer.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_surface.h"

namespace game_test {

// The folder of the fixture card files.
inline std::filesystem::path FixtureFolder(const std::string& name) {
  return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "game" / "fixtures" / name;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A temporary resource folder removed with the object.
class ResourceFolder {
 public:
  ResourceFolder() {
    std::string pattern = ::testing::TempDir() + "cards_XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
    std::filesystem::create_directories(path_ / "Cards");
  }
  ~ResourceFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  std::string path() const { return path_.string(); }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / "Cards" / name, std::ios::binary) << content;
  }
  // An 8 × 12 picture; the red channel tells pictures apart.
  void WritePicture(const std::string& name, uint8_t red) const {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 8 * 12; ++i) rgba.insert(rgba.end(), {red, 40, 40, 255});
    std::vector<uint8_t> png = EncodePng(8, 12, 4, rgba);
    std::ofstream(path_ / "Cards" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Copies a fixture's card files and writes a picture for every Image it names, except those in
  // `without`.
  void CopyFixture(const std::string& fixture, const std::set<std::string>& without = {}) const {
    for (const char* file : {"Cards.xml", "Missions.xml"}) {
      std::filesystem::path source = FixtureFolder(fixture) / "Cards" / file;
      if (std::filesystem::exists(source)) Write(file, ReadText(source));
    }
    std::string cards = ReadText(FixtureFolder(fixture) / "Cards" / "Cards.xml");
    std::regex image("Image=\"([^\"]+)\"");
    uint8_t red = 1;
    for (auto it = std::sregex_iterator(cards.begin(), cards.end(), image); it != std::sregex_iterator(); ++it) {
      std::string name = (*it)[1];
      if (!without.count(name)) WritePicture(name, red++);
    }
  }

 private:
  std::filesystem::path path_;
};

// The sound settings the game reads in tests.
inline GameSoundSettings& TestSoundSettings() {
  static GameSoundSettings settings;
  return settings;
}
inline GameSoundSettings ReadTestSoundSettings() { return TestSoundSettings(); }

// Loads every sound number the game uses into the fake (as if the files were there).
inline void LoadAllGameSounds(FakeSoundService& sound) {
  sound.Start();
  for (int64_t number = 1; number <= 22; ++number) sound.LoadSound(number, "sound" + std::to_string(number));
  sound.calls.clear();
}

// Frees the match's cards and banner values and puts the match back to its start.
inline void ResetMatchRecord() {
  Match& match = CurrentMatch();
  RemoveAllCards(match);
  AnnouncementBanner& banner = match.banner;
  for (int64_t value : {banner.x, banner.y, banner.intensity, banner.scale}) FreeAnimatedValue(value);
  for (int k = 0; k < kBannerSlots; ++k) {
    FreeAnimatedValue(banner.slot_intensity[static_cast<size_t>(k)]);
    FreeAnimatedValue(banner.slot_scale[static_cast<size_t>(k)]);
  }
  match = Match{};
}

class GameTest : public ::testing::Test {
 protected:
  RecordingSurface surface{1600, 900};
  ScopedSurface installed_surface{surface};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};

  void SetUp() override {
    clock.now = 100000;
    TestSoundSettings() = GameSoundSettings{1, 1, 1.0f, 1.0f, 1.0f};
    SetSoundSettingsSource(ReadTestSoundSettings);
  }

  void TearDown() override {
    ResetMatchRecord();
    ClearCardTables();
    FreeGraphic(-1);
    SetSoundSettingsSource(nullptr);
    SetResultShownProcedure(nullptr);
  }
};

}  // namespace game_test
