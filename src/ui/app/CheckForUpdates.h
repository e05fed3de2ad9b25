#pragma once

// Asks the maker's web server for the current release and reports a newer one. With showAll
// every outcome is reported (Help > Check For Updates...); without it, at start-up, only a newer
// release or a check that could not be made. Returns when every message has been dismissed.
void CheckForUpdates(bool showAll);

// What a check the user asked for says when the build names no update server.
extern const char* const kNoUpdateServer;
