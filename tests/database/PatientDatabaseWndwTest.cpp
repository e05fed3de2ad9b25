// The real patient database window, headless: its life cycle, the filters as the user works
// them by keyboard and mouse, the outlook, opening and deleting, the status lines, the menus and
// the minute timer's automatic deletion.

#include "DatabaseWindowFixture.h"
#include "GuiInput.h"
#include "LayoutRows.h"

#include "calendar/CalendarClicks.h"
#include "database/mail/MailCenter.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "plan/VelquinWndw.h"
#include "settings/WindowsStateClass.h"
#include "state/NoonDates.h"
#include "state/PlanChangeMark.h"
#include "storage/PatientList.h"
#include "storage/SavePlan.h"
#include "storage/StoredPlans.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTableWidget>

#include <string>
#include <vector>

QStringList DatabaseWindowTest::DayTexts(PatientDatabaseWndw* window, int day) const {
    QTableWidget* list = DayList(window, day);
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) {
        texts << list->item(row, 0)->text();
    }
    return texts;
}

namespace {

QString Heading(QTableWidget* list) {
    return list->horizontalHeaderItem(0)->text();
}

// Typing into a closed popup chooses the row its text begins with; a pause first starts a fresh
// search.
void ChooseByKeyboard(QComboBox* menu, const QString& typed) {
    gui::Wait(QApplication::keyboardInputInterval() + 50);
    menu->setFocus();
    gui::Type(menu, typed);
}

void ChooseByMouse(QComboBox* menu, int row) {
    menu->showPopup();
    // The popup ignores a release that comes too soon after it opened.
    gui::Wait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* view = menu->view();
    const QRect cell = view->visualRect(menu->model()->index(row, 0));
    gui::Click(view->viewport(), cell.center());
    QCoreApplication::processEvents();
}

void SelectRow(PatientDatabaseWndw* window, int row) {
    QTableView* list = window->Control<QTableView>("PatientDBListBox");
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    gui::Click(list->viewport(), cell.center());
}

void DeleteLater() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(DatabaseWindowTest, CreatedHiddenOnceAndAfreshAfterItIsClosed) {
    Store("Ann", {{"Lung", "2024-02-27"}});
    EXPECT_EQ(PatientDatabaseWndw::Existing(), nullptr);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(PatientDatabaseWndw::Instance(), window);
    EXPECT_EQ(window->windowTitle(), "Velquin Patient Database");
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->centralWidget()->size(), QSize(1000, 670));
    // The opening queried the list and the outlook once each.
    EXPECT_EQ(window->listQueries, 1);
    EXPECT_EQ(window->outlookQueries, 1);
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
    EXPECT_EQ(DayTexts(window, 1), QStringList{"Ann Lung"});
    EXPECT_FALSE(window->Control<QComboBox>("LastDayMenu")->isVisibleTo(window));
    for (QComboBox* menu :
         {window->Control<QComboBox>("DoctorsMenu"), window->Control<QComboBox>("ResidentsMenu"),
          window->Control<QComboBox>("PlannersMenu")}) {
        EXPECT_EQ(menu->findText("name1"), -1);
    }
    EXPECT_EQ(window->Control<QComboBox>("DoctorsMenu")->count(), 3); // All Doctors, Ames, Baker

    window->show();
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "T");
    ASSERT_EQ(window->firstDayIndex, 1);
    gui::Click(window->Control<QPushButton>("OKButton"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(PatientDatabaseWndw::Existing(), window);
    EXPECT_EQ(window->firstDayIndex, 1);

    window->show();
    window->move(120, 140);
    const QRect frame = window->geometry();
    window->close();
    DeleteLater();
    EXPECT_EQ(PatientDatabaseWndw::Existing(), nullptr);
    EXPECT_EQ(gWindowsState.DatabaseWndwTop, frame.top());
    EXPECT_EQ(gWindowsState.DatabaseWndwLeft, frame.left());

    PatientDatabaseWndw* again = PatientDatabaseWndw::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->firstDayIndex, 0);
    EXPECT_EQ(again->Control<QLineEdit>("FirstDayField")->text(), "All Courses");
}

// The window is its table: every row's control in its place with its caption and tooltip, and the
// keyboard focus in reading order.
TEST_F(DatabaseWindowTest, EveryRowOfTheLayoutIsAControlInItsPlace) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    const auto rows = PatientDatabaseWndw::ControlRows();
    gui::ExpectControlsOfRows(*window, gui::Find<QWidget>("PatientDatabaseContent", window), rows,
                              {"DatabaseID", "DailyMail", "emailStatus", "LastDayText",
                               "StaticText4", "DoctorField", "ResidentField", "PlannerField",
                               "FirstDayField", "LastDayField", "DoctorsMenu", "ResidentsMenu",
                               "PlannersMenu"});
    EXPECT_EQ(static_cast<std::size_t>(window->ControlCount()), rows.size());
    for (int day = 0; day < kOutlookDays; ++day) {
        EXPECT_NE(DayList(window, day), nullptr) << day;
    }
    // Tab in reading order: the patient list, the staff and date fields, their menus and mail
    // buttons row by row, then the bottom row from the left.
    const std::vector<const char*> order = {
        "PatientDBListBox", "DoctorField",     "ResidentField",  "PlannerField",
        "FirstDayField",    "LastDayField",    "DoctorsMenu",    "ResidentsMenu",
        "PlannersMenu",     "FirstDayMenu",    "LastDayMenu",    "EmailDoctorBtn",
        "EmailResidentBtn", "EmailPlannerBtn", "PrintBtn",       "ListBtn",
        "DeleteBtn",        "PreviewBtn",      "VelquinWndwBtn", "SendEmailBtn",
        "OpenPatientBtn",   "OKButton"};
    EXPECT_EQ(gui::FocusOrder(window, order), std::vector<std::string>(order.begin(), order.end()));
}

