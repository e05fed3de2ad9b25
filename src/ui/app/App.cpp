#include "app/App.h"

#include "app/LaunchWndw.h"
#include "base/AppVersion.h"
#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "database/mail/MailCenter.h"
#include "database/mail/ScheduledMail.h"
#include "hub/MenuDispatcher.h"
#include "hub/MinuteTimer.h"
#include "hub/PlanView.h"
#include "hub/RestoreImageKeeper.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "kit/ShellServices.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/StaffLists.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidaysFile.h"
#include "state/LoadAltPresets.h"
#include "state/LoadBiology.h"
#include "storage/LaunchProgress.h"
#include "storage/PlanFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

App* gApp = nullptr;

void ShowProgressLine(const std::string& text) {
    LaunchWndw::Instance()->ShowLine(QString::fromStdString(text));
}

// Window-modal within parent unless modality says otherwise.
void ShowModalWithin(QWidget* window, QWidget* parent,
                     std::optional<Qt::WindowModality> modality = std::nullopt) {
    if (!window) {
        return;
    }
    if (parent && window->parentWidget() != parent) {
        window->setParent(parent, window->windowFlags() | Qt::Dialog);
    }
    window->setWindowModality(modality.value_or(parent ? Qt::WindowModal : Qt::ApplicationModal));
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        // Modal without a nested event loop of its own (open() would make it window-modal).
        if (dialog->windowModality() == Qt::WindowModal) {
            dialog->open();
        } else {
            dialog->show();
        }
        dialog->raise();
        dialog->activateWindow();
    } else {
        ShowWindow(window);
    }
}

// A plan brought back from the restore image with changes that were never saved (the program
// was killed, or the session ended): the user is told, and from when the changes are. A plan
// whose file another program or workstation saved since this plan was read from it or last
// written to it: the file is named, so that nobody takes what is shown for what the file holds
// (Save asks before it replaces that file). Both in one message, on the standard error as well.
void TellOfUnsavedPlanBroughtBack() {
    const std::optional<RestoredImage> restored = TakeRestoredImage();
    if (!restored || (!restored->unsaved && restored->changedFile.isEmpty())) {
        return;
    }
    std::string told;
    if (restored->unsaved) {
        std::string when;
        if (restored->written.isValid()) {
            const QDateTime local = restored->written.toLocalTime();
            when = ", as it stood at " +
                   QLocale().toString(local.time(), QStringLiteral("HH:mm")).toStdString() +
                   " on " + SentenceDate(local.date(), SentenceDateStyle::Medium).toStdString();
        }
        told = "Velquin brought back the plan you were working on, with changes that had not "
               "been saved when Velquin last ended" +
               when + ". Save the plan to keep them.";
    }
    if (!restored->changedFile.isEmpty()) {
        const QFileInfo file(restored->changedFile);
        told += std::string(told.empty() ? "" : "\n\n") + "The plan file \"" +
                file.fileName().toStdString() +
                "\" has changed since Velquin opened or last saved it: another program or "
                "workstation has saved it since. The plan shown is the one Velquin kept, not "
                "what the file holds now. Save asks before it replaces the file; open the file "
                "to see what it holds.\n\n" +
                QDir::toNativeSeparators(restored->changedFile).toStdString();
        std::fprintf(stderr, "velquin: %s\n", told.c_str());
        std::fflush(stderr);
    }
    ShowMessage(told);
}

// A holiday set (or another shipped file) of the user's data folder that start-up brought up to
// date because it was still an earlier shipped version: the user is told which, and why.
void TellOfShippedFilesReplaced() {
    const std::string notice = TakeShippedFilesReplacedNotice();
    if (!notice.empty()) {
        ShowMessage(notice);
    }
}

// Shows window without giving it the keyboard, now or when the window system gets round to
// showing it.
void ShowWithoutActivating(QWidget* window) {
    if (!window) {
        return;
    }
    const bool before = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, before);
}

bool ShowByKind(AppWindow kind) {
    ShowWindow(WindowRegistry::Get(kind));
    return true;
}

} // namespace

App::App()
    : majorVersion(kAppMajorVersion), minorVersion(kAppMinorVersion), bugVersion(kAppPatchVersion),
      shortVersion(QStringLiteral("Velquin %1.%2.%3")
                       .arg(kAppMajorVersion)
                       .arg(kAppMinorVersion)
                       .arg(kAppPatchVersion)) {
    if (!gApp) {
        gApp = this;
        MenuDispatcher::SetApplicationMenu(
            {[this](const QString& itemName, int index) { return HandleMenuItem(itemName, index); },
             [this] { Quit(); }});
    }
    WindowRegistry::SetQuitting(false);
    // The mail of this run leaves through a sender of its own: an application object closed
    // before this one stopped its sender.
    MailCenter::Reopen();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &App::HandleAboutToQuit);
    }
}

