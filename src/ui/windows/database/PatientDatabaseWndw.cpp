/*
 * Runs the window that lists the stored plans, with a filter above them, a two-week outlook, and
 * opening, deleting, printing and mailing. User choices are copied into members; CurrentFilter
 * packs these for the query behind BuildPatientDBList, while UpdateControls writes them back to
 * the controls and refreshes the outlook. InstallFactory registers the window together with tasks
 * that run without it, such as the scheduled mailing and automatic deletion. A dialog can stay
 * open while the list is refreshed, so the mailing steps read the list again after each question.
 */
#include "database/PatientDatabaseWndw.h"

#include "base/UserAlerts.h"
#include "calendar/CalendarClicks.h"
#include "database/PatientListLoad.h"
#include "database/PatientListModel.h"
#include "database/PatientListPage.h"
#include "database/mail/MailCenter.h"
#include "database/mail/ScheduledMail.h"
#include "hub/MinuteTimer.h"
#include "hub/PlanChanges.h"
#include "hub/PlanView.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "kit/PlainToolTip.h"
#include "kit/WindowFonts.h"
#include "kit/WindowFrame.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/WindowCodes.h"
#include "storage/AppDatabase.h"
#include "storage/PlanFiles.h"
#include "storage/SavePlan.h"
#include "storage/StoredPlans.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace {

// The patient list's view. Ctrl+Home and Ctrl+End go to the first and the last patient in the
// column of the current cell, or in the first column when there is none, at once: the table
// alone would go to the top-left or bottom-right cell, scrolling the names out of sight, and its
// first key in a list without a current cell would stop at the first row.
class PatientListView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Takes over only with Ctrl held and at least one row and one column under the root, so the
    // index returned exists. Other keys, and an empty list, go to the table's own handling.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const bool home = action == MoveHome;
        const QAbstractItemModel* rows = model();
        if ((home || action == MoveEnd) && (modifiers & Qt::ControlModifier) && rows &&
            rows->rowCount(rootIndex()) > 0 && rows->columnCount(rootIndex()) > 0) {
            const QModelIndex current = currentIndex();
            const int column = current.isValid() ? current.column() : 0;
            const int row = home ? 0 : rows->rowCount(rootIndex()) - 1;
            return rows->index(row, column, rootIndex());
        }
        return QTableView::moveCursor(action, modifiers);
    }
};

constexpr int kContentWidth = 1000;
constexpr int kContentHeight = 670;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The colour of a day list by its place in the outlook: the weekday palette for the first week,
// greys darkening by 8 for the second.
QColor DayListColor(int list) {
    if (list < 7) {
        return ToQColor(gWeekdayColors[static_cast<std::size_t>(list)]);
    }
    // The eighth list takes the base grey itself and the tenth is 16 darker. The clamp keeps the
    // level valid for a colour whatever base the setting holds.
    const int level = std::clamp(gDayListGray - 8 * (list - 7), 0, 255);
    return QColor(level, level, level);
}

QDate ToQDate(const DateTime& day) {
    return QDate(static_cast<int>(day.Year()), static_cast<int>(day.Month()),
                 static_cast<int>(day.Day()));
}

// Automatic deletion's question about many plans at once: a question declined is not asked again
// on the same day unless more plans have come due.
struct DeletionQuestion {
    // This state belongs to the run and not to a window, so closing the window neither forgets a
    // refusal nor allows a second question. InstallFactory resets it.
    bool open = false;
    QDate declinedOn;
    int declinedDue = 0;
} gDeletionQuestion;

// The controls of the layout's Custom rows: the patient list, the outlook's day lists, the
// e-mail progress bar, the separator and the picture buttons.
QWidget* MakeControl(const controls::Row& row, QWidget* parent) {
    // The types made here have to agree with those that CreateControls asks for under the same
    // names. A name that matches none of the cases gives null.
    const QLatin1String name(row.name);
    if (name == QLatin1String("PatientDBListBox")) {
        return new PatientListView(parent);
    }
    if (name.startsWith(QLatin1String("Day")) && name.endsWith(QLatin1String("ListBox"))) {
        // The day list starts with one column and no rows; UpdateWeekLists sets the rows once the
        // outlook has been fetched.
        return new QTableWidget(0, 1, parent);
    }
    if (name == QLatin1String("ProgressBar1")) {
        auto* bar = new QProgressBar(parent);
        // A range from 0 to 0 makes the bar a moving busy sign without a percentage. It stays
        // hidden until ShowMailBusy shows it.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->hide();
        return bar;
    }
    if (name == QLatin1String("PreviewBtn")) {
        return controls::MakePictureButton(row, QStringLiteral("PageIcon_16x16.tif"), parent);
    }
    if (name == QLatin1String("VelquinWndwBtn")) {
        return controls::MakePictureButton(row, QStringLiteral("VelquinIcon_16x16.tif"), parent);
    }
    return nullptr;
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void PatientDatabaseWndw::InstallFactory() {
    gDeletionQuestion = {};
    WindowRegistry::SetFactory(AppWindow::PatientDatabase,
                               [] { return new PatientDatabaseWndw(); });
    // The refresh asks for visibility first and then uses Existing, so a change in the database
    // neither creates the window nor runs queries for one that is hidden.
    SetPatientDatabaseRefresh([] {
        if (WindowRegistry::IsVisible(AppWindow::PatientDatabase)) {
            if (PatientDatabaseWndw* window = Existing()) {
                window->BuildPatientDBList();
                window->UpdateWeekLists();
            }
        }
    });
    // Two separate tasks are handed over. The first runs the mailing tick before the window's own,
    // so the status lines written by MinuteTick come after it.
    SetMinuteTasks(
        [] {
            // The daily mailing belongs to the run: it does not need this window.
            ScheduledMailTick();
            if (PatientDatabaseWndw* window = Existing()) {
                window->MinuteTick();
            }
        },
        [] { AutoDeletePatients(); });
}

// Registers the factory on first use, so a caller need not have run InstallFactory before. Unlike
// Existing, this goes through Get, which can create the window.
PatientDatabaseWndw* PatientDatabaseWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::PatientDatabase)) {
        InstallFactory();
    }
    return qobject_cast<PatientDatabaseWndw*>(WindowRegistry::Get(AppWindow::PatientDatabase));
}

// Looks the window up without creating it. The result can be null, and callers here test it before
// use.
PatientDatabaseWndw* PatientDatabaseWndw::Existing() {
    return qobject_cast<PatientDatabaseWndw*>(WindowRegistry::Existing(AppWindow::PatientDatabase));
}

PatientDatabaseWndw::PatientDatabaseWndw()
    : QMainWindow(nullptr, kMainWindowFlags), NamedControls("The patient database window") {
    setObjectName(QStringLiteral("PatientDatabaseWndw"));
    // Closing the window destroys it, with its model and controls. OKButton_Action hides it
    // instead, which keeps them.
    setAttribute(Qt::WA_DeleteOnClose);
    // The model has to exist before CreateControls runs, since the list is attached to it there.
    // The window is its parent and deletes it.
    model_ = new PatientListModel(this);
    Layout();
    CreateControls();
}

PatientDatabaseWndw::~PatientDatabaseWndw() = default;

// Makes content_, the widget that CreateControls fills, and so has to run before it.
void PatientDatabaseWndw::Layout() {
    PatientDatabaseMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Velquin Patient Database"));
    content_ = MakeWindowContent(this, "PatientDatabaseContent",
                                 QSize(kContentWidth, kContentHeight), true);
}

// The position is recorded first, while the window is still on its way to being closed and
// destroyed.
void PatientDatabaseWndw::closeEvent(QCloseEvent* event) {
    RecordWindowPlace(this, gWindowsState.DatabaseWndwTop, gWindowsState.DatabaseWndwLeft);
    QMainWindow::closeEvent(event);
}

