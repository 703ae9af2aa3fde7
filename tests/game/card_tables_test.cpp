// The card tables from small fixture card files: the attribute rules, the DeckTable, failed and
// repeated loadings, card pictures, missions and the combination hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/cards.h"
#include "game/match.h"
#include "platform/core/paths.h"
#include "support/localisation.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::FixtureFolder;
using game_test::GameTest;
using game_test::ResourceFolder;

using CardTablesTest = GameTest;

std::vector<std::u16string> DeckNames() {
  std::vector<std::u16string> names;
  for (const CardDefinition* d : GetCardTables().deck) names.push_back(d->Name);
  return names;
}

TEST_F(CardTablesTest, EveryAttributeFollowsItsOwnRuleAndAnEmptyAttributeIsNotAbsent) {
  EXPECT_EQ(LoadCardDefinitions(FixtureFolder("edge").string()), 11);
  struct Row {
    std::u16string name;
    int64_t count, number, type, set, valence;
  };
  // Transcribed from the fixture by the rules of the card data file.
  const Row expected[] = {
      {u"1", 2, 1, kTypeSoldier, kSetNone, 1},
      {u"xx", 1, 0, kTypeSoldier, kSetNone, 2},             // no Count: one copy
      {u"none", 0, 5, kTypeHero, kSetNone, 1},              // Count 0: no copy, still defined
      {u"negative", 0, 6, kTypeKing, kSetNone, 1},          // a negative count: no copy
      {u"hex", 2, 10, kTypeOfficer, kSetGoldenOfficers, 3}, // "$" hexadecimal and "%" base-2 numbers
      {u"lower", 1, 7, kTypeNone, kSetNone, 0},             // "soldier" is no type; Valence "0" is 0
      {u"spaced", 1, 8, kTypeKing, kSetNone, 1},            // "Green Kings" is no set
      {u"empty", 0, 0, kTypeNone, kSetNone, 0},             // present but empty: 0 copies, Valence 0
      {u"twice", 1, 9, kTypeKing, kSetRedKings, 1},
      {u"twice", 1, 10, kTypeKing, kSetBlueKings, 1},
      {u"", 1, 11, kTypeNone, kSetNone, 1},                 // any element name; no Name: empty text
  };
  const auto& definitions = GetCardTables().definitions;
  ASSERT_EQ(definitions.size(), std::size(expected));
  for (size_t i = 0; i < definitions.size(); ++i) {
    SCOPED_TRACE(i);
    const CardDefinition& d = *definitions[i];
    EXPECT_EQ(d.Name, expected[i].name);
    EXPECT_EQ(d.Count, expected[i].count);
    EXPECT_EQ(d.Number, expected[i].number);
    EXPECT_EQ(d.Type, expected[i].type);
    EXPECT_EQ(d.Set, expected[i].set);
    EXPECT_EQ(d.Valence, expected[i].valence);
    EXPECT_EQ(d.Image, kNoCardPicture);  // no Image, or an empty one: no picture
  }
  // Ids 1 and 2 are the two copies of "1", id 3 is "xx", and so on in file order.
  EXPECT_EQ(DeckNames(), (std::vector<std::u16string>{u"?", u"1", u"1", u"xx", u"hex", u"hex", u"lower", u"spaced",
                                                      u"twice", u"twice", u""}));
  EXPECT_EQ(GetCardTables().deck[0], &HiddenCard());
  EXPECT_EQ(GetCardTables().deck[1], definitions[0].get());
  // The name map keeps the later of two equal names; a definition without copies is still in it.
  EXPECT_EQ(FindCardDefinition(u"twice"), definitions[9].get());
  EXPECT_EQ(FindCardDefinition(u"none"), definitions[2].get());
  EXPECT_EQ(FindCardDefinition(u"Twice"), nullptr);  // names are case-sensitive
}

