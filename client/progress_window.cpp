// The progress window's state: shown with what it waits for, hidden with nothing.
#include "client/progress_window.h"

#include "client/control_numbers.h"
#include "client/interface_access.h"
#include "gui/control.h"

void ShowProgress(int64_t request, std::u16string_view title, std::u16string_view text) {
  SetControlValue(control::kProgressWindow, request);
  if (!title.empty()) SetText(control::kProgressWindow, u"Title", title);
  SetText(control::kProgressText, u"Text", text);
  SetText(control::kProgressButton, u"Text", Tr(u"cancel"));
  Show(control::kProgressWindow);
}

void HideProgress() {
  Hide(control::kProgressWindow);
  SetControlValue(control::kProgressWindow, kProgressNothing);
}

bool ProgressAwaits(int64_t request) {
  return !IsHidden(control::kProgressWindow) && GetControlValue(control::kProgressWindow) == request;
}