// --- Controls ----------------------------------------------------------------------------------

void PatientDatabaseWndw::CreateControls() {
    // Creates the controls from the layout's rows. Each Get below relies on this having run, as it
    // finds a control by its name.
    BuildControls(content_, ControlRows(), MakeControl);
    // Labels show names and addresses from the settings and the server: never markup.
    for (const controls::Row& row : ControlRows()) {
        if (row.kind == controls::Kind::Label) {
            Get<QLabel>(row.name)->setTextFormat(Qt::PlainText);
        }
    }

    list_ = Get<QTableView>("PatientDBListBox");
    // Setting the model gives the view a new selection model. The connection to selectionChanged
    // further down must therefore come after this line, or it would listen to an object no longer
    // in use.
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    // One fixed height for all rows spares the view from measuring their contents.
    list_->verticalHeader()->setDefaultSectionSize(18);
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->setWordWrap(false);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One width for each model column, in the model's order. If kColumns grows without a new entry
    // here, the missing widths are 0 and those columns do not show.
    const int widths[PatientListModel::kColumns] = {100, 75,  75,  35,  70,  70,  70, 140, 140,
                                                    140, 140, 140, 140, 140, 140, 40, 500};
    for (int column = 0; column < PatientListModel::kColumns; ++column) {
        list_->setColumnWidth(column, widths[column]);
    }
    input_.Connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged,
                   "PatientDBListBox_Change", [this] { PatientDBListBox_Change(); });

    for (int list = 0; list < kOutlookDays; ++list) {
        // DayListName returns a temporary, and constData points into it. That is valid here
        // because the temporary lives until the end of the statement; the pointer must not be
        // kept.
        auto* day = Get<QTableWidget>(DayListName(list).constData());
        day->setHorizontalHeaderLabels({QStringLiteral("date")});
        day->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        day->verticalHeader()->hide();
        day->verticalHeader()->setDefaultSectionSize(16);
        day->setShowGrid(false);
        day->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        day->setEditTriggers(QAbstractItemView::NoEditTriggers);
        day->setSelectionMode(QAbstractItemView::NoSelection);
        day->setFocusPolicy(Qt::NoFocus);
        // The weekday and the date fit the narrow list.
        QFont heading = SystemFont(10);
        heading.setPointSize(8);
        day->horizontalHeader()->setFont(heading);
        // The whole list, rows and the space below them, in the day's colour.
        QPalette palette = day->palette();
        palette.setColor(QPalette::Base, DayListColor(list));
        palette.setColor(QPalette::Text, Qt::black);
        day->setPalette(palette);
        day->viewport()->setAutoFillBackground(true);
        // The pointers are kept by place, so UpdateWeekLists can reach a list by its day without
        // looking up its name.
        dayLists_[static_cast<std::size_t>(list)] = day;
    }

    auto* listFor = Get<QLabel>("StaticText4");
    // The caption stops short of the doctor field: the largest size, down to 9 points, that fits.
    for (int points = 12;
         points > 9 &&
         QFontMetrics(listFor->font()).horizontalAdvance(listFor->text()) > listFor->width();
         --points) {
        // Each pass measures the present font before shrinking it: a caption too wide at 12 is set
        // to 11 and measured again. The last possible pass sets 9, which is then kept even if it
        // does not fit.
        listFor->setFont(SystemFont(points - 1));
    }
    Get<QComboBox>("LastDayMenu")->setMaxVisibleItems(12);
    // Server replies are shown as they came, never as markup; a status names its recipient or
    // the server's reply.
    Get<QLabel>("emailStatus")->setText(MailCenter::Instance().LastStatus());

    // User choices only: a program write of a menu row or a field text starts nothing.
    using Self = PatientDatabaseWndw;
    // Handlers are listed beside the control they serve, and one loop connects them. A new menu
    // needs a row here and a handler that takes the chosen row.
    const std::pair<const char*, void (Self::*)(int)> menus[] = {
        {"DoctorsMenu", &Self::DoctorsMenu_Change},
        {"ResidentsMenu", &Self::ResidentsMenu_Change},
        {"PlannersMenu", &Self::PlannersMenu_Change},
        {"FirstDayMenu", &Self::FirstDayMenu_Change},
        {"LastDayMenu", &Self::LastDayMenu_Change},
    };
    for (const auto& [name, change] : menus) {
        auto* menu = Get<QComboBox>(name);
        // The menu pointer and the handler are captured by value, because the loop's own variables
        // are gone by the time the user chooses something. The row is read at that moment, not
        // now.
        input_.PopupMenu(menu, nullptr, {},
                         [this, menu, change] { (this->*change)(menu->currentIndex()); });
    }
    const std::pair<const char*, void (Self::*)()> fields[] = {
        {"DoctorField", &Self::DoctorField_TextChange},
        {"ResidentField", &Self::ResidentField_TextChange},
        {"PlannerField", &Self::PlannerField_TextChange},
        {"FirstDayField", &Self::FirstDayField_TextChange},
        {"LastDayField", &Self::LastDayField_TextChange},
    };
    for (const auto& [name, edited] : fields) {
        input_.EditField(Get<QLineEdit>(name), {}, [this, edited] { (this->*edited)(); });
    }
    const std::pair<const char*, void (Self::*)()> buttons[] = {
        {"ListBtn", &Self::ListBtn_Action},
        {"OpenPatientBtn", &Self::OpenPatientBtn_Action},
        {"DeleteBtn", &Self::DeleteBtn_Action},
        {"PrintBtn", &Self::PrintBtn_Action},
        {"PreviewBtn", &Self::PreviewBtn_Action},
        {"VelquinWndwBtn", &Self::VelquinWndwBtn_Action},
        {"OKButton", &Self::OKButton_Action},
        {"EmailDoctorBtn", &Self::DoSendEmailToDoctor},
        {"EmailResidentBtn", &Self::DoSendEmailToResident},
        {"EmailPlannerBtn", &Self::DoSendEmailToPlanner},
    };
    for (const auto& [name, action] : buttons) {
        input_.Button(Get<QAbstractButton>(name), nullptr, {},
                      [this, action] { (this->*action)(); });
    }
    // This one stands apart from the table because DoSendDBPatient returns a bool, while the table
    // holds handlers that return nothing.
    input_.Button(Get<QPushButton>("SendEmailBtn"), nullptr, {}, [this] { DoSendDBPatient(); });
}

// List 0 gives "Day0ListBox". MakeControl recognises the day lists by the same beginning and end,
// and the layout's rows have to use these names.
QByteArray PatientDatabaseWndw::DayListName(int list) {
    return "Day" + QByteArray::number(list) + "ListBox";
}

// The text is set as a tooltip too, so a status longer than the label can still be read in full.
void PatientDatabaseWndw::ShowMailStatus(const QString& text) {
    auto* status = Get<QLabel>("emailStatus");
    status->setText(text);
    status->setToolTip(PlainToolTip(text));
}

void PatientDatabaseWndw::ShowMailBusy(bool busy) {
    Get<QProgressBar>("ProgressBar1")->setVisible(busy);
}

// --- Opening and the filter --------------------------------------------------------------------

void PatientDatabaseWndw::Open() {
    // Init puts the members back to the widest filter first. UpdateControls then shows these
    // values, and the list is queried with them; in another order the old filter would be seen or
    // used.
    Init();
    // The refresh builds the outlook; the list follows.
    UpdateControls();
    BuildPatientDBList();
}

QDate PatientDatabaseWndw::Today() const {
    return ToQDate(GetToday());
}

