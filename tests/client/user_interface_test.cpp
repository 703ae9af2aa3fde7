// Interface construction against a recording fake of the GUI calls: the whole creation table (number,
// type, parent, parameter text, in order) at 1600 x 900 and at 1366 x 768, the state calls around it,
// and the design errors that end building.
//
// The expected table is written out by hand from the interface's tables and formulas; the
// size-dependent numbers stand as ⟨name⟩ and each size's values were worked out by hand below.
#include "client/user_interface.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/ui_scale.h"
#include "platform/core/utf.h"
#include "platform/testing/recording_report.h"
#include "support/localisation.h"
#include "tests/client/client_test_support.h"
#include "tests/client/session_fixture.h"

namespace {

// Turns the UTF-16 text the interface passes into UTF-8, so every recorded call and every
// comparison in these tests works on plain std::string.
std::string A(std::u16string_view text) { return Utf16ToUtf8(text); }

// ---- The recording fake ---------------------------------------------------------------------------

struct Recorder {
  // Every call the building made, one line each and in call order; ExpectTable compares it line by
  // line with kExpected.
  std::vector<std::string> calls;
  // The stack of labels of the controls entered; the last one is the parent printed as "@..." in
  // each create line, and it starts with "root" so top-level windows read "@root".
  std::vector<std::string> context{"root"};
  // Maps the handle given out for an unnumbered control to the label that later calls print in its
  // place, so the handle's value never appears in the table.
  std::map<int64_t, std::string> handle_labels;  // controls made with -1
  // Pre-incremented, so the first unnumbered control gets 100001.
  int64_t next_handle = 100000;
  // Defaults match 1600 x 900 less the 25-pixel strip; AtSize overwrites the width and height for
  // each test's size.
  int64_t board_width = 1600, board_height = 875, board_top = 25;
  // What card_sprite answers for "9Oxx"; -1 stands for a card without a picture, and the image 107
  // is then created without its sprite argument.
  int64_t officer_sprite = 2033;
  // Types that type_exists denies; building then reports a design error and stops.
  std::set<std::string> missing_types;
  // A type listed here makes parameter_error return this message for every control of that type,
  // whatever its parameter text.
  std::map<std::string, std::string> rejected;  // type -> error
  // Controls whose push_context fails: the call is recorded with "refused" and the context stack
  // stays as it was.
  std::set<int64_t> cannot_enter;
  // Read through operator[], so a key never set reads as empty text (and is inserted).
  std::map<std::string, std::string> variables;  // "111 Height" -> text
  // The start value of each animated value, returned unchanged by animated_value_now.
  std::map<int64_t, float> values;
  // How many items each control holds; add_item uses it to work out the index it returns.
  std::map<int64_t, int64_t> item_counts;

