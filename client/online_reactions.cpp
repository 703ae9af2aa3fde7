// The online window (its two pages, the login, the guest login, the registration), the validation
// window and the progress window's button.
#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/login_tasks.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/server_connection.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/control_variables.h"

namespace {

std::u16string TextOf(int64_t control) { return GetControlVariable(control, u"Text"); }

}  // namespace

void OnOnlinePage(int64_t, const std::u16string&) {
  // The registration page needs more room than the login page.
  switch (ReadNumber(kOnlinePages, u"State")) {
    case 0:
      SetText(kOnlineWindow, u"Height", u"280");
      SetText(kOnlinePages, u"Height", u"180");
      break;
    case 1:
      SetText(kOnlineWindow, u"Height", u"370");
      SetText(kOnlinePages, u"Height", u"270");
      break;
    default:
      break;
  }
}

void OnGuestButton(int64_t, const std::u16string&) {
  // The guest sends an empty name and an empty digest, not the digest of an empty password.
  StartLogin(u"", u"");
}

void OnLoginButton(int64_t, const std::u16string&) {
  const std::u16string name = TextOf(kLoginName);
  Session().LoginName = name;
  StartLogin(name, PasswordDigest(TextOf(kLoginPassword)));
}

void OnTransmitButton(int64_t, const std::u16string&) {
  StartRegistration(TextOf(kRegisterName), PasswordDigest(TextOf(kRegisterPassword)), TextOf(kRegisterMail));
}

void OnValidationClosed(int64_t, const std::u16string&) {
  Hide(kValidationWindow);
  Enable(kOnlineWindow, true);
}

void OnVerifyButton(int64_t, const std::u16string&) {
  if (!Connected()) return;
  Enable(kValidationWindow, false);
  ShowProgress(kProgressValidation, u"", Tr(u"checking validation code") + u"...");
  // A failed send gives the connection up and says so in the progress window.
  SendValidationRequest(TextOf(kValidationCode));
}

void OnProgressButton(int64_t, const std::u16string&) {
  switch (GetControlValue(kProgressWindow)) {
    case kProgressJoinRequest:
      SendCancelJoinRequest();
      Enable(kMatchListWindow, true);
      break;
    case kProgressLogin:
      Enable(kOnlineWindow, true);
      CancelServerTask(kLoginTask);
      break;
    case kProgressValidation:
      Enable(kValidationWindow, true);
      break;
    case kProgressRegistration:
      Enable(kOnlineWindow, true);
      CancelServerTask(kRegistrationTask);
      break;
    default:
      break;
  }
  Enable(kMatchListWindow, true);
  HideProgress();
}