TEST_F(DatabaseWindowTest, UserChoicesRebuildOnceAndProgramWritesNever) {
    Store("Ann", {{"Lung", "2024-02-26"}}, "Ames");
    Store("Bob", {{"Brain", "2024-03-04"}}, "Baker");
    Store("Cy", {{"Skin", "2024-03-05"}}, "Baker");
    Store("Dee", {{"Old", "2024-01-05"}}, "Ames");
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    int lists = window->listQueries;

    // Keyboard: "Today" with a look-ahead of 7 days (today + 7 included).
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "T");
    EXPECT_EQ(window->listQueries, ++lists);
    EXPECT_EQ(window->Control<QLineEdit>("FirstDayField")->text(), "Today");
    EXPECT_TRUE(window->Control<QComboBox>("LastDayMenu")->isVisible());
    ChooseByKeyboard(window->Control<QComboBox>("LastDayMenu"), "7");
    EXPECT_EQ(window->listQueries, ++lists);
    EXPECT_EQ(window->Control<QLineEdit>("LastDayField")->text(), "2024-03-04");
    EXPECT_EQ(window->Control<QLabel>("LastDayText")->text(), "days from today");
    EXPECT_EQ(ListNames(window), (QStringList{"Ann", "Bob"}));

    // Mouse: the doctor's popup.
    ChooseByMouse(window->Control<QComboBox>("DoctorsMenu"), 2);
    EXPECT_EQ(window->listQueries, ++lists);
    EXPECT_EQ(window->Control<QLineEdit>("DoctorField")->text(), "Baker");
    EXPECT_EQ(ListNames(window), QStringList{"Bob"});
    EXPECT_FALSE(
        window->Control<QPushButton>("EmailDoctorBtn")->isEnabled()); // Baker takes no e-mail

    // Typing a name changes the addressee, not the list. Ames accepts e-mail but none of the
    // rows shown is his, so there is nothing to mail him.
    window->Control<QLineEdit>("DoctorField")->selectAll();
    gui::Type(window->Control<QLineEdit>("DoctorField"), "Ames");
    EXPECT_EQ(window->doctorName, "Ames");
    EXPECT_FALSE(window->doctorAll);
    EXPECT_FALSE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());
    EXPECT_EQ(window->listQueries, lists);
    EXPECT_EQ(window->doctorIndex, 2);

    // The refresh writes every control and queries the outlook only.
    const int outlooks = window->outlookQueries;
    window->UpdateControls();
    window->Control<QComboBox>("FirstDayMenu")->setCurrentIndex(0);
    window->Control<QLineEdit>("DoctorField")->setText("Someone");
    EXPECT_EQ(window->listQueries, lists);
    EXPECT_EQ(window->outlookQueries, outlooks + 1);
    EXPECT_EQ(window->firstDayIndex, 1);
    EXPECT_EQ(window->doctorName, "Ames");

    // "This Month" names no start day in the label; "All Courses" hides the look-ahead.
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "Th");
    EXPECT_EQ(window->firstDayIndex, 2);
    EXPECT_EQ(window->Control<QLabel>("LastDayText")->text(), "days");
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "A");
    EXPECT_EQ(window->firstDayIndex, 0);
    EXPECT_FALSE(window->Control<QComboBox>("LastDayMenu")->isVisible());
    EXPECT_FALSE(window->Control<QLabel>("LastDayText")->isVisible());
}

TEST_F(DatabaseWindowTest, AStaffMenuKeepsItsPersonByNameAcrossRefills) {
    Store("Bob", {{"Brain", "2024-03-04"}}, "Baker");
    Store("Ann", {{"Lung", "2024-02-26"}}, "Ames");
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    ChooseByKeyboard(window->Control<QComboBox>("DoctorsMenu"), "B");
    ASSERT_EQ(window->Control<QComboBox>("DoctorsMenu")->currentText(), "Baker");

    // Ames leaves the staff list: Baker is now row 1 and stays chosen.
    SetStaff(gDoctors, {{"Baker", false}});
    window->Control<QPushButton>("ListBtn")->click();
    EXPECT_EQ(window->Control<QComboBox>("DoctorsMenu")->currentText(), "Baker");
    EXPECT_EQ(window->doctorIndex, 1);
    EXPECT_EQ(ListNames(window), QStringList{"Bob"});

    // Baker leaves too: the menu falls back to every doctor.
    SetStaff(gDoctors, {{"Cole", true}});
    window->Control<QPushButton>("ListBtn")->click();
    EXPECT_EQ(window->Control<QComboBox>("DoctorsMenu")->currentIndex(), 0);
    EXPECT_EQ(window->Control<QComboBox>("DoctorsMenu")->count(), 2);
    EXPECT_EQ(ListNames(window), (QStringList{"Ann", "Bob"}));
}