App::~App() {
    StopKeepingRestoreImage();
    Close();
    if (gApp == this) {
        gApp = nullptr;
        MenuDispatcher::SetApplicationMenu({});
        WindowRegistry::SetQuitting(false);
    }
}

App* App::Instance() {
    return gApp;
}

// --- Start-up --------------------------------------------------------------------------------

void App::Open() {
    // The daily mailing counts its hour from here: a message of start-up left open through it
    // makes a day whose mailing is recorded as missed.
    WatchScheduledMailFrom(DateTime::Now().SecondsFrom1970());
    database.Init();
    QApplication::setQuitOnLastWindowClosed(true);
    InitGlobals();

    LaunchWndw* launch = LaunchWndw::Instance();
    SetLaunchProgressHandlers(
        {[] { return LaunchWndw::Existing() && LaunchWndw::Existing()->isVisible(); },
         [](const std::string& text) { ShowProgressLine(text); }});
    launch->show();
    launch->UpdateWindow();

    gPrefsFound = LoadPreferencesAtStartUp();
    if (LastPreferencesLoad() == SettingsFileState::Loaded) {
        ShowProgressLine("Preferences file found");
    }
    rvPrefsFound = LoadRVPreferencesAtStartUp();
    if (!rvPrefsFound && LastRVPreferencesLoad() == SettingsFileState::Missing) {
        // The defaults were written as a new file; found when that write succeeded.
        const std::optional<std::filesystem::path> folder = GetPreferencesFolder();
        std::error_code error;
        rvPrefsFound =
            folder && std::filesystem::is_regular_file(*folder / "VelquinRVPreferences", error);
    }
    if (LastRVPreferencesLoad() == SettingsFileState::Loaded) {
        ShowProgressLine("RV Preferences file found");
    }
    // Once the preferences name the patients folder.
    RemoveLeftoversOfKilledRuns();

    switch (gPrefs.databaseLocation) {
    case kDatabaseLocalFile:
        gLocalConnected = database.ConnectToLocalDatabase();
        ShowProgressLine(gLocalConnected ? "SQLite connected" : "SQLite NOT connected");
        break;
    case kDatabaseServer:
        gRemoteConnected = database.ConnectToRemoteDatabase();
        if (gRemoteConnected) {
            ShowProgressLine("SQL server connected");
        } else {
            // The local file stands in for the unreachable server; the setting stays 1.
            gLocalConnected = database.ConnectToLocalDatabaseInPlaceOfServer();
        }
        break;
    default:
        break;
    }

    ShowProgressLine("Loading help files");
    if (const auto& loadHelp = GetShellServices().loadHelp) {
        loadHelp();
    }

    ShowProgressLine("Loading biology data");
    if (!LoadBiology(gPrefs.toleranceFile)) {
        ShowMessage(
            "WARNING: The file VelquinBiology in the VelquinData folder could not be found.");
    }
    ShowProgressLine("Loading preset data");
    if (!LoadAltPresets()) {
        ShowMessage(
            "WARNING: The file VelquinPresets in the VelquinData folder could not be found.");
    }

    ShowProgressLine("Loading holidays");
    if (gHolidays.dateList.empty()) {
        // The clinic's own holiday set, as its preferences name it.
        if (!gPrefs.holidays.empty()) {
            gHolidaySet = gPrefs.holidays;
        }
        if (!LoadHolidays(gHolidaySet)) {
            ShowMessage("WARNING: The file " + gHolidaySet +
                        " in the VelquinHolidays folder could not be found.");
        }
    }

    LoadStaffListsAtStartUp(ShowProgressLine);

    // Lays out the six main windows. Only the plan window (whose opening restores the previous
    // plan) and the ESC window, both shown next, are created here; every other window gets its
    // place when it is first shown.
    gWindowsState.Init();

    launch->hide();

    // The plan window is the one the user starts in: the equivalent course window opens beside
    // it without taking the keyboard, so that neither the window system's late answer to its
    // showing nor a window manager's rule for new windows leaves it the active one.
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    ShowWindow(plan);
    ShowWithoutActivating(WindowRegistry::Get(AppWindow::ESC));
    ShowWindow(plan);

    StartMinuteTimer(this);

    if (gPrefs.checkForUpdates) {
        if (const auto& check = GetShellServices().checkForUpdates) {
            check(false);
        }
    }
}