// Resets the members and the menus but leaves the text fields alone; these are written by
// UpdateControls, which Open calls next.
void PatientDatabaseWndw::Init() {
    firstDay = QStringLiteral("All Courses");
    lastDay = QStringLiteral("All Days");
    doctorName = "All Doctors";
    plannerName = "All Planners";
    residentName = "All Residents";
    doctorIndex = residentIndex = plannerIndex = firstDayIndex = lastDayIndex = 0;
    // The flags, and not the texts, tell everyone from one person. A name typed to read like the
    // everyone row still counts as a name.
    doctorAll = residentAll = plannerAll = true;
    doctorChoice.clear();
    residentChoice.clear();
    plannerChoice.clear();
    for (const char* name :
         {"DoctorsMenu", "ResidentsMenu", "PlannersMenu", "FirstDayMenu", "LastDayMenu"}) {
        Get<QComboBox>(name)->setCurrentIndex(0);
    }
}

void PatientDatabaseWndw::RefillStaffMenu(QComboBox* menu, const char* everyone,
                                          const PersonsListClass& list, QString& choice,
                                          int& index) {
    QStringList rows = {QString::fromLatin1(everyone)};
    // The smaller of the vector's size and numPersons counts. A negative numPersons is taken as 0,
    // which also keeps it from turning into a huge unsigned number.
    const std::size_t count =
        std::min(list.persons.size(), std::size_t(std::max<int32_t>(list.numPersons, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        rows << FromStd(list.persons[i].name);
    }
    // The person chosen before, by name; a person no longer listed falls back to everyone.
    index = 0;
    if (!choice.isNull()) {
        // The search starts at row 1, so a person whose name equals the everyone caption is not
        // mistaken for row 0. With nothing found, indexOf gives -1 and the index becomes 0.
        const int found = static_cast<int>(rows.indexOf(choice, 1));
        index = found > 0 ? found : 0;
    }
    // The choice is forgotten together with its row. Otherwise a person removed and later added
    // again would suddenly become the filter once more.
    if (index == 0) {
        choice.clear();
    }
    // Clearing and refilling moves the current row several times. The blocker keeps these steps
    // from reaching anything that listens to the menu.
    QSignalBlocker quiet(menu);
    menu->clear();
    menu->addItems(rows);
    menu->setCurrentIndex(index);
}

void PatientDatabaseWndw::UpdateDoctorsMenu() {
    RefillStaffMenu(Get<QComboBox>("DoctorsMenu"), "All Doctors", gDoctors, doctorChoice,
                    doctorIndex);
}

void PatientDatabaseWndw::UpdateResidentsMenu() {
    RefillStaffMenu(Get<QComboBox>("ResidentsMenu"), "All Residents", gResidents, residentChoice,
                    residentIndex);
}

void PatientDatabaseWndw::UpdatePlannersMenu() {
    RefillStaffMenu(Get<QComboBox>("PlannersMenu"), "All Planners", gPlanners, plannerChoice,
                    plannerIndex);
}

// Shared by the three staff menus: it takes over the chosen row into the index, the choice, the
// field and the name, then refreshes what depends on them. Index, choice, name and flag are passed
// by reference and belong to the window.
void PatientDatabaseWndw::ChooseStaff(QComboBox* menu, int row, QString& choice, int& index,
                                      QLineEdit* field, std::string& name, bool& everyone) {
    // A row outside the menu, such as the -1 of a menu without a current item, changes nothing.
    if (row < 0 || row >= menu->count()) {
        return;
    }
    index = row;
    // Everyone is stored as a null string, which is what RefillStaffMenu tests for when it looks
    // for an earlier choice.
    choice = row > 0 ? menu->itemText(row) : QString();
    field->setText(menu->itemText(row));
    name = menu->itemText(row).toStdString();
    everyone = row == 0;
    // The buttons are brought up to date before the list, because BuildPatientDBList returns early
    // when a typed date is wrong.
    UpdateEmailBtn();
    BuildPatientDBList();
}

void PatientDatabaseWndw::DoctorsMenu_Change(int row) {
    ChooseStaff(Get<QComboBox>("DoctorsMenu"), row, doctorChoice, doctorIndex,
                Get<QLineEdit>("DoctorField"), doctorName, doctorAll);
}

void PatientDatabaseWndw::ResidentsMenu_Change(int row) {
    ChooseStaff(Get<QComboBox>("ResidentsMenu"), row, residentChoice, residentIndex,
                Get<QLineEdit>("ResidentField"), residentName, residentAll);
}

void PatientDatabaseWndw::PlannersMenu_Change(int row) {
    ChooseStaff(Get<QComboBox>("PlannersMenu"), row, plannerChoice, plannerIndex,
                Get<QLineEdit>("PlannerField"), plannerName, plannerAll);
}

void PatientDatabaseWndw::DoctorField_TextChange() {
    // Typing sets the name but not the menu's choice. CurrentFilter reads the choice, so the text
    // typed here does not narrow the list.
    doctorName = Get<QLineEdit>("DoctorField")->text().toStdString();
    // A typed text is a person's name, whatever it reads.
    doctorAll = false;
    UpdateEmailBtn();
}

void PatientDatabaseWndw::ResidentField_TextChange() {
    residentName = Get<QLineEdit>("ResidentField")->text().toStdString();
    residentAll = false;
    UpdateEmailBtn();
}

void PatientDatabaseWndw::PlannerField_TextChange() {
    plannerName = Get<QLineEdit>("PlannerField")->text().toStdString();
    plannerAll = false;
    UpdateEmailBtn();
}

void PatientDatabaseWndw::FirstDayMenu_Change(int row) {
    firstDayIndex = row;
    const QString texts[] = {"All Courses", "Today", "This Month"};
    const bool manual = row == 3;
    auto* field = Get<QLineEdit>("FirstDayField");
    // Row 3 fills in today's date as a start for typing. A row outside the menu is shown as "All
    // Courses".
    field->setText(manual ? DatabaseDateText(Today())
                          : (row >= 0 && row < 3 ? texts[row] : texts[0]));
    // Writing the field from code does not start its handler, so it is called here to copy the
    // text to firstDay and adjust the last-day controls.
    FirstDayField_TextChange();
    // In the manual row the user is expected to edit the date first, so the query waits for the
    // List button.
    if (!manual) {
        BuildPatientDBList();
    }
}

void PatientDatabaseWndw::LastDayMenu_Change(int row) {
    lastDayIndex = row;
    const QDate today = Today();
    auto* field = Get<QLineEdit>("LastDayField");
    if (row == 0) {
        field->setText(QStringLiteral("All Days"));
    } else if (row == 1) {
        field->setText(DatabaseDateText(today));
    } else {
        // The last day of the look-ahead, counted from the day its label names.
        const std::optional<QDate> typed =
            ParseDatabaseDate(Get<QLineEdit>("FirstDayField")->text().trimmed());
        // With the manual row and a typed 3 May, a menu row reading 14 gives 17 May. In the other
        // rows, or when the typed text is not a date, the count starts today.
        const QDate from = firstDayIndex == 3 && typed ? *typed : today;
        field->setText(
            DatabaseDateText(from.addDays(Get<QComboBox>("LastDayMenu")->itemText(row).toInt())));
    }
    LastDayField_TextChange();
    // Row 1 puts today's date into the field to be edited, so no query runs for it yet.
    if (row != 1) {
        BuildPatientDBList();
    }
}

void PatientDatabaseWndw::FirstDayField_TextChange() {
    firstDay = Get<QLineEdit>("FirstDayField")->text();
    // Both calls are needed: the first decides whether the last-day controls show, and the second
    // renews the caption, which can quote the date just typed.
    UpdateLastDayControls();
    UpdateLastDayText();
}

void PatientDatabaseWndw::LastDayField_TextChange() {
    lastDay = Get<QLineEdit>("LastDayField")->text();
    UpdateLastDayText();
}

void PatientDatabaseWndw::UpdateLastDayControls() {
    // The first row, "All Courses", has no start day to count from, so the last-day controls are
    // hidden for it.
    const bool shown = firstDayIndex >= 1 && firstDayIndex <= 3;
    Get<QComboBox>("LastDayMenu")->setVisible(shown);
    Get<QLineEdit>("LastDayField")->setVisible(shown);
    Get<QLabel>("LastDayText")->setVisible(shown);
}

void PatientDatabaseWndw::UpdateLastDayText() {
    QString text;
    // Only rows from 2 on are a number of days and need words after them. Rows 0 and 1 leave the
    // caption empty.
    if (lastDayIndex >= 2) {
        switch (firstDayIndex) {
        case 1:
            text = QStringLiteral("days from today");
            break;
        case 2:
            text = QStringLiteral("days");
            break;
        case 3:
            text = QStringLiteral("days from ") + Get<QLineEdit>("FirstDayField")->text();
            break;
        default:
            break;
        }
    }
    Get<QLabel>("LastDayText")->setText(text);
}

// Works out the filter's date range just for its error text and drops the result. On an error it
// beeps, shows the text and returns false, and the caller leaves the list alone.
bool PatientDatabaseWndw::CheckTypedDates() {
    QString error;
    PatientListWindow(CurrentFilter(), Today(), &error);
    if (error.isEmpty()) {
        return true;
    }
    Beep();
    ShowMessage(error.toStdString());
    return false;
}

void PatientDatabaseWndw::ListBtn_Action() {
    // The refresh brings the menus into line with the staff lists first. A person no longer listed
    // has then left the filter before the query is made.
    UpdateControls();
    BuildPatientDBList();
}

// Collects the members into one value for the query and for the date check, so both judge the same
// filter. A staff name stays unset when its menu stands on everyone.
PatientListFilter PatientDatabaseWndw::CurrentFilter() const {
    PatientListFilter filter;
    if (doctorIndex > 0) {
        filter.doctor = doctorChoice;
    }
    if (residentIndex > 0) {
        filter.resident = residentChoice;
    }
    if (plannerIndex > 0) {
        filter.planner = plannerChoice;
    }
    filter.firstDayIndex = firstDayIndex;
    filter.lastDayIndex = lastDayIndex;
    filter.firstDay = firstDay;
    filter.lastDay = lastDay;
    const auto* lookAhead = Get<QComboBox>("LastDayMenu");
    // Rows 0 and 1 carry no number of days. The upper bound keeps a stale index from reading a row
    // that the menu does not have.
    if (lastDayIndex >= 2 && lastDayIndex < lookAhead->count()) {
        filter.lookAheadDays = lookAhead->itemText(lastDayIndex).toInt();
    }
    return filter;
}

// --- The list and the outlook ------------------------------------------------------------------

void PatientDatabaseWndw::BuildPatientDBList() {
    // A bad typed date keeps the list as it is.
    if (!CheckTypedDates()) {
        return;
    }
    const QDate today = Today();
    // The model learns the day before it is loaded, and the query gets the same value. A midnight
    // between the two steps cannot make them disagree.
    model_->SetToday(today);
    // Counts attempts, so a query that fails is included; a call stopped by a bad date is not.
    ++listQueries;
    // After a failed load the buttons are still matched to whatever the list now holds, but nobody
    // is told of a changed list.
    if (!LoadPatientList(*model_, CurrentFilter(), today)) {
        UpdateOpenBtn();
        UpdateDeleteBtn();
        UpdateEmailBtn();
        UpdatePatientEmailBtn();
        return;
    }
    UpdateOpenBtn();
    UpdateDeleteBtn();
    // Who can be mailed depends on the rows shown.
    UpdateEmailBtn();
    UpdatePatientEmailBtn();
    // Comes last, when rows and buttons agree, so whoever reacts to it finds the window in a
    // consistent state.
    PatientListChangedIn(*this);
}

namespace {

// What a day list's item holds of its plan's state.
int CompleteMark(const OutlookEntry& entry) {
    // Neither value is 0, because an item without stored data reads as 0 and would otherwise pass
    // for one of the two states.
    return entry.planComplete ? -1 : 1;
}

// The day list holds exactly these entries, each with its text and its plan's state.
bool ShowsEntries(const QTableWidget& day, const std::vector<OutlookEntry>& entries) {
    // Comparing the counts first makes each row below a valid index into the entries.
    if (day.rowCount() != static_cast<int>(entries.size())) {
        return false;
    }
    for (int row = 0; row < day.rowCount(); ++row) {
        const QTableWidgetItem* item = day.item(row, 0);
        const OutlookEntry& entry = entries[static_cast<std::size_t>(row)];
        if (item == nullptr || item->text() != entry.text ||
            item->data(Qt::UserRole).toInt() != CompleteMark(entry)) {
            return false;
        }
    }
    return true;
}

} // namespace

void PatientDatabaseWndw::ShowPreferencesChanged() {
    // UpdateControls ends with the outlook, so that needs no call of its own here.
    BuildPatientDBList();
    UpdateControls();
}

void PatientDatabaseWndw::UpdateWeekLists() {
    // The automatic outlook starts today, the manual one on its stored start day. That day is
    // taken at noon, well away from both midnights.
    const QDate first = gOutlookAuto ? Today() : ToQDate(GetNoonOf(gOutlookStart));
    OutlookDays days;
    ++outlookQueries;
    // Built aside and shown only when the query succeeded.
    if (!FetchOutlook(first, days)) {
        return;
    }
    // Set only after a successful fetch. After a failure the old day stays, so MinuteTick still
    // sees that an automatic outlook is behind and tries again.
    outlookFirstDay = first;
    const QLocale locale;
    std::array<QString, kOutlookDays> weekdays;
    std::array<QString, kOutlookDays> dates;
    for (int list = 0; list < kOutlookDays; ++list) {
        const QDate date = first.addDays(list);
        // Qt numbers the weekdays 1 Monday to 7 Sunday; the names start on Sunday.
        // The weekday in the locale's language, as the date beside it.
        weekdays[static_cast<std::size_t>(list)] = WeekdayName(date);
        dates[static_cast<std::size_t>(list)] = locale.toString(date, QLocale::ShortFormat);
    }
    // One heading font for the fortnight: the largest, from 8 points down to 6, at which every
    // whole weekday and its date fit the narrow list; only below that are the weekdays cut to
    // their first three letters, all fourteen alike, so a heading is never cut at both ends.
    QTableWidget* const firstList = dayLists_[0];
    // Both frame edges and 8 pixels of margin are taken off: a list 80 wide with a frame of 1
    // leaves 70 for the heading. The first list's width stands for all of them.
    const int room = firstList->width() - 2 * firstList->frameWidth() - 8;
    QFont headingFont = firstList->horizontalHeader()->font();
    // Besides answering, this leaves headingFont at the size it tried. The last call therefore
    // decides which size the headings get.
    const auto fits = [&](double points, int letters) {
        headingFont.setPointSizeF(points);
        const QFontMetrics metrics(headingFont);
        for (std::size_t list = 0; list < kOutlookDays; ++list) {
            // A count of -1 makes left return the whole name, so one expression serves both full
            // and shortened weekdays.
            if (metrics.horizontalAdvance(weekdays[list].left(letters) + QLatin1Char(' ') +
                                          dates[list]) > room) {
                return false;
            }
        }
        return true;
    };
    int letters = -1; // the whole name
    double points = 8;
    // Tries 8, 7.5, 7 and 6.5. At 6 the loop ends without a test, and the check after it tries
    // that size.
    while (points > 6 && !fits(points, letters)) {
        points -= 0.5;
    }
    if (!fits(points, letters)) {
        letters = 3;
        // Called for its effect on headingFont and not for its answer: the shortened names go back
        // to 8 points.
        fits(8, letters);
    }
    // A list that already shows its day's heading and entries is left as it is: rebuilt, its
    // items would all be laid out and painted again for nothing.
    for (int list = 0; list < kOutlookDays; ++list) {
        QTableWidget* day = dayLists_[static_cast<std::size_t>(list)];
        if (day->horizontalHeader()->font() != headingFont) {
            day->horizontalHeader()->setFont(headingFont);
        }
        const QString heading = weekdays[static_cast<std::size_t>(list)].left(letters) +
                                QLatin1Char(' ') + dates[static_cast<std::size_t>(list)];
        const QTableWidgetItem* shownHeading = day->horizontalHeaderItem(0);
        if (shownHeading == nullptr || shownHeading->text() != heading) {
            day->setHorizontalHeaderLabels({heading});
        }
        const std::vector<OutlookEntry>& entries = days[static_cast<std::size_t>(list)];
        if (ShowsEntries(*day, entries)) {
            continue;
        }
        day->setRowCount(static_cast<int>(entries.size()));
        for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
            const OutlookEntry& entry = entries[static_cast<std::size_t>(row)];
            // The table takes ownership of the item in setItem and deletes the one it replaces, so
            // nothing is freed here.
            auto* item = new QTableWidgetItem(entry.text);
            item->setForeground(entry.planComplete ? ToQColor(gDarkGreen) : QColor(Qt::black));
            // The state is stored beside the colour so that ShowsEntries can notice a plan
            // becoming complete while its text stays the same.
            item->setData(Qt::UserRole, CompleteMark(entry));
            item->setToolTip(PlainToolTip(entry.text));
            day->setItem(row, 0, item);
        }
    }
}

void PatientDatabaseWndw::MinuteTick() {
    const QDate today = Today();
    model_->SetToday(today);
    // Only an automatic outlook moves on with the day. While no outlook has been fetched yet, the
    // invalid date keeps this from starting one.
    if (gOutlookAuto && outlookFirstDay.isValid() && outlookFirstDay != today) {
        UpdateWeekLists();
    }
    UpdateStatusLines();
}

void PatientDatabaseWndw::AutoDeletePatients() {
    if (!gPrefs.autoDelete) {
        return;
    }
    // A limit below one day is replaced by 30 in the preferences themselves, not just for this
    // run, so a value of 0 cannot make recent plans count as old.
    if (gPrefs.autoDeleteDays < 1) {
        gPrefs.autoDeleteDays = 30;
    }
    const int days = AutoDeleteAge(gPrefs.autoDeleteDays);
    // One question at a time: the timer keeps ticking while it is open.
    if (gDeletionQuestion.open) {
        return;
    }
    bool asked = false;
    // Answers for DeleteOldStoredPlans whether the plans found may go. The variable asked records
    // that the user really saw the question, which a bare refusal does not show.
    const auto confirm = [&](const OldPlanDeletion& found) {
        // If the user kept 40 plans today, 40 or fewer are held back without a question, while 41
        // are asked about again. On the next day the question returns in any case.
        if (gDeletionQuestion.declinedOn == ToQDate(GetToday()) &&
            found.due <= gDeletionQuestion.declinedDue) {
            return false;
        }
        asked = true;
        gDeletionQuestion.open = true;
        // The destructor clears the flag however the lambda is left, also by an exception.
        // Otherwise automatic deletion would stay blocked for the rest of the run.
        struct Closed {
            ~Closed() { gDeletionQuestion.open = false; }
        } closed;
        const auto day = [](const QDate& date) { return DatabaseDateText(date).toStdString(); };
        MessageDialogRequest question;
        question.icon = DialogIcon::Caution;
        question.message = "Automatic deletion would delete " + std::to_string(found.due) +
                           " of the " + std::to_string(found.stored) + " stored plans at once.";
        std::string lasts;
        // The dates are named only when there is a last fraction to name. One shared date gives a
        // single day, and otherwise the oldest and the newest are given.
        if (found.oldestLastFraction.isValid()) {
            lasts = found.oldestLastFraction == found.newestLastFraction
                        ? "Their last fraction was on " + day(found.oldestLastFraction)
                        : "Their last fractions were from " + day(found.oldestLastFraction) +
                              " to " + day(found.newestLastFraction);
            lasts += ", more than " + std::to_string(days) + " days before " + day(found.today);
        } else {
            lasts = "They were stored more than " + std::to_string(days) + " days before " +
                    day(found.today);
        }
        std::string jump;
        if (found.jumpedFrom.isValid()) {
            // The clock may have jumped: the day it was last in step with the file is named.
            jump = ", " + std::to_string(found.jumpedFrom.daysTo(found.today)) + " days after " +
                   (found.jumpedFrom == found.lastRun ? "the last deletion run, on "
                                                      : "the latest day a plan was stored on, ") +
                   day(found.jumpedFrom);
        }
        question.explanation =
            lasts + ", today by the clock of " +
            (found.onServer ? std::string("the database server") : std::string("this computer")) +
            jump + ". If that date is wrong, choose Keep and set the clock right. " +
            (found.due == 1
                 ? std::string("Delete this plan from the database?")
                 : "Delete these " + std::to_string(found.due) + " plans from the database?");
        // Keep is the action, the default button: Enter keeps the plans.
        question.actionCaption = "Keep";
        question.alternateCaption = "Delete";
        question.alternateVisible = true;
        question.cancelVisible = false;
        // Only the explicit Delete gives true; any other way of leaving the dialog keeps the
        // plans.
        return AskDialog(question) == DialogButton::Alternate;
    };
    const std::optional<OldPlanDeletion> run = DeleteOldStoredPlans(days, confirm);
    if (!run) {
        return;
    }
    // A doubt about the clock is reported in the status and ends the run here, before the outcomes
    // below are looked at.
    if (run->doubt != ClockDoubt::None) {
        MailCenter::Instance().Report(ClockDoubtText(*run));
        return;
    }
    if (run->heldBack) {
        // A refusal repeated from memory is not recorded again, as that could lower the count.
        // With 40 declined and 35 held back silently, storing 35 would bring the question back as
        // soon as 40 were due again.
        if (asked) {
            gDeletionQuestion.declinedOn = ToQDate(GetToday());
            gDeletionQuestion.declinedDue = run->due;
        }
        MailCenter::Instance().Report(
            QStringLiteral("Automatic deletion: %1 old %2 kept, not confirmed.")
                .arg(run->due)
                .arg(run->due == 1 ? QStringLiteral("plan") : QStringLiteral("plans")));
        return;
    }
    // A run that found nothing to delete stays silent and does not overwrite the last status.
    if (run->deleted == 0) {
        return;
    }
    // Short enough for the status line; the count is what the user must be able to check.
    MailCenter::Instance().Report(
        QStringLiteral("Automatic deletion: %1 old %2 deleted.")
            .arg(run->deleted)
            .arg(run->deleted == 1 ? QStringLiteral("plan") : QStringLiteral("plans")));
    // A hidden window is not refreshed. Open resets the filter and loads everything anew.
    if (!WindowRegistry::IsVisible(AppWindow::PatientDatabase)) {
        return;
    }
    if (PatientDatabaseWndw* window = Existing()) {
        window->BuildPatientDBList();
        window->UpdateWeekLists();
    }
}

// --- The refresh -------------------------------------------------------------------------------

void PatientDatabaseWndw::UpdateControls() {
    UpdateStatusLines();
    UpdateDoctorsMenu();
    Get<QLineEdit>("DoctorField")->setText(FromStd(doctorName));
    UpdateResidentsMenu();
    Get<QLineEdit>("ResidentField")->setText(FromStd(residentName));
    UpdatePlannersMenu();
    Get<QLineEdit>("PlannerField")->setText(FromStd(plannerName));
    auto* firstDayMenu = Get<QComboBox>("FirstDayMenu");
    // The stored index is held within the menu's rows. This is a write from code, so it starts no
    // handler and no query.
    firstDayMenu->setCurrentIndex(std::clamp(firstDayIndex, 0, firstDayMenu->count() - 1));
    Get<QLineEdit>("FirstDayField")->setText(firstDay);
    UpdateLastDayControls();
    auto* lastDayMenu = Get<QComboBox>("LastDayMenu");
    lastDayMenu->setCurrentIndex(std::clamp(lastDayIndex, 0, lastDayMenu->count() - 1));
    Get<QLineEdit>("LastDayField")->setText(lastDay);
    UpdateLastDayText();
    UpdateOpenBtn();
    UpdateDeleteBtn();
    UpdateEmailBtn();
    UpdatePatientEmailBtn();
    // The outlook query is part of each refresh, so a caller that also needs the list has to build
    // only that.
    UpdateWeekLists();
}

void PatientDatabaseWndw::UpdateStatusLines() {
    // The hour is limited to 0 to 23 so that a setting out of range still gives a time of day.
    DateTime next = GetTodayAt(std::clamp<int64_t>(gPrefs.emailTime, 0, 23), 0, 0);
    // The next mailing moves to tomorrow when today's is done or its hour has passed: with hour 6
    // and a clock at 9:15, the line names 6:00 of the next day.
    if (gScheduledEmailSent || next.SecondsFrom1970() < DateTime::Now().SecondsFrom1970()) {
        DateInterval day;
        day.days = 1;
        next = next + day;
    }
    auto* dailyMail = Get<QLabel>("DailyMail");
    if (gPrefs.emailEnable) {
        const QDateTime at =
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(next.SecondsFrom1970()));
        // One of the program's English sentences: its date has no word of another language.
        dailyMail->setText(QStringLiteral("Next scheduled email: ") +
                           QLocale().toString(at.time(), QLocale::ShortFormat) +
                           QStringLiteral(" on ") + SentenceDate(at.date()) + MissedMailingText());
    } else {
        dailyMail->setText(QStringLiteral("Scheduled email: disabled in preferences"));
    }

    auto* connection = Get<QLabel>("DatabaseID");
    switch (gPrefs.databaseLocation) {
    case 0:
        connection->setText(
            gLocalConnected
                ? QStringLiteral("Connected to local database on this computer.")
                : QStringLiteral(
                      "The database is not responding, try reconnecting in Velquin preferences."));
        break;
    case 1:
        // The instance is tested before it is used, and the order of the conditions ensures that.
        // This case has to come before the general text, which would say that the server is silent
        // although rows are shown.
        if (!gRemoteConnected && gLocalConnected && AppDatabase::Instance() != nullptr &&
            AppDatabase::Instance()->UsingLocalInPlaceOfServer()) {
            // The rows shown are the local file's: say so, not that nothing answers.
            connection->setText(QStringLiteral(
                "SQL server not reached: listing the local database on this computer."));
            connection->setToolTip(QStringLiteral(
                "The SQL server did not respond at start-up, so the local database on this "
                "computer stands in for it. Reconnect to the server in Velquin preferences."));
            break;
        }
        connection->setToolTip(QString());
        connection->setText(
            gRemoteConnected
                ? QStringLiteral("Connected to SQL server at ") + FromStd(gRemoteAddress) +
                      QStringLiteral(" as ") + FromStd(gRemoteUsername) +
                      QStringLiteral(", ID = ") + FromStd(gRemoteConnectionID) + '.'
                : QStringLiteral("The SQL server is not responding, try reconnecting to the "
                                 "server in Velquin preferences."));
        break;
    default:
        break;
    }
}

