// The progress window's state: shown with what it waits for, hidden with nothing.
#include "client/progress_window.h"

#include "client/interface_access.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/control_variables.h"

void ShowProgress(int64_t request, std::u16string_view title, std::u16string_view text) {
  SetControlValue(kProgressWindow, request);
  if (!title.empty() || request == kProgressNothing) SetText(kProgressWindow, u"Title", title);
  SetText(kProgressText, u"Text", text);
  SetText(kProgressButton, u"Text", Tr(u"cancel"));
  Show(kProgressWindow);
}

void HideProgress() {
  Hide(kProgressWindow);
  SetControlValue(kProgressWindow, kProgressNothing);
}

bool ProgressAwaits(int64_t request) {
  return !IsHidden(kProgressWindow) && GetControlValue(kProgressWindow) == request;
}
