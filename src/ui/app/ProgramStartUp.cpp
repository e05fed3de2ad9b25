#include "app/ProgramStartUp.h"

#include "app/App.h"
#include "app/AppComponents.h"
#include "app/CommandLine.h"
#include "app/FileTypes.h"
#include "app/FontDatabaseWarmUp.h"
#include "app/PlatformServices.h"
#include "app/RunningCopy.h"
#include "app/SessionBus.h"
#include "app/WindowBuffers.h"
#include "base/UserAlerts.h"
#include "hub/RestoreImageKeeper.h"
#include "hub/WindowRegistry.h"
#include "kit/ImageFileTypes.h"
#include "kit/ScreenFit.h"
#include "kit/WindowFonts.h"
#include "settings/ProgramFolders.h"
#include "storage/PlanFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::unique_ptr<App> gAppObject;
std::unique_ptr<RunningCopy> gRunningCopy;

// The start-up time as the user sees it: written once the plan window has painted on the screen
// (on a window system: after it was mapped and exposed), then the program quits when asked to.
// The moment the window system first shows the plan window (mapped and exposed, before its
// paint) is written on a line of its own before it. Until then it watches every paint and
// exposure of the program; it removes itself when it has reported.
class StartUpReport : public QObject {
public:
    // Owned by the application as well, for a run that ends before the report is written.
    StartUpReport(QWidget* plan, QElapsedTimer sinceEntry, bool quit)
        : QObject(QCoreApplication::instance()), plan_(plan), sinceEntry_(sinceEntry), quit_(quit) {
        QCoreApplication::instance()->installEventFilter(this);
        if (plan_ && plan_->windowHandle() && plan_->windowHandle()->isExposed()) {
            ReportMapped();
        }
        if (plan_) {
            // A window painted during start-up paints again: the report waits for a paint that
            // reaches the screen.
            plan_->update();
        } else {
            QTimer::singleShot(0, this, [this] { Report(); });
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Expose && !mapped_ && plan_ &&
            receiver == plan_->windowHandle()) {
            // The window is marked exposed before the event reaches it.
            if (plan_->windowHandle()->isExposed()) {
                ReportMapped();
            }
        }
        if (event->type() == QEvent::Paint && !painted_ && receiver->isWidgetType() && plan_ &&
            static_cast<QWidget*>(receiver)->window() == plan_) {
            const QWindow* window = plan_->windowHandle();
            if (window && window->isExposed()) {
                painted_ = true;
                // Written after the whole window's paint, not after its first widget's.
                QTimer::singleShot(0, this, [this] { Report(); });
            }
        }
        return false;
    }

private:
    void ReportMapped() {
        mapped_ = true;
        std::fprintf(stderr, "Velquin plan window mapped: %lld ms\n",
                     static_cast<long long>(sinceEntry_.elapsed()));
    }

    void Report() {
        if (!mapped_) {
            ReportMapped();
        }
        std::fprintf(stderr, "Velquin start-up: %lld ms\n",
                     static_cast<long long>(sinceEntry_.elapsed()));
        QCoreApplication::instance()->removeEventFilter(this);
        if (quit_) {
            QTimer::singleShot(0, [] { App::Instance()->Quit(); });
        }
        deleteLater();
    }

    QPointer<QWidget> plan_;
    QElapsedTimer sinceEntry_;
    bool quit_;
    bool mapped_ = false;
    bool painted_ = false;
};

// Plans handed over by later starts, in the order they came, while a dialog or a message of the
// program is open: a plan that replaced the one shown under a save dialog would be the one saved
// under the name the dialog proposed for the other, and a question stacked over it would act
// for the wrong plan. They are opened, asking as always, once the last dialog has closed.
class HandedDocumentsWaiting : public QObject {
public:
    HandedDocumentsWaiting() {
        poll_.setInterval(200);
        connect(&poll_, &QTimer::timeout, this, [this] { Deliver(); });
    }

    void Add(const QStringList& documents) {
        waiting_.push_back(documents);
        Deliver();
    }

private:
    static bool DialogOpen() {
        // A modal dialog or message (window-modal ones too), an open menu, or any nested event
        // loop (a question asked in code) counts.
        return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
               QThread::currentThread()->loopLevel() > 1;
    }

