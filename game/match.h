// The match record: the one global Match with its two players, the twelve table stacks, the draw
// pile, every card instance with its animated values, the mission, the state and the turn; and the
// small queries every rule uses (counting cards by filter, finding a card, the player level).
//
// Player indices are local: 0 is this client's player, 1 the opponent (another human or the computer).
//
// Card instances are numbered by the registry rule: each has a handle that is never reused, so a
// deferred step can name a card by number and find out safely that it is gone. Piles are named by
// pile numbers (PileNumber / PileByNumber) for the same reason.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/cards.h"

// ---- Match state ---------------------------------------------------------------------------------
enum class MatchState : int64_t {
  None = 0,
  WaitForPlayer = 1,
  Draw = 2,
  Deal = 3,
  WaitForHandCard = 4,
  WaitForChoise = 5,
  ArtificialIntelligence = 6,
  Result = 7,
  TimeOut = 8,
};

// ---- ComboFlags: the combinations a player completed, almost completed, or nobody can complete ----
using ComboFlags = int64_t;
inline constexpr ComboFlags kComboRedKings = 0x1;
inline constexpr ComboFlags kComboGreenKings = 0x2;
inline constexpr ComboFlags kComboBlueKings = 0x4;
inline constexpr ComboFlags kComboGoldenOfficers = 0x8;
inline constexpr ComboFlags kComboOfficerPower = 0x10;
inline constexpr ComboFlags kComboFiveHeroes = 0x20;
inline constexpr ComboFlags kComboDoubleChance = 0x40;
inline constexpr ComboFlags kComboMission = 0x80;
inline constexpr ComboFlags kComboClearance = 0x100;
inline constexpr ComboFlags kComboFourCardVictory = 0x200;

// ---- CardFilter: the mask of CountCards -----------------------------------------------------------
using CardFilter = int64_t;
// Set bits: a card counts only when its definition's Set shares a bit with the mask.
inline constexpr CardFilter kFilterAllSets = 0x80F;
inline constexpr CardFilter kFilterPlayed = 0x1000;     // count played cards
inline constexpr CardFilter kFilterNotPlayed = 0x2000;  // count cards not played
inline constexpr CardFilter kFilterJokers = 0x4000;     // count jokers (Number 0)
inline constexpr CardFilter kFilterStaying = 0x8000;    // count staying cards
inline constexpr CardFilter kFilterValence = 0x10000;   // sum the Valence instead of counting
inline constexpr CardFilter kFilterNoExtra = 0x20000;   // skip extra cards
// The masks the rules use.
inline constexpr CardFilter kCountAll = 0xF80F;
inline constexpr CardFilter kSumValence = 0x1F80F;
inline constexpr CardFilter kCountAllButExtra = 0x2F80F;
inline constexpr CardFilter kCountNotPlayed = 0xE80F;
inline constexpr CardFilter kCountTableCards = 0x280F;   // not played, no jokers, no staying cards
inline constexpr CardFilter kCountPlayedCards = 0x180F;  // played, no jokers, no staying cards
inline constexpr CardFilter kCountCards = 0x380F;        // played or not, no jokers, no staying cards
inline constexpr CardFilter kCountRedKings = 0xF001;
inline constexpr CardFilter kCountGreenKings = 0xF002;
inline constexpr CardFilter kCountBlueKings = 0xF004;
inline constexpr CardFilter kCountGoldenOfficers = 0xF008;

// ---- Player profile ------------------------------------------------------------------------------
// What the match screen shows of a player: the logged-in player's own profile and the opponent's.
struct PlayerProfile {
  int64_t id = 0;
  std::u16string name;
  int64_t experience = 0;
  int64_t coins = 0;
  int64_t won = 0;
  int64_t lost = 0;
};
PlayerProfile& OwnProfile();
PlayerProfile& OpponentProfile();

// ---- Card instances and piles ----------------------------------------------------------------------
// An animated value number that names no value.
inline constexpr int64_t kNoAnimatedValue = -2;

