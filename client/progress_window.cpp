// The progress window's state: shown with what it waits for, hidden with nothing; and a notice that
// waits until the window is free.
#include "client/progress_window.h"

#include "client/interface_access.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/control_variables.h"

namespace {

struct Notice {
  std::u16string title_key;
  std::u16string text_key;
};

// Main thread only. Empty text key: none waits.
Notice waiting;

// Nothing is shown in the window, and no request goes on in it: the validation window asks for the
// code whose check shows in it next, under the title it has now.
bool WindowFree() { return IsHidden(kProgressWindow) && IsHidden(kValidationWindow); }

void ShowNotice(const Notice& notice) {
  ShowProgress(kProgressNothing, Tr(notice.title_key), Tr(notice.text_key));
  SetText(kProgressButton, u"Text", Tr(u"ok"));
}

}  // namespace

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

void ShowNoticeWhenFree(std::u16string_view title_key, std::u16string_view text_key) {
  waiting = Notice{std::u16string(title_key), std::u16string(text_key)};
  ShowWaitingNotice();
}

void DropWaitingNotice() { waiting = Notice{}; }

void ShowWaitingNotice() {
  if (waiting.text_key.empty() || !WindowFree()) return;
  const Notice notice = waiting;
  waiting = Notice{};
  ShowNotice(notice);
}

std::u16string WaitingNotice() { return waiting.text_key; }