// --- Selection, opening and deletion -----------------------------------------------------------

int PatientDatabaseWndw::SelectedRowIndex() const {
    // The list allows a single selection, so the first row is the whole answer. With nothing
    // selected the result is -1, and those who look up a row with it test for null.
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void PatientDatabaseWndw::PatientDBListBox_Change() {
    // Only the buttons that depend on the selected row change here. The three staff buttons depend
    // on all rows shown and are left out.
    UpdateOpenBtn();
    UpdateDeleteBtn();
    UpdatePatientEmailBtn();
}

void PatientDatabaseWndw::UpdateOpenBtn() {
    Get<QPushButton>("OpenPatientBtn")->setEnabled(SelectedRowIndex() >= 0);
}

void PatientDatabaseWndw::UpdateDeleteBtn() {
    Get<QPushButton>("DeleteBtn")->setEnabled(SelectedRowIndex() >= 0);
}

void PatientDatabaseWndw::UpdateEmailBtn() {
    // Each button has its own test, so one role can be open to mail while another has nobody who
    // accepts it.
    Get<QPushButton>("EmailDoctorBtn")
        ->setEnabled(HasStaffToMail(static_cast<int>(MailRole::Doctor)));
    Get<QPushButton>("EmailResidentBtn")
        ->setEnabled(HasStaffToMail(static_cast<int>(MailRole::Resident)));
    Get<QPushButton>("EmailPlannerBtn")
        ->setEnabled(HasStaffToMail(static_cast<int>(MailRole::Planner)));
}

void PatientDatabaseWndw::UpdatePatientEmailBtn() {
    const PatientListRow* row = model_->Row(SelectedRowIndex());
    Get<QPushButton>("SendEmailBtn")->setEnabled(row != nullptr && row->emailOK);
}

bool PatientDatabaseWndw::DoOpenDBPatient() {
    const PatientListRow* row = model_->Row(SelectedRowIndex());
    if (!row) {
        return false;
    }
    // The key is copied because a dialog follows. A refresh during that time may replace the
    // model's rows, and the pointer must not be relied on afterwards.
    const QString key = row->key;
    // The plan window is reached through the PlanView interface. If the cast fails, plan is null,
    // and the opening further down counts as failed.
    auto* plan = dynamic_cast<PlanView*>(WindowRegistry::Get(AppWindow::Plan));
    // The open plan is replaced like any other way: its unsaved changes are asked about first.
    if (plan != nullptr && !plan->MayReplacePlan()) {
        return false;
    }
    // Fetching comes after the question about unsaved changes, so a user who cancels leaves no
    // fetched copy behind.
    const std::string fetched = GetPatientFromDatabase(key.toStdString());
    if (fetched == kNothingFetched) {
        ShowMessage("Could not get " + key.toStdString() + " from database");
        return false;
    }
    const bool opened = plan != nullptr && plan->OpenFile(FromStd(fetched));
    // The plan is open in memory: no copy of the patient's plan stays behind.
    if (IsThisRunsFetchedImage(FromStd(fetched))) {
        QFile::remove(FromStd(fetched));
    }
    if (!opened) {
        ShowMessage("Could not open " + key.toStdString());
        return false;
    }
    return true;
}

bool PatientDatabaseWndw::DoDeleteDBPatient() {
    const PatientListRow* row = model_->Row(SelectedRowIndex());
    if (!row) {
        return false;
    }
    const std::string key = row->key.toStdString();
    MessageDialogRequest question;
    question.icon = DialogIcon::Caution;
    question.message = "Delete " + key + " from database?";
    question.actionCaption = "Yes";
    question.alternateCaption = "No";
    question.alternateVisible = true;
    question.cancelVisible = true;
    // Anything but Yes, including Cancel and a closed dialog, leaves the plan in the database.
    if (AskDialog(question) != DialogButton::Action) {
        return false;
    }
    switch (DeleteStoredPlan(row->key)) {
    case DeleteOutcome::Deleted:
        // True tells DeleteBtn_Action that list and outlook have to be read again.
        return true;
    case DeleteOutcome::NotConnected:
        ShowMessage("The patient database is not connected: " + key + " was not deleted.");
        return false;
    case DeleteOutcome::NotFound:
        ShowMessage(key + " is no longer in the database.");
        // Gone already: the list and the outlook catch up with the database.
        return true;
    case DeleteOutcome::Failed:
        break;
    }
    return false;
}

void PatientDatabaseWndw::OpenPatientBtn_Action() {
    DoOpenDBPatient();
}

void PatientDatabaseWndw::DeleteBtn_Action() {
    // The plan can stand in both places, so both are read again. After a refusal neither query is
    // made.
    if (DoDeleteDBPatient()) {
        BuildPatientDBList();
        UpdateWeekLists();
    }
}

// --- Buttons, printing and menus ---------------------------------------------------------------

void PatientDatabaseWndw::VelquinWndwBtn_Action() {
    ShowWindow(WindowRegistry::Get(AppWindow::Plan));
}

void PatientDatabaseWndw::OKButton_Action() {
    // Hiding does not pass through closeEvent, so no position is recorded and the window is not
    // destroyed.
    hide();
}

void PatientDatabaseWndw::PrintBtn_Action() {
    PrintDocument(this);
}

void PatientDatabaseWndw::PreviewBtn_Action() {
    PreviewWndw::ShowDocument(kDocumentPatientDatabase);
}

int32_t PatientDatabaseWndw::CountPages() {
    // The printout holds every listed patient, also those not scrolled to yet.
    model_->FetchAll();
    return CountPatientListPages(*model_);
}

void PatientDatabaseWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                                   int64_t page, int64_t pages) {
    // Fetched here as well as for the count, so that the page is drawn from the same full list
    // that CountPages measured.
    model_->FetchAll();
    DrawPatientListPage(g, *model_, x, y, width, height, page, pages);
}

