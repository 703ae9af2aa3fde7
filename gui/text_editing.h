// Editing one text at a cursor: typed characters, the clipboard's text, Backspace, Delete, the arrow
// keys, Home and End. The cursor counts UTF-16 units, 0 before the first one, and steps over a
// character beyond U+FFFF (a surrogate pair) as one: no edit leaves half of one in the text, where it
// would go out and be saved as U+FFFD. The input pass applies these to the string variable of the
// edited control; they know nothing of controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Windows virtual-key codes the editing reacts to.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyV = 86;

// An edited text never grows beyond this many units: a huge clipboard text is cut to what still fits
// (never between the halves of a pair), so that measuring and drawing the text every frame stays cheap.
inline constexpr size_t kMaxEditedTextLength = 65535;

// Whether `place` lies between the two halves of a surrogate pair of `text`.
bool SplitsCharacter(std::u16string_view text, int64_t place);

// The cursor moved into 0..length, and from between the halves of a pair to before the pair: scripts
// may set any number, and the text may have been changed by them since.
int64_t ClampTextCursor(std::u16string_view text, int64_t cursor);

// A typed character: codes 32..255 go in at the cursor, which moves past it; every other code is
// ignored. True when the text changed.
bool TypeCharacter(std::u16string& text, int64_t& cursor, char16_t character);

// Inserts `insert` at the cursor (as much as the length cap allows) and moves the cursor past it.
bool InsertText(std::u16string& text, int64_t& cursor, std::u16string_view insert);

// The clipboard's text as a paste inserts it: without control codes (below 32, and 127), which typing
// ignores too, so that a pasted line break or TAB never splits a one-line field or reaches the server.
std::u16string PastableText(std::u16string_view clipboard);

// A key press while the text is edited. Ctrl+V asks `clipboard` for the text and inserts what
// `PastableText` keeps of it (there is no copy or cut); Backspace and Delete remove the character
// before or after the cursor; Left, Right, Home and End move it. Other keys do nothing. True when the
// text or the cursor changed.
bool EditWithKey(std::u16string& text, int64_t& cursor, int key, bool control_down,
                 std::u16string (*clipboard)());
