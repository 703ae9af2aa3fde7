// The card tables: the card definitions read from the card data file, the deck table that turns a
// card id (the 1-based number of one card copy, as the server names cards) into its definition, the
// missions, and the combination hints with their pictures and translated texts.
//
// The tables are rebuilt by every resource loading and read by every part of the card game. A
// definition lives until the next loading; the deck table, the name map, the missions and the hints
// hold references to the definitions of the same loading only, and the loading re-points the match's
// cards and mission at the new ones, so nothing ever refers to a freed definition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Card types (the `Type` field).
inline constexpr int64_t kTypeNone = 0;
inline constexpr int64_t kTypeSoldier = 1;
inline constexpr int64_t kTypeOfficer = 2;
inline constexpr int64_t kTypeKing = 3;
inline constexpr int64_t kTypeHero = 4;

// Card sets (the `Set` field); the same bits select sets in a card filter and name combinations.
inline constexpr int64_t kSetRedKings = 0x1;
inline constexpr int64_t kSetGreenKings = 0x2;
inline constexpr int64_t kSetBlueKings = 0x4;
inline constexpr int64_t kSetGoldenOfficers = 0x8;
inline constexpr int64_t kSetNone = 0x800;

// The deck picture: every card's back face, and the face of the hidden card.
inline constexpr int64_t kDeckPicture = 1;
// The attack picture, shown by the attack hint.
inline constexpr int64_t kAttackPicture = 12;

// What `Image` holds for a card without a picture (never a graphic's number).
inline constexpr int64_t kNoCardPicture = -2;

// Bounds of the card data, far above any real deck (39 definitions, at most 2 copies of one, 50 in
// all): card ids travel as single bytes, and a broken file must neither fill the draw pile with
// millions of cards nor load a picture for each of thousands of entries. Data beyond them is a damaged
// file (noted as a fault); entries beyond kMaxCardDefinitions and copies beyond kMaxDeckCopies are
// ignored.
inline constexpr int64_t kMaxDeckCopies = 255;
inline constexpr int64_t kMaxCopiesPerCard = 64;
inline constexpr int64_t kMaxCardDefinitions = 255;

struct CardDefinition {
  int64_t Image = kNoCardPicture;  // the card's graphic (a number of gui/graphic.h)
  int64_t Count = 0;               // copies in the deck
  int64_t Number = 0;              // 1..12; 0 a joker; -1 only the hidden card
  int64_t Type = kTypeNone;
  int64_t Set = kSetNone;
  std::u16string Name;
  int64_t Valence = 1;
};

// The definition of a card whose face is hidden (card id 0): Name "?", Number -1, no set, the deck
// picture as its face. It is never freed.
const CardDefinition& HiddenCard();

struct Mission {
  float factor = 0;
  std::vector<const CardDefinition*> cards;
};

// A picture of a combination hint: a numbered picture, or a card's graphic.
struct HintPicture {
  enum Kind : int64_t { kNumberedPicture = 0, kCardPicture = 1 };
  Kind kind = kNumberedPicture;
  int64_t graphic = kNoCardPicture;         // the picture's graphic number
  const CardDefinition* card = nullptr;     // kCardPicture: the definition it shows
};

struct CombinationHint {
  std::u16string key;   // translation key of the name; the map's key
  std::vector<HintPicture> pictures;
  std::u16string name;  // translated
  std::u16string hint;  // translated
};

struct CardTables {
  // File order.
  std::vector<std::unique_ptr<CardDefinition>> definitions;
  // Name to definition; of two equal names the later definition.
  std::unordered_map<std::u16string, const CardDefinition*> by_name;
  // The DeckTable: entry 0 the hidden card, then each definition's copies in file order.
  std::vector<const CardDefinition*> deck;
  // File order.
  std::vector<Mission> missions;
  // Table order at loading; the capture hint reorders this list in place.
  std::vector<std::unique_ptr<CombinationHint>> hints;
  std::unordered_map<std::u16string, CombinationHint*> hints_by_key;
};

// The one set of card tables of the run.
CardTables& GetCardTables();

// ---- Queries -------------------------------------------------------------------------------------
// The definition with that Name, nullptr when there is none.
const CardDefinition* FindCardDefinition(std::u16string_view name);
// The DeckTable's entry for a card id; an id that is negative or beyond the table gives the hidden
// card, so ids from outside never index the table unchecked.
const CardDefinition* DeckDefinition(int64_t card_id);
// The number of entries of the DeckTable (copies + 1).
int64_t DeckSize();
// The hint with that key, nullptr when there is none.
CombinationHint* FindCombinationHint(std::u16string_view key);
// Whether a card of that definition is one of the hint's cards (compared by the definition's graphic,
// so a card without a picture belongs to no hint).
bool HintShowsCard(const CombinationHint& hint, const CardDefinition& definition);

// ---- Loading, in the order the resource loading calls them ----------------------------------------
// The first file of the card data that could not be loaded; the game cannot be played without it, so
// the caller reports it.
struct CardDataFault {
  enum Kind : int64_t { kNone = 0, kCardData = 1, kCardPicture = 2 };
  Kind kind = kNone;
  std::string path;  // the file's path (as found on disk when it exists)
};

// Makes the hidden card entry 0 of the DeckTable (and the only one when no cards were loaded yet).
void SetUpHiddenCard();
// Reads "<resource_folder>/Cards/Cards.xml" and the card pictures below "<resource_folder>/Cards/",
// each given the deck picture as its back face; definitions that name the same file share one graphic,
// loaded once. A missing or broken file leaves no definitions and the DeckTable with the hidden card
// alone; a picture that is named but cannot be loaded leaves its card without one; a count below 0
// or beyond kMaxCopiesPerCard, a deck beyond kMaxDeckCopies or more than kMaxCardDefinitions entries
// is damaged data. Each is noted in `fault` (the first only). Gives the number of
// definitions.
int64_t LoadCardDefinitions(std::string_view resource_folder, CardDataFault* fault = nullptr);
// Reads "<resource_folder>/Cards/Missions.xml"; a missing file leaves no missions. Gives their count.
int64_t LoadMissions(std::string_view resource_folder);
// Builds the ten combination hints, translated with the language loaded now.
void BuildCombinationHints();
// All four in order: the card-data step of the resource loading. Gives the first fault of the card
// definitions (the missions and hints have none that stop the game).
CardDataFault LoadCardTables(std::string_view resource_folder);
// Frees every definition with its picture, the missions and the hints (the DeckTable keeps the hidden
// card). The match's cards and mission are re-pointed first.
void ClearCardTables();