  // A control made with -1 prints its stored label, any other control its number, e.g. "push 112"
  // but "push -1:Container:20, 20".
  std::string Label(int64_t number) const {
    auto it = handle_labels.find(number);
    return it != handle_labels.end() ? it->second : std::to_string(number);
  }
};

// The ops are captureless lambdas, so they reach the test's Recorder through this pointer; SetUp
// must set it before any op runs.
Recorder* recorder = nullptr;

// Appends one line to the current Recorder's record.
void Record(const std::string& call) { recorder->calls.push_back(call); }

// Each op records a line in the form kExpected uses and answers from the Recorder's settings, so a
// test steers building only by changing those settings.
InterfaceOps RecordingOps() {
  InterfaceOps ops;
  // Every type exists unless the test listed it in missing_types.
  ops.type_exists = [](std::u16string_view type) { return recorder->missing_types.count(A(type)) == 0; };
  // An empty answer means the text is accepted; the text itself is never looked at.
  ops.parameter_error = [](std::u16string_view type, std::u16string_view) {
    auto it = recorder->rejected.find(A(type));
    return it == recorder->rejected.end() ? std::u16string() : Utf8ToUtf16(it->second);
  };
  // A numbered control keeps its number; one made with -1 gets a fresh handle and a label built
  // from its text.
  ops.create_control = [](int64_t number, std::u16string_view type, std::u16string_view text) -> int64_t {
    std::string label = std::to_string(number);
    if (number == -1) {
      number = ++recorder->next_handle;
      // A control without a number is named by its type and its first two arguments.
      std::string t = A(text);
      // The second comma ends the first two arguments: for "130, 95, 200, 30, 'practice'" it gives
      // "130, 95" and so the label "-1:Button:130, 95". With fewer than two commas find returns
      // npos and the whole text is kept.
      size_t second = t.find(',', t.find(',') + 1);
      label = "-1:" + A(type) + ":" + t.substr(0, second);
      recorder->handle_labels[number] = label;
    }
    // Line shape: "create <label> <type> @<parent> | <text>".
    Record("create " + label + " " + A(type) + " @" + recorder->context.back() + " | " + A(text));
    // The returned number is what later calls pass back; Label turns it into the printed label
    // again.
    return number;
  };
  // An item index of 0 or more is added after a slash, so a panel's page reads "112/0" both in the
  // push and as the parent of its children.
  ops.push_context = [](int64_t control, int64_t item) {
    std::string label = recorder->Label(control) + (item >= 0 ? "/" + std::to_string(item) : "");
    // A refused push returns false without entering the control; building then makes no children
    // and no pop for it.
    if (recorder->cannot_enter.count(control)) {
      Record("push " + label + " refused");
      return false;
    }
    Record("push " + label);
    recorder->context.push_back(label);
    return true;
  };
  // Leaves the current context, so the next create is printed under the parent again.
  ops.pop_context = [] {
    Record("pop");
    recorder->context.pop_back();
  };
  // The position is recorded as given, -1 included; the returned index comes from the item count.
  ops.add_item = [](int64_t control, int64_t position, std::u16string_view text) {
    Record("item " + recorder->Label(control) + " " + std::to_string(position) + " | " + A(text));
    int64_t& count = recorder->item_counts[control];
    // A position within 0..count inserts there and returns it; any other (-1 in the table) appends
    // and returns the old count. So the three "item 50 -1" calls return 0, 1 and 2, matching the
    // item-value lines after them.
    return position >= 0 && position <= count ? (++count, position) : count++;
  };
  ops.set_item_disabled = [](int64_t control, int64_t index, int64_t disabled) {
    Record("item-disabled " + recorder->Label(control) + " " + std::to_string(index) + " " + std::to_string(disabled));
  };
  ops.set_item_value = [](int64_t control, int64_t index, int64_t value) {
    Record("item-value " + recorder->Label(control) + " " + std::to_string(index) + " " + std::to_string(value));
  };
  // Any nonzero flag prints "hide", zero prints "show"; set_disabled below does the same with
  // "disable" and "enable".
  ops.set_hidden = [](int64_t control, int64_t hidden) {
    Record((hidden ? "hide " : "show ") + recorder->Label(control));
  };
  ops.set_disabled = [](int64_t control, int64_t disabled) {
    Record((disabled ? "disable " : "enable ") + recorder->Label(control));
  };
  ops.set_value = [](int64_t control, int64_t value) {
    Record("value " + recorder->Label(control) + " " + std::to_string(value));
  };
  // The get line is recorded even when the variable was never set; the answer is then empty text.
  ops.get_variable = [](int64_t control, std::u16string_view name) {
    std::string key = recorder->Label(control) + " " + A(name);
    Record("get " + key);
    return Utf8ToUtf16(recorder->variables[key]);
  };
  ops.set_variable = [](int64_t control, std::u16string_view name, std::u16string_view text) {
    Record("var " + recorder->Label(control) + " " + A(name) + " " + A(text));
  };
  ops.set_tooltip = [](int64_t control, std::u16string_view text) {
    Record("tooltip " + recorder->Label(control) + " " + A(text));
  };
  ops.bind_key = [](int64_t key, int64_t control, std::u16string_view event) {
    Record("bind " + std::to_string(key) + " " + recorder->Label(control) + " " + A(event));
  };
  // The float is printed by the stream, so whole start values such as -200 or 1850 print without a
  // decimal point.
  ops.create_animated_value = [](int64_t number, float start) {
    std::ostringstream text;
    text << "animated " << number << " " << start;
    Record(text.str());
    recorder->values[number] = start;
  };
  // operator[] yields 0 for a number never created.
  ops.animated_value_now = [](int64_t number) { return recorder->values[number]; };
  ops.update_music = [] { Record("music"); };
  // Reports the board's size and top through the reference arguments; AtSize keeps these in step
  // with the session's size.
  ops.board = [](int64_t& width, int64_t& height, int64_t& top) {
    width = recorder->board_width;
    height = recorder->board_height;
    top = recorder->board_top;
  };
  // Slot n gives sprite 1000 + n, e.g. the 1001 on the card images and 1024 to 1027 on the four
  // icons.
  ops.picture_sprite = [](int64_t slot) { return 1000 + slot; };
  // Only the card "9Oxx" has a sprite; every other name answers -1.
  ops.card_sprite = [](std::u16string_view name) { return A(name) == "9Oxx" ? recorder->officer_sprite : -1; };
  return ops;
}

// ---- The expected table ---------------------------------------------------------------------------
// Pictures: slot n has the sprite 1000 + n; the card "9Oxx" has 2033. No language is loaded, so every
// key stands for its own translation. Tabs are written \t. The settings window comes after the screens
// it may be opened over (top strip, hint, tutorial, main menu, online window, lobby) and before every
// window that asks the player something or shows what waits, which thus lie above it; the progress
// window last of all.
const char* const kExpected = R"(music
create 92 Menu @root | ⟨W−140⟩, 35, 'leave match', 1027, 5
create 93 Menu @root | ⟨W−105⟩, 35, 'settings', 1026, 40
create 94 Menu @root | ⟨W−70⟩, 35, 'minimize', 1025, 75
create 95 Menu @root | ⟨W−35⟩, 35, 'quit', 1024, 110
disable 92
animated 8 -200
create 74 Window @root | -200, ⟨T+H/2−10⟩, 260, 200, '', 0.7, 1
push 74
create 76 Image @74 | 130, 65, 80, -1, -1
create 77 Image @74 | 130, 65, 80, -1, -1
create 78 Image @74 | 130, 65, 80, -1, -1
create 79 Image @74 | 130, 65, 80, -1, -1
create 80 Image @74 | 130, 65, 80, -1, -1
create 81 Image @74 | 130, 65, 80, -1, -1
create 82 Image @74 | 130, 65, 80, -1, -1
create 83 Image @74 | 130, 65, 80, -1, -1
create 84 Image @74 | 130, 65, 80, -1, -1
create 75 Text @74 | 130, 150, '', 0.5, 0.5, $FFFFFF, 220
pop
create 161 Window @root | 220, ⟨round(0.4·H)⟩, 380, 360, 'tutorial'
push 161
create 162 Text @161 | 20, 20, '', 0.8, 0.0, $FFFFFF, 340, 0.0
create 163 Text @161 | 20, 60, '', 0.6, 0.0, $FFFFFF, 340, 0.0
create 164 Button @161 | 80, 325, 120, 30, 'leave'
create 165 Button @161 | 280, 325, 120, 30, 'next'
pop
hide 161
create 86 Window @root | 210, ⟨round(T+0.5·H)⟩, 260, 300, 'main menu'
push 86
create 87 Button @86 | 130, 45, 200, 30, 'tutorial'
create -1:Button:130, 95 Button @86 | 130, 95, 200, 30, 'practice'
disable -1:Button:130, 95
create 88 Button @86 | 130, 145, 200, 30, 'online match'
create 89 Button @86 | 130, 195, 200, 30, 'settings'
create 91 Button @86 | 130, 245, 200, 30, 'quit'
pop
create 111 Window @root | ⟨round(0.55·W)⟩, ⟨round(T+0.5·H)⟩, 560, 280, 'online match'
get 111 Height
push 111
create -1:Text:20, 20 Text @111 | 20, 20, 'online match hint', 0.6, 0.0, $FFFFFF, 520, 0.0
create 116 Button @111 | 465, 90, 150, 30, 'guest'
create 112 Panel @111 | 20, 80, 520, 180
item 112 0 | 'login'
push 112/0
create -1:Text:20, 35 Text @112/0 | 20, 35, 'user name:', 0.6, 0.0
create 113 Input @112/0 | 150, 35, 350, 30, 'O\'Brien\\'
create -1:Text:20, 75 Text @112/0 | 20, 75, 'password:', 0.6, 0.0
create 114 Input @112/0 | 150, 75, 350, 30, '', 1
create 115 Button @112/0 | 260, 115, 150, 30, 'login'
pop
item 112 1 | 'register'
push 112/1
create -1:Text:20, 35 Text @112/1 | 20, 35, 'user name:', 0.6, 0.0
create 117 Input @112/1 | 150, 35, 350, 30
tooltip 117 alpha-numeric, -[](){} and space
create -1:Text:20, 75 Text @112/1 | 20, 75, 'password:', 0.6, 0.0
create 118 Input @112/1 | 150, 75, 350, 30, '', 1
create -1:Text:20, 115 Text @112/1 | 20, 115, 'mail:', 0.6, 0.0
create 119 Input @112/1 | 150, 115, 350, 30
create -1:Text:20, 160 Text @112/1 | 20, 160, 'confirm mail', 0.5, 0.0, $FFFFFF, 480
create 120 Button @112/1 | 260, 205, 150, 30, 'transmit'
pop
pop
hide 111
create 0 Window @root | 190, ⟨T+H−130⟩, 340, 180, '', 0.7
push 0
create 1 Item @0 | 20, 30, 'experience:', 300, '0', 0.5, $FFFFFF, $FFC040
create 2 Item @0 | 20, 55, 'coins:', 300, '0', 0.5, $FFFFFF, $00E0FF
create 3 Item @0 | 20, 80, 'won games:', 300, '0', 0.5, $FFFFFF, $00C040
create 4 Item @0 | 20, 105, 'lost games:', 300, '0', 0.5, $FFFFFF, $0020FF
create 5 Button @0 | 230, 145, 180, 30, 'reload coins'
create 6 Button @0 | 70, 145, 100, 30, 'logout'
pop
hide 0
create 125 Window @root | ⟨W−220⟩, ⟨T+(H−320)/2+40⟩, 400, ⟨H−320⟩, 'connected players', 0.7
push 125
create 126 List @125 | 20, 20, 360, ⟨H−360⟩, 'name\tcoins\tlevel'
item 126 -1 | '\t\tloading...'
item-disabled 126 0 1
pop
hide 125
create 69 Window @root | ⟨(W−460)/2+20⟩, ⟨T+(H−320)/2+40⟩, ⟨W−460⟩, ⟨H−320⟩, 'current matches', 0.7
push 69
create 72 Button @69 | ⟨W−560⟩, 40, 160, 30, 'join'
disable 72
create 73 Button @69 | 100, 40, 160, 30, 'create match'
create 70 List @69 | 20, 75, ⟨W−500⟩, ⟨H−420⟩, 'player (level)\tplayer (level)\tentry\tcoins\tcoins'
item 70 -1 | '\t\tloading...'
item-disabled 70 0 1
pop
hide 69
create 37 Window @root | ⟨(W−400)/2+380⟩, ⟨T+H−130⟩, ⟨W−400⟩, 180, 'chat', 0.7
push 37
create 38 List @37 | 20, 20, ⟨W−440⟩, 100, '', 20
create 39 Input @37 | 20, 145, ⟨W−540⟩, 30, ''
create 40 Button @37 | ⟨W−460⟩, 145, 80, 30, 'send'
pop
hide 37
bind 13 40 Click
create 46 Window @root | ⟨W/2⟩, ⟨round(T+0.5·H)⟩, 500, 480, 'settings', 0.8, 1
get 46 Height
push 46
create 47 Button @46 | 250, 445, 200, 30, 'apply'
create 51 Container @46 | 20, 150, 460, 70, 'video'
push 51
create -1:Text:130, 35 Text @51 | 130, 35, 'window size:', 0.6, 1.0
create 52 Slider @51 | 150, 35, 150, 4, ⟨size index⟩
get 52 State
value 52 ⟨size index⟩
create 53 Text @51 | 320, 35, '⟨Width⟩ × ⟨Height⟩', 0.6, 0.0
pop
create 54 Container @46 | 20, 240, 460, 160, 'audio'
push 54
create -1:Text:130, 35 Text @54 | 130, 35, 'volume:', 0.6, 1.0
create 56 Checkbox @54 | 150, 35, 'off\ton', 1
create 55 Container @54 | 0, 50
push 55
create -1:Text:130, 20 Text @55 | 130, 20, 'effects:', 0.6, 1.0
create -1:Text:130, 50 Text @55 | 130, 50, 'speech:', 0.6, 1.0
create -1:Text:130, 80 Text @55 | 130, 80, 'music:', 0.6, 1.0
create 57 Slider @55 | 150, 20, 250, 100, 12
create 58 Slider @55 | 150, 50, 250, 100, 50
create 59 Slider @55 | 150, 80, 250, 100, 38
pop
pop
create -1:Container:20, 20 Container @46 | 20, 20, 460, 110, 'game'
push -1:Container:20, 20
create -1:Text:130, 75 Text @-1:Container:20, 20 | 130, 75, 'show hints:', 0.6, 1.0
create 48 Checkbox @-1:Container:20, 20 | 150, 75, 'no\tyes', 1
create 49 Container @-1:Container:20, 20 | 0, 20, 460, 30
push 49
create -1:Text:130, 15 Text @49 | 130, 15, 'language:', 0.6, 1.0
create 50 Select @49 | 150, 15, 200, 150
pop
pop
pop
item 50 -1 | 'English'
item-value 50 0 0
item 50 -1 | 'Deutsch'
item-value 50 1 1
var 50 State 1
item 50 -1 | 'Qu\'x\\'
item-value 50 2 2
hide 46
create 12 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 620, 205, 'choose card'
push 12
create 13 Image @12 | 70, 80, 96, 132, 1001
create 18 Image @12 | 70, 80, 96, 132
create 14 Image @12 | 190, 80, 96, 132, 1001
create 19 Image @12 | 190, 80, 96, 132
create 15 Image @12 | 310, 80, 96, 132, 1001
create 20 Image @12 | 310, 80, 96, 132
create 16 Image @12 | 430, 80, 96, 132, 1001
create 21 Image @12 | 430, 80, 96, 132
create 17 Image @12 | 550, 80, 96, 132, 1001
create 22 Image @12 | 550, 80, 96, 132
create 23 Container @12 | 0, 160, 620, 70
push 23
create 25 Button @23 | 70, 10, 100, 30, 'pick'
create 26 Button @23 | 190, 10, 100, 30, 'pick'
create 27 Button @23 | 310, 10, 100, 30, 'pick'
create 28 Button @23 | 430, 10, 100, 30, 'pick'
create 29 Button @23 | 550, 10, 100, 30, 'pick'
pop
create 24 Text @12 | 310, 170, '', 0.8, 0.5
pop
hide 12
create 41 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 300, 205, 'choose card'
push 41
create 42 Image @41 | 150-70, 80, 96, 132, 1001
create 43 Image @41 | 150+70, 80, 96, 132, 1001
create 44 Button @41 | 150-70, 170, 100, 30, 'pick'
create 45 Button @41 | 150+70, 170, 100, 30, 'pick'
pop
hide 41
create 106 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 480, 150, '9th officer'
push 106
create 107 Image @106 | 60, 75, 96, 132, 2033
create 108 Text @106 | 290, 50, 'should drawn 9th officer', 0.6, 0.5, $FFFFFF, 340
create 109 Button @106 | 290-80, 110, 120, 30, 'yes'
create 110 Button @106 | 290+80, 110, 120, 30, 'no'
pop
hide 106
create 62 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 540, 150, 'double chance (×2)'
push 62
create 63 Image @62 | 60, 75, 96, 132, 1001
create 64 Image @62 | 90, 75, 96, 132, 1001
create 65 Image @62 | 120, 75, 96, 132, 1001
create 66 Text @62 | 350, 50, 'should show equal cards', 0.6, 0.5, $FFFFFF, 340
create 67 Button @62 | 350-100, 110, 120, 30, 'show'
create 68 Button @62 | 350+80, 110, 160, 30, 'hide'
pop
hide 62
create 30 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 540, 150, 'smash (×2)'
push 30
create 31 Image @30 | 60, 75, 96, 132, 1001
create 32 Image @30 | 90, 75, 96, 132, 1001
create 33 Image @30 | 120, 75, 96, 132, 1001
create 34 Text @30 | 350, 50, 'should play equal cards', 0.6, 0.5, $FFFFFF, 340
create 35 Button @30 | 350-100, 110, 120, 30, 'play'
create 36 Button @30 | 350+80, 110, 160, 30, 'hold'
pop
hide 30
create 7 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 500, 150, ''
push 7
create 8 Image @7 | 60, 75, 100, 100, 1012
create 9 Text @7 | 300, 50, '', 0.6, 0.5, $FFFFFF, 340
create 10 Button @7 | 300-100, 110, 130, 30, 'attack'
create 11 Button @7 | 300+80, 110, 170, 30, 'instant victory'
pop
hide 7
animated 7 ⟨W+250⟩
create 96 Window @root | ⟨W+250⟩, ⟨T+H/2−40⟩, ⟨4·cw+7·g⟩, ⟨ch+4·g⟩, 'mission'
push 96
create 97 Image @96 | ⟨mission x 0⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 101 Image @96 | ⟨mission x 0⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 98 Image @96 | ⟨mission x 1⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 102 Image @96 | ⟨mission x 1⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 99 Image @96 | ⟨mission x 2⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 103 Image @96 | ⟨mission x 2⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 100 Image @96 | ⟨mission x 3⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
create 104 Image @96 | ⟨mission x 3⟩, ⟨ch/2+2·g⟩, ⟨cw+2·g⟩, ⟨ch+2·g⟩, 1001
pop
create 166 Window @root | ⟨W/2⟩, ⟨round(T+0.5·H)⟩, 300, 140, 'account validation', 0.8, 1
push 166
create -1:Text:20, 30 Text @166 | 20, 30, 'validation code:', 0.6, 0.0
create 167 Input @166 | 20, 65, 260, 30, ''
create 168 Button @166 | 150, 105, 150, 30, 'verify'
pop
hide 166
create 169 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 600, 140, 'waiting for opponent'
push 169
create -1:Text:300, 45 Text @169 | 300, 45, 'waiting for opponent joins', 0.6, 0.5, $FFFFFF, 500
create 170 Button @169 | 300, 100, 200, 30, 'play against AI'
pop
hide 169
animated 9 -150
create 135 Window @root | ⟨W/2⟩, -150, 500, 140, 'request to join'
push 135
create 136 Text @135 | 250, 45, '', 0.6, 0.5, $FFFFFF, 460
create 137 Button @135 | 130, 100, 170, 30, 'accept'
create 138 Button @135 | 370, 100, 170, 30, 'reject'
pop
create 121 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 350, 140, 'create match', 0.8, 1
push 121
create -1:Text:20, 35 Text @121 | 20, 35, 'entry:', 0.6, 0.0
create 122 Slider @121 | 100, 35, 230, 10, 3
create 123 Text @121 | 215, 65, ''
create 124 Button @121 | 175, 105, 150, 30, 'create'
pop
hide 121
create 139 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 500, 430, ''
push 139
create 140 Item @139 | 30, 40, 'heroes', 160
create 141 Item @139 | 30, 65, 'officers', 160
create 142 Item @139 | 30, 90, 'kings', 160
create 143 Item @139 | 30, 115, 'soldiers', 160
create 146 Item @139 | 30, 140, 'attacks', 160
create 145 Item @139 | 30, 165, '3th death kiss', 160
create 144 Item @139 | 30, 190, '4-card victory', 160
create 147 Item @139 | 30, 230, 'points', 160, '+ 0', 0.6, $40C0FF
create 148 Item @139 | 225, 40, 'punishment no heroes', 245
create 149 Item @139 | 225, 65, 'punishment few soldiers', 245
create 150 Item @139 | 225, 90, 'punishment counterattack', 245
create 151 Item @139 | 225, 115, 'mission', 245
create 152 Item @139 | 225, 140, 'officer power', 245
create 153 Item @139 | 225, 165, 'double chance', 245
create 154 Item @139 | 225, 190, '?. attack', 245
create 155 Item @139 | 225, 230, 'multiplier', 245, '× 1', 0.6, $40C0FF
create 156 Item @139 | 40, 280, 'experience', 420, '+ 1', 0.8, $40C0FF
create 157 Item @139 | 40, 310, 'coins', 420, '+ 1', 0.8, $40C0FF
create 158 Button @139 | 120, 395, 160, 30, 'leave'
create 159 Button @139 | 380, 395, 160, 30, 'continue'
create 160 Text @139 | 250, 350, '', 0.45
pop
hide 139
create 61 Window @root | ⟨W/2⟩, ⟨T+H/8⟩, 400, 70, ''
push 61
create -1:Text:200, 35 Text @61 | 200, 35, 'waiting for decision'
pop
hide 61
create 127 Window @root | ⟨W/2⟩, ⟨T+H/2⟩, 600, 120, ''
push 127
create 128 Text @127 | 300, 35, ''
create 129 Button @127 | 300, 80, 200, 30, 'cancel'
pop
hide 127
)";