TEST_F(DatabaseWindowTest, TypedDatesMustBeDatesAndIncludeTheirDays) {
    Store("Ann", {{"Lung", "2024-02-29"}});
    Store("Bob", {{"Brain", "2024-03-04"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    const int lists = window->listQueries;
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "E");
    // "Enter Manually" waits for Update.
    EXPECT_EQ(window->listQueries, lists);
    EXPECT_EQ(window->Control<QLineEdit>("FirstDayField")->text(), "2024-02-26");
    ChooseByKeyboard(window->Control<QComboBox>("LastDayMenu"), "E");
    EXPECT_EQ(window->Control<QLineEdit>("LastDayField")->text(), "2024-02-26");

    window->Control<QLineEdit>("LastDayField")->selectAll();
    gui::Type(window->Control<QLineEdit>("LastDayField"), "2024-02-30");
    window->Control<QPushButton>("ListBtn")->click();
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\"2024-02-30\" is not a date"), std::string::npos);
    EXPECT_EQ(ListNames(window), (QStringList{"Ann", "Bob"}));

    window->Control<QLineEdit>("LastDayField")->selectAll();
    gui::Type(window->Control<QLineEdit>("LastDayField"), "2024-02-29");
    window->Control<QPushButton>("ListBtn")->click();
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
    EXPECT_EQ(beeps, 1);
}

