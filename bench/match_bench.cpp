// Speed of the match rules and their steps: whole offline matches with the shipped card data, played
// to their end by a chooser of any legal move on a fake clock, with nothing drawn and no sound
// (animations only start, no frame shows them). Reports matches a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/board.h"
#include "game/cards.h"
#include "platform/testing/recording_surface.h"
#include "tests/game/match_course.h"

namespace {

bool SetUpTables(RecordingSurface& surface) {
  SetCurrentSurface(&surface);
  std::string resources = std::string(QV_SOURCE_DIR) + "/Resources";
  if (!std::filesystem::exists(resources + "/Cards/Cards.xml")) return false;
  LoadCardDefinitions(resources);
  BoardGeometry(1600, 900, 1.0f);
  SetGameInterface(match_course::ChooserInterface());
  SetPickCandidateProcedure(match_course::PickAnyCard);
  CurrentMatch().id = -1;
  return DeckSize() == 51;
}

void BM_OfflineMatch(benchmark::State& state) {
  RecordingSurface surface;
  FakeClock clock;
  ScopedClock installed(clock);
  if (!SetUpTables(surface)) {
    state.SkipWithError("Resources/Cards/Cards.xml is missing or not the 50-card deck");
    return;
  }
  uint32_t seed = 0;
  int64_t plays = 0;
  for (auto _ : state) {
    match_course::Options options;
    options.seed = ++seed;
    options.shuffle_deck = state.range(0) != 0;
    options.clock_step = 10000;  // every step due is run at once: rules and tasks only
    match_course::Outcome outcome = match_course::PlayMatch(clock, options);
    if (!outcome.finished) {
      state.SkipWithError(outcome.failure.c_str());
      break;
    }
    plays += outcome.plays;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["plays"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kAvgIterations);
  ResetMatch();
  SetCurrentSurface(nullptr);
}
// 0: the tutorial's deck order; 1: a shuffled deck for each match.
BENCHMARK(BM_OfflineMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
