// Fuzzes the client with a hostile server: frames with valid headers and random bodies, truncated
// fields, lengths below the header and far beyond any frame, raw bytes between frames, and the server
// leaving, all arriving over a real connection that the main loop's poll reads, while the interface is
// built and an online match is running. Nothing may crash, hang, leak a message, or leave a card with
// an id outside the deck or a player index outside 0 and 1.
//
// Input: one byte of set-up (own seat, whether a match runs and which, whether the server closes at
// the end), then records. A record starts with a control byte:
//   0x00-0x7F  a frame: type byte, body length byte, body (cut short by the end of the input);
//              bit 0 of the control byte puts nonzero bytes into the 8 header bytes
//   0x80-0xBF  a frame header whose length field is huge (beyond the largest frame accepted)
//   0xC0-0xFF  raw bytes: a count byte, then that many bytes as they are
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/offline_game.h"
#include "client/client_session.h"
#include "client/lobby_lists.h"
#include "client/server_connection.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/design_file.h"
#include "gui/host_functions.h"
#include "platform/core/clock.h"
#include "platform/core/tcp.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/library_table.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "tests/fixtures/fixture_deck.h"

namespace {

RecordingSurface* surface = nullptr;
FakeSoundService* sound = nullptr;
FakeClock* clock_now = nullptr;
RecordingReportWindow* report = nullptr;

void SetUpOnce() {
  surface = new RecordingSurface(1600, 900);
  static ScopedSurface installed_surface(*surface);
  sound = new FakeSoundService;
  static ScopedSoundService installed_sound(*sound);
  clock_now = new FakeClock;
  clock_now->now = 1000000;
  static ScopedClock installed_clock(*clock_now);
  report = new RecordingReportWindow;
  static ScopedReportWindow installed_report(*report);

  HostFunctions host;
  FillGuiHostFunctions(host);
  RegisterScriptLibrary(host);
  const std::string cards = "/tmp/quorvel_fuzz_cards_" + std::to_string(getpid());
  WriteFixtureDeck(cards);
  LoadCardTables(cards);
  if (LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml") != 1) __builtin_trap();
  BoardGeometry(1600, 900, 1.0f);
  InstallClientGameInterface();
  BuildUserInterface();
}

// Every window a message may show.
constexpr int64_t kWindowsTheMessagesShow[] = {0, 125, 69, 37, 135, 127, 12, 41, 96, 7, 106, 61, 166, 169, 30, 62};

// A running online match: this client's hand with two extra cards, the opponent's hidden hand, a
// few table stacks, the draw pile.
void DealMatch(int64_t id, int64_t own_seat) {
  Match& match = CurrentMatch();
  match.id = id;
  match.own_seat = own_seat;
  match.current_player = 0;
  match.state = MatchState::WaitForHandCard;
  auto add = [&](int64_t card_id, CardPile& pile, int64_t extra) {
    CardInstance* card = AddCardInstance(match, DeckDefinition(card_id), card_id);
    card->extra = extra;
    pile.cards.push_back(card);
  };
  for (int64_t card_id : {1, 5, 9, 12, 14}) add(card_id, match.players[0].hand, 0);
  add(0, match.players[0].hand, 1);
  add(0, match.players[0].hand, 1);
  for (int i = 0; i < 6; ++i) add(0, match.players[1].hand, 0);
  add(2, match.table_stacks[0], 0);
  add(4, match.table_stacks[1], 0);
  add(11, match.table_stacks[1], 0);
  add(9, match.players[1].officers, 0);
  for (int i = 0; i < 8; ++i) add(0, match.draw_pile, 0);
}

void ResetClient(uint8_t setup) {
  FreeTask(-1);
  Match& match = CurrentMatch();
  RemoveAllCards(match);
  match.id = 0;
  match.mission = Mission{};
  for (MatchPlayer& player : match.players) {
    player.kind = kPlayerNotSet;
    player.attacks = 0;
    player.double_chances = 0;
    player.combo_flags = 0;
  }
  ResetClientState();
  // The interface is built once; what the messages fill in starts over: the lists, and the windows
  // hidden as after building (building it for every input would cost three quarters of the time).
  for (int64_t list : {kPlayerList, kMatchList, kChatList}) ClearRows(list);
  AppendPlaceholderRow(kPlayerList, u"loading", u"...");
  AppendPlaceholderRow(kMatchList, u"loading", u"...");
  for (int64_t window : kWindowsTheMessagesShow) SetControlHidden(window, 1);
  OwnProfile() = PlayerProfile{42, u"Ann", 1000, 5000, 3, 4};
  OpponentProfile() = PlayerProfile{77, u"Olaf", 200, 900, 1, 1};
  switch ((setup >> 1) & 3) {
    case 0: break;                                      // the lobby, no match
    case 1: DealMatch(-1, 0); Session().TutorialStep = 4; break;  // the offline tutorial
    default: DealMatch(9, setup & 1); break;            // an online match
  }
}

// The byte stream the server sends, built from the records.
std::vector<uint8_t> ServerBytes(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  size_t at = 0;
  auto next = [&]() -> int { return at < size ? data[at++] : -1; };
  auto put_length = [&](uint32_t length) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
  };
  while (at < size) {
    const int control = next();
    if (control < 0x80) {
      const int type = next();
      if (type < 0) break;
      const int wanted = next();
      const size_t length = wanted < 0 ? 0 : std::min<size_t>(static_cast<size_t>(wanted), size - at);
      put_length(static_cast<uint32_t>(12 + 1 + length));
      for (int i = 0; i < 8; ++i) out.push_back((control & 1) ? static_cast<uint8_t>(0xA5 + i) : 0);
      out.push_back(static_cast<uint8_t>(type));
      out.insert(out.end(), data + at, data + at + length);
      at += length;
    } else if (control < 0xC0) {
      put_length(0x7FFFFF00u + static_cast<uint32_t>(control));
      out.insert(out.end(), 8, 0);
    } else {
      const int count = next();
      const size_t length = count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), size - at);
      out.insert(out.end(), data + at, data + at + length);
      at += length;
    }
  }
  return out;
}