// "7 days from 2024-03-10" lists what its label says: 10 to 17 March, not today + 7.
TEST_F(DatabaseWindowTest, ALookAheadFromATypedDayCountsFromThatDayAndAnEndBeforeItIsReported) {
    Store("Ann", {{"Lung", "2024-03-12"}});
    Store("Bob", {{"Brain", "2024-03-18"}});
    Store("Cy", {{"Skin", "2024-02-27"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    ChooseByKeyboard(window->Control<QComboBox>("FirstDayMenu"), "E");
    window->Control<QLineEdit>("FirstDayField")->selectAll();
    gui::Type(window->Control<QLineEdit>("FirstDayField"), "2024-03-10");
    ChooseByKeyboard(window->Control<QComboBox>("LastDayMenu"), "7");
    EXPECT_EQ(window->Control<QLabel>("LastDayText")->text(), "days from 2024-03-10");
    EXPECT_EQ(window->Control<QLineEdit>("LastDayField")->text(), "2024-03-17");
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
    EXPECT_TRUE(messages.empty());

    // A typed last day before the first: said, and the list stays.
    ChooseByKeyboard(window->Control<QComboBox>("LastDayMenu"), "E");
    window->Control<QLineEdit>("LastDayField")->selectAll();
    gui::Type(window->Control<QLineEdit>("LastDayField"), "2024-03-09");
    window->Control<QPushButton>("ListBtn")->click();
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The last day, 2024-03-09, is before the first day, 2024-03-10: no "
                           "course can lie between them.");
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
}

TEST_F(DatabaseWindowTest, OutlookShowsFourteenDaysInTheirColours) {
    Store("Ann", {{"Lung", "2024-02-26"}, {"Boost", "2024-03-07", true}});
    Store("Bob", {{"", "2024-02-29"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    EXPECT_TRUE(Heading(DayList(window, 0)).startsWith("Monday "));
    EXPECT_TRUE(Heading(DayList(window, 3)).startsWith("Thursday "));
    EXPECT_TRUE(Heading(DayList(window, 13)).startsWith("Sunday "));
    EXPECT_EQ(Heading(DayList(window, 13)),
              "Sunday " + QLocale().toString(QDate(2024, 3, 10), QLocale::ShortFormat));
    EXPECT_EQ(DayTexts(window, 0), QStringList{"Ann Lung"});
    EXPECT_EQ(DayTexts(window, 3), QStringList{"Bob"});
    EXPECT_EQ(DayTexts(window, 10), QStringList{"Ann Boost"});
    EXPECT_EQ(DayList(window, 10)->item(0, 0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(DayList(window, 0)->item(0, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(DayList(window, 0)->palette().color(QPalette::Base), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(DayList(window, 6)->palette().color(QPalette::Base), QColor(0xE5, 0xBF, 0x92));
    EXPECT_EQ(DayList(window, 13)->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));

    // Manual: from the day chosen in the course calendar; the hint every time.
    gOutlookStart = DateTime::FromLocal(2024, 2, 19, 12).SecondsFrom1970();
    ASSERT_TRUE(window->HandleMenuItem("WeekOutlookManual"));
    ASSERT_TRUE(window->HandleMenuItem("WeekOutlookManual"));
    ASSERT_EQ(messages.size(), 2u);
    // The hint names the key the calendar takes for it.
    EXPECT_EQ(messages[0], ManualOutlookHint().toStdString());
    EXPECT_EQ(messages[0].rfind("Meta-click a date in the course calendar", 0), 0u) << messages[0];
    EXPECT_EQ(DayTexts(window, 7), QStringList{"Ann Lung"});
    EXPECT_TRUE(Heading(DayList(window, 0)).startsWith("Monday "));
    window->EnableMenuItems();
    PatientDatabaseMenuBar& bar = PatientDatabaseMenuBar::Instance();
    EXPECT_FALSE(bar.Item("WeekOutlookAutomatic")->HasCheckMark());
    EXPECT_TRUE(bar.Item("WeekOutlookManual")->HasCheckMark());

    ASSERT_TRUE(window->HandleMenuItem("WeekOutlookAutomatic"));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(DayTexts(window, 0), QStringList{"Ann Lung"});

    // An automatic outlook follows the date: the next day's first tick moves it on.
    SetAt(2024, 2, 27, 0, 1);
    RunMinuteTick();
    EXPECT_TRUE(Heading(DayList(window, 0)).startsWith("Tuesday "));
    EXPECT_EQ(DayTexts(window, 9), QStringList{"Ann Boost"});
}

// A refresh rebuilds only the day lists whose courses changed: an unchanged day keeps its very
// items, a day with a new course or a course whose plan became complete shows it.
TEST_F(DatabaseWindowTest, ARefreshRebuildsOnlyTheOutlookDaysThatChanged) {
    Store("Ann", {{"Lung", "2024-02-26"}});
    Store("Bob", {{"", "2024-02-29"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->UpdateWeekLists();
    const QTableWidgetItem* today = DayList(window, 0)->item(0, 0);
    const QTableWidgetItem* thursday = DayList(window, 3)->item(0, 0);
    ASSERT_NE(today, nullptr);
    ASSERT_NE(thursday, nullptr);
    window->UpdateWeekLists();
    EXPECT_EQ(DayList(window, 0)->item(0, 0), today);
    EXPECT_EQ(DayList(window, 3)->item(0, 0), thursday);

    Store("Cid", {{"Boost", "2024-02-29"}});
    ASSERT_TRUE(
        database->MySQLExecute("UPDATE Patients SET Course1Plan = ? WHERE Name = 'Ann'", {true}));
    window->UpdateWeekLists();
    EXPECT_EQ(DayTexts(window, 3), (QStringList{"Bob", "Cid Boost"}));
    EXPECT_EQ(DayTexts(window, 0), QStringList{"Ann Lung"});
    EXPECT_EQ(DayList(window, 0)->item(0, 0)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(DayList(window, 0)->item(0, 0)->data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(DayTexts(window, 1), QStringList{});
    EXPECT_TRUE(messages.empty()) << alerts.Text();
}

// Nothing of the outlook's headings or the list's caption is cut: each heading fits its narrow
// list in the header's font (one size for all fourteen, small enough for the longest), and "List
// patients for" fits before the doctor field. The fourteen days from Monday 26 February 2024 hold
// both Wednesdays.
TEST_F(DatabaseWindowTest, HeadingsAndCaptionsFitTheirPlaces) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    for (int list = 0; list < 14; ++list) {
        QTableWidget* day = DayList(window, list);
        const QString heading = Heading(day);
        const QFontMetrics metrics(day->horizontalHeader()->font());
        EXPECT_LE(metrics.horizontalAdvance(heading), day->width() - 2 * day->frameWidth() - 8)
            << heading.toStdString();
        const QDate date = QDate(2024, 2, 26).addDays(list);
        EXPECT_TRUE(heading.endsWith(QLocale().toString(date, QLocale::ShortFormat)))
            << heading.toStdString();
    }
    EXPECT_TRUE(Heading(DayList(window, 2)).startsWith("Wed"));
    auto* caption = window->findChild<QLabel*>(QStringLiteral("StaticText4"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "List patients for");
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    EXPECT_LT(caption->geometry().right(),
              window->Control<QLineEdit>("DoctorField")->geometry().left());
}

// The filter's fields and menus show their "all" texts whole: each text fits the part of its
// control the style leaves for text, beside the menu's arrow.
TEST_F(DatabaseWindowTest, TheFiltersAllTextsAreNotCut) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    ASSERT_TRUE(gui::WaitExposed(window));
    for (const char* name : {"DoctorsMenu", "ResidentsMenu", "PlannersMenu", "FirstDayMenu"}) {
        SCOPED_TRACE(name);
        auto* menu = window->Control<QComboBox>(name);
        ASSERT_TRUE(menu->currentText().startsWith("All ")) << menu->currentText().toStdString();
        QStyleOptionComboBox option;
        option.initFrom(menu);
        option.currentText = menu->currentText();
        const QRect text = menu->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, menu);
        EXPECT_LE(menu->fontMetrics().horizontalAdvance(menu->currentText()), text.width());
    }
    for (const char* name : {"DoctorField", "ResidentField", "PlannerField", "FirstDayField"}) {
        SCOPED_TRACE(name);
        auto* field = window->Control<QLineEdit>(name);
        ASSERT_TRUE(field->text().startsWith("All ")) << field->text().toStdString();
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? 1 : 0;
        const QRect text =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), text.width() - 4);
    }
}

// Every heading of the outlook is its whole weekday name, a blank and the date, in the one font
// of all fourteen headings, and fits its list: a fortnight from Wednesday 28 February 2024 opens
// with the longest weekday and holds it twice.
TEST_F(DatabaseWindowTest, EveryOutlookHeadingNamesItsWholeWeekday) {
    SetAt(2024, 2, 28, 10, 30);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    const QFont font = DayList(window, 0)->horizontalHeader()->font();
    static const char* const kWeekdays[] = {"Wednesday", "Thursday", "Friday", "Saturday",
                                            "Sunday",    "Monday",   "Tuesday"};
    for (int list = 0; list < 14; ++list) {
        QTableWidget* day = DayList(window, list);
        const QDate date = QDate(2024, 2, 28).addDays(list);
        EXPECT_EQ(Heading(day), QString::fromLatin1(kWeekdays[list % 7]) + " " +
                                    QLocale().toString(date, QLocale::ShortFormat))
            << list;
        EXPECT_EQ(day->horizontalHeader()->font(), font) << list;
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(Heading(day)),
                  day->width() - 2 * day->frameWidth() - 8)
            << list;
    }
}

// A heading's weekday is in the language of its date: "Mittwoch 28.02.24", never
// "Wednesday 28.02.24".
TEST_F(DatabaseWindowTest, TheOutlookHeadingsWeekdayIsInTheLanguageOfItsDate) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetAt(2024, 2, 28, 10, 30);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    const QString wednesday = Heading(DayList(window, 0));
    const QString thursday = Heading(DayList(window, 1));
    QLocale::setDefault(before);
    EXPECT_TRUE(wednesday.startsWith("Mi") && wednesday.endsWith(" 28.02.24"))
        << wednesday.toStdString();
    EXPECT_TRUE(thursday.startsWith("Do") && thursday.endsWith(" 29.02.24"))
        << thursday.toStdString();
}

TEST_F(DatabaseWindowTest, ListCellsAreColouredByTheirDayAndPlan) {
    Store("Ann", {{"Lung", "2024-02-27"}, {"Boost", "2024-02-28", true}, {"Late", "2024-03-04"}});
    Store("Bob", {{"Brain", "2024-02-26"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    const PatientListModel& model = window->ListModel();
    ASSERT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.CellColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(model.CellColor(0, 7), QColor(0xFF, 0x7F, 0x00)); // tomorrow
    EXPECT_EQ(model.CellColor(0, 8), QColor(255, 255, 255));    // complete: the stripe
    EXPECT_EQ(model.TextColor(0, 8), QColor(0, 128, 0));
    EXPECT_EQ(model.CellColor(0, 9), QColor(255, 255, 255));    // seven days ahead
    EXPECT_EQ(model.CellColor(1, 7), QColor(0xFF, 0x80, 0x80)); // today
    EXPECT_EQ(model.CellColor(1, 8), QColor(240, 240, 240));
    EXPECT_EQ(model.CellText(0, 15), "yes");
    EXPECT_LT(model.CellTag(0, 8), 0);
    EXPECT_DOUBLE_EQ(model.CellTag(0, 7), DateTime::FromLocal(2024, 2, 27, 12).SecondsFrom1970());
    EXPECT_EQ(model.CellTag(0, 15), 0);
}

TEST_F(DatabaseWindowTest, DeleteAsksThenRemovesTheSelectedPlan) {
    Store("Ann", {{"Lung", "2024-02-27"}});
    Store("O'Hara", {{"Brain", "2024-02-26"}}, "Ames", false);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    EXPECT_FALSE(window->Control<QPushButton>("DeleteBtn")->isEnabled());
    EXPECT_FALSE(window->Control<QPushButton>("OpenPatientBtn")->isEnabled());
    SelectRow(window, 1);
    EXPECT_TRUE(window->Control<QPushButton>("DeleteBtn")->isEnabled());
    EXPECT_TRUE(window->Control<QPushButton>("OpenPatientBtn")->isEnabled());
    EXPECT_FALSE(
        window->Control<QPushButton>("SendEmailBtn")->isEnabled()); // O'Hara takes no e-mail

    answer = DialogButton::Alternate;
    window->Control<QPushButton>("DeleteBtn")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Delete O'Hara.vqn from database?");
    EXPECT_EQ(ListNames(window), (QStringList{"Ann", "O'Hara"}));

    answer = DialogButton::Action;
    window->Control<QPushButton>("DeleteBtn")->click();
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
    EXPECT_TRUE(DayTexts(window, 0).isEmpty());
    EXPECT_FALSE(window->Control<QPushButton>("DeleteBtn")->isEnabled());
    EXPECT_TRUE(messages.empty());

    // Gone behind the list's back: said so, and the list catches up.
    SelectRow(window, 0);
    ASSERT_EQ(DeleteStoredPlan("Ann.vqn"), DeleteOutcome::Deleted);
    window->Control<QPushButton>("DeleteBtn")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Ann.vqn is no longer in the database.");
    EXPECT_TRUE(ListNames(window).isEmpty());
}

TEST_F(DatabaseWindowTest, DeleteAndOpenSayWhyNothingHappened) {
    Store("Ann", {{"Lung", "2024-02-27"}});
    ASSERT_TRUE(database->MySQLExecute("UPDATE Patients SET VelquinFileImage = NULL"));
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    SelectRow(window, 0);
    // A row without its plan image cannot be opened.
    window->Control<QPushButton>("OpenPatientBtn")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Could not get Ann.vqn from database");

    gLocalConnected = false;
    window->Control<QPushButton>("DeleteBtn")->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "The patient database is not connected: Ann.vqn was not deleted.");
    gLocalConnected = true;
    EXPECT_EQ(ListNames(window), QStringList{"Ann"});
}

TEST_F(DatabaseWindowTest, StatusLinesFollowTheSettingsAndFlags) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    const QLocale locale;
    const QString today = locale.toString(QDate(2024, 2, 26), QLocale::LongFormat);
    const QString tomorrow = locale.toString(QDate(2024, 2, 27), QLocale::LongFormat);
    const struct {
        bool enable;
        int hour;
        bool sent;
        QString day; // empty: disabled
    } mail[] = {{false, 11, false, {}},
                {true, 11, false, today},
                {true, 10, false, tomorrow},
                {true, 11, true, tomorrow}};
    for (const auto& c : mail) {
        gPrefs.emailEnable = c.enable;
        gPrefs.emailTime = c.hour;
        gScheduledEmailSent = c.sent;
        window->UpdateStatusLines();
        const QString line = window->Control<QLabel>("DailyMail")->text();
        if (c.day.isEmpty()) {
            EXPECT_EQ(line, "Scheduled email: disabled in preferences");
        } else {
            EXPECT_TRUE(line.startsWith("Next scheduled email: ")) << line.toStdString();
            EXPECT_TRUE(line.endsWith(" on " + c.day)) << line.toStdString();
            EXPECT_TRUE(line.contains(locale.toString(QTime(c.hour, 0), QLocale::ShortFormat)));
        }
    }

    gRemoteAddress = "10.0.0.5";
    gRemoteUsername = "";
    gRemoteConnectionID = "4242";
    const struct {
        int location;
        bool local, remote;
        const char* line;
    } lines[] = {
        {0, true, false, "Connected to local database on this computer."},
        {0, false, true,
         "The database is not responding, try reconnecting in Velquin preferences."},
        {1, false, true, "Connected to SQL server at 10.0.0.5 as , ID = 4242."},
        {1, true, false,
         "The SQL server is not responding, try reconnecting to the server in Velquin "
         "preferences."},
        {2, true, true,
         "The SQL server is not responding, try reconnecting to the server in Velquin "
         "preferences."},
    };
    for (const auto& c : lines) {
        gPrefs.databaseLocation = c.location;
        gLocalConnected = c.local;
        gRemoteConnected = c.remote;
        window->UpdateStatusLines();
        EXPECT_EQ(window->Control<QLabel>("DatabaseID")->text(), c.line) << c.location;
    }

    // The server did not answer at start-up and the local file stands in: the line names the
    // database whose rows the window lists.
    gPrefs.databaseLocation = 1;
    gRemoteConnected = false;
    gLocalConnected = database->ConnectToLocalDatabaseInPlaceOfServer();
    ASSERT_TRUE(gLocalConnected);
    window->UpdateStatusLines();
    EXPECT_EQ(window->Control<QLabel>("DatabaseID")->text(),
              "SQL server not reached: listing the local database on this computer.");
    EXPECT_TRUE(
        window->Control<QLabel>("DatabaseID")->toolTip().contains("did not respond at start-up"));
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        window->show();
        EXPECT_TRUE(window->grab().save(folder + "/patient-database-local-in-place.png"));
    }
    gPrefs.databaseLocation = 0;
    gLocalConnected = true;
    gRemoteConnected = false;
}

TEST_F(DatabaseWindowTest, EmailMenuCaptionsFollowTheFilters) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    PatientDatabaseMenuBar& bar = PatientDatabaseMenuBar::Instance();
    const struct {
        bool everyone;
        const char* doctor;
        const char* caption;
        bool enabled;
    } cases[] = {{true, "All Doctors", "Send to All &Doctors", true},
                 {false, "Ames", "Send to &Doctor Ames", true},
                 // Letter case does not matter for a person.
                 {false, "AMES", "Send to &Doctor AMES", true},
                 {false, "Baker", "&Doctor Baker does not want email", false},
                 {false, "Nobody", "&Doctor Nobody does not want email", false},
                 // Everyone is a flag: the text alone is a person's name.
                 {false, "All Doctors", "&Doctor All Doctors does not want email", false}};
    for (const auto& c : cases) {
        window->doctorAll = c.everyone;
        window->doctorName = c.doctor;
        window->EnableMenuItems();
        MenuItem* item = bar.Item("EmailSendToDoctor");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), c.caption);
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.doctor;
    }
    EXPECT_EQ(bar.Item("EmailSendtoResident")->text(), "Send to All &Residents");
    EXPECT_TRUE(bar.Item("WeekOutlookAutomatic")->HasCheckMark());
    EXPECT_FALSE(bar.Item("WeekOutlookManual")->HasCheckMark());
}

TEST_F(DatabaseWindowTest, HourlyTicksDeleteOldPlansAndDeferWhilePreferencesAreOpen) {
    Store("Old", {{"Lung", "2023-11-01"}}, "Ames", true, "2023-11-01");
    Store("New", {{"Lung", "2024-02-27"}}, "Ames", true, "2023-11-01");
    Store("Older", {{"Skin", "2023-10-01"}}, "Ames", true, "2023-10-01");
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 0;        // read as 30
    answer = DialogButton::Alternate; // "Delete"
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    ASSERT_EQ(ListNames(window).size(), 3);

    auto* preferences = new QWidget();
    WindowRegistry::SetFactory(AppWindow::Preferences, [preferences] { return preferences; });
    WindowRegistry::Get(AppWindow::Preferences)->show();

    RunMinuteTick(); // the first tick only notes the hour
    SetAt(2024, 2, 26, 11, 0);
    RunMinuteTick(); // a new hour, but the preferences are open
    EXPECT_EQ(ListNames(window).size(), 3);
    preferences->hide();
    SetAt(2024, 2, 26, 11, 1);
    RunMinuteTick();
    EXPECT_EQ(gPrefs.autoDeleteDays, 30);
    // Two of the three stored plans at once is asked first; the answer here is "Delete".
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Automatic deletion would delete 2 of the 3 stored plans at once.");
    EXPECT_EQ(ListNames(window), QStringList{"New"});
    EXPECT_EQ(MailCenter::Instance().LastStatus(), "Automatic deletion: 2 old plans deleted.");

    // The window closed: the timer still deletes.
    Store("Oldest", {{"Skin", "2023-01-01"}}, "Ames", true, "2023-01-01");
    window->close();
    DeleteLater();
    ASSERT_EQ(PatientDatabaseWndw::Existing(), nullptr);
    SetAt(2024, 2, 26, 12, 0);
    RunMinuteTick();
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 2, 26), rows, nullptr));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(MailCenter::Instance().LastStatus(), "Automatic deletion: 1 old plan deleted.");
    EXPECT_EQ(PatientDatabaseWndw::Existing(), nullptr);

    // Switched off: nothing goes.
    gPrefs.autoDelete = false;
    Store("Ancient", {{"Skin", "2020-01-01"}}, "Ames", true, "2020-01-01");
    SetAt(2024, 2, 26, 13, 0);
    RunMinuteTick();
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 2, 26), rows, nullptr));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(messages.empty());
}