// Each size's values of the formulas, worked out by hand: W is the window width, H the window height
// less the 25-pixel strip, T = 25; card width, height and gap are 72, 108, 12 at scale 1 and 61, 92,
// 10 at scale 768/900. round() takes halves to the even neighbour (462.5 -> 462, 396.5 -> 396).
const std::map<std::string, std::string> k1600x900 = {
    {"W−140", "1460"}, {"W−105", "1495"}, {"W−70", "1530"}, {"W−35", "1565"},
    {"W/2", "800"}, {"T+H/2", "462"}, {"W+250", "1850"}, {"T+H/2−40", "422"},
    {"4·cw+7·g", "372"}, {"ch+4·g", "156"}, {"ch/2+2·g", "78"}, {"cw+2·g", "96"}, {"ch+2·g", "132"},
    {"mission x 0", "60"}, {"mission x 1", "144"}, {"mission x 2", "228"}, {"mission x 3", "312"},
    {"T+H/2−10", "452"}, {"round(0.4·H)", "350"}, {"round(T+0.5·H)", "462"}, {"round(0.55·W)", "880"},
    {"T+H−130", "770"}, {"W−220", "1380"}, {"T+(H−320)/2+40", "342"}, {"H−320", "555"}, {"H−360", "515"},
    {"(W−460)/2+20", "590"}, {"W−460", "1140"}, {"W−560", "1040"}, {"W−500", "1100"}, {"H−420", "455"},
    {"(W−400)/2+380", "980"}, {"W−400", "1200"}, {"W−440", "1160"}, {"W−540", "1060"},
    {"T+H/8", "134"}, {"size index", "3"}, {"Width", "1600"}, {"Height", "900"},
};
// Worked at W = 1366, H = 743, T = 25, where the scale 768/900 gives cw = 61, ch = 92, g = 10:
// T+H/2 = 396.5 -> 396, round(0.4·H) = 297.2 -> 297, T+H/8 = 117.875 -> 117, 4·cw+7·g = 244 + 70 =
// 314. The mission x values step by cw+g: 71 here (50, 121, 192, 263), 84 at 1600 x 900 (60, 144,
// 228, 312).
const std::map<std::string, std::string> k1366x768 = {
    {"W−140", "1226"}, {"W−105", "1261"}, {"W−70", "1296"}, {"W−35", "1331"},
    {"W/2", "683"}, {"T+H/2", "396"}, {"W+250", "1616"}, {"T+H/2−40", "356"},
    {"4·cw+7·g", "314"}, {"ch+4·g", "132"}, {"ch/2+2·g", "66"}, {"cw+2·g", "81"}, {"ch+2·g", "112"},
    {"mission x 0", "50"}, {"mission x 1", "121"}, {"mission x 2", "192"}, {"mission x 3", "263"},
    {"T+H/2−10", "386"}, {"round(0.4·H)", "297"}, {"round(T+0.5·H)", "396"}, {"round(0.55·W)", "751"},
    {"T+H−130", "638"}, {"W−220", "1146"}, {"T+(H−320)/2+40", "276"}, {"H−320", "423"}, {"H−360", "383"},
    {"(W−460)/2+20", "473"}, {"W−460", "906"}, {"W−560", "806"}, {"W−500", "866"}, {"H−420", "323"},
    {"(W−400)/2+380", "863"}, {"W−400", "966"}, {"W−440", "926"}, {"W−540", "826"},
    {"T+H/8", "117"}, {"size index", "2"}, {"Width", "1366"}, {"Height", "768"},
};