bool PatientDatabaseWndw::_WeekOutlookAutomatic_Action() {
    // The setting is changed first because UpdateWeekLists reads it to find the first day.
    gOutlookAuto = true;
    UpdateWeekLists();
    PlanSettingChanged();
    return true;
}

bool PatientDatabaseWndw::_WeekOutlookManual_Action() {
    gOutlookAuto = false;
    // The hint is shown before the outlook is rebuilt, so the user reads how to set the start day
    // and then sees the lists change.
    ShowMessage(ManualOutlookHint().toStdString());
    UpdateWeekLists();
    PlanSettingChanged();
    return true;
}

// Returns true for a name it handled and false for any other, leaving that one to the caller.
bool PatientDatabaseWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("WeekOutlookAutomatic")) {
        return _WeekOutlookAutomatic_Action();
    }
    if (itemName == QLatin1String("WeekOutlookManual")) {
        return _WeekOutlookManual_Action();
    }
    if (itemName == QLatin1String("EmailSendToDoctor")) {
        DoSendEmailToDoctor();
        return true;
    }
    if (itemName == QLatin1String("EmailSendtoResident")) {
        DoSendEmailToResident();
        return true;
    }
    if (itemName == QLatin1String("EmailSendtoPlanner")) {
        DoSendEmailToPlanner();
        return true;
    }
    if (itemName == QLatin1String("EmailSendDailyNow")) {
        // Starts the daily mailing at once for the current weekday, passed as the day's number in
        // text form.
        DoScheduledEmail(std::to_string(GetToday().DayOfWeek()));
        return true;
    }
    return false;
}