// The question's default button is Keep, and it says from which day it counted, how many plans
// and their first and last final fraction; a clock that looks wrong asks nothing and deletes
// nothing, and the status line says why.
TEST_F(DatabaseWindowTest, TheDeletionQuestionKeepsByDefaultAndNamesItsDay) {
    Store("Old", {{"Lung", "2023-11-01"}}, "Ames", true, "2023-11-01");
    Store("Older", {{"Skin", "2023-10-02"}}, "Ames", true, "2023-10-01");
    Store("New", {{"Lung", "2024-02-27"}}, "Ames", true, "2024-02-20");
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 30;
    answer = DialogButton::Action; // the default button: Enter
    RunMinuteTick();
    SetAt(2024, 2, 26, 11, 0);
    RunMinuteTick();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].actionCaption, "Keep");
    EXPECT_EQ(requests[0].alternateCaption, "Delete");
    EXPECT_EQ(requests[0].message,
              "Automatic deletion would delete 2 of the 3 stored plans at once.");
    EXPECT_EQ(requests[0].explanation,
              "Their last fractions were from 2023-10-02 to 2023-11-01, more than 30 days before "
              "2024-02-26, today by the clock of this computer. If that date is wrong, choose Keep "
              "and set the clock right. Delete these 2 plans from the database?");

    // A plan stored on 1 March while this computer's clock reads 27 February.
    Store("StoredAhead", {{"Lung", "2024-04-01"}}, "Ames", true, "2024-03-01");
    SetAt(2024, 2, 27, 9, 0);
    RunMinuteTick();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(MailCenter::Instance().LastStatus(),
              "Old plans kept: a plan was stored on 2024-03-01, after this computer's date, "
              "2024-02-27.");
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 2, 27), rows, nullptr));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_TRUE(messages.empty());
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->show();
        EXPECT_TRUE(window->grab().save(folder + "/patient-database-clock-doubt.png"));
    }
}

