// The card tables: loading the card data and the missions, building the combination hints, and the
// checked lookups by name and by card id.
//
// Sections: the tables and the hidden card; lookups; re-pointing the match at new definitions;
// card definitions; missions; combination hints.
// Call flow: LoadCardTables -> SetUpHiddenCard -> LoadCardDefinitions (-> ReplaceDefinitions ->
// RepointMatch) -> LoadMissions -> BuildCombinationHints.
#include "game/cards.h"

#include <unordered_set>
#include <utility>

#include "game/match.h"
#include "gui/graphic.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "support/localisation.h"
#include "support/xml_document.h"

namespace {

// ---- The tables and the hidden card ----------------------------------------------------------------

CardDefinition MakeHiddenCard() {
  CardDefinition hidden;
  hidden.Image = kDeckPicture;
  hidden.Count = 0;
  hidden.Number = -1;
  hidden.Type = kTypeNone;
  hidden.Set = kSetNone;
  hidden.Name = u"?";
  hidden.Valence = 0;
  return hidden;
}

// The attribute of that exact name, nullptr when the element does not have it. An attribute written
// empty is present (and reads as 0 or as an empty text), unlike in the design file.
const XmlAttribute* FindAttribute(const XmlNode& node, std::u16string_view name) {
  for (const XmlAttribute& attribute : node.attributes)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

int64_t TypeFromText(std::u16string_view text) {
  if (text == u"Soldier") return kTypeSoldier;
  if (text == u"Officer") return kTypeOfficer;
  if (text == u"King") return kTypeKing;
  if (text == u"Hero") return kTypeHero;
  return kTypeNone;
}

int64_t SetFromText(std::u16string_view text) {
  if (text == u"RedKings") return kSetRedKings;
  if (text == u"GreenKings") return kSetGreenKings;
  if (text == u"BlueKings") return kSetBlueKings;
  if (text == u"GoldenOfficers") return kSetGoldenOfficers;
  return kSetNone;
}

std::string CardsPath(std::string_view resource_folder, std::string_view file) {
  return JoinPath(resource_folder, JoinPath("Cards", NormalizeSlashes(file)));
}

// Frees the definitions' pictures, each shared graphic once.
void FreeCardPictures(const std::vector<std::unique_ptr<CardDefinition>>& definitions) {
  std::unordered_set<int64_t> freed;
  for (const auto& definition : definitions)
    if (definition->Image != kNoCardPicture && freed.insert(definition->Image).second) FreeGraphic(definition->Image);
}

void NoteFault(CardDataFault* fault, CardDataFault::Kind kind, const std::string& path) {
  if (fault && fault->kind == CardDataFault::kNone) *fault = CardDataFault{kind, ResolvePath(path)};
}

// The card's picture as a new graphic with the deck picture as its back face; kNoCardPicture when the
// file cannot be read or decoded (and then no back face is set, and the fault is noted). A file already
// loaded by this loading gives the same graphic (or the same failure), so the cost of a card data file
// grows with its pictures, not with its entries.
int64_t LoadCardPicture(std::string_view resource_folder, const XmlAttribute* image,
                        std::unordered_map<std::string, int64_t>& loaded, CardDataFault* fault) {
  if (!image) return kNoCardPicture;
  const std::string path = CardsPath(resource_folder, Utf16ToUtf8(image->value));
  const std::string resolved = ResolvePath(path);
  if (auto it = loaded.find(resolved); it != loaded.end()) return it->second;
  int64_t number = kNoCardPicture;
  if (Graphic* graphic = LoadGraphicFile(-1, path)) {
    number = graphic->number;
    if (GraphicSprite(number, 0) == 0) {
      FreeGraphic(number);
      number = kNoCardPicture;
    }
  }
  if (number == kNoCardPicture)
    NoteFault(fault, CardDataFault::kCardPicture, path);
  else
    SetGraphicBackFace(number, kDeckPicture);
  loaded.emplace(resolved, number);
  return number;
}

// ---- Re-pointing the match -----------------------------------------------------------------------

// The match's cards take the definitions of their ids in the new DeckTable and the mission keeps the
// cards whose names the new tables still have, so no card refers to a definition about to be freed.
void RepointMatch(const CardTables& tables) {
  Match& match = CurrentMatch();
  for (CardInstance* card : match.cards) card->definition = DeckDefinition(card->card_id);
  std::vector<const CardDefinition*> kept;
  for (const CardDefinition* old : match.mission.cards) {
    auto it = tables.by_name.find(old->Name);
    if (it != tables.by_name.end()) kept.push_back(it->second);
  }
  match.mission.cards = std::move(kept);
}

// Installs new definitions, name map and DeckTable; the missions and hints, which refer to the old
// definitions, are emptied (the loading rebuilds them next); then the old definitions are freed.
void ReplaceDefinitions(std::vector<std::unique_ptr<CardDefinition>> definitions,
                        std::unordered_map<std::u16string, const CardDefinition*> by_name,
                        std::vector<const CardDefinition*> deck) {
  CardTables& tables = GetCardTables();
  std::vector<std::unique_ptr<CardDefinition>> old = std::move(tables.definitions);
  tables.definitions = std::move(definitions);
  tables.by_name = std::move(by_name);
  tables.deck = std::move(deck);
  tables.missions.clear();
  tables.hints.clear();
  tables.hints_by_key.clear();
  RepointMatch(tables);
  FreeCardPictures(old);
}

}  // namespace

const CardDefinition& HiddenCard() {
  static const CardDefinition hidden = MakeHiddenCard();
  return hidden;
}

CardTables& GetCardTables() {
  static CardTables tables = [] {
    CardTables t;
    t.deck.push_back(&HiddenCard());
    return t;
  }();
  return tables;
}

// ---- Lookups -------------------------------------------------------------------------------------

const CardDefinition* FindCardDefinition(std::u16string_view name) {
  const CardTables& tables = GetCardTables();
  auto it = tables.by_name.find(std::u16string(name));
  return it == tables.by_name.end() ? nullptr : it->second;
}

const CardDefinition* DeckDefinition(int64_t card_id) {
  const CardTables& tables = GetCardTables();
  if (card_id <= 0 || card_id >= static_cast<int64_t>(tables.deck.size())) return &HiddenCard();
  return tables.deck[static_cast<size_t>(card_id)];
}

int64_t DeckSize() { return static_cast<int64_t>(GetCardTables().deck.size()); }

CombinationHint* FindCombinationHint(std::u16string_view key) {
  CardTables& tables = GetCardTables();
  auto it = tables.hints_by_key.find(std::u16string(key));
  return it == tables.hints_by_key.end() ? nullptr : it->second;
}

bool HintShowsCard(const CombinationHint& hint, const CardDefinition& definition) {
  if (definition.Image == kNoCardPicture) return false;
  for (const HintPicture& picture : hint.pictures)
    if (picture.kind == HintPicture::kCardPicture && picture.graphic == definition.Image) return true;
  return false;
}

// ---- Card definitions ----------------------------------------------------------------------------

void SetUpHiddenCard() {
  CardTables& tables = GetCardTables();
  if (tables.deck.empty())
    tables.deck.push_back(&HiddenCard());
  else
    tables.deck[0] = &HiddenCard();
}

int64_t LoadCardDefinitions(std::string_view resource_folder, CardDataFault* fault) {
  SetUpHiddenCard();
  // The hidden card's face is the deck picture, so the deck picture is its own back: a hidden card lying
  // face down shows the back the right way round, like every other card.
  SetGraphicBackFace(kDeckPicture, kDeckPicture);
  XmlDocument document;
  const std::string card_data = CardsPath(resource_folder, "Cards.xml");
  bool loaded = LoadXmlFile(document, card_data) != 0;
  if (!loaded) NoteFault(fault, CardDataFault::kCardData, card_data);

  std::vector<std::unique_ptr<CardDefinition>> definitions;
  std::unordered_map<std::u16string, const CardDefinition*> by_name;
  std::vector<const CardDefinition*> deck{&HiddenCard()};
  if (loaded) {
    int64_t id = 0;
    std::unordered_map<std::string, int64_t> pictures;
    for (const auto& element : XmlRoot(document).children) {
      if (static_cast<int64_t>(definitions.size()) == kMaxCardDefinitions) {
        NoteFault(fault, CardDataFault::kCardData, card_data);
        break;
      }
      auto definition = std::make_unique<CardDefinition>();
      CardDefinition* d = definition.get();
      definitions.push_back(std::move(definition));
      const XmlNode& node = *element;
      if (const XmlAttribute* name = FindAttribute(node, u"Name")) d->Name = name->value;
      by_name[d->Name] = d;

      const XmlAttribute* count = FindAttribute(node, u"Count");
      const int64_t wanted = count ? count->integer : 1;
      if (wanted < 0 || wanted > kMaxCopiesPerCard || wanted > kMaxDeckCopies - id)
        NoteFault(fault, CardDataFault::kCardData, card_data);
      d->Count = 0;
      while (d->Count < wanted && id < kMaxDeckCopies) {
        ++id;
        deck.push_back(d);
        ++d->Count;
      }

      const XmlAttribute* number = FindAttribute(node, u"Number");
      d->Number = number ? number->integer : 0;
      const XmlAttribute* type = FindAttribute(node, u"Type");
      d->Type = type ? TypeFromText(type->value) : kTypeNone;
      const XmlAttribute* set = FindAttribute(node, u"Set");
      d->Set = set ? SetFromText(set->value) : kSetNone;
      const XmlAttribute* valence = FindAttribute(node, u"Valence");
      d->Valence = valence ? valence->integer : 1;
      d->Image = LoadCardPicture(resource_folder, FindAttribute(node, u"Image"), pictures, fault);
    }
  }
  int64_t count = static_cast<int64_t>(definitions.size());
  ReplaceDefinitions(std::move(definitions), std::move(by_name), std::move(deck));
  return count;
}

// ---- Missions ------------------------------------------------------------------------------------

int64_t LoadMissions(std::string_view resource_folder) {
  CardTables& tables = GetCardTables();
  tables.missions.clear();
  XmlDocument document;
  if (!LoadXmlFile(document, CardsPath(resource_folder, "Missions.xml"))) return 0;
  for (const auto& element : XmlRoot(document).children) {
    Mission mission;
    // An integer, stored as a float: a factor written 1.5 counts as 1.
    mission.factor = static_cast<float>(XmlAttributeOf(*element, u"Factor").integer);
    for (const auto& card : element->children)
      if (const CardDefinition* d = FindCardDefinition(XmlAttributeOf(*card, u"Name").value))
        mission.cards.push_back(d);
    tables.missions.push_back(std::move(mission));
  }
  return static_cast<int64_t>(tables.missions.size());
}

// ---- Combination hints ---------------------------------------------------------------------------

namespace {

struct HintRow {
  const char16_t* key;
  std::vector<const char16_t*> cards;  // empty: the attack picture
};

const std::vector<HintRow>& HintRows() {
  static const std::vector<HintRow> rows = {
      {u"five heroes", {u"1H", u"3H", u"8H", u"11H", u"12H"}},
      {u"double star soldiers", {u"9Oxx", u"11xx", u"12xx"}},
      {u"9th officer", {u"9Oxx"}},
      {u"red kings", {u"1K", u"2K", u"3K"}},
      {u"green kings", {u"4K", u"5K", u"7K"}},
      {u"blue kings", {u"6K", u"9K", u"10K"}},
      {u"golden officers", {u"2O", u"4O", u"8O"}},
      {u"attack", {}},
      {u"joker", {u"xx", u"xxx"}},
      {u"officer power", {u"2O", u"4O", u"5O", u"6O", u"7O", u"8O", u"9Oxx", u"10O", u"12O"}},
  };
  return rows;
}

}  // namespace

void BuildCombinationHints() {
  CardTables& tables = GetCardTables();
  tables.hints.clear();
  tables.hints_by_key.clear();
  for (const HintRow& row : HintRows()) {
    auto hint = std::make_unique<CombinationHint>();
    hint->key = row.key;
    if (row.cards.empty()) {
      hint->pictures.push_back(HintPicture{HintPicture::kNumberedPicture, kAttackPicture, nullptr});
    } else {
      for (const char16_t* code : row.cards)
        if (const CardDefinition* d = FindCardDefinition(code))
          hint->pictures.push_back(HintPicture{HintPicture::kCardPicture, d->Image, d});
    }
    hint->name = TranslateText(hint->key, u"", u"", u"");
    hint->hint = TranslateText(u"hint " + hint->key, u"", u"", u"");
    tables.hints_by_key[hint->key] = hint.get();
    tables.hints.push_back(std::move(hint));
  }
}

CardDataFault LoadCardTables(std::string_view resource_folder) {
  CardDataFault fault;
  SetUpHiddenCard();
  LoadCardDefinitions(resource_folder, &fault);
  LoadMissions(resource_folder);
  BuildCombinationHints();
  return fault;
}

void ClearCardTables() {
  ReplaceDefinitions({}, {}, {&HiddenCard()});
}