void CheckMatch() {
  const Match& match = CurrentMatch();
  if (match.own_seat != 0 && match.own_seat != 1) __builtin_trap();
  if (match.current_player != 0 && match.current_player != 1) __builtin_trap();
  for (const CardInstance* card : match.cards) {
    if (card->card_id < 0 || card->card_id >= DeckSize()) __builtin_trap();
    if (card->definition != DeckDefinition(card->card_id)) __builtin_trap();
  }
  if (match.mission.cards.size() > 4) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SetUpOnce(), true);
  (void)ready;
  if (size < 1) return 0;
  const uint8_t setup = data[0];
  ResetClient(setup);

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  Session().Connection = TcpAdopt(ends[0]);
  const std::vector<uint8_t> bytes = ServerBytes(data + 1, size - 1);
  size_t written = 0;
  bool closed = false;
  // Bytes arrive in pieces between frames; steps that were scheduled run as the clock goes on.
  for (int frame = 0; frame < 20000; ++frame) {
    if (written < bytes.size()) {
      const size_t piece = std::min<size_t>(bytes.size() - written, 1 + (static_cast<size_t>(frame) * 53) % 700);
      const ssize_t count = send(ends[1], bytes.data() + written, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (count > 0) written += static_cast<size_t>(count);
    } else if (!closed && (setup & 8)) {
      close(ends[1]);
      ends[1] = -1;
      closed = true;
    }
    clock_now->now += 250;
    RunDueTasks();
    const int64_t connection = Session().Connection;
    if (connection == 0) break;
    const bool waiting = TcpPoll(connection) == kTcpData;
    PollServer();
    CheckMatch();
    if (written == bytes.size() && !waiting && CountTasks(-1) == 0 && (closed || !(setup & 8))) break;
  }
  // Every window with what the messages wrote into it draws.
  for (int64_t window : kWindowsTheMessagesShow) SetControlHidden(window, 0);
  DrawControls();
  // The fakes keep every draw, blend change and sound call; only this input's matter.
  surface->draws.clear();
  surface->blend_calls.clear();
  surface->freed.clear();
  sound->calls.clear();

  if (Session().Connection != 0) TcpClose(Session().Connection);
  const int64_t dropped = Session().Connection;
  Session().Connection = 0;
  if (ends[1] >= 0) close(ends[1]);
  // A receive drops the unfinished frames of closed connections: no message may be left.
  MessageReceive(dropped, 0);
  if (CountMessages() != 0) __builtin_trap();
  if (!report->reports.empty()) __builtin_trap();
  return 0;
}
