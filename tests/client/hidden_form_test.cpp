// The online window's fields on the built interface, edited through real clicks and keystrokes while a
// reaction of the client hides the window (the lobby opening after the login reply, the settings icon)
// or the player turns to the window's other page: what the player types and pastes afterwards never
// reaches the field out of sight.
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "client/client_steps.h"
#include "client/interface_access.h"
#include "client/progress_window.h"
#include "client/server_messages.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/input_pass.h"
#include "gui/input_services.h"
#include "gui/input_state.h"
#include "gui/text_editing.h"
#include "support/network_message.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/test_server.h"

namespace {

class HiddenForm;

// One way a reaction hides the online window, or the page of it, while a field of the given page is
// edited.
struct HidingReaction {
  const char* name;
  int page;
  int64_t field;
  void (*hide)(HiddenForm& test);
  bool window_stays = false;  // only the field's page leaves the view
};

void PrintTo(const HidingReaction& reaction, std::ostream* out) { *out << reaction.name; }

class HiddenForm : public BuiltInterface, public ::testing::WithParamInterface<HidingReaction> {
 public:
  // A key pass (with Ctrl when `control`), its named events handled as the main loop does.
  static void Key(int key, bool control = false) {
    WindowEvent event;
    event.kind = kWindowKeyDown;
    event.key = key;
    event.control = control;
    HandleWindowEvent(event);
    int64_t number = 0;
    std::u16string name;
    while (TakeNextControlEvent(number, name)) HandleControlEvent(number, name);
  }

  // The online window's content origin: its centre less half its size, and its slide-in offset.
  static int OriginX() {
    return static_cast<int>(ReadNumber(kOnlineWindow, u"X") - ReadNumber(kOnlineWindow, u"Width") / 2);
  }
  static int OriginY() {
    return static_cast<int>(ReadNumber(kOnlineWindow, u"Y") - ReadNumber(kOnlineWindow, u"Height") / 2 +
                            ReadNumber(kOnlineWindow, u"Dy"));
  }
  // The page panel's tabs are 150 wide, 4 apart, 30 high at its top-left corner.
  void ClickPageTab(int page) {
    Click(OriginX() + static_cast<int>(ReadNumber(kOnlinePages, u"X")) + page * 154 + 75,
          OriginY() + static_cast<int>(ReadNumber(kOnlinePages, u"Y")) + 15);
  }
  // A page's controls start 30 below the panel's top; an input field reacts from its left x, around
  // its centre y.
  void ClickIntoField(int64_t field) {
    Click(OriginX() + static_cast<int>(ReadNumber(kOnlinePages, u"X") + ReadNumber(field, u"X")) + 20,
          OriginY() + static_cast<int>(ReadNumber(kOnlinePages, u"Y") + ReadNumber(field, u"Y")) + 30);
  }

  // The server's reply as the connection hands it to the dispatch.
  static void Receive(const Payload& message) {
    const std::vector<uint8_t> frame = message.Frame();
    const int64_t m = MessageNew(-1, -1);
    MessageWriteData(m, std::span<const uint8_t>(frame).subspan(12));
    MessageFinish(m);
    DispatchServerMessage(m);
    MessageFree(m);
  }

  static GuiInputServices WithClipboard() {
    GuiInputServices services = CurrentGuiInputServices();
    services.clipboard_text = [] { return std::u16string(u"pasted"); };
    return services;
  }
};

const HidingReaction kReactions[] = {
    {"TheLoginReplyOpensTheLobby", 0, kLoginName,
     [](HiddenForm&) {
       // Where the login button leaves the interface while it waits for the reply.
       Enable(kOnlineWindow, false);
       ShowProgress(kProgressLogin, u"", u"");
       HiddenForm::Receive(server_message::LoginAccepted(42, "Ann", 7, 3, 600, 29999));
     }},
    {"TheSettingsIconOpensTheSettings", 1, kRegisterMail,
     [](HiddenForm& t) {
       const int x = static_cast<int>(ReadNumber(kSettingsIcon, u"X"));
       EXPECT_EQ(t.Click(x + 17, 12), std::vector<std::string>{"93 Click"});
     }},
    {"TheRegistrationTabLeavesTheLoginPage", 0, kLoginName, [](HiddenForm& t) { t.ClickPageTab(1); }, true},
};

TEST_P(HiddenForm, AFieldBeingEditedTakesNothingOnceAReactionHidesItsWindow) {
  const HidingReaction& c = GetParam();
  ScopedGuiInputServices installed(WithClipboard());
  HandleControlEvent(kOnlineMatchButton, u"Click");
  Frame(500);
  ASSERT_TRUE(Shown(kOnlineWindow));
  if (c.page != 0) ClickPageTab(c.page);
  ASSERT_EQ(ReadNumber(kOnlinePages, u"State"), c.page);
  ClickIntoField(c.field);
  ASSERT_EQ(CurrentInput().EditedControl, GetControl(c.field));
  Type(u"ann@example.org");
  Key(kKeyV, true);
  const std::string text = Var(c.field, u"Text");
  ASSERT_TRUE(text.ends_with("ann@example.orgpasted")) << text;

  c.hide(*this);
  ASSERT_EQ(Shown(kOnlineWindow), c.window_stays);
  if (c.window_stays) {
    ASSERT_NE(ReadNumber(kOnlinePages, u"State"), c.page);
  }
  Type(u"zz");
  Key(kKeyV, true);
  Type(u"\x16");
  Key(kKeyBackspace);
  Key(kKeyHome);
  Key(kKeyDelete);
  EXPECT_EQ(Var(c.field, u"Text"), text);
  EXPECT_EQ(CurrentInput().EditedControl, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Reactions, HiddenForm, ::testing::ValuesIn(kReactions),
                         [](const ::testing::TestParamInfo<HidingReaction>& info) { return info.param.name; });

}  // namespace
