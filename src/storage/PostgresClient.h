#pragma once

#include <libpq-fe.h>

#include <string>

// What the PostgreSQL client library knows of a connection that the Qt driver opened. The
// program does not link the library: the driver loads it with the first server connection, and
// these functions reach that same copy, so start-up does not load it and its dependencies.
// Each takes a connection of the driver (never nullptr).

// Whether the client library found the connection broken.
bool ClientConnectionBad(const PGconn* connection);
// The library's last message for the connection; empty when it has none or cannot be asked.
std::string ClientErrorMessage(const PGconn* connection);
// The connection's socket; -1 when it has none or the library cannot be asked.
int ClientSocket(const PGconn* connection);