TEST_F(CardTablesTest, TheHiddenCardAnswersEveryIdOutsideTheTable) {
  LoadCardDefinitions(FixtureFolder("edge").string());
  const CardDefinition& hidden = HiddenCard();
  EXPECT_EQ(hidden.Name, u"?");
  EXPECT_EQ(hidden.Number, -1);
  EXPECT_EQ(hidden.Set, kSetNone);
  EXPECT_EQ(hidden.Image, kDeckPicture);
  EXPECT_EQ(hidden.Count, 0);
  EXPECT_EQ(hidden.Type, 0);
  EXPECT_EQ(hidden.Valence, 0);
  for (int64_t id : {int64_t{0}, int64_t{-1}, int64_t{11}, int64_t{127}, int64_t{-128}, INT64_MAX, INT64_MIN})
    EXPECT_EQ(DeckDefinition(id), &hidden) << id;
  EXPECT_EQ(DeckDefinition(10)->Number, 11);
}

TEST_F(CardTablesTest, AMissingOrBrokenCardFileLeavesTheHiddenCardAlone) {
  ResourceFolder full;
  full.CopyFixture("hints");
  const std::string sources[] = {FixtureFolder("no such folder").string(), FixtureFolder("malformed").string()};
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    EXPECT_EQ(LoadCardTables(full.path()).kind, CardDataFault::kNone);
    ASSERT_EQ(DeckSize(), 30);
    CardDataFault fault;
    EXPECT_EQ(LoadCardDefinitions(source, &fault), 0);
    EXPECT_EQ(fault.kind, CardDataFault::kCardData);
    EXPECT_EQ(fault.path, source + "/Cards/Cards.xml");
    EXPECT_TRUE(GetCardTables().definitions.empty());
    EXPECT_TRUE(GetCardTables().by_name.empty());
    ASSERT_EQ(DeckSize(), 1);
    EXPECT_EQ(GetCardTables().deck[0], &HiddenCard());
    EXPECT_EQ(DeckDefinition(5), &HiddenCard());
  }
}

TEST_F(CardTablesTest, AHugeCountStopsAtTheDeckLimit) {
  ResourceFolder folder;
  folder.Write("Cards.xml", R"(<Cards><Card Name="many" Count="$FFFFFFFF" Number="1"/><Card Name="late" Number="2"/></Cards>)");
  LoadCardDefinitions(folder.path());
  EXPECT_EQ(DeckSize(), kMaxDeckCopies + 1);
  EXPECT_EQ(FindCardDefinition(u"many")->Count, kMaxDeckCopies);
  EXPECT_EQ(FindCardDefinition(u"late")->Count, 0);
}