// The expected lines with the placeholders filled in and "\t" made a tab.
std::vector<std::string> ExpectedCalls(const std::map<std::string, std::string>& values) {
  // Placeholders are filled in before the text is split into lines, so a placeholder may sit
  // anywhere within a line.
  std::string text = kExpected;
  // Each pass replaces the first open mark left, so the loop ends once none remains.
  for (size_t open; (open = text.find("⟨")) != std::string::npos;) {
    size_t close = text.find("⟩", open);
    // Each mark takes three bytes in UTF-8, so the name starts three bytes after the open mark and
    // the replaced span reaches three bytes past the close mark.
    std::string name = text.substr(open + 3, close - open - 3);
    auto it = values.find(name);
    // An unknown name fails the test here and leaves "?", so the table comparison then also fails
    // at that line.
    EXPECT_NE(it, values.end()) << "no value for " << name;
    text.replace(open, close + 3 - open, it == values.end() ? "?" : it->second);
  }
  // Turns the two characters backslash and t, as the raw table writes them, into a real tab; the
  // escaped quotes and backslashes in the table are left as they stand.
  for (size_t tab; (tab = text.find("\\t")) != std::string::npos;) text.replace(tab, 2, "\t");
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The raw string's last newline comes right before its end, so no empty last line is added.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Members are built in declaration order, so the ops in force before the test are saved before
// SetUp replaces them, and the report window exists before installed_report installs it; they are
// destroyed in reverse order.
class BuildInterface : public ::testing::Test {
 protected:
  Recorder record;
  // Restored in TearDown, so the recording ops never outlive the test.
  InterfaceOps saved = CurrentInterfaceOps();
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  ScopedUiScale scale;

  void SetUp() override {
    // The Recorder is made current before the recording ops are installed, as every op reaches it
    // through this pointer.
    recorder = &record;
    CurrentInterfaceOps() = RecordingOps();
    // No translations: every key is its own text.
    std::vector<LanguageEntry> none;
    // A language file that does not exist leaves no translations loaded.
    LoadLanguages(u"no such language.xml", u"", none);
    ClientSession& session = ResetSessionWithFiveWindowSizes();
    // The apostrophe and the backslash appear escaped in the login input's text, 'O\'Brien\\'.
    session.LoginName = u"O'Brien\\";
    session.SoundAvailable = 1;
    session.SoundEnabled = 1;
    session.EffectVolume = 0.125f;  // 12.5 rounds to 12
    session.VoiceVolume = 0.5f;
    session.MusicVolume = 0.375f;   // 37.5 rounds to 38
    // GameTips, CoinsFactorState and the volumes appear in the table as the hints checkbox's 1,
    // slider 122's 3 and the sliders' 12, 50 and 38.
    session.GameTips = 1;
    session.CoinsFactorState = 3;
    // Matches the second entry, German.xml, which the table shows as "var 50 State 1" after that
    // item's value.
    session.Language = u"German";
    session.Languages = {{u"English.xml", u"English"}, {u"German.xml", u"Deutsch"}, {u"Odd.xml", u"Qu'x\\"}};
    // The answers to the table's "get 111 Height" and "get 46 Height".
    record.variables["111 Height"] = "280";
    record.variables["46 Height"] = "480";
  }
  void TearDown() override {
    CurrentInterfaceOps() = saved;
    recorder = nullptr;
    ResetClientState();
  }

  // `slider_state` is what slider 52 reports when read, and it reappears in the table as "value
  // 52"; the board's height leaves out the 25-pixel strip as the interface's own board does.
  void AtSize(int64_t width, int64_t height, const char* slider_state) {
    Session().Width = width;
    Session().Height = height;
    SetCurrentUiScale(ComputeUiScale(width, height));
    record.board_width = width;
    record.board_height = height - 25;
    record.variables["52 State"] = slider_state;
  }

  // The calls from the first of `first` on, up to (not including) the first line starting `end`.
  std::vector<std::string> Between(const std::string& first, const std::string& end) const {
    std::vector<std::string> part;
    bool in = false;
    for (const std::string& call : record.calls) {
      if (call.rfind(first, 0) == 0) in = true;
      // The part must hold a line before `end` can stop it, so a start line that also begins with
      // `end` is kept.
      if (in && !end.empty() && call.rfind(end, 0) == 0 && !part.empty()) break;
      if (in) part.push_back(call);
    }
    return part;
  }

  // Walks up to the longer of the two lists, so a missing or an extra line stops the test at that
  // line, numbered from 1.
  void ExpectTable(const std::map<std::string, std::string>& values) {
    std::vector<std::string> expected = ExpectedCalls(values);
    const std::vector<std::string>& actual = record.calls;
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
      ASSERT_LT(i, actual.size()) << "missing from line " << i + 1 << ": " << expected[i];
      ASSERT_LT(i, expected.size()) << "unexpected line " << i + 1 << ": " << actual[i];
      ASSERT_EQ(actual[i], expected[i]) << "at line " << i + 1;
    }
    // A complete table must also come without any design report.
    EXPECT_TRUE(report.reports.empty());
  }
};