struct CardInstance {
  int64_t handle = 0;  // its number (above 65535, never reused)
  const CardDefinition* definition = nullptr;  // the hidden card while the face is hidden
  int64_t card_id = 0;                         // 0 while hidden
  // Animated values (numbers of gui/animated_value.h), freed with the card.
  int64_t x = kNoAnimatedValue;     // screen x of the centre
  int64_t y = kNoAnimatedValue;     // screen y of the centre
  int64_t lift = kNoAnimatedValue;  // added to y when drawn
  int64_t flip = kNoAnimatedValue;  // degrees about the vertical axis: 0 face up, 180 face down
  int64_t played = 0;
  int64_t stays = 0;
  int64_t computer_value = 0;
  int64_t extra = 0;
  int64_t highlight = 0;

  CardInstance() = default;
  CardInstance(const CardInstance&) = delete;
  CardInstance& operator=(const CardInstance&) = delete;
  ~CardInstance();
};

struct CardPile {
  float x = 0, y = 0;               // centre of the first card
  std::vector<CardInstance*> cards;  // first (bottom) to last (top)
  int64_t width = 0;
  int64_t height = 0;
  int64_t capacity = 0;
  int64_t spacing = 0;
  int64_t row_step = 0;
  int64_t three_stack_owner = -1;   // table stacks: -1 nobody, else the owning player
  int64_t computer_value = 0;
};

// ---- Players -------------------------------------------------------------------------------------
inline constexpr int64_t kPlayerNotSet = 0;
inline constexpr int64_t kPlayerComputer = 1;
inline constexpr int64_t kPlayerHuman = 2;

// Indices of the points and multipliers by source.
enum PointSource : int64_t {
  kPointsHeroes = 0,
  kPointsOfficers = 1,
  kPointsKings = 2,
  kPointsSoldiers = 3,
  kPointsAttacks = 4,
  kPointsThreeStacks = 5,
  kPointsFourCardVictory = 6,
};
enum MultiplierSource : int64_t {
  kMultiplierNoHero = 0,
  kMultiplierFewSoldiers = 1,
  kMultiplierCounterattack = 2,
  kMultiplierMission = 3,
  kMultiplierOfficerPower = 4,
  kMultiplierDoubleChance = 5,
  kMultiplierAttacks = 6,
};

struct MatchPlayer {
  int64_t kind = kPlayerNotSet;
  PlayerProfile* profile = nullptr;
  float panel_x = 0, panel_y = 0;  // corner of the badge row and hint row
  CardPile hand;
  CardPile soldiers;
  CardPile heroes;
  CardPile officers;
  CardPile kings;
  ComboFlags combo_flags = 0;
  ComboFlags almost_flags = 0;
  int64_t double_chances = 0;
  // Stacks of three the player has made this match: counted up each time one becomes the player's and
  // never down when it is captured later. The owner of a stack is kept on the stack itself; the count
  // is what the three-stack points score, and since the end of a match turns the whole draw pile up
  // and captures most stacks, a count of the stacks owned at that moment would almost never score.
  int64_t three_card_stacks = 0;
  int64_t attacks = 0;
  std::array<int64_t, 7> points_by_source{};
  std::array<int64_t, 7> multipliers_by_source{};
  int64_t previous_points = 0;
  int64_t points = 0;
  int64_t multiplier = 0;
};

// ---- Announcement banner ---------------------------------------------------------------------------
// Banner value for the three cards of a double chance reported by the server (not a ComboFlags bit).
inline constexpr int64_t kBannerDoubleChanceCards = 0x400;
inline constexpr int kBannerSlots = 9;
constexpr std::array<int64_t, kBannerSlots> NoBannerSlotValues() {
  std::array<int64_t, kBannerSlots> values{};
  for (int64_t& value : values) value = kNoAnimatedValue;
  return values;
}

