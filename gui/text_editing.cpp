// Editing one text at a cursor.
#include "gui/text_editing.h"

#include <algorithm>

int64_t ClampTextCursor(std::u16string_view text, int64_t cursor) {
  const auto length = static_cast<int64_t>(text.size());
  return std::clamp<int64_t>(cursor, 0, length);
}

bool TypeCharacter(std::u16string& text, int64_t& cursor, char16_t character) {
  if (character < 32 || character > 255) return false;
  const char16_t one[1] = {character};
  return InsertText(text, cursor, std::u16string_view(one, 1));
}

bool InsertText(std::u16string& text, int64_t& cursor, std::u16string_view insert) {
  cursor = ClampTextCursor(text, cursor);
  const size_t room = text.size() < kMaxEditedTextLength ? kMaxEditedTextLength - text.size() : 0;
  insert = insert.substr(0, std::min(insert.size(), room));
  if (insert.empty()) return false;
  text.insert(static_cast<size_t>(cursor), insert);
  cursor += static_cast<int64_t>(insert.size());
  return true;
}

std::u16string PastableText(std::u16string_view clipboard) {
  std::u16string kept;
  kept.reserve(std::min(clipboard.size(), kMaxEditedTextLength));
  for (const char16_t unit : clipboard) {
    if (unit >= 32 && unit != 127) kept.push_back(unit);
  }
  return kept;
}

bool EditWithKey(std::u16string& text, int64_t& cursor, int key, bool control_down,
                 std::u16string (*clipboard)()) {
  const int64_t before = cursor;
  cursor = ClampTextCursor(text, cursor);
  const auto length = static_cast<int64_t>(text.size());
  bool changed = cursor != before;
  switch (key) {
    case kKeyV:
      if (control_down && clipboard != nullptr) changed |= InsertText(text, cursor, PastableText(clipboard()));
      break;
    case kKeyBackspace:
      if (cursor > 0) {
        text.erase(static_cast<size_t>(cursor - 1), 1);
        --cursor;
        changed = true;
      }
      break;
    case kKeyDelete:
      if (cursor < length) {
        text.erase(static_cast<size_t>(cursor), 1);
        changed = true;
      }
      break;
    case kKeyLeft:
      if (cursor > 0) {
        --cursor;
        changed = true;
      }
      break;
    case kKeyRight:
      if (cursor < length) {
        ++cursor;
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
