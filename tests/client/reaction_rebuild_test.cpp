// Reactions that build the interface again while the input pass's events are being handled, and the
// Return key bound to the chat's send button, through the real input pass. Run under the address
// sanitizer as well: nothing may touch a control that a rebuild freed.
#include <gtest/gtest.h>

#include <string>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_type.h"
#include "gui/control_variables.h"
#include "gui/input_pass.h"
#include "gui/input_state.h"
#include "platform/window.h"

#include "tests/client/reaction_fixture.h"

namespace {

// The named event `name` of the control's type (or of its item design), as its input would fire it.
const StateSlot* NamedEvent(const ControlType& type, std::u16string_view name) {
  for (const EventArea& area : type.event_areas)
    for (const ControlEvent& event : area.events)
      if (event.name == name) return &event;
  return nullptr;
}

// Handles the queued events one by one as the main loop does; the control numbers handled.
std::vector<int64_t> HandleQueue() {
  std::vector<int64_t> handled;
  int64_t control = 0;
  std::u16string name;
  while (TakeNextControlEvent(control, name)) {
    handled.push_back(control);
    HandleControlEvent(control, name);
  }
  return handled;
}

TEST_F(BuiltInterface, TypingGoesOnHarmlesslyAfterALanguagePreviewRebuiltEverything) {
  SetControlHidden(kOnlineWindow, 0);
  SetActiveControl(113);
  Type(u"ann");
  ASSERT_EQ(Var(113, u"Text"), "ann");

  // Clicks as the design places the controls at 1600 x 900: the settings icon of the top strip, then
  // the language select of the settings window (box at y 277) and its second language one row lower.
  Frame(500);
  EXPECT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
  ASSERT_TRUE(Shown(46));
  Type(u"n");
  EXPECT_EQ(Click(800, 277), std::vector<std::string>{});
  EXPECT_EQ(Click(800, 277 + 20 + 26 + 13), std::vector<std::string>{"50 Change"});

  EXPECT_EQ(Var(86, u"Title"), "Hauptmenü") << "built again in German";
  EXPECT_TRUE(Shown(46));
  EXPECT_EQ(Var(50, u"State"), "1");
  EXPECT_FALSE(Shown(kOnlineWindow));
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);

  // Typing on reaches no control, and frames go on over the new interface.
  Type(u"xyz");
  Pass(kWindowKeyDown, -1, -1, 8);
  Frame();
  Click(800, 277);
  Frame();
  EXPECT_EQ(Var(113, u"Text"), "ann") << "what was typed before is kept through the build, and nothing since";
  EXPECT_EQ(Var(39, u"Text"), "");
  EXPECT_EQ(Report(), "");
}

TEST_F(BuiltInterface, ARebuildDropsTheRestOfThePassesEvents) {
  // A pass whose first event rebuilds everything (leaving the settings after a preview) and whose
  // second comes from a control of the old interface.
  SetControlVariable(50, u"State", u"1");
  HandleControlEvent(50, u"Change");
  ClearEventQueue();
  Control* settings = GetControl(46);
  Control* online = GetControl(88);
  FireControlEvent(*settings, *NamedEvent(*settings->type, u"Close"));
  FireControlEvent(*online, *NamedEvent(*online->type, u"Click"));
  EXPECT_EQ(HandleQueue(), (std::vector<int64_t>{46}));
  EXPECT_EQ(Var(86, u"Title"), "Main menu");
  EXPECT_FALSE(Shown(kOnlineWindow)) << "the click of the freed button did not run";
}

TEST_F(BuiltInterface, ReturnOutsideTheLobbyNeitherSendsNorTakesTheFocus) {
  SetControlHidden(kOnlineWindow, 0);
  SetActiveControl(113);
  Type(u"ann");
  SetControlVariable(39, u"Text", u"left over");
  const std::vector<std::string> fired = Pass(kWindowKeyDown, -1, -1, 13);
  EXPECT_EQ(fired, (std::vector<std::string>{"40 Click"})) << "Return is bound to the send button";
  EXPECT_EQ(CurrentInput().EditedControl, GetControl(113)) << "the login name keeps the focus";
  EXPECT_EQ(Var(39, u"Text"), "left over");
  Type(u"a");
  EXPECT_EQ(Var(113, u"Text"), "anna");
}

TEST_F(BuiltInterface, ReturnInTheLobbySendsTheChatLineAndKeepsTheFocus) {
  SetControlHidden(kChatWindow, 0);
  SetActiveControl(kChatInput);
  Type(u"hello");
  Pass(kWindowKeyDown, -1, -1, 13);
  // Offline the line is echoed into the chat.
  EXPECT_EQ(ItemText(kChatList, 0), "hello\t");
  EXPECT_EQ(Var(kChatInput, u"Text"), "");
  EXPECT_EQ(CurrentInput().EditedControl, GetControl(kChatInput));
}

TEST_F(BuiltInterface, TheOfflineChatKeepsItsLastTwentyLinesAndScrollsToTheEnd) {
  SetControlHidden(kChatWindow, 0);
  for (int i = 1; i <= 21; ++i) {
    SetControlVariable(kChatInput, u"Text", u"line " + std::u16string(1, u'a' + (i - 1) % 26));
    HandleControlEvent(kChatSendButton, u"Click");
  }
  EXPECT_EQ(ItemCount(kChatList), 20);
  EXPECT_EQ(ItemText(kChatList, 0), "line b\t") << "the first line went";
  EXPECT_EQ(ItemText(kChatList, 19), "line u\t");
  // 20 rows in a list 100 high showing 5 rows of 20: scrolled by 15.
  ASSERT_EQ(Var(kChatList, u"Height"), "100");
  EXPECT_EQ(Var(kChatList, u"Scroll"), "15");
}

}  // namespace
