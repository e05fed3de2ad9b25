#include "app/StandInPlanWndw.h"

#include "app/App.h"
#include "app/AppWindow.h"
#include "app/MenuDispatcher.h"
#include "app/WindowRegistry.h"
#include "schedule/HolidayClass.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
};

// Which window an item of the Window and File menus brings up, to grey out the missing ones.
struct ItemWindow {
    const char* name;
    AppWindow window;
};

constexpr ItemWindow kItemWindows[] = {
    {"FileAbout", AppWindow::About},
    {"FilePreferences", AppWindow::Preferences},
    {"WindowVelquin", AppWindow::Plan},
    {"WindowESCCalculator", AppWindow::ESC},
    {"WindowCourseCalendar", AppWindow::Calendar},
    {"WindowPatientDatabase", AppWindow::PatientDatabase},
    {"WindowDocumentPreview", AppWindow::Preview},
    {"WindowBEDGraphs", AppWindow::Plot},
    {"HelpReadMe", AppWindow::ReadMe},
};

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* title,
               std::initializer_list<Item> items) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(title));
    menu->setObjectName(QString::fromLatin1(name));
    for (const Item& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.shortcut && *item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        }
    }
    return menu;
}

} // namespace

StandInPlanWndw::StandInPlanWndw() {
    setObjectName(QStringLiteral("VelquinWndw"));
    setWindowTitle(QStringLiteral("Velquin Planner for Radiation Therapy"));
    BuildMenuBar();

    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("Velquin Planner for Radiation Therapy"), page);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* note = new QLabel(
        QStringLiteral("The plan window is not part of this build yet. The program has started "
                       "and loaded its settings and reference data:"),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("StartUpStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);
    layout->addStretch(1);

    setCentralWidget(page);
    resize(560, 340);
    UpdateStatus();
}

void StandInPlanWndw::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    AddMenu(bar, "FileMenu", "&File",
            {{"FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
             {"FilePrint", "Print...", "Ctrl+P"},
             {nullptr, nullptr, nullptr},
             {"FileAbout", "About Velquin...", ""},
             {"FilePreferences", "Velquin Preferences...", ""},
             {nullptr, nullptr, nullptr},
             {"FileQuit", "&Quit", "Ctrl+Q"}});
    AddMenu(bar, "WindowMenu", "&Window",
            {{"WindowVelquin", "Velquin", ""},
             {"WindowESCCalculator", "ESC Calculator", ""},
             {"WindowCourseCalendar", "Course Calendar", ""},
             {"WindowPatientDatabase", "Patient Database", ""},
             {"WindowDocumentPreview", "Document Preview", ""},
             {"WindowBEDGraphs", "BED Graphs", ""}});
    AddMenu(bar, "HelpMenu", "&Help",
            {{"HelpReadMe", "Velquin Read Me...", ""},
             {nullptr, nullptr, nullptr},
             {"HelpLocal", "Local User Guide...", ""},
             {"HelpInternet", "Internet User Guide...", ""},
             {nullptr, nullptr, nullptr},
             {"HelpUpdates", "Check For Updates...", ""}});
    MenuDispatcher::Attach(bar, this);
    EnableMenuItems();
}

bool StandInPlanWndw::HandleMenuItem(const QString&) {
    return false;
}

void StandInPlanWndw::EnableMenuItems() {
    for (const ItemWindow& entry : kItemWindows) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(entry.name))) {
            action->setEnabled(WindowRegistry::HasFactory(entry.window));
        }
    }
}

void StandInPlanWndw::UpdateStatus() {
    QString database;
    if (gRemoteConnected) {
        database = QStringLiteral("the database server");
    } else if (gLocalConnected) {
        database = QStringLiteral("the local database file");
    } else {
        database = QStringLiteral("not connected");
    }
    const QString holidays = QString::fromStdString(gHolidaySet);
    status_->setText(QStringLiteral("Patient database:\t%1\n"
                                    "Tissue data sets:\t%2 acute, %3 late\n"
                                    "Preset courses:\t%4\n"
                                    "Holidays:\t\t%5 (%6 dates)\n"
                                    "Staff:\t\t%7 doctors, %8 residents, %9 planners")
                         .arg(database)
                         .arg(gAcuteTissues.size())
                         .arg(gLateTissues.size())
                         .arg(gPresets.size())
                         .arg(holidays.isEmpty() ? QStringLiteral("none") : holidays)
                         .arg(gHolidays.dateList.size())
                         .arg(gDoctors.persons.size())
                         .arg(gResidents.persons.size())
                         .arg(gPlanners.persons.size()));
}

void StandInPlanWndw::showEvent(QShowEvent* event) {
    UpdateStatus();
    QMainWindow::showEvent(event);
}

void StandInPlanWndw::closeEvent(QCloseEvent* event) {
    // No plan to keep: closing the stand-in ends the program.
    if (App* app = App::Instance()) {
        app->quitting = true;
    }
    event->accept();
    QCoreApplication::quit();
}
