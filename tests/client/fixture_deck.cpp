// The fixture deck.
#include "tests/client/fixture_deck.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/png_writer.h"

namespace fs = std::filesystem;

namespace {

// Each Image attribute names a file that WriteFixtureDeck writes, so the two lists must stay in
// step.
constexpr const char* kCards = R"(<?xml version="1.0" encoding="UTF-8"?>
<Cards>
  <Card Name="1" Count="3" Number="1" Type="Soldier" Image="1.png"/>
  <Card Name="1H" Number="1" Type="Hero" Image="1H.png"/>
  <Card Name="2" Count="3" Number="2" Type="Soldier" Image="2.png"/>
  <Card Name="5K" Number="5" Type="King" Set="GreenKings" Image="5K.png"/>
  <Card Name="9Oxx" Number="9" Type="Officer" Set="GoldenOfficers" Image="9Oxx.png"/>
  <Card Name="xx" Number="0" Type="Soldier" Valence="2" Image="xx.png"/>
  <Card Name="12O" Number="12" Type="Officer" Image="12O.png"/>
  <Card Name="4" Count="2" Number="4" Type="Soldier" Image="4.png"/>
  <Card Name="7K" Number="7" Type="King" Set="GreenKings" Image="7K.png"/>
</Cards>
)";

}  // namespace

void WriteFixtureDeck(const std::string& resource_folder) {
  const fs::path folder = fs::path(resource_folder) / "Cards";
  fs::create_directories(folder);
  std::ofstream(folder / "Cards.xml", std::ios::binary) << kCards;
  // Red rises by 10 for each card, from 10 to 90, so no two cards share a picture.
  uint8_t red = 10;
  for (const char* name : {"1", "1H", "2", "5K", "9Oxx", "xx", "12O", "4", "7K"}) {
    std::vector<uint8_t> rgba;
    // 24 opaque pixels of one colour, four bytes each.
    for (int i = 0; i < 4 * 6; ++i) rgba.insert(rgba.end(), {red, 50, 50, 255});
    red = static_cast<uint8_t>(red + 10);
    std::vector<uint8_t> png = EncodePng(4, 6, 4, rgba);
    // Written in binary, so the PNG bytes reach the file unchanged.
    std::ofstream(folder / (std::string(name) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}
