// Combination bonuses: lost sets, the mission, the double chance, the six card sets, the clearance
// bonus, and scoring when nothing new is found.
#include "game/combination_bonuses.h"

#include "game/announcements.h"
#include "game/game_interface.h"
#include "game/game_sound.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/scoring.h"
#include "support/localisation.h"

namespace {

// Pictures that mark a mission card held by the local player and by the opponent.
constexpr int64_t kOwnMissionMark = 5;
constexpr int64_t kOpponentMissionMark = 6;

struct CardSet {
  ComboFlags bit;
  PlayerPileKind pile;
  CardFilter mask;
  int64_t won_at;
  bool or_more;  // won at `won_at` or more cards, else at exactly `won_at`
  int64_t speech;
  const char16_t* key;
};

// In the order they are looked at; almost is one card short of won.
constexpr CardSet kCardSets[] = {
    {kComboRedKings, kPileKings, kCountRedKings, 3, false, kSpeechRedKings, u"red kings"},
    {kComboGreenKings, kPileKings, kCountGreenKings, 3, false, kSpeechGreenKings, u"green kings"},
    {kComboBlueKings, kPileKings, kCountBlueKings, 3, false, kSpeechBlueKings, u"blue kings"},
    {kComboGoldenOfficers, kPileOfficers, kCountGoldenOfficers, 3, false, kSpeechGoldenOfficers, u"golden officers"},
    {kComboOfficerPower, kPileOfficers, kCountAll, 7, true, kSpeechOfficerPower, u"officer power"},
    {kComboFiveHeroes, kPileHeroes, kCountAll, 5, false, kSpeechFiveHeroes, u"five heroes"},
};

bool BothHoldAtLeast(Match& match, PlayerPileKind kind, CardFilter mask, int64_t count) {
  return CountCards(PlayerPile(match, 0, kind), mask, -1) >= count &&
         CountCards(PlayerPile(match, 1, kind), mask, -1) >= count;
}

// Sets of which each player already holds a part can be completed by neither.
void MarkLostSets(Match& match) {
  for (const CardSet& set : kCardSets)
    if (set.pile == kPileKings && BothHoldAtLeast(match, kPileKings, set.mask, 1)) match.lost_sets |= set.bit;
  if (BothHoldAtLeast(match, kPileOfficers, kCountGoldenOfficers, 1)) match.lost_sets |= kComboGoldenOfficers;
  if (BothHoldAtLeast(match, kPileOfficers, kCountAll, 3)) match.lost_sets |= kComboOfficerPower;
  if (BothHoldAtLeast(match, kPileHeroes, kCountAll, 1)) match.lost_sets |= kComboFiveHeroes;
}

bool TableIsEmpty(const Match& match) {
  for (const CardPile& stack : match.table_stacks)
    if (!stack.cards.empty()) return false;
  return true;
}

// Tutorial steps after which the tutorial itself moves on instead of passing the turn.
bool TutorialKeepsTurn(int64_t step) {
  switch (step) {
    case 1: case 2: case 3: case 4: case 11: case 13: case 16: return true;
    default: return false;
  }
}

}  // namespace

int64_t CheckCombinationBonuses(Match& match, int64_t player) {
  if (CheckedPlayer(player) < 0) return 1;
  MatchPlayer& p = match.players[static_cast<size_t>(player)];
  MarkLostSets(match);
  // One mission card is enough for the "almost" mark.
  if (CheckMissionCards(match, player) >= 1) {
    p.almost_flags |= kComboMission;
    if (CheckMissionCards(match, 1 - player) >= 1) match.lost_sets |= kComboMission;
  }
  if (p.double_chances >= 1) p.combo_flags |= kComboDoubleChance;

  for (const CardSet& set : kCardSets) {
    if ((match.lost_sets | p.combo_flags) & set.bit) continue;
    int64_t count = CountCards(PlayerPile(match, player, set.pile), set.mask, -1);
    bool won = set.or_more ? count >= set.won_at : count == set.won_at;
    if (won) {
      p.combo_flags |= set.bit;
      PlaySpeech(set.speech);
      ShowAnnouncement(TranslateText(set.key, u"", u"", u""), set.bit, 1.0f, kBoardCentre, kBoardCentre,
                       kAnnouncementDelay, 0);
      ScheduleStep(CheckBonusesTask, kAnnouncementDelay, {player});
      return 0;
    }
    if (count == set.won_at - 1) p.almost_flags |= set.bit;
  }

  if (TableIsEmpty(match) && !match.draw_pile.cards.empty() && !(p.combo_flags & kComboClearance)) {
    p.combo_flags |= kComboClearance;
    PlaySpeech(kSpeechCleanDeck);
    // This banner's text is the same in every language.
    ShowAnnouncement(u"Abräumbonus", 0, 1.0f, kBoardCentre, kBoardCentre, kAnnouncementDelay, 0);
    ScheduleStep(TakeSoldiersTask, kAnnouncementDelay, {player, 1});
    ScheduleStep(CheckBonusesTask, kStepDelay, {player});
    return 0;
  }
  ScoreMatch(match, 0);
  return 1;
}

int64_t CheckMissionCards(Match& match, int64_t player) {
  if (CheckedPlayer(player) < 0) return 0;
  MatchPlayer& p = match.players[static_cast<size_t>(player)];
  const std::vector<const CardDefinition*>& cards = match.mission.cards;
  if ((p.combo_flags & kComboMission) || cards.empty()) return 0;
  const int64_t mark = player == 0 ? kOwnMissionMark : kOpponentMissionMark;
  int64_t count = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    bool held = false;
    for (const CardPile* pile : {&p.heroes, &p.officers, &p.kings, &p.soldiers})
      if (FindCard(match, pile, cards[i], 0, 0)) {
        held = true;
        break;
      }
    if (!held) continue;
    ++count;
    // The mission window has four marks; a longer mission still counts, unmarked beyond them.
    if (static_cast<int64_t>(i) < kMissionPlaces)
      SetGameControlVariable(kMissionFirstMark + static_cast<int64_t>(i), u"Image", PictureImageText(mark));
  }
  if (count == static_cast<int64_t>(cards.size())) p.combo_flags |= kComboMission;
  return count;
}

void CheckBonusesTask(int64_t self) {
  int64_t player = StepParameter(self);
  Match& match = CurrentMatch();
  int64_t step = GameTutorialStep();
  if (CheckCombinationBonuses(match, player) != 0 && step != 0 && !TutorialKeepsTurn(step)) {
    match.current_player = 1 - (match.current_player & 1);
    match.state = MatchState::WaitForHandCard;
  }
  EndStep(self);
}
