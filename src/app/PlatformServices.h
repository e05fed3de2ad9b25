#pragma once

// Installs the desktop's implementations of what the lower layers only declare: message boxes
// and the beep, the secret store, the installed fonts, the staff tables on the patient
// database, the screens and windows of the window states, the message dialogs, the open, save and
// select-folder dialogs, the colour dialog and the plan window's title. Start-up calls it once,
// before the application object opens.
void InstallPlatformServices();