// A clock that jumped ahead of the local file's days asks even for one plan of many, naming the
// day it counted from and the day the clock was last in step with the file; kept, it is not
// asked again that day.
TEST_F(DatabaseWindowTest, AClockAheadOfTheLocalFilesDaysAsksOnceADay) {
    for (int n = 0; n < 10; ++n) {
        Store(QStringLiteral("New%1").arg(n), {{"Lung", "2024-04-01"}});
    }
    Store("Old", {{"Lung", "2024-01-15"}}, "Ames", true, "2024-01-10");
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 30;
    answer = DialogButton::Action; // the default button: Keep
    RunMinuteTick();
    // The plans were stored on 2024-02-20; the clock reads 2024-03-16, 25 days later.
    SetAt(2024, 3, 16, 9, 0);
    RunMinuteTick();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].actionCaption, "Keep");
    EXPECT_EQ(requests[0].message,
              "Automatic deletion would delete 1 of the 11 stored plans at once.");
    EXPECT_EQ(requests[0].explanation,
              "Their last fraction was on 2024-01-15, more than 30 days before 2024-03-16, today "
              "by the clock of this computer, 25 days after the latest day a plan was stored on, "
              "2024-02-20. If that date is wrong, choose Keep and set the clock right. Delete "
              "this plan from the database?");
    SetAt(2024, 3, 16, 10, 0);
    RunMinuteTick();
    EXPECT_EQ(requests.size(), 1u);
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 3, 16), rows, nullptr));
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_EQ(MailCenter::Instance().LastStatus(),
              "Automatic deletion: 1 old plan kept, not confirmed.");
    EXPECT_TRUE(messages.empty());
}