struct AnnouncementBanner {
  // Animated value numbers, created by the first BoardGeometry.
  int64_t x = kNoAnimatedValue;
  int64_t y = kNoAnimatedValue;
  int64_t intensity = kNoAnimatedValue;
  int64_t scale = kNoAnimatedValue;
  std::u16string text;
  int64_t value = 0;       // 0 plain, else a ComboFlags bit or kBannerDoubleChanceCards
  int64_t end_time = 0;    // clock time at which it starts to fade; 0 none
  int64_t slot_value = 0;  // the Number of a 4-card victory, or three packed card ids
  std::array<int64_t, kBannerSlots> slot_intensity = NoBannerSlotValues();
  std::array<int64_t, kBannerSlots> slot_scale = NoBannerSlotValues();
};

// ---- Match ---------------------------------------------------------------------------------------
inline constexpr int64_t kTableStackCount = 12;
inline constexpr int64_t kBoardTop = 25;
// The match id of the offline tutorial (0 is no match; the server's ids are positive).
inline constexpr int64_t kTutorialMatchId = -1;

struct Match {
  int64_t id = 0;  // 0 none, kTutorialMatchId, else the server's match id
  int64_t first_player = 0;
  int64_t own_seat = 0;
  std::vector<CardPile> table_stacks;  // table order
  std::vector<CardInstance*> cards;    // drawing order: later ones over earlier ones
  Mission mission;
  float coins_per_point = 0;
  float tax_rate = 0;
  int64_t current_player = 0;
  MatchState state = MatchState::None;
  ComboFlags lost_sets = 0;
  CardPile draw_pile;  // its last card is the top card
  std::array<MatchPlayer, 2> players;
  AnnouncementBanner banner;
  int64_t board_width = 0;
  int64_t board_height = 0;
  int64_t board_top = kBoardTop;
  int64_t turn_deadline = 0;
};

// The one match of the run; it exists for the whole run and is never freed.
Match& CurrentMatch();

// The hand card under the mouse (nullptr none) and the one of the previous frame; kept by the frame
// drawing, read by the card drawing and played on release.
extern CardInstance* LiftedCard;
extern CardInstance* PreviousLiftedCard;

// ---- Card instances ------------------------------------------------------------------------------
// A new card instance with four new animated values starting at 0 (x, y and flip without a curve,
// lift with the cosine curve), added at the end of the match's card list, or at its front.
CardInstance* AddCardInstance(Match& match, const CardDefinition* definition, int64_t card_id,
                              bool at_front = false);
// The card with that handle, nullptr when it is gone.
CardInstance* FindCardInstance(int64_t handle);
// Empties every pile (table stacks, draw pile, both players' piles) and frees every card instance.
void RemoveAllCards(Match& match);
// How many card instances are alive (for tests that look for leaks).
size_t CardInstanceCount();

// ---- Pile numbers --------------------------------------------------------------------------------
// Table stacks 0..11; the draw pile 100; a player's piles 200 + 10 × player + kind.
inline constexpr int64_t kPileDraw = 100;
enum PlayerPileKind : int64_t { kPileHand = 0, kPileSoldiers = 1, kPileHeroes = 2, kPileOfficers = 3, kPileKings = 4 };
int64_t PlayerPileNumber(int64_t player, PlayerPileKind kind);
// The pile's number, -1 for a pile that is not the match's.
int64_t PileNumber(const Match& match, const CardPile* pile);
// The pile with that number, nullptr for none.
CardPile* PileByNumber(Match& match, int64_t number);
// The player's pile of that kind.
CardPile& PlayerPile(Match& match, int64_t player, PlayerPileKind kind);

// ---- Queries -------------------------------------------------------------------------------------
// Counts the pile's cards that pass the mask (or sums their Valence); number -1 accepts every Number.
int64_t CountCards(const CardPile& pile, CardFilter mask, int64_t number);
// pile nullptr: the first card found on the table stacks in table order. Otherwise the first rule that
// applies: n != 0 the n-th extra card of the pile; card_id != 0 the first card with that id; else the
// first card with that definition. nullptr when none.
CardInstance* FindCard(Match& match, const CardPile* pile, const CardDefinition* definition, int64_t card_id,
                       int64_t n);
// Level 1..99 for an amount of experience (thresholds 200, 500, 1000, 1800, 3000, ...).
int64_t PlayerLevel(int64_t experience);
