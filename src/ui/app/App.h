#pragma once

#include "storage/AppDatabase.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The application object: the program's start-up sequence (Open), the opening of documents
// handed to the program, the shut-down (Close), the application-wide menu commands and the patient
// database. The user's choice to quit is the window registry's (WindowRegistry::Quitting), which
// a new application object starts without. One instance lives beside the QApplication for the whole
// run; Instance() reaches it.
class App : public QObject {
    Q_OBJECT
public:
    using MenuAction = std::function<bool(int)>;

    App();
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The application object; nullptr before it is created.
    static App* Instance();

    // Version data, fixed when the object is made.
    int32_t MajorVersion() const { return majorVersion; }
    int32_t MinorVersion() const { return minorVersion; }
    int32_t BugVersion() const { return bugVersion; }
    // 3: final release.
    int32_t StageCode() const { return stageCode; }
    QString ShortVersion() const { return shortVersion; }
    QString PackageCode() const { return packageCode; }
    // major * 100 + minor * 10 + third number.
    int32_t VersionNumber() const { return majorVersion * 100 + minorVersion * 10 + bugVersion; }

    // The start-up sequence, from the program-wide defaults to the plan window in front.
    void Open();
    // Opens a plan document in the plan window; one that cannot be read is told by its path.
    void OpenDocument(const QString& item);
    // The documents of one command line or hand-over: the program holds one plan at a time, so
    // the first is opened and the others, named, are told as not opened.
    void OpenDocuments(const QStringList& documents);
    // Shut-down: closes the local database file and ends this program's server session.
    void Close();

    // Open, guarded: an unexpected failure is shown once and the program still ends up with its
    // plan window; then the documents given on the command line are opened.
    void StartUp(const QStringList& documents = {});
    bool StartUpDone() const { return startUpDone; }
    // Plan documents that a later start of the program handed to this one: the plan window is
    // brought to the front, then the first is opened as OpenDocument opens it (asking first when
    // the plan holds changes not yet saved).
    void OpenHandedDocuments(const QStringList& documents);

    // File > Quit: closes every window, each of which may refuse; quits when all have closed.
    // While it closes them the window registry tells the plan window that the user already
    // chose to quit (WindowRegistry::QuittingFromMenu).
    void Quit();

    // The menu-handler table, by item name, in registration order.
    void AddMenuHandler(const QString& itemName, MenuAction action);
    // Runs the handler of that item; false when none is registered.
    bool HandleMenuItem(const QString& itemName, int index = 0);
    std::vector<QString> MenuHandlerNames() const;

    // The 20 application menu handlers; each returns true.
    bool FileAbout_Action(int index);
    bool FileNew_Action();
    bool FilePreferences_Action(int index);
    bool FilePageSetup_Action(int index);
    bool FilePrint_Action(int index);
    bool WindowVelquin_Action(int index);
    bool WindowCourseCalendar_Action(int index);
    bool WindowDocumentPreview_Action(int index);
    bool WindowESCCalculator_Action(int index);
    bool WindowPatientDatabase_Action(int index);
    bool FileRVPreferences_Action();
    bool FileAboutDravik_Action();
    bool WindowBEDGraphs_Action(int index);
    // The makeup and tolerance dialogs, modal over the plan window, whose active course they
    // work on, as its Makeup... and Normal Tissue Tolerance... buttons open them.
    bool WindowMakeup_Action(int index);
    bool WindowTolerance_Action(int index);
    bool FileVelquinHelp_Action();
    bool HelpReadMe_Action(int index);
    bool HelpInternet_Action(int index);
    bool HelpLocal_Action(int index);
    bool HelpUpdates_Action(int index);

    // The patient database (the local file or the server connection).
    AppDatabase& Database() { return database; }

    // Whether the record-and-verify preferences file holds gRVPrefs after start-up.
    bool rvPrefsFound = false;

private:
    void HandleAboutToQuit();

    const int32_t majorVersion;
    const int32_t minorVersion;
    const int32_t bugVersion;
    const int32_t stageCode = 3;
    const QString shortVersion;
    const QString packageCode = QStringLiteral("APPLVQN");

    AppDatabase database;
    std::vector<std::pair<QString, MenuAction>> menuHandlers;
    bool startUpDone = false;
    bool closed = false;
};