TEST_F(BuildInterface, TheWholeTableAt1600x900) {
  // Slider 52 reports "3", which the table prints as its size index.
  AtSize(1600, 900, "3");
  BuildUserInterface();
  ExpectTable(k1600x900);
}

TEST_F(BuildInterface, TheWholeTableAt1366x768) {
  // At this size slider 52 reports "2", the index used for 1366 x 768.
  AtSize(1366, 768, "2");
  BuildUserInterface();
  ExpectTable(k1366x768);
}

// What stays in view after building: the four icons, the main menu and the three sliding windows.
TEST_F(BuildInterface, OnlyTheMenuTheIconsAndTheSlidingWindowsStayShown) {
  AtSize(1600, 900, "3");
  BuildUserInterface();
  std::set<std::string> windows, hidden, disabled;
  // Of the 27 controls created at the root, 8 are never hidden: the four icons, the mission
  // window, window 74, the main menu and the request window.
  for (const std::string& call : record.calls) {
    // The label runs from the seventh character to the next space; no root control is made with
    // -1, so no root label holds a space.
    if (call.rfind("create ", 0) == 0 && call.find(" @root ") != std::string::npos)
      windows.insert(call.substr(7, call.find(' ', 7) - 7));
    if (call.rfind("hide ", 0) == 0) hidden.insert(call.substr(5));
    if (call.rfind("disable ", 0) == 0) disabled.insert(call.substr(8));
  }
  std::set<std::string> shown;
  for (const std::string& window : windows)
    if (!hidden.count(window)) shown.insert(window);
  EXPECT_EQ(shown, (std::set<std::string>{"92", "93", "94", "95", "96", "74", "86", "135"}));
  EXPECT_EQ(hidden.size(), 19u);
  EXPECT_EQ(disabled, (std::set<std::string>{"92", "-1:Button:130, 95", "72"}));
}