// Deleting many plans at once waits for the user's answer; declined, it is not asked again that
// day unless more plans come due, and nothing is deleted meanwhile.
TEST_F(DatabaseWindowTest, ManyOldPlansAtOnceAreKeptUntilConfirmed) {
    Store("Old", {{"Lung", "2023-11-01"}}, "Ames", true, "2023-11-01");
    Store("Older", {{"Skin", "2023-10-01"}}, "Ames", true, "2023-10-01");
    Store("New", {{"Lung", "2024-02-27"}}, "Ames", true, "2023-11-01");
    gPrefs.autoDelete = true;
    gPrefs.autoDeleteDays = 30;
    answer = DialogButton::Action; // "Keep"
    RunMinuteTick();
    SetAt(2024, 2, 26, 11, 0);
    RunMinuteTick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(MailCenter::Instance().LastStatus(),
              "Automatic deletion: 2 old plans kept, not confirmed.");
    SetAt(2024, 2, 26, 12, 0);
    RunMinuteTick();
    EXPECT_EQ(questions.size(), 1u);
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 2, 26), rows, nullptr));
    EXPECT_EQ(rows.size(), 3u);

    // The next day it asks again; confirmed, both go.
    answer = DialogButton::Alternate; // "Delete"
    SetAt(2024, 2, 27, 9, 0);
    RunMinuteTick();
    EXPECT_EQ(questions.size(), 2u);
    ASSERT_TRUE(FetchPatientList({}, QDate(2024, 2, 27), rows, nullptr));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "New");
    EXPECT_EQ(MailCenter::Instance().LastStatus(), "Automatic deletion: 2 old plans deleted.");
    EXPECT_TRUE(messages.empty());
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->show();
        EXPECT_TRUE(window->grab().save(folder + "/patient-database-auto-deletion.png"));
    }
}

