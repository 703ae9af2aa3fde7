// Speed of the card game's hot paths: a whole deal's card moves with their layouts, one frame's
// drawing of every card of a match, the counting the rules do on every stack, and card data loads (the
// shipped size, a damaged file of 30,000 entries that name one face, and a damaged file whose one
// picture is named through a path of a million characters).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/card_movement.h"
#include "game/cards.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "platform/core/clock.h"
#include "platform/png_writer.h"
#include "platform/testing/recording_surface.h"

namespace {

constexpr int kDeckCards = 50;

std::vector<CardDefinition>& Definitions() {
  static std::vector<CardDefinition> definitions = [] {
    std::vector<CardDefinition> d(13);
    for (size_t i = 0; i < d.size(); ++i) {
      d[i].Number = static_cast<int64_t>(i);
      d[i].Set = i % 4 == 1 ? kSetRedKings : kSetNone;
      d[i].Valence = 1;
    }
    return d;
  }();
  return definitions;
}

// A fresh match of 50 cards on the draw pile.
void FillDrawPile(Match& match) {
  RemoveAllCards(match);
  for (int id = 1; id <= kDeckCards; ++id) {
    CardInstance* card = AddCardInstance(match, &Definitions()[static_cast<size_t>(id % 13)], id);
    match.draw_pile.cards.push_back(card);
  }
}

// The moves of a deal and a whole match's worth of captures: 20 hand cards, 8 table cards, then every
// card of the draw pile and the hands onto the table and into the capture piles.
void BM_MatchOfCardMoves(benchmark::State& state) {
  FakeClock clock;
  ScopedClock installed(clock);
  BoardGeometry(1600, 900, 1.0f);
  Match& match = CurrentMatch();
  for (auto _ : state) {
    state.PauseTiming();
    FillDrawPile(match);
    state.ResumeTiming();
    for (int j = 1; j <= 20; ++j) MoveCard(nullptr, match.draw_pile, match.players[j % 2].hand, kMoveDraw);
    for (int k = 0; k < 8; ++k) MoveCard(nullptr, match.draw_pile, match.table_stacks[static_cast<size_t>(k)], kMoveCapture);
    int turn = 0;
    while (!match.draw_pile.cards.empty()) {
      CardPile& hand = match.players[static_cast<size_t>(turn % 2)].hand;
      CardPile& stack = match.table_stacks[static_cast<size_t>(turn % 12)];
      if (!hand.cards.empty()) MoveCard(hand.cards.front(), hand, stack, kMovePlay);
      MoveCard(nullptr, match.draw_pile, stack, kMoveTurnUp);
      while (!stack.cards.empty()) MoveCard(nullptr, stack, match.players[static_cast<size_t>(turn % 2)].soldiers, kMoveCapture);
      clock.Advance(400);
      ++turn;
    }
    benchmark::DoNotOptimize(match.cards.data());
  }
  RemoveAllCards(match);
}
BENCHMARK(BM_MatchOfCardMoves)->Unit(benchmark::kMicrosecond);

// One frame's card drawing: every card of a match through UpdateCardVisual on the recording surface.
void BM_DrawEveryCard(benchmark::State& state) {
  RecordingSurface surface;
  ScopedSurface installed(surface);
  BoardGeometry(1600, 900, 1.0f);
  for (CardDefinition& d : Definitions()) {
    Graphic* graphic = CreateGraphic(-1);
    AddGraphicFrame(graphic->number, surface.AddPicture(96, 132));
    d.Image = graphic->number;
  }
  Match& match = CurrentMatch();
  FillDrawPile(match);
  for (auto _ : state) {
    surface.draws.clear();
    for (const CardInstance* card : match.cards) UpdateCardVisual(*card);
    benchmark::DoNotOptimize(surface.draws.data());
  }
  RemoveAllCards(match);
  FreeGraphic(-1);
  for (CardDefinition& d : Definitions()) d.Image = kNoCardPicture;
}
BENCHMARK(BM_DrawEveryCard)->Unit(benchmark::kMicrosecond);

// The counts one announcement pass takes over the twelve table stacks (A, P and T per stack).
void BM_CountTheTable(benchmark::State& state) {
  BoardGeometry(1600, 900, 1.0f);
  Match& match = CurrentMatch();
  FillDrawPile(match);
  for (int k = 0; k < 36; ++k)
    MoveCard(nullptr, match.draw_pile, match.table_stacks[static_cast<size_t>(k % 12)], kMoveCapture);
  for (auto _ : state) {
    int64_t total = 0;
    for (const CardPile& stack : match.table_stacks)
      total += CountCards(stack, kCountCards, -1) + CountCards(stack, kCountPlayedCards, -1) +
               CountCards(stack, kCountTableCards, -1);
    benchmark::DoNotOptimize(total);
  }
  RemoveAllCards(match);
}
BENCHMARK(BM_CountTheTable);

// A fresh folder under the system's temporary folder with an empty Cards folder in it; empty when it
// cannot be made.
std::filesystem::path NewCardFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv_cards_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  std::filesystem::create_directories(std::filesystem::path(pattern) / "Cards");
  return pattern;
}