// Damaged data beyond the bounds is noted as a fault of the card data, and what is loaded stays within
// them; data at the bounds is whole.
TEST_F(CardTablesTest, DataBeyondTheBoundsIsNotedAndKeptWithinThem) {
  auto entries = [](int64_t n, const std::string& count) {
    std::string xml = "<Cards>";
    for (int64_t i = 0; i < n; ++i)
      xml += "<Card Name=\"c" + std::to_string(i) + "\" Count=\"" + count + "\" Number=\"1\"/>";
    return xml + "</Cards>";
  };
  struct Row {
    const char* what;
    std::string xml;
    bool fault;
    int64_t definitions, deck_size;
  };
  const std::string per_card = std::to_string(kMaxCopiesPerCard), beyond = std::to_string(kMaxCopiesPerCard + 1);
  const Row rows[] = {
      {"entries at the bound", entries(kMaxCardDefinitions, "1"), false, kMaxCardDefinitions, kMaxCardDefinitions + 1},
      {"copies of one card at the bound", entries(1, per_card), false, 1, kMaxCopiesPerCard + 1},
      {"30,000 entries", entries(30000, "1"), true, kMaxCardDefinitions, kMaxCardDefinitions + 1},
      {"a count of 100,000,000", entries(1, "100000000"), true, 1, kMaxDeckCopies + 1},
      {"one copy too many of one card", entries(1, beyond), true, 1, kMaxCopiesPerCard + 2},
      {"a deck beyond its bound", entries(5, "60"), true, 5, kMaxDeckCopies + 1},
      {"a negative count", entries(2, "-1"), true, 2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ResourceFolder folder;
    folder.Write("Cards.xml", row.xml);
    CardDataFault fault;
    EXPECT_EQ(LoadCardDefinitions(folder.path(), &fault), row.definitions);
    EXPECT_EQ(fault.kind, row.fault ? CardDataFault::kCardData : CardDataFault::kNone);
    if (row.fault) {
      EXPECT_EQ(fault.path, folder.path() + "/Cards/Cards.xml");
    }
    EXPECT_EQ(DeckSize(), row.deck_size);
  }
}

// A picture named by many entries is loaded once and shared, so the loading's cost follows the
// pictures, not the entries; a new loading frees it once.
TEST_F(CardTablesTest, EntriesThatNameOneCardFaceShareOnePicture) {
  CreateGraphic(kDeckPicture);
  AddGraphicFrame(kDeckPicture, surface.AddPicture(8, 12));
  ResourceFolder folder;
  folder.WritePicture("face.png", 10);
  folder.WritePicture("other.png", 20);
  std::string xml = "<Cards><Card Name=\"other\" Image=\"other.png\"/>";
  for (int i = 0; i < 200; ++i) xml += "<Card Name=\"c" + std::to_string(i) + "\" Count=\"0\" Image=\"face.png\"/>";
  folder.Write("Cards.xml", xml + "</Cards>");
  const size_t graphics = GraphicCount();
  for (int loading = 0; loading < 2; ++loading) {
    SCOPED_TRACE(loading);
    CardDataFault fault;
    ASSERT_EQ(LoadCardDefinitions(folder.path(), &fault), 201);
    EXPECT_EQ(fault.kind, CardDataFault::kNone);
    EXPECT_EQ(GraphicCount(), graphics + 2);
    const int64_t face = FindCardDefinition(u"c0")->Image;
    ASSERT_NE(FindGraphic(face), nullptr);
    EXPECT_EQ(FindGraphic(face)->frames[0].back_face, GraphicSprite(kDeckPicture, 0));
    EXPECT_NE(FindCardDefinition(u"other")->Image, face);
    for (const auto& definition : GetCardTables().definitions) {
      if (definition->Name != u"other") {
        EXPECT_EQ(definition->Image, face);
      }
    }
  }
  ClearCardTables();
  EXPECT_EQ(GraphicCount(), graphics);
}

TEST_F(CardTablesTest, CardPicturesGetTheDeckBackAndAMissingOrBrokenPictureLeavesNone) {
  CreateGraphic(kDeckPicture);
  AddGraphicFrame(kDeckPicture, surface.AddPicture(8, 12));
  ResourceFolder folder;
  folder.CopyFixture("hints", {"5O.png", "6O.png"});
  folder.Write("6O.png", "not a picture");
  CardDataFault fault;
  LoadCardDefinitions(folder.path(), &fault);
  // The first picture the data names and cannot be had is the one noted.
  EXPECT_EQ(fault.kind, CardDataFault::kCardPicture);
  EXPECT_EQ(fault.path, folder.path() + "/Cards/5O.png");

  const CardDefinition* hero = FindCardDefinition(u"1H");
  ASSERT_NE(hero, nullptr);
  Graphic* picture = FindGraphic(hero->Image);
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(hero->Image, 65535);  // a graphic of its own, not a numbered slot
  ASSERT_FALSE(picture->frames.empty());
  EXPECT_NE(picture->frames[0].picture, 0);
  EXPECT_EQ(picture->frames[0].back_face, GraphicSprite(kDeckPicture, 0));
  EXPECT_NE(FindCardDefinition(u"1K")->Image, hero->Image);
  // Both copies of "1" share their definition's one picture.
  EXPECT_EQ(DeckDefinition(28), DeckDefinition(29));
  EXPECT_EQ(FindGraphic(kDeckPicture)->frames[0].back_face, GraphicSprite(kDeckPicture, 0));  // the hidden card's
  EXPECT_EQ(FindCardDefinition(u"5O")->Image, kNoCardPicture);  // no file
  EXPECT_EQ(FindCardDefinition(u"6O")->Image, kNoCardPicture);  // a file that does not decode
}

TEST_F(CardTablesTest, ReloadingRepointsTheMatchAndFreesTheOldDefinitionsAndPictures) {
  ResourceFolder full;
  full.CopyFixture("hints");
  ResourceFolder small;
  small.CopyFixture("small");
  LoadCardTables(full.path());
  Match& match = CurrentMatch();
  CardInstance* hero = AddCardInstance(match, DeckDefinition(1), 1);      // 1H
  CardInstance* joker = AddCardInstance(match, DeckDefinition(27), 27);   // xxx
  CardInstance* hidden = AddCardInstance(match, &HiddenCard(), 0);
  match.mission.cards = {FindCardDefinition(u"1H"), FindCardDefinition(u"12O")};
  int64_t old_picture = FindCardDefinition(u"12O")->Image;
  ASSERT_NE(FindGraphic(old_picture), nullptr);

  LoadCardTables(small.path());
  EXPECT_EQ(DeckSize(), 4);
  EXPECT_EQ(hero->definition, FindCardDefinition(u"1H"));  // the new definition of id 1
  EXPECT_EQ(joker->definition, &HiddenCard());             // id 27 is beyond the new deck
  EXPECT_EQ(hidden->definition, &HiddenCard());
  EXPECT_EQ(match.mission.cards, (std::vector<const CardDefinition*>{FindCardDefinition(u"1H")}));
  EXPECT_EQ(FindGraphic(old_picture), nullptr);

  LoadCardTables(FixtureFolder("no such folder").string());
  EXPECT_EQ(hero->definition, &HiddenCard());
  EXPECT_TRUE(match.mission.cards.empty());
  EXPECT_TRUE(GetCardTables().missions.empty());
}

TEST_F(CardTablesTest, MissionsTakeIntegerFactorsAndSkipUnknownCards) {
  ResourceFolder folder;
  folder.CopyFixture("hints");
  LoadCardDefinitions(folder.path());
  EXPECT_EQ(LoadMissions(folder.path()), 3);
  const auto& missions = GetCardTables().missions;
  ASSERT_EQ(missions.size(), 3u);
  EXPECT_EQ(missions[0].factor, 2.0f);
  EXPECT_EQ(missions[0].cards, (std::vector<const CardDefinition*>{FindCardDefinition(u"1H"), FindCardDefinition(u"12O")}));
  EXPECT_EQ(missions[1].factor, 1.0f);  // written 1.5
  EXPECT_EQ(missions[1].cards, (std::vector<const CardDefinition*>{FindCardDefinition(u"7K"), FindCardDefinition(u"1")}));
  EXPECT_EQ(missions[2].factor, 0.0f);
  EXPECT_TRUE(missions[2].cards.empty());

  EXPECT_EQ(LoadMissions(FixtureFolder("edge").string()), 0);  // no mission file there
  EXPECT_TRUE(GetCardTables().missions.empty());
}

struct HintCount {
  std::u16string key;
  size_t full, small;
};

TEST_F(CardTablesTest, HintsHoldThePicturesOfTheCardsTheDataHas) {
  // Full: every card the hints name; small: only 1H, 7K and xx.
  const HintCount expected[] = {
      {u"five heroes", 5, 1}, {u"double star soldiers", 3, 0}, {u"9th officer", 1, 0}, {u"red kings", 3, 0},
      {u"green kings", 3, 1}, {u"blue kings", 3, 0},           {u"golden officers", 3, 0}, {u"attack", 1, 1},
      {u"joker", 2, 1},       {u"officer power", 9, 0},
  };
  ResourceFolder full;
  full.CopyFixture("hints");
  ResourceFolder small;
  small.CopyFixture("small");
  for (bool use_full : {true, false}) {
    LoadCardTables(use_full ? full.path() : small.path());
    const auto& hints = GetCardTables().hints;
    ASSERT_EQ(hints.size(), std::size(expected));
    for (size_t i = 0; i < hints.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(hints[i]->key, expected[i].key);
      EXPECT_EQ(hints[i]->pictures.size(), use_full ? expected[i].full : expected[i].small);
      EXPECT_EQ(FindCombinationHint(expected[i].key), hints[i].get());
    }
  }
  LoadCardTables(full.path());
  const CombinationHint& attack = *FindCombinationHint(u"attack");
  EXPECT_EQ(attack.pictures[0].kind, HintPicture::kNumberedPicture);
  EXPECT_EQ(attack.pictures[0].graphic, kAttackPicture);
  const CombinationHint& heroes = *FindCombinationHint(u"five heroes");
  EXPECT_EQ(heroes.pictures[2].kind, HintPicture::kCardPicture);
  EXPECT_EQ(heroes.pictures[2].card, FindCardDefinition(u"8H"));
  EXPECT_EQ(heroes.pictures[2].graphic, FindCardDefinition(u"8H")->Image);
}

TEST_F(CardTablesTest, ACardBelongsToAHintByItsPicture) {
  ResourceFolder folder;
  folder.CopyFixture("hints", {"5O.png"});
  LoadCardTables(folder.path());
  const CombinationHint& golden = *FindCombinationHint(u"golden officers");
  const CombinationHint& power = *FindCombinationHint(u"officer power");
  EXPECT_TRUE(HintShowsCard(golden, *FindCardDefinition(u"2O")));
  EXPECT_TRUE(HintShowsCard(power, *FindCardDefinition(u"2O")));
  EXPECT_FALSE(HintShowsCard(golden, *FindCardDefinition(u"6O")));
  EXPECT_TRUE(HintShowsCard(power, *FindCardDefinition(u"6O")));
  // 5O has no picture: it keeps its place in the hint's list but no card matches through it.
  EXPECT_EQ(power.pictures.size(), 9u);
  EXPECT_FALSE(HintShowsCard(power, *FindCardDefinition(u"5O")));
  EXPECT_FALSE(HintShowsCard(power, HiddenCard()));
  EXPECT_FALSE(HintShowsCard(*FindCombinationHint(u"attack"), *FindCardDefinition(u"1H")));
}

TEST_F(CardTablesTest, HintsAreTranslatedWithTheLanguageLoadedWhenBuilt) {
  std::string pattern = ::testing::TempDir() + "program_XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path program = pattern;
  std::filesystem::create_directories(program / "Resources" / "Languages");
  std::ofstream(program / "Resources" / "Languages" / "Test.xml", std::ios::binary)
      << "<Language Name=\"Test\"><Translate Name=\"red kings\">Rote K\xC3\xB6nige</Translate>"
         "<Translate Name=\"hint red kings\">Sammle alle drei.</Translate></Language>";
  SetProgramFolder(program.string());
  std::vector<LanguageEntry> languages;
  LoadLanguages(u"Test.xml", u"", languages);

  BuildCombinationHints();
  EXPECT_EQ(FindCombinationHint(u"red kings")->name, u"Rote K\u00F6nige");
  EXPECT_EQ(FindCombinationHint(u"red kings")->hint, u"Sammle alle drei.");
  EXPECT_EQ(FindCombinationHint(u"joker")->name, u"joker");  // untranslated keys stay as they are
  EXPECT_EQ(FindCombinationHint(u"joker")->hint, u"hint joker");

  LoadLanguages(u"none.xml", u"", languages);
  SetProgramFolder("");
  std::filesystem::remove_all(program);
  // A change of language alone leaves the texts of the last building.
  EXPECT_EQ(FindCombinationHint(u"red kings")->name, u"Rote K\u00F6nige");
}

}  // namespace