void App::StartUp(const QStringList& documents) {
    try {
        Open();
    } catch (const std::exception& failure) {
        ShowMessage(std::string("Velquin could not finish starting: ") + failure.what());
    } catch (...) {
        ShowMessage("Velquin could not finish starting because of an unexpected error.");
    }
    startUpDone = true;
    try {
        // Whatever went wrong, the program goes on with its plan window.
        if (LaunchWndw* launch = LaunchWndw::Existing()) {
            launch->hide();
        }
        QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
        if (plan && !plan->isVisible()) {
            ShowWindow(plan);
        }
        // From here on the plan on screen is kept in the restore image as it changes.
        KeepRestoreImageCurrent(this);
        // Told once the event loop runs, so that start-up, and the later starts this copy
        // serves, do not wait for the user's answer.
        QTimer::singleShot(0, this, [] {
            TellOfUnsavedPlanBroughtBack();
            TellOfShippedFilesReplaced();
        });
        OpenDocuments(documents);
    } catch (const std::exception& failure) {
        ShowMessage(std::string("An unexpected error occurred: ") + failure.what());
    } catch (...) {
        ShowMessage("An unexpected error occurred.");
    }
}

namespace {

// The longest path the system opens, in bytes, without its closing NUL.
constexpr qsizetype kLongestPath = PATH_MAX - 1;

// Why a path handed to the program cannot name a plan file, before anything shows it: one longer
// than the system takes is told by its length and its beginning, never laid out whole.
std::optional<std::string> OverlongPathProblem(const QString& path) {
    const qsizetype bytes = QFile::encodeName(path).size();
    if (bytes <= kLongestPath) {
        return std::nullopt;
    }
    constexpr qsizetype kShown = 60;
    QString start = path.left(kShown);
    if (start.size() < path.size() && start.back().isHighSurrogate()) {
        start.chop(1);
    }
    return "The plan file path beginning \"" + QDir::toNativeSeparators(start).toStdString() +
           "...\" was not opened: it is " + std::to_string(bytes) +
           " bytes long, longer than the system's limit of " + std::to_string(kLongestPath) +
           " bytes.";
}

// Why the plan file at path cannot be opened before its bytes are read, in words that name
// the path; nullopt when it can be read.
std::optional<std::string> PlanFileProblem(const QString& path) {
    const std::string shown = "\"" + QDir::toNativeSeparators(path).toStdString() + "\"";
    // A pipe without a writer, or a device, would hold open() for good: O_NONBLOCK returns at
    // once, and fstat tells what was opened.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return "The plan file " + shown + " does not exist.";
        }
        return "The plan file " + shown + " cannot be read: " + std::strerror(error) + ".";
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (known && S_ISDIR(status.st_mode)) {
        return "The plan file " + shown + " cannot be read: it is a folder.";
    }
    if (!known || !S_ISREG(status.st_mode)) {
        return "The plan file " + shown + " cannot be read: it is not a regular file.";
    }
    return std::nullopt;
}

} // namespace

void App::OpenDocument(const QString& item) {
    // A plan that cannot be read is told by its path, before the plan shown is asked about; the
    // plan shown stays.
    std::optional<std::string> problem = OverlongPathProblem(item);
    if (!problem) {
        problem = PlanFileProblem(item);
    }
    if (problem) {
        std::fprintf(stderr, "velquin: %s\n", problem->c_str());
        ShowMessage(*problem);
        return;
    }
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    if (auto* view = dynamic_cast<PlanView*>(plan); view && view->MayReplacePlan()) {
        view->OpenFile(item);
    }
}

void App::OpenDocuments(const QStringList& documents) {
    if (documents.isEmpty()) {
        return;
    }
    OpenDocument(documents.front());
    if (documents.size() == 1) {
        return;
    }
    std::string others;
    for (qsizetype i = 1; i < documents.size(); ++i) {
        others += (i == 1 ? "" : ", ") + std::string("\"") +
                  QDir::toNativeSeparators(documents[i]).toStdString() + "\"";
    }
    const std::string told =
        "Velquin holds one plan at a time: of the plan files given, only the first (\"" +
        QDir::toNativeSeparators(documents.front()).toStdString() +
        "\") is opened. Not opened: " + others + ".";
    std::fprintf(stderr, "velquin: %s\n", told.c_str());
    ShowMessage(told);
}

void App::OpenHandedDocuments(const QStringList& documents) {
    try {
        QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
        if (plan) {
            ShowWindow(plan);
            plan->raise();
            plan->activateWindow();
        }
        OpenDocuments(documents);
    } catch (const std::exception& failure) {
        ShowMessage(std::string("An unexpected error occurred: ") + failure.what());
    }
}

// --- Shut-down -------------------------------------------------------------------------------

void App::HandleAboutToQuit() {
    WindowRegistry::BlockCreation(true);
    Close();
}

