/*
 * Provides a main window that shows what start-up loaded and keeps the application menus
 * available. The constructor installs the shared menu bar, builds the page and fills the status
 * label, which is rewritten from the global state each time the window is shown. Menu items that
 * open a window are enabled according to whether the registry has a factory for it. Closing the
 * window marks the application as quitting and ends the event loop.
 */
#include "app/StandInPlanWndw.h"

#include "app/App.h"
#include "app/AppWindow.h"
#include "app/WindowRegistry.h"
#include "menus/AppMenuBar.h"
#include "schedule/HolidayClass.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace {

// Which window an item of the Window and File menus brings up, to grey out the missing ones.
struct ItemWindow {
    // The name is the key under which the menu bar finds the item, so it must match the menu's own
    // name exactly.
    const char* name;
    AppWindow window;
};

// A window that gains a menu item needs a row here, or EnableMenuItems leaves that item's state as
// it is.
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

} // namespace

// Widgets are given the page as parent and the page becomes the central widget, so Qt deletes them
// with the window. status_ has to exist before UpdateStatus runs at the end.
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
    // The title is sized relative to the default font: a 9 point default gives 14 points.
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
    // The stretch takes the spare height below the status text, so the lines above stay together
    // at the top.
    layout->addStretch(1);

    setCentralWidget(page);
    resize(560, 340);
    UpdateStatus();
}

void StandInPlanWndw::BuildMenuBar() {
    AppMenuBar::Instance().InstallOn(this);
}

// Answers false for every item, since this window carries out none itself.
bool StandInPlanWndw::HandleMenuItem(const QString&) {
    return false;
}

void StandInPlanWndw::EnableMenuItems() {
    AppMenuBar& bar = AppMenuBar::Instance();
    for (const ItemWindow& entry : kItemWindows) {
        // An item that the bar does not have is skipped; the others are set both ways, so an item
        // greyed out earlier is enabled again once its window has a factory.
        if (MenuItem* item = bar.Item(QString::fromLatin1(entry.name))) {
            item->setEnabled(WindowRegistry::HasFactory(entry.window));
        }
    }
}

// Reads the globals afresh on every call and keeps no copy. When both connection flags are set,
// the server is the one named.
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
    // Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the
    // order %1 to %9.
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
    // The text is refreshed before the base class handles the event, so that figures changed since
    // construction are current when the window appears.
    UpdateStatus();
    QMainWindow::showEvent(event);
}

void StandInPlanWndw::closeEvent(QCloseEvent* event) {
    // No plan to keep: closing the stand-in ends the program.
    if (App* app = App::Instance()) {
        // The flag is set before quit(), so code that runs while the program ends already finds it
        // set.
        app->quitting = true;
    }
    event->accept();
    QCoreApplication::quit();
}