void PatientDatabaseWndw::EnableMenuItems() {
    PatientDatabaseMenuBar& bar = PatientDatabaseMenuBar::Instance();
    // The check mark follows the outlook setting, and the e-mail items follow the three present
    // choices, so this has to run whenever the menus are about to be used.
    bar.UpdateOutlookItems(gOutlookAuto);
    bar.UpdateEmailItems(DoctorChoiceForEmail(), ResidentChoiceForEmail(), PlannerChoiceForEmail());
}

// --- E-mail by hand ----------------------------------------------------------------------------

namespace {

struct RoleFilter {
    MailRole role;
    const char* everyone;
};

std::string RoleWord(MailRole role) {
    switch (role) {
    case MailRole::Resident:
        return "resident";
    case MailRole::Planner:
        return "planner";
    default:
        return "doctor";
    }
}

// The persons a send by hand under choice would ask for, with their addresses: under the
// everyone filter each person of the role who accepts e-mail (looked up by name, so that two
// entries of one name share the first one's answer), else the chosen person when that person
// accepts e-mail.
std::vector<std::pair<std::string, std::string>> Recipients(MailRole role,
                                                            const StaffChoice& choice) {
    std::vector<std::pair<std::string, std::string>> people;
    const PersonsListClass& list = StaffList(role);
    std::string address;
    // The choice as a whole is tested first, which settles the matter early when nobody under it
    // accepts e-mail. The call also fills in address, used below for a single person.
    if (!PatientDatabaseMenuBar::WantsEmail(list, choice, address)) {
        return people;
    }
    if (!choice.everyone) {
        people.emplace_back(choice.name, address);
        return people;
    }
    for (const PersonClass* person : StaffPersons(list)) {
        // Asks for one person by name, with everyone switched off, and overwrites address on each
        // pass. The address is therefore copied into the result before the next person is looked
        // up.
        if (PatientDatabaseMenuBar::WantsEmail(list, {false, person->name}, address)) {
            people.emplace_back(person->name, address);
        }
    }
    return people;
}

// Every listed patient, also those not scrolled to yet.
std::vector<PatientListRow> DisplayedRows(PatientListModel& model) {
    model.FetchAll();
    std::vector<PatientListRow> rows;
    rows.reserve(static_cast<std::size_t>(model.RowCount()));
    for (int row = 0; row < model.RowCount(); ++row) {
        // Rows are copied and not pointed to, so the result stays usable when the model is
        // refreshed during a dialog.
        rows.push_back(*model.Row(row));
    }
    return rows;
}

// Yes or No: "No" is the one way to say no (Escape and the close box answer it too), as the
// question has no third answer.
MessageDialogRequest YesNoQuestion(DialogIcon icon, const std::string& message) {
    MessageDialogRequest question;
    question.icon = icon;
    question.message = message;
    question.actionCaption = "Yes";
    question.cancelCaption = "No";
    question.cancelVisible = true;
    question.alternateVisible = false;
    return question;
}

// The program's own clock in whole seconds, as a Qt date and time.
QDateTime MailNow() {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(DateTime::Now().SecondsFrom1970()));
}

} // namespace

