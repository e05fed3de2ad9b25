#pragma once

#include "base/UserAlerts.h"

#include <optional>
#include <string>

// Installs the desktop's implementations of what the lower layers only declare: message boxes
// and the beep, the secret store, the installed fonts, the staff tables on the patient
// database, the screens and windows of the window states, the message dialogs, the open, save and
// select-folder dialogs, the colour dialog and the plan window's title. Start-up calls it once,
// before the application object opens.
void InstallPlatformServices();

// The desktop's colour dialog, modal over the active window, preset to the request's colour and
// titled with its prompt; the colour accepted, or nullopt when the user cancelled.
std::optional<Color> ChooseColorInDialog(const ColorDialogRequest& request);

// The program's message boxes, modal over the active window (PlatformServices installs them as
// the message hooks). Each button has an access key (Alt+letter). Escape and the close box answer
// Cancel, also where the box shows no Cancel button; a plain message's only button is OK.
void ShowMessageBox(const std::string& text);
DialogButton AskMessageDialog(const MessageDialogRequest& request);
