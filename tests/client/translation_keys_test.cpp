// Every key the program asks to translate while the interface is built, its windows are shown and
// the tutorial is played through to its result window with a frame drawn after every step (labels,
// panels, badge hints) is in both language files and in the key list the start-up checks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/frame_drawing.h"
#include "client/interface_access.h"
#include "client/offline_game.h"
#include "client/translation_keys.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/input_state.h"
#include "platform/core/utf.h"
#include "support/localisation.h"
#include "support/tasks.h"
#include "tests/client/drawing_fixture.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/tutorial_walk.h"

namespace {

std::set<std::u16string>& AskedKeys() {
  static std::set<std::u16string> keys;
  return keys;
}

void RecordKey(std::u16string_view key) { AskedKeys().insert(std::u16string(key)); }

// The keys a language file defines.
std::set<std::u16string> KeysOf(const std::string& file) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/Resources/Languages/" + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::set<std::u16string> keys;
  const std::regex entry("<Translate\\s+Name=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), entry); it != std::sregex_iterator(); ++it) {
    std::string key = (*it)[1];
    for (const auto& [escaped, plain] : {std::pair<std::string, std::string>{"&apos;", "'"}, {"&quot;", "\""},
                                         {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (size_t at; (at = key.find(escaped)) != std::string::npos;) key.replace(at, escaped.size(), plain);
    keys.insert(Utf8ToUtf16(key));
  }
  return keys;
}

class TranslationKeys : public BuiltInterface {
 public:
  DrawingRecorder drawn{surface};
  GameInterface saved_game_interface = CurrentGameInterface();

  void SetUp() override {
    AskedKeys().clear();
    SetTranslationWatcher(RecordKey);
    BuiltInterface::SetUp();
    LoadCardTables(std::string(QV_SOURCE_DIR) + "/Resources");
    InstallClientGameInterface();
    drawn.MakeNumberedPictures();
    drawn.MakeTypefaces();
  }
  void TearDown() override {
    SetTranslationWatcher(nullptr);
    SetGameInterface(saved_game_interface);
    SetResultShownProcedure(nullptr);
    BuiltInterface::TearDown();
    ClearCardTables();
  }
  void Step(int64_t ms) {
    clock.Advance(ms);
    RunDueTasks();
    RunTutorialFrameStep();
    drawn.Clear();
    DrawFrame();
  }
  void RunUntilIdle() {
    const Match& match = CurrentMatch();
    for (int i = 0; i < 4000; ++i) {
      const bool computer_to_move = match.state == MatchState::WaitForHandCard && match.current_player == 1;
      if (CountTasks(-1) == 0 && !computer_to_move) break;
      Step(50);
    }
    Step(50);
  }
  // A frame with the mouse on each of the local player's badge slots.
  void HoverEveryBadge() {
    const MatchPlayer& me = CurrentMatch().players[0];
    for (int k = 0; k < 9; ++k) {
      CurrentInput().CursorX = static_cast<int64_t>(me.panel_x) + 50 * k;
      CurrentInput().CursorY = static_cast<int64_t>(me.panel_y);
      DrawFrame();
    }
    CurrentInput().CursorX = CurrentInput().CursorY = -1;
  }
};

TEST_F(TranslationKeys, EveryKeyAskedForIsInBothLanguageFiles) {
  DrawFrame();
  HandleControlEvent(89, u"Click");  // the settings window
  DrawFrame();
  Hide(46);
  HandleControlEvent(88, u"Click");  // the online window
  DrawFrame();
  Hide(111);
  Show(86);

  HandleControlEvent(87, u"Click");  // the tutorial, played through
  for (int guard = 0; guard < 40; ++guard) {
    RunUntilIdle();
    HoverEveryBadge();
    const int64_t step = Session().TutorialStep;
    if (!ActOnTutorialStep(step)) break;
  }
  EXPECT_EQ(Session().TutorialStep, 17);
  HandleControlEvent(164, u"Click");  // leave
  DrawFrame();
  ASSERT_EQ(Report(), "");

  const std::set<std::u16string> english = KeysOf("English.xml"), german = KeysOf("German.xml");
  ASSERT_GT(AskedKeys().size(), 100u) << "the watcher saw the interface and the tutorial";
  // The start-up checks English for the keys of the program's list, so the list has each one too.
  const std::set<std::u16string> checked(TranslationKeysInUse().begin(), TranslationKeysInUse().end());
  for (const std::u16string& key : AskedKeys()) {
    EXPECT_TRUE(english.count(key)) << "English.xml lacks \"" << Utf16ToUtf8(key) << "\"";
    EXPECT_TRUE(german.count(key)) << "German.xml lacks \"" << Utf16ToUtf8(key) << "\"";
    EXPECT_TRUE(checked.count(key)) << "the key list lacks \"" << Utf16ToUtf8(key) << "\"";
  }
}

}  // namespace