std::array<int, 17> PatientDatabaseWndw::EmailColumnWidths() const {
    std::array<int, 17> widths = DefaultColumnWidths();
    for (int column = 0; column < PatientListModel::kColumns; ++column) {
        const int shown = list_->columnWidth(column);
        // A width of 0 belongs to a hidden column. It keeps its default in the mail instead of
        // disappearing there.
        if (shown > 0) {
            widths[static_cast<std::size_t>(column)] = shown;
        }
    }
    return widths;
}

bool PatientDatabaseWndw::HasStaffToMail(int roleNumber) const {
    const auto role = static_cast<MailRole>(roleNumber);
    const StaffChoice choice = role == MailRole::Doctor     ? DoctorChoiceForEmail()
                               : role == MailRole::Resident ? ResidentChoiceForEmail()
                                                            : PlannerChoiceForEmail();
    const auto people = Recipients(role, choice);
    // Without a recipient the rows need not be looked at.
    if (people.empty()) {
        return false;
    }
    // The names of the role on the consenting rows shown, gathered once: the list may be long.
    QSet<QString> named;
    for (const PatientListRow& shown : model_->ConsentingStaff()) {
        // Both sides are case-folded, so a name stored in capitals on a plan still matches the
        // staff list.
        named.insert(RoleName(shown, role).toCaseFolded());
    }
    return std::any_of(people.begin(), people.end(), [&named](const auto& person) {
        return named.contains(QString::fromStdString(person.first).toCaseFolded());
    });
}

