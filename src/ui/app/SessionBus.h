#pragma once

#include <QStringList>

// Qt's accessibility bridge asks for the desktop's session bus at the first turn of the event
// loop. Where no session bus is named (DBUS_SESSION_BUS_ADDRESS is unset, as in a bare X session
// or over ssh), the D-Bus library first looks for the user's bus at $XDG_RUNTIME_DIR/bus; where
// there is none it tries to start one with its launcher, dbus-launch, and forks the whole program
// to run it; after the fork every page the program writes is copied. Where the launcher is not
// installed that attempt can only fail. The program then names no bus ("disabled:") for its first
// connection, which fails at once in the same way, and gives its environment back as it was once
// the bridge has asked, so that programs it opens get the environment it was given. Wherever a bus
// could be found or started, the environment is left alone.

// Whether $XDG_RUNTIME_DIR/bus, the user's bus socket, exists.
bool UserBusSocketExists();

// The folders the D-Bus library looks for its launcher in: its own, then those of PATH.
QStringList SessionBusLauncherFolders();

// Names no session bus when none is named, the user's bus socket does not exist and the launcher
// is in none of the folders; true when it did.
bool NameNoSessionBusWhereNoneCanStart(const QStringList& launcherFolders);

// Takes back the name set by NameNoSessionBusWhereNoneCanStart, if it set one.
void RestoreSessionBusAddress();