// Open Patient replaces the plan like every other way: an edited plan is asked about first, and a
// plan stored into the database counts as saved.
TEST_F(DatabaseWindowTest, OpenAsksBeforeReplacingAnEditedPlanAndStoringCountsAsSaving) {
    VelquinWndw::InstallFactory();
    VelquinWndw* plan = VelquinWndw::Instance();
    ASSERT_NE(plan, nullptr);
    gPatient.name = "Doe";
    gPatient.ID = "123";
    gPlan.courses[0].include = true;
    gPlan.courses[0].name = "Pelvis";
    gPlan.courses[0].startDate = MakeDate(2024, 2, 27);
    ASSERT_TRUE(PlanChangedSinceMarked());
    SavePlan();
    // Only the word that the plan was stored.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The plan was stored in the patient database as ", 0), 0u)
        << messages[0];
    messages.clear();
    EXPECT_FALSE(PlanChangedSinceMarked());

    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    SelectRow(window, 0);
    // Unchanged since stored: opened without a question.
    window->Control<QPushButton>("OpenPatientBtn")->click();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(gPatient.name, "Doe");

    gPlan.courses[0].name = "Edited";
    answer = DialogButton::Cancel;
    EXPECT_FALSE(window->DoOpenDBPatient());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "This plan has changes that have not been saved. Save them before "
                            "another plan is opened?");
    EXPECT_EQ(gPlan.courses[0].name, "Edited");
    EXPECT_TRUE(PlanChangedSinceMarked());
    // Nothing was fetched for a plan that was not opened.
    EXPECT_TRUE(QDir(home.path() + "/patients")
                    .entryList({QStringLiteral("VelquinTempFileImage*")}, QDir::Files)
                    .isEmpty());

    answer = DialogButton::Alternate;
    EXPECT_TRUE(window->DoOpenDBPatient());
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(gPlan.courses[0].name, "Pelvis");
    EXPECT_FALSE(PlanChangedSinceMarked());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DatabaseWindowTest, OpenLoadsTheStoredPlanAndLeavesNoCopyBehind) {
    VelquinWndw::InstallFactory();
    VelquinWndw* plan = VelquinWndw::Instance();
    ASSERT_NE(plan, nullptr);
    gPatient.name = "Doe";
    gPatient.ID = "123";
    gPlan.courses[0].include = true;
    gPlan.courses[0].name = "Pelvis";
    gPlan.courses[0].startDate = MakeDate(2024, 2, 27);
    AddPatientToDatabase();
    ASSERT_TRUE(messages.empty());
    // The plan window goes on to another patient before the stored one is opened; its changes
    // are discarded when asked.
    gPatient.name = "Other";
    gPlan.courses[0].name = "Else";
    answer = DialogButton::Alternate;

    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    ASSERT_EQ(ListNames(window), QStringList{"Doe"});
    EXPECT_EQ(DayTexts(window, 1), QStringList{"Doe Pelvis"});
    SelectRow(window, 0);
    window->Control<QPushButton>("OpenPatientBtn")->click();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(gPatient.name, "Doe");
    EXPECT_EQ(gPlan.courses[0].name, "Pelvis");
    EXPECT_TRUE(plan->windowTitle().startsWith("Velquin: Doe_123"))
        << plan->windowTitle().toStdString();
    EXPECT_TRUE(QDir(home.path() + "/patients")
                    .entryList({QStringLiteral("VelquinTempFileImage*")}, QDir::Files)
                    .isEmpty());
}
