// A test fixture with the interface built headless: the shipped design file loaded against the
// recording surface, fake sound service, fake clock and recording report window; a small language
// file; a small deck of cards with pictures; the board laid out at 1600 × 900; the whole interface
// built. Afterwards every control, task, card and message is freed.
//
// The match engine is a recording stand-in: each procedure a message calls or schedules is logged
// with its parameters, so a test sees what the message asks of the card game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/match_engine.h"
#include "game/game_interface.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "tests/fixtures/fixture_deck.h"
#include "tests/client/test_server.h"


// What the recording engine saw, in order: "reset", "start", "announce <text> <value> <slot>", "score
// <end>", "mission <player>", "result <winner> <case> <coins>", and "task <name> <due> <params...>"
// for every step that ran (or, with RunDueSteps(false), that was scheduled).
std::vector<std::string>& EngineLog();

class InterfaceTest : public ::testing::Test {
 protected:
  RecordingSurface surface{1600, 900};
  ScopedSurface installed_surface{surface};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  FakeClock clock;
  ScopedClock installed_clock{clock};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  MatchEngine saved_engine;
  GameInterface saved_game_interface;

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Hands the message to the dispatch as if it had just been received.
  void Deliver(const Payload& message);
  // The tasks scheduled so far, as "task <name> <due> <params...>", in creation order; they are
  // cancelled.
  std::vector<std::string> TakeScheduledSteps();

  // Reading the interface.
  std::u16string Var(int64_t control, std::u16string_view name);
  bool Hidden(int64_t control);
  bool Disabled(int64_t control);
  std::vector<std::u16string> Rows(int64_t list);
  std::vector<int64_t> RowValues(int64_t list);
  // The picture Image variables take for a card id (through its definition) and for a graphic.
  int64_t CardPictureOf(int64_t card_id);
  int64_t PictureOf(int64_t graphic);

  // Puts the match in an online match: id, own seat, and the given local hand cards and opponent's
  // hidden hand cards, the table stacks and the draw pile (card ids; 0 a hidden card).
  void OpenOnlineMatch(int64_t id, int64_t own_seat);
  void DealCards(const std::vector<int64_t>& own_hand, int64_t opponent_hand,
                 const std::vector<std::vector<int64_t>>& stacks, const std::vector<int64_t>& draw_pile);
};

// The UTF-8 bytes of a text (for messages to print).
std::string U8(std::u16string_view text);