void App::Close() {
    if (closed) {
        return;
    }
    closed = true;
    // The mail thread is stopped and joined before the program's objects go.
    MailCenter::Shutdown();
    database.CloseAtShutDown();
}

void App::Quit() {
    WindowRegistry::SetQuittingFromMenu(true);
    QApplication::closeAllWindows();
    WindowRegistry::SetQuittingFromMenu(false);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            // A window refused to close: the user chose not to quit.
            return;
        }
    }
    QCoreApplication::quit();
}

// --- Menu handlers ---------------------------------------------------------------------------

void App::AddMenuHandler(const QString& itemName, MenuAction action) {
    for (auto& entry : menuHandlers) {
        if (entry.first == itemName) {
            entry.second = std::move(action);
            return;
        }
    }
    menuHandlers.emplace_back(itemName, std::move(action));
}

bool App::HandleMenuItem(const QString& itemName, int index) {
    for (const auto& entry : menuHandlers) {
        if (entry.first == itemName && entry.second) {
            return entry.second(index);
        }
    }
    return false;
}

std::vector<QString> App::MenuHandlerNames() const {
    std::vector<QString> names;
    names.reserve(menuHandlers.size());
    for (const auto& entry : menuHandlers) {
        names.push_back(entry.first);
    }
    return names;
}

bool App::FileAbout_Action(int) {
    return ShowByKind(AppWindow::About);
}

bool App::FileNew_Action() {
    return ShowByKind(AppWindow::Plan);
}

bool App::FilePreferences_Action(int) {
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    if (plan && !plan->isVisible()) {
        ShowWindow(plan);
    }
    // Application-modal: the dialog edits settings that every window reads.
    ShowModalWithin(WindowRegistry::Get(AppWindow::Preferences), plan, Qt::ApplicationModal);
    return true;
}

bool App::FilePageSetup_Action(int) {
    if (const auto& setup = GetShellServices().showPageSetup) {
        setup();
    }
    return true;
}

bool App::FilePrint_Action(int) {
    const ShellServices& services = GetShellServices();
    if (services.printDocument) {
        QWidget* window = services.findWindowToPrint ? services.findWindowToPrint() : nullptr;
        services.printDocument(window);
    }
    return true;
}

bool App::WindowVelquin_Action(int) {
    return ShowByKind(AppWindow::Plan);
}

bool App::WindowCourseCalendar_Action(int) {
    gPlan.calendarChanged = false;
    return ShowByKind(AppWindow::Calendar);
}

bool App::WindowDocumentPreview_Action(int) {
    return ShowByKind(AppWindow::Preview);
}

bool App::WindowESCCalculator_Action(int) {
    return ShowByKind(AppWindow::ESC);
}

bool App::WindowPatientDatabase_Action(int) {
    return ShowByKind(AppWindow::PatientDatabase);
}

bool App::FileRVPreferences_Action() {
    ShowMessage("Connection to VARIS and IMPAC record & verify databases is not available in this "
                "version of Velquin.");
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    if (plan && !plan->isVisible()) {
        ShowWindow(plan);
    }
    return true;
}

bool App::FileAboutDravik_Action() {
    return ShowByKind(AppWindow::Maker);
}

bool App::WindowBEDGraphs_Action(int) {
    return ShowByKind(AppWindow::Plot);
}

namespace {

// The dialog runs once the menu that chose it has closed: run from within the menu's own
// handling, it would leave the menu bar deaf to the next Alt with a menu's letter.
bool RunOverPlanWindow(AppWindow kind) {
    QWidget* plan = WindowRegistry::Get(AppWindow::Plan);
    ShowWindow(plan);
    QTimer::singleShot(0, plan, [kind, plan] { RunModalWithin(WindowRegistry::Get(kind), plan); });
    return true;
}

} // namespace

bool App::WindowMakeup_Action(int) {
    return RunOverPlanWindow(AppWindow::Makeup);
}

bool App::WindowTolerance_Action(int) {
    return RunOverPlanWindow(AppWindow::Tolerance);
}

bool App::FileVelquinHelp_Action() {
    return ShowByKind(AppWindow::ReadMe);
}

bool App::HelpReadMe_Action(int) {
    return ShowByKind(AppWindow::ReadMe);
}

bool App::HelpInternet_Action(int) {
    if (const auto& guide = GetShellServices().showOnlineGuide) {
        guide();
    }
    return true;
}

bool App::HelpLocal_Action(int) {
    if (const auto& guide = GetShellServices().showLocalUserGuide) {
        guide();
    }
    return true;
}

bool App::HelpUpdates_Action(int) {
    if (const auto& check = GetShellServices().checkForUpdates) {
        check(true);
    }
    return true;
}
