// The lobby's lists (players, matches, chat): rows of tab-separated columns, each with an integer
// value (the player's or the match's id; 0 for a placeholder row), and the list's selection in its
// State variable.
//
// A row's text is set in the row's text variable after the row was added, never written into its
// parameter text, so names and chat lines from the network are shown exactly as sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The item variable holding a row's text.
inline constexpr std::u16string_view kRowText = u"Text";

// Appends a row with that text and value; gives its index, -1 when the list does not exist.
int64_t AppendRow(int64_t list, std::u16string_view text, int64_t value);
std::u16string RowText(int64_t list, int64_t row);
void SetRowText(int64_t list, int64_t row, std::u16string_view text);
int64_t RowValue(int64_t list, int64_t row);
int64_t RowCount(int64_t list);
// The last row whose value is `value`, searched from the last row to the first; -1 for none.
int64_t FindRowByValue(int64_t list, int64_t value);
// Appends a disabled placeholder row (value 0): two empty columns and the translated key + suffix.
void AppendPlaceholderRow(int64_t list, std::u16string_view key, std::u16string_view suffix);
// Removes the row and keeps the selection on the row it was on: a selection after the row moves up
// by one, a selection of the row itself is cleared. True when the selected row was the one removed.
bool RemoveRow(int64_t list, int64_t row);
// Removes every row and clears the selection.
void ClearRows(int64_t list);
// The selected row (the list's State), -1 for none.
int64_t SelectedRow(int64_t list);

// A name with its tab characters removed, so it cannot add columns to a row.
std::u16string WithoutTabs(std::u16string_view name);
