// The lobby's list rows.
#include "client/lobby_lists.h"

#include "client/interface_access.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"

namespace {

// The list variable holding the selected row index as text.
constexpr std::u16string_view kSelection = u"State";

// The rows of a list, nullptr when the list does not exist or has no rows list.
const std::vector<Control*>* Rows(int64_t list) {
  // Gives nullptr unless both the control and its items list exist.
  Control* control = GetControl(list);
  return control != nullptr && control->items ? &control->items->controls : nullptr;
}

}  // namespace

int64_t AppendRow(int64_t list, std::u16string_view text, int64_t value) {
  // The parameter text stays empty: the text goes into the variable as it is.
  const int64_t row = AddItem(list, -1, u"");
  // A failed AddItem is passed on as -1, and no variables are set.
  if (row < 0) return -1;
  SetItemVariable(list, row, kRowText, text);
  SetItemValue(list, row, value);
  return row;
}

std::u16string RowText(int64_t list, int64_t row) { return GetItemVariable(list, row, kRowText); }
void SetRowText(int64_t list, int64_t row, std::u16string_view text) { SetItemVariable(list, row, kRowText, text); }
int64_t RowValue(int64_t list, int64_t row) { return GetItemValue(list, row); }

int64_t RowCount(int64_t list) { return ItemCount(list); }

int64_t FindRowByValue(int64_t list, int64_t value) {
  const std::vector<Control*>* rows = Rows(list);
  if (rows == nullptr) return -1;
  // The search runs backwards, so with row values 5, 0, 5 a search for 5 gives index 2.
  for (size_t i = rows->size(); i-- > 0;)
    if ((*rows)[i]->value == value) return static_cast<int64_t>(i);
  return -1;
}

void AppendPlaceholderRow(int64_t list, std::u16string_view key, std::u16string_view suffix) {
  // The two leading tabs leave the first two columns empty and put the text in the third.
  const int64_t row = AppendRow(list, u"\t\t" + Tr(key) + std::u16string(suffix), 0);
  if (row >= 0) SetItemDisabled(list, row, 1);
}

int64_t SelectedRow(int64_t list) { return ReadNumber(list, kSelection); }

bool RemoveRow(int64_t list, int64_t row) {
  if (row < 0 || row >= RowCount(list)) return false;
  // The selection is read before removal, because removing a row shifts the later indices.
  const int64_t selected = SelectedRow(list);
  RemoveItem(list, row);
  if (selected == row) {
    SetText(list, kSelection, u"-1");
    return true;
  }
  // Selected 4, removing row 2: the selection becomes 3. A selection before the removed row is
  // left as it was.
  if (selected > row) SetNumber(list, kSelection, selected - 1);
  return false;
}

void ClearRows(int64_t list) {
  FreeItems(list);
  // The selection is reset only when the list exists, so that no variable is written to a missing
  // control.
  if (GetControl(list) != nullptr) SetText(list, kSelection, u"-1");
}

std::u16string WithoutTabs(std::u16string_view name) {
  std::u16string out;
  out.reserve(name.size());
  for (char16_t c : name)
    if (c != u'\t') out += c;
  return out;
}