// A card face of one flat grey as PNG bytes.
std::vector<uint8_t> GreyFace(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
  return EncodePng(width, height, 4, rgba);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Times the loading of the card data in `folder`, its pictures onto a recording surface, then frees
// what was loaded and removes the folder.
void TimeCardLoads(benchmark::State& state, const std::filesystem::path& folder) {
  RecordingSurface surface;
  ScopedSurface installed(surface);
  for (auto _ : state) LoadCardTables(folder.string());
  ClearCardTables();
  FreeGraphic(-1);
  std::filesystem::remove_all(folder);
}

// Loading a card data file of 39 definitions with their pictures, missions and hints.
void BM_LoadCardTables(benchmark::State& state) {
  const std::filesystem::path folder = NewCardFolder();
  if (folder.empty()) return;
  const std::vector<uint8_t> png = GreyFace(96, 132);
  std::string xml = "<Cards>";
  for (int i = 0; i < 39; ++i) {
    std::string name = "c" + std::to_string(i);
    xml += "<Card Name=\"" + name + "\" Count=\"" + std::to_string(i < 11 ? 2 : 1) + "\" Number=\"" +
           std::to_string(i % 13) + "\" Type=\"Soldier\" Image=\"" + name + ".png\"/>";
    WriteBytes(folder / "Cards" / (name + ".png"), png);
  }
  std::ofstream(folder / "Cards" / "Cards.xml") << xml << "</Cards>";
  std::ofstream(folder / "Cards" / "Missions.xml") << "<M><Mission Factor=\"2\"><Card Name=\"c1\"/></Mission></M>";
  TimeCardLoads(state, folder);
}
BENCHMARK(BM_LoadCardTables)->Unit(benchmark::kMicrosecond);

// A damaged card data file of many entries that all name one card face (192 x 264, as the shipped
// faces): what its loading costs in time and, run alone under /usr/bin/time -v, in memory.
void BM_LoadCardDataOfOneSharedPicture(benchmark::State& state) {
  const std::filesystem::path folder = NewCardFolder();
  if (folder.empty()) return;
  WriteBytes(folder / "Cards" / "face.png", GreyFace(192, 264));
  std::string xml = "<Cards>";
  for (int64_t i = 0; i < state.range(0); ++i)
    xml += "<Card Name=\"c" + std::to_string(i) + "\" Count=\"1\" Number=\"1\" Type=\"Soldier\" Image=\"face.png\"/>";
  std::ofstream(folder / "Cards" / "Cards.xml") << xml << "</Cards>";
  TimeCardLoads(state, folder);
}
BENCHMARK(BM_LoadCardDataOfOneSharedPicture)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A damaged card data file whose one card names its picture through "../" repeated to a path of the
// given length: how long its loading takes to find the fault the program then reports.
void BM_LoadCardDataOfLongPicturePath(benchmark::State& state) {
  const std::filesystem::path folder = NewCardFolder();
  if (folder.empty()) return;
  WriteBytes(folder / "Cards" / "face.png", GreyFace(192, 264));
  std::string image;
  while (image.size() + 3 + 8 <= static_cast<size_t>(state.range(0))) image += "../";
  image += "face.png";
  std::ofstream(folder / "Cards" / "Cards.xml")
      << "<Cards><Card Name=\"c\" Count=\"1\" Number=\"1\" Type=\"Soldier\" Image=\"" << image << "\"/></Cards>";
  TimeCardLoads(state, folder);
}
BENCHMARK(BM_LoadCardDataOfLongPicturePath)->Arg(4000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
