// The card game's procedures called by the server's messages.
#include "client/match_engine.h"

#include "game/announcements.h"
#include "game/combination_bonuses.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/match_setup.h"
#include "game/scoring.h"
#include "game/stack_resolution.h"

MatchEngine DefaultMatchEngine() {
  MatchEngine engine;
  engine.start_match = StartMatch;
  engine.reset_match = ResetMatch;
  engine.play_hand_card = PlayHandCardTask;
  engine.turn_change = TurnChangeTask;
  engine.resolve_stacks = ResolveStacksTask;
  engine.announce_combo = AnnounceCombo;
  engine.show_announcement = ShowAnnouncement;
  engine.score_match = ScoreMatch;
  engine.check_mission_cards = CheckMissionCards;
  return engine;
}

MatchEngine& CurrentMatchEngine() {
  static MatchEngine engine = DefaultMatchEngine();
  return engine;
}

int64_t ScheduleMatchStep(TaskProcedure step, int64_t delay, bool after_last, std::initializer_list<int64_t> parameters) {
  // A step that is not there is never scheduled, so nothing is posted to a task that was not created.
  if (step == nullptr) return 0;
  return ScheduleStep(step, delay, parameters, after_last ? kAfterLastTask : kAfterNoTask);
}