TEST_F(BuildInterface, SoundSwitchedOffDisablesTheVolumesAndNoDeviceTheWholeAudioGroup) {
  AtSize(1600, 900, "3");
  Session().SoundEnabled = 0;
  BuildUserInterface();
  // "create 12 " keeps its space so it does not match "create 121"; the items of select 50 are the
  // last of the settings window, so the tail ends with the state calls made before it is hidden.
  std::vector<std::string> tail = Between("item 50", "create 12 ");
  EXPECT_EQ(tail.back(), "hide 46");
  // With sound switched off the volume container 55 is disabled just before the settings window is
  // hidden.
  EXPECT_EQ(tail[tail.size() - 2], "disable 55");

  // Cleared so the second building's calls are searched alone.
  record.calls.clear();
  Session().SoundAvailable = 0;
  BuildUserInterface();
  tail = Between("item 50", "create 12 ");
  ASSERT_GE(tail.size(), 3u);
  // With no sound device the whole audio group 54 is disabled after its volume container.
  EXPECT_EQ(tail[tail.size() - 3], "disable 55");
  EXPECT_EQ(tail[tail.size() - 2], "disable 54");
}

TEST_F(BuildInterface, WithoutTheNinthOfficerCardItsImageHasNoPicture) {
  AtSize(1600, 900, "3");
  record.officer_sprite = -1;
  BuildUserInterface();
  // The image is created without its sprite argument; nothing else is recorded between it and the
  // text 108.
  EXPECT_EQ(Between("create 107", "create 108"),
            (std::vector<std::string>{"create 107 Image @106 | 60, 75, 96, 132"}));
}

