#pragma once

#include <QStringList>

#include <optional>

class App;

// From the process entry to the event loop: the file types, the application object with its
// menu handlers and the desktop services, then the loop, whose first event runs the start-up
// sequence (App::StartUp) and then the default-window callback.

// Builds the application and runs the event loop until the program quits; the exit code.
int RunApplication(int& argc, char** argv);
// Everything that must exist before the event loop: file types, desktop services, windows,
// the application object and its menu handlers. The application object is kept until
// DestroyAppObject.
void InitApplication();
// FileTypes, then ImageFileTypes.
void InitFileTypes();
// Makes the application object (the first one made becomes App::Instance()).
App& CreateAppObject();
void DestroyAppObject();
// Registers the 18 application menu handlers on app, in their fixed order.
void AddAppMenuHandlers(App& app);
// The default-window callback: reaches the plan window, which start-up has normally made
// already; nothing else.
void OpenDefaultWindow();
// One running copy per data folder (RunningCopy.h): when a copy already runs with the user's
// data folder, the documents of this start (plan files, made absolute here) are handed to it and
// this start ends. nullopt: this start is the running copy, or runs alone where no lock can be
// made, and goes on; otherwise the exit code this start ends with.
std::optional<int> HandToRunningCopy(const QStringList& documents);
// Once start-up is done: later starts' documents are opened in this copy's plan window.
void ServeLaterStarts();
// Lets the data folder go, for the next copy.
void LeaveDataFolder();
