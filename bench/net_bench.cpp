// Speed of the server's lobby updates against the interface built headless with the shipped design:
// a player update of 1,000 players and a match update of 500 matches dispatched into the emptied lists
// just after a login (every record adds a row), and the same updates again over full lists (every
// record finds and rewrites its row). Target: both lists filled in at most 20 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "client/client_session.h"
#include "client/lobby_lists.h"
#include "client/server_messages.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/design_file.h"
#include "gui/host_functions.h"
#include "platform/core/clock.h"
#include "platform/core/utf.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "support/network_message.h"
#include "tests/fixtures/fixture_deck.h"

namespace {

constexpr int kPlayers = 1000;
constexpr int kMatches = 500;

void Put(int64_t m, int64_t value, int size) {
  for (int i = 0; i < size; ++i) MessageWriteByte(m, value >> (8 * i));
}

// A player update: every player with name, experience and coins.
int64_t PlayerUpdate() {
  const int64_t m = MessageNew(-1, -1);
  MessageWriteByte(m, kPlayerUpdate);
  for (int i = 1; i <= kPlayers; ++i) {
    MessageWriteByte(m, 0x01 | 0x20 | 0x40);
    Put(m, 1000 + i, 4);
    MessageWriteString(m, Utf8ToUtf16("Player " + std::to_string(i)), kTextUtf8);
    Put(m, i * 37, 4);
    Put(m, i * 1234, 8);
  }
  return MessageFinish(m);
}

// A match update: every match with a player at the first seat, the computer or nobody at the second.
int64_t MatchUpdate() {
  const int64_t m = MessageNew(-1, -1);
  MessageWriteByte(m, kMatchUpdate);
  for (int i = 1; i <= kMatches; ++i) {
    Put(m, 5000 + i, 4);
    MessageWriteFloat(m, 100.0f * static_cast<float>(i % 7 + 1));
    MessageWriteByte(m, i % 3 == 0 ? 1 : 0);
    MessageWriteByte(m, 2);
    Put(m, 1000 + i, 4);
    MessageWriteString(m, Utf8ToUtf16("Player " + std::to_string(i)), kTextUtf8);
    Put(m, i * 37, 4);
    Put(m, i * 1234, 8);
    if (i % 2 == 0) {
      MessageWriteByte(m, 1);
      MessageWriteString(m, u"", kTextUtf8);
      Put(m, 0, 8);
    } else {
      MessageWriteByte(m, 0);
    }
  }
  return MessageFinish(m);
}

struct Client {
  RecordingSurface surface{1600, 900};
  ScopedSurface installed_surface{surface};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};

  Client() {
    HostFunctions host;
    FillGuiHostFunctions(host);
    RegisterScriptLibrary(host);
    const std::string cards = "/tmp/quorvel_bench_cards";
    WriteFixtureDeck(cards);
    LoadCardTables(cards);
    LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml");
    BoardGeometry(1600, 900, 1.0f);
    BuildUserInterface();
    OwnProfile().id = 1;
  }
  // The lists as a login leaves them.
  static void EmptyLists() {
    for (int64_t list : {kPlayerList, kMatchList}) {
      ClearRows(list);
      AppendPlaceholderRow(list, u"loading", u"...");
    }
  }
  static void Dispatch(int64_t message) {
    MessageSeek(message, 0, kSeekAbsolute);
    DispatchServerMessage(message);
  }
};

Client& TheClient() {
  static Client* client = new Client;
  return *client;
}

void BM_LobbyUpdateIntoEmptyLists(benchmark::State& state) {
  TheClient();
  const int64_t players = PlayerUpdate();
  const int64_t matches = MatchUpdate();
  for (auto _ : state) {
    state.PauseTiming();
    Client::EmptyLists();
    state.ResumeTiming();
    Client::Dispatch(players);
    Client::Dispatch(matches);
  }
  if (RowCount(kPlayerList) != kPlayers || RowCount(kMatchList) != kMatches)
    state.SkipWithError("the lists were not filled");
  state.SetItemsProcessed(state.iterations() * (kPlayers + kMatches));
  MessageFree(players);
  MessageFree(matches);
}
BENCHMARK(BM_LobbyUpdateIntoEmptyLists)->Unit(benchmark::kMillisecond);

void BM_LobbyUpdateOfListedRows(benchmark::State& state) {
  TheClient();
  const int64_t players = PlayerUpdate();
  const int64_t matches = MatchUpdate();
  Client::EmptyLists();
  Client::Dispatch(players);
  Client::Dispatch(matches);
  for (auto _ : state) {
    Client::Dispatch(players);
    Client::Dispatch(matches);
  }
  state.SetItemsProcessed(state.iterations() * (kPlayers + kMatches));
  MessageFree(players);
  MessageFree(matches);
}
BENCHMARK(BM_LobbyUpdateOfListedRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