TEST_F(BuildInterface, WithoutLanguagesTheSelectStaysEmpty) {
  AtSize(1600, 900, "3");
  Session().Languages.clear();
  BuildUserInterface();
  // With no languages no item is added to select 50, and the settings window is still hidden after
  // it.
  EXPECT_TRUE(Between("item 50", "").empty());
  EXPECT_EQ(Between("create 50", "create 12 ").back(), "hide 46");
}

// A configured language whose file is not in the list chooses nothing.
TEST_F(BuildInterface, AnUnlistedLanguageChoosesNoItem) {
  AtSize(1600, 900, "3");
  Session().Language = u"Klingon";
  BuildUserInterface();
  // No "var 50" line at all: no item of the select is chosen.
  for (const std::string& call : record.calls) EXPECT_EQ(call.rfind("var 50", 0), std::string::npos) << call;
}

TEST_F(BuildInterface, AWindowThatCannotBeEnteredGetsNoChildrenAndNoPop) {
  AtSize(1600, 900, "3");
  record.cannot_enter.insert(41);
  BuildUserInterface();
  // Only the window, the refused push and its hide; its images, buttons and pop are all left out.
  EXPECT_EQ(Between("create 41", "create 106"),
            (std::vector<std::string>{"create 41 Window @root | 800, 462, 300, 205, 'choose card'",
                                      "push 41 refused", "hide 41"}));
}