    void Deliver() {
        if (delivering_) {
            return;
        }
        delivering_ = true;
        while (!waiting_.empty() && !DialogOpen()) {
            const QStringList documents = waiting_.front();
            waiting_.pop_front();
            if (App* app = App::Instance()) {
                app->OpenHandedDocuments(documents);
            }
        }
        delivering_ = false;
        if (waiting_.empty()) {
            poll_.stop();
        } else if (!poll_.isActive()) {
            poll_.start();
        }
    }

    std::deque<QStringList> waiting_;
    QTimer poll_;
    bool delivering_ = false;
};

std::unique_ptr<HandedDocumentsWaiting> gHandedDocuments;

// Once the event loop has ended, the keys and clicks the window system still holds (a Ctrl+S
// typed as the session logs out) reach no window: the windows are taken down one by one from
// there on, and the window system hands its queued events out as each one closes, to windows
// half taken down. The plan they would have changed is the one in the restore image.
class InputShutOut : public QObject {
public:
    explicit InputShutOut(QObject* application) : QObject(application) {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

// The icon the install puts in the icon theme, on every window. Finding it in the theme reads the
// theme's description and looks in each of its folders, which took a twentieth of the time to
// the plan window on the screen: it is looked up once the plan window has painted, and Qt then
// gives it to every window, those already shown too.
class WindowIconOnceShown : public QObject {
public:
    explicit WindowIconOnceShown(QWidget* plan) : QObject(QCoreApplication::instance()) {
        if (plan == nullptr) {
            Give();
            return;
        }
        plan->installEventFilter(this);
        // A window that never paints (hidden at once) still gets its icon.
        QTimer::singleShot(kLatestMs, this, [this] { Give(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !given_) {
            QTimer::singleShot(0, this, [this] { Give(); });
        }
        return false;
    }

private:
    static constexpr int kLatestMs = 2000;

    void Give() {
        if (given_) {
            return;
        }
        given_ = true;
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velquin")));
        deleteLater();
    }

    bool given_ = false;
};

void GiveWindowsTheIconOnceShown(QWidget* plan) {
    new WindowIconOnceShown(plan);
}

// What stands in the way of a start: on the standard error as well, for a start from a terminal
// or a desktop's log.
void TellAtStart(const std::string& message) {
    std::fprintf(stderr, "velquin: %s\n", message.c_str());
    std::fflush(stderr);
    ShowMessage(message);
}

} // namespace

void InitFileTypes() {
    FileTypes::Build();
    ImageFileTypes::Build();
}

App& CreateAppObject() {
    if (!gAppObject) {
        gAppObject = std::make_unique<App>();
    }
    return *gAppObject;
}

void DestroyAppObject() {
    gAppObject.reset();
}

void AddAppMenuHandlers(App& app) {
    App* a = &app;
    app.AddMenuHandler("FileAbout", [a](int i) { return a->FileAbout_Action(i); });
    app.AddMenuHandler("FileNew", [a](int) { return a->FileNew_Action(); });
    app.AddMenuHandler("FilePreferences", [a](int i) { return a->FilePreferences_Action(i); });
    app.AddMenuHandler("FilePageSetup", [a](int i) { return a->FilePageSetup_Action(i); });
    app.AddMenuHandler("FilePrint", [a](int i) { return a->FilePrint_Action(i); });
    app.AddMenuHandler("WindowVelquin", [a](int i) { return a->WindowVelquin_Action(i); });
    app.AddMenuHandler("WindowCourseCalendar",
                       [a](int i) { return a->WindowCourseCalendar_Action(i); });
    app.AddMenuHandler("WindowDocumentPreview",
                       [a](int i) { return a->WindowDocumentPreview_Action(i); });
    app.AddMenuHandler("WindowESCCalculator",
                       [a](int i) { return a->WindowESCCalculator_Action(i); });
    app.AddMenuHandler("WindowPatientDatabase",
                       [a](int i) { return a->WindowPatientDatabase_Action(i); });
    app.AddMenuHandler("FileRVPreferences", [a](int) { return a->FileRVPreferences_Action(); });
    app.AddMenuHandler("FileAboutDravik", [a](int) { return a->FileAboutDravik_Action(); });
    app.AddMenuHandler("WindowBEDGraphs", [a](int i) { return a->WindowBEDGraphs_Action(i); });
    app.AddMenuHandler("WindowMakeup", [a](int i) { return a->WindowMakeup_Action(i); });
    app.AddMenuHandler("WindowTolerance", [a](int i) { return a->WindowTolerance_Action(i); });
    app.AddMenuHandler("FileVelquinHelp", [a](int) { return a->FileVelquinHelp_Action(); });
    app.AddMenuHandler("HelpReadMe", [a](int i) { return a->HelpReadMe_Action(i); });
    app.AddMenuHandler("HelpInternet", [a](int i) { return a->HelpInternet_Action(i); });
    app.AddMenuHandler("HelpLocal", [a](int i) { return a->HelpLocal_Action(i); });
    app.AddMenuHandler("HelpUpdates", [a](int i) { return a->HelpUpdates_Action(i); });
}

void InitApplication() {
    InitFileTypes();
    InstallPlatformServices();
    InstallAppComponents();
    AddAppMenuHandlers(CreateAppObject());
}

void OpenDefaultWindow() {
    WindowRegistry::Get(AppWindow::Plan);
}

std::optional<int> HandToRunningCopy(const QStringList& documents) {
    const std::optional<std::filesystem::path> folder = GetUserDataFolder();
    if (!folder) {
        return std::nullopt;
    }
    QStringList absolute;
    for (const QString& document : documents) {
        absolute << QFileInfo(document).absoluteFilePath();
    }
    const QString dataFolder = QString::fromStdString(folder->string());
    // Where the data folder takes no lock, the settings folder holds it: every session of the
    // user finds it there, and the restore image two copies would share lives there too.
    const std::optional<std::filesystem::path> settings = GetPreferencesFolder();
    gRunningCopy = std::make_unique<RunningCopy>(
        dataFolder, settings ? QString::fromStdString(settings->string()) : QString());
    const RunningCopy::Claim claim = gRunningCopy->ClaimFolder(absolute);
    const qint64 holder = gRunningCopy->HolderProcess();
    const std::string process =
        holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string();
    const std::string nothingOpened =
        documents.isEmpty() ? std::string(".") : std::string(" and nothing was opened.");
    switch (claim) {
    case RunningCopy::Claim::First:
        return std::nullopt;
    case RunningCopy::Claim::FirstInSession:
        TellAtStart("Velquin could not make its lock file in the data folder \"" +
                    QDir::toNativeSeparators(dataFolder).toStdString() +
                    "\" nor in its settings folder (they are read-only or full), so it keeps "
                    "its lock in this session's runtime folder: a copy of Velquin started in this "
                    "session hands over to this one, but copies started in other sessions (another "
                    "log-in, a remote shell) are not kept out. Work in one copy only: two copies "
                    "would keep their plans in one restore image.");
        return std::nullopt;
    case RunningCopy::Claim::FirstByName:
        TellAtStart("Velquin could not make its lock file in the data folder \"" +
                    QDir::toNativeSeparators(dataFolder).toStdString() +
                    "\" nor in its settings folder (they are read-only or full), so it holds a "
                    "name on this computer as its lock: a copy of Velquin started on this computer "
                    "hands over to this one, but copies started in other sessions that keep a "
                    "network of their own (a container, a sandbox) or on other computers that "
                    "share these folders are not kept out. Work in one copy only: two copies "
                    "would keep their plans in one restore image.");
        return std::nullopt;
    case RunningCopy::Claim::NoLock:
        gRunningCopy.reset();
        TellAtStart("Velquin could not make its lock file in the data folder \"" +
                    QDir::toNativeSeparators(dataFolder).toStdString() +
                    "\" (the folder is read-only or full), in its settings folder nor in the "
                    "session's runtime folder, so a second copy of Velquin started with this "
                    "data folder is not prevented. Work in one copy only: two copies would keep "
                    "their plans in one restore image.");
        return std::nullopt;
    case RunningCopy::Claim::HandedOver:
        gRunningCopy.reset();
        return 0;
    case RunningCopy::Claim::OtherComputer: {
        const std::string computer = gRunningCopy->HolderComputer().toStdString();
        gRunningCopy.reset();
        TellAtStart(
            "Velquin is already running with this data folder on the computer \"" + computer +
            "\"" + process + ", so this copy does not start" + nothingOpened +
            " Quit Velquin on that computer, then start it here again. If Velquin there has "
            "ended without quitting (the computer was switched off or Velquin stopped), start "
            "Velquin here again " +
            std::to_string(RunningCopy::kStaleMs / 60000) +
            " minutes after it ended: a running copy keeps its lock up to date, and a lock left "
            "that long is taken over.");
        return 1;
    }
    case RunningCopy::Claim::NoAnswer:
        break;
    }
    gRunningCopy.reset();
    TellAtStart("Velquin is already running" + process +
                " and did not answer, so this copy does not start" + nothingOpened +
                " Only one copy of Velquin works with a data folder at a time.");
    return 1;
}

void ServeLaterStarts() {
    if (gRunningCopy) {
        gHandedDocuments = std::make_unique<HandedDocumentsWaiting>();
        gRunningCopy->Serve([](const QStringList& documents) { gHandedDocuments->Add(documents); });
    }
}

void LeaveDataFolder() {
    gRunningCopy.reset();
    gHandedDocuments.reset();
}

int RunApplication(int& argc, char** argv) {
    QElapsedTimer sinceEntry;
    sinceEntry.start();
    NameNoSessionBusWhereNoneCanStart(SessionBusLauncherFolders());
    // The fonts are read while the window system's connection is made; the first text waits for
    // them. The helper ends before the application object does, whatever way this function ends.
    FontDatabaseWarmUp fonts;
    QApplication application(argc, argv);
    const auto fontsFinished = qScopeGuard([&fonts] { fonts.Finish(); });
    fonts.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Velquin"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(VELQUIN_VERSION_MAJOR)
                                            .arg(VELQUIN_VERSION_MINOR)
                                            .arg(VELQUIN_VERSION_PATCH));
    QApplication::setDesktopFileName(QStringLiteral("org.velquin.velquin"));
    // Every window keeps the font its layout is drawn for, whatever the desktop sets, now or later.
    KeepLayoutFont();
    // Every window opens inside the screen's available area; one larger than it scrolls.
    KeepWindowsInsideScreens();
    // Qt's own options are gone from the arguments by now: any other option is a mistake.
    const CommandLine line = ReadCommandLine(QApplication::arguments());
    if (line.request == CommandLine::Request::Mistake) {
        std::fprintf(stderr, "velquin: %s\nTry velquin --help.\n",
                     line.mistake.toLocal8Bit().constData());
        return 2;
    }
    // Qt's raster engine spreads a large fill over the global thread pool, which would start one
    // thread per core at the first such fill. The program's windows are small and nothing else
    // of the program uses the pool: one thread serves the fills, so start-up makes one thread
    // rather than a thread per core.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    MakeWindowBuffersWhenShown(application);
    try {
        InitApplication();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "Velquin could not start: %s\n", failure.what());
        DestroyAppObject();
        return 1;
    }

    const QStringList documents = line.documents;
    if (const std::optional<int> code = HandToRunningCopy(documents)) {
        DestroyAppObject();
        return *code;
    }
    const bool reportTime = qEnvironmentVariableIsSet("VELQUIN_STARTUP_TIME");
    QTimer::singleShot(0, &application, [documents, reportTime, sinceEntry] {
        // The accessibility bridge has asked for the session bus by now.
        RestoreSessionBusAddress();
        App::Instance()->StartUp(documents);
        OpenDefaultWindow();
        GiveWindowsTheIconOnceShown(WindowRegistry::Existing(AppWindow::Plan));
        ServeLaterStarts();
        if (reportTime) {
            new StartUpReport(WindowRegistry::Existing(AppWindow::Plan), sinceEntry,
                              qEnvironmentVariable("VELQUIN_STARTUP_TIME") ==
                                  QLatin1String("quit"));
        }
    });
    int code = 0;
    try {
        code = QApplication::exec();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "Velquin stopped after an unexpected error: %s\n", failure.what());
        code = 1;
    }
    // Owned by the application, so that the windows it closes itself are shut out as well.
    new InputShutOut(&application);
    // The event loop's last pass may have handled more after the image was written on the way
    // out (a Ctrl+S queued behind a SIGTERM saves the plan): the image ends with the plan's last
    // state, changed mark and all. Nothing is written when the image holds it already.
    RefreshRestoreImage();
    // A SIGTERM or SIGHUP from here on (a log-out that asks again) would end the process half-way
    // through closing its windows, its database and its files.
    KeepEndSignalsHandledUntilExit();
    WindowRegistry::BlockCreation(true);
    DestroyAppObject();
    WindowRegistry::Reset();
    LeaveDataFolder();
    TellOfEndSignalsWhileEnding();
    return code;
}
