#pragma once

#include <QString>
#include <QUrl>

// The maker's web server, which answers the update check and holds the online user guide. Its
// address is the build's VELQUIN_UPDATE_HOST (a host name, plain http on the default port); the
// environment variable VELQUIN_UPDATE_URL, an http address such as http://127.0.0.1:8080,
// replaces it for a run. A build without a host has no server: the addresses below are empty,
// the update check is off and no window offers a button for the server.
QUrl UpdateServerBase();
bool HasUpdateServer();
// The host name shown in the messages of the update check.
QString UpdateServerHost();
// The page that the About windows' web buttons open, and the buttons' short caption for it.
QString MakerWebAddress();
QString MakerWebCaption();

QUrl VersionInfoUrl(); // "/Velquin/VersionInfo.txt" on the server
QUrl OnlineGuideUrl(); // "/Velquin/Index.htm" on the server