TEST_F(BuildInterface, AnUnknownControlTypeIsADesignErrorAndEndsBuilding) {
  AtSize(1600, 900, "3");
  // Slider 52 of the video group is the first control of that type, so building stops there.
  record.missing_types.insert("Slider");
  BuildUserInterface();
  ASSERT_EQ(report.reports.size(), 1u);
  EXPECT_EQ(A(report.reports[0].title), "GraphicalUserInterface - Report");
  EXPECT_EQ(A(report.reports[0].text), "Unbekannter Steuerelementtyp: 'Slider' für Steuerelement 52");
  // Nothing is made after the failed creation; the two open contexts, the group's and the settings
  // window's, are still left.
  ASSERT_GE(record.calls.size(), 3u);
  // The last control created is the text before the slider; the failed slider's own create is not
  // recorded.
  EXPECT_EQ(record.calls[record.calls.size() - 3],
            "create -1:Text:130, 35 Text @51 | 130, 35, 'window size:', 0.6, 1.0");
  EXPECT_EQ(record.calls[record.calls.size() - 2], "pop");
  EXPECT_EQ(record.calls.back(), "pop");
}

TEST_F(BuildInterface, ARejectedParameterTextIsADesignErrorWithTheTypesMessage) {
  AtSize(1600, 900, "3");
  // The icon 92 is the first Menu created, so the error comes at the very first control.
  record.rejected["Menu"] = "Der 3. Parameter wurde mit einem anderen Typen (Integer) definiert!";
  BuildUserInterface();
  ASSERT_EQ(report.reports.size(), 1u);
  // The parameter line shows the text already worked out at this size, 1460 for W−140.
  EXPECT_EQ(A(report.reports[0].text),
            "!Parameterfehler!\nSteuerelement: 92 (Menu)\nParameter: 1460, 35, 'leave match', 1027, 5\n"
            "Fehler: Der 3. Parameter wurde mit einem anderen Typen (Integer) definiert!");
  // Only the music call came before the failed creation; nothing was created and nothing after it
  // ran.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"music"}));
}

}  // namespace
