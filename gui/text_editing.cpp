// Editing one text at a cursor.
#include "gui/text_editing.h"

#include <algorithm>

#include "platform/core/utf.h"

namespace {

// The place one character before `cursor` (a whole place inside the text, above 0).
int64_t PreviousPlace(std::u16string_view text, int64_t cursor) {
  // Steps back one unit, or two when one would land between the halves of a pair. For text "a"
  // followed by a pair, cursor 3 goes to 1.
  return SplitsCharacter(text, cursor - 1) ? cursor - 2 : cursor - 1;
}

// The place one character after `cursor` (a whole place inside the text, below its length).
int64_t NextPlace(std::u16string_view text, int64_t cursor) {
  // Steps forward the same way: cursor 1 in that same text goes to 3, past both halves.
  return SplitsCharacter(text, cursor + 1) ? cursor + 2 : cursor + 1;
}

}  // namespace

bool SplitsCharacter(std::u16string_view text, int64_t place) {
  // Places 0 and length can never be inside a pair, so out-of-range places answer false.
  if (place <= 0 || place >= static_cast<int64_t>(text.size())) return false;
  const auto at = static_cast<size_t>(place);
  return IsHighSurrogate(text[at - 1]) && IsLowSurrogate(text[at]);
}

int64_t ClampTextCursor(std::u16string_view text, int64_t cursor) {
  const auto length = static_cast<int64_t>(text.size());
  cursor = std::clamp<int64_t>(cursor, 0, length);
  // A cursor between halves moves before the pair, e.g. 2 in "a" plus a pair becomes 1.
  return SplitsCharacter(text, cursor) ? cursor - 1 : cursor;
}

bool TypeCharacter(std::u16string& text, int64_t& cursor, char16_t character) {
  // Codes outside 32..255 return false and leave the text and the cursor untouched.
  if (character < 32 || character > 255) return false;
  const char16_t one[1] = {character};
  return InsertText(text, cursor, std::u16string_view(one, 1));
}

bool InsertText(std::u16string& text, int64_t& cursor, std::u16string_view insert) {
  // The cursor is clamped first, so a script's out-of-range value still inserts at a valid place.
  // The clamped value is written back even when nothing is inserted.
  cursor = ClampTextCursor(text, cursor);
  // room is 0 once the text is at or beyond the cap, e.g. 65530 units leave room for 5.
  const size_t room = text.size() < kMaxEditedTextLength ? kMaxEditedTextLength - text.size() : 0;
  size_t kept = std::min(insert.size(), room);
  // A cut between the halves of a pair would leave half a character: the whole pair stays out.
  if (SplitsCharacter(insert, static_cast<int64_t>(kept))) --kept;
  insert = insert.substr(0, kept);
  if (insert.empty()) return false;
  text.insert(static_cast<size_t>(cursor), insert);
  cursor += static_cast<int64_t>(insert.size());
  return true;
}

std::u16string PastableText(std::u16string_view clipboard) {
  std::u16string kept;
  kept.reserve(std::min(clipboard.size(), kMaxEditedTextLength));
  for (const char16_t unit : clipboard) {
    // Units 32 and above stay except 127. Unlike typing, this keeps surrogate halves and other
    // units above 255.
    if (unit >= 32 && unit != 127) kept.push_back(unit);
  }
  return kept;
}

bool EditWithKey(std::u16string& text, int64_t& cursor, int key, bool control_down,
                 std::u16string (*clipboard)()) {
  const int64_t before = cursor;
  // A cursor moved by clamping counts as a change, so any key, even one this switch ignores,
  // reports true when the script's cursor was out of range.
  cursor = ClampTextCursor(text, cursor);
  const auto length = static_cast<int64_t>(text.size());
  bool changed = cursor != before;
  switch (key) {
    case kKeyV:
      // Paste needs Ctrl held and a clipboard procedure; otherwise V leaves the text as it is.
      if (control_down && clipboard != nullptr) changed |= InsertText(text, cursor, PastableText(clipboard()));
      break;
    case kKeyBackspace:
      if (cursor > 0) {
        const int64_t from = PreviousPlace(text, cursor);
        // Erases one unit or a whole pair, as PreviousPlace decides, and the cursor lands where
        // the erased part began.
        text.erase(static_cast<size_t>(from), static_cast<size_t>(cursor - from));
        cursor = from;
        changed = true;
      }
      break;
    case kKeyDelete:
      if (cursor < length) {
        text.erase(static_cast<size_t>(cursor), static_cast<size_t>(NextPlace(text, cursor) - cursor));
        changed = true;
      }
      break;
    case kKeyLeft:
      if (cursor > 0) {
        cursor = PreviousPlace(text, cursor);
        changed = true;
      }
      break;
    case kKeyRight:
      if (cursor < length) {
        cursor = NextPlace(text, cursor);
        changed = true;
      }
      break;
    case kKeyHome:
      changed |= cursor != 0;
      cursor = 0;
      break;
    case kKeyEnd:
      changed |= cursor != length;
      cursor = length;
      break;
    default:
      break;
  }
  return changed;
}