void PatientDatabaseWndw::SendScheduleByHand(int roleNumber) {
    const auto role = static_cast<MailRole>(roleNumber);
    const StaffChoice choice = role == MailRole::Doctor     ? DoctorChoiceForEmail()
                               : role == MailRole::Resident ? ResidentChoiceForEmail()
                                                            : PlannerChoiceForEmail();
    const auto people = Recipients(role, choice);
    if (people.empty()) {
        return;
    }
    std::vector<MailMessage> messages;
    bool anyone = false;
    for (const auto& [name, address] : people) {
        // A person without a consenting patient in the list is passed over without a question.
        if (ConsentingRowsOf(DisplayedRows(*model_), role, name).empty()) {
            continue;
        }
        // Set before the question. When the user declines everybody, the message below that no
        // patient consents would be wrong and is not shown.
        anyone = true;
        if (AskDialog(YesNoQuestion(DialogIcon::Question, "Email a patient schedule to " + name +
                                                              " at " + address + "?")) !=
            DialogButton::Action) {
            continue;
        }
        // The list as it is now: it may have been refreshed while the question was open.
        const std::vector<PatientListRow> mine =
            ConsentingRowsOf(DisplayedRows(*model_), role, name);
        // The rows can have gone while the question was open; then no empty schedule is built for
        // this person.
        if (!mine.empty()) {
            MailMessage message =
                StaffScheduleMessage(mine, role, name, address, EmailColumnWidths(), MailNow());
            // Only the daily mailing records when a person was last mailed.
            message.role = MailRole::None;
            messages.push_back(std::move(message));
        }
    }
    if (!anyone) {
        ShowMessage("No displayed patient of " +
                    (choice.everyone ? "any " + RoleWord(role) : choice.name) +
                    " consents to e-mail: nothing was sent.");
        return;
    }
    // Everything is handed over in one go after the last question, so nothing leaves while the
    // user is still being asked.
    MailCenter::Instance().Submit(std::move(messages), true);
}

void PatientDatabaseWndw::DoSendEmailToDoctor() {
    SendScheduleByHand(static_cast<int>(MailRole::Doctor));
}

void PatientDatabaseWndw::DoSendEmailToResident() {
    SendScheduleByHand(static_cast<int>(MailRole::Resident));
}

void PatientDatabaseWndw::DoSendEmailToPlanner() {
    SendScheduleByHand(static_cast<int>(MailRole::Planner));
}

void PatientDatabaseWndw::DoScheduledEmail(const std::string& weekday) {
    // A negative result means that a mailing is already under way and no second one was started.
    if (RunScheduledMailing(weekday, true) < 0) {
        ShowMessage("The daily mailing is already running.");
    }
}

bool PatientDatabaseWndw::DoSendDBPatient() {
    const PatientListRow* selected = model_->Row(SelectedRowIndex());
    if (!selected) {
        return false;
    }
    // A patient who does not consent is never mailed about, nor named in a question.
    if (!selected->emailOK) {
        return false;
    }
    // The row is copied before the question opens. Comparing it with the list afterwards shows
    // whether the selection still means the same plan.
    const PatientListRow row = *selected;
    struct Person {
        MailRole role;
        std::string name;
        std::string address;
        bool wants;
    };
    // Looks up the three roles in a fixed order, doctor first, and the copy notice below relies on
    // that order. It runs twice: once to word the question, and once after it to get the answers
    // that are acted on.
    const auto lookUp = [](const PatientListRow& of) {
        std::vector<Person> people;
        for (MailRole role : {MailRole::Doctor, MailRole::Resident, MailRole::Planner}) {
            const std::string name = RoleName(of, role).toStdString();
            std::string address;
            const bool wants =
                PatientDatabaseMenuBar::WantsEmail(StaffList(role), {false, name}, address);
            people.push_back({role, name, address, wants});
        }
        return people;
    };
    const std::string copyList = row.emailCC.toStdString();
    // The list is judged by its parsed entries, so a text without a usable one does not count as a
    // copy.
    const bool copies = !SplitCopyList(copyList).empty();
    std::string phrase;
    for (const Person& person : lookUp(row)) {
        // Only persons who accept e-mail are named. Two of them are joined by "and", and the copy
        // list, if there is one, follows with "cc".
        if (person.wants) {
            phrase += (phrase.empty() ? "" : " and ") + person.name + " at " + person.address;
        }
    }
    if (copies) {
        phrase += (phrase.empty() ? "" : " and ") + std::string("cc ") + copyList;
    }
    if (AskDialog(YesNoQuestion(DialogIcon::Caution, "Email the course schedule of " +
                                                         row.name.toStdString() + " to " + phrase +
                                                         "?")) != DialogButton::Action) {
        return false;
    }
    // Consent and the row are checked again: the list may have changed while the question was
    // open.
    const PatientListRow* now = model_->Row(SelectedRowIndex());
    // The key is compared and not the row number, since after a refresh the same number can hold
    // another patient's plan.
    if (!now || now->key != row.key || !now->emailOK) {
        ShowMessage("The patient list changed while the question was open, or " +
                    row.name.toStdString() + " does not consent to e-mail: nothing was sent.");
        return true;
    }
    std::vector<MailMessage> messages;
    // Addresses and consent are read again from the present row, so a person who has withdrawn in
    // the meantime gets no message.
    const std::vector<Person> people = lookUp(*now);
    // One moment serves all messages of this send, so they carry the same time.
    const QDateTime moment = MailNow();
    // The HTML is drawn from a model, so a small one is filled with this row alone and drawn as
    // row 0. It gets its day before its row, as the window's own model does.
    PatientListModel one;
    one.SetToday(moment.date());
    one.SetRows({*now});
    // Each person gets a separate message, because the text is drawn with that person's name, and
    // no recipient sees another's address in it.
    for (const Person& person : people) {
        if (!person.wants) {
            continue;
        }
        MailMessage message;
        message.from = gPrefs.emailFromAddress;
        message.to = {person.address};
        message.subject = gPrefs.emailSubject;
        // The plain part is what a mail program without HTML shows; the schedule itself is in the
        // HTML part.
        message.text = "This is an HTML email";
        message.html =
            DrawPatientHTML(one, 0, person.name, EmailColumnWidths(), moment, gPrefs.clinicName);
        messages.push_back(std::move(message));
    }
    if (copies) {
        // The vector holds one entry for each of the three roles whether or not a person accepts
        // e-mail, so front exists and is the doctor.
        const Person& doctor = people.front();
        // The doctor's address only when the doctor accepts e-mail; else the list alone.
        const std::string doctorAddress = doctor.wants ? doctor.address : std::string();
        messages.push_back(
            CopyNoticeMessage(doctorAddress, copyList,
                              PatientCopyNotice(doctor.name, doctorAddress, now->name.toStdString(),
                                                moment, gPrefs.clinicName)));
    }
    // Reached when no one accepts e-mail and there is no copy list; the user is told so instead of
    // an empty send being started.
    if (messages.empty()) {
        ShowMessage("Nobody associated with " + row.name.toStdString() +
                    " accepts e-mail: nothing was sent.");
        return true;
    }
    MailCenter::Instance().Submit(std::move(messages), true);
    return true;
}
