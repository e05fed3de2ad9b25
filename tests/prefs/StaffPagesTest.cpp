// The Doctors, Residents and Planners pages of the preferences dialog on the real dialog,
// headless: the list boxes filled, edited, sorted and written back; the lists saved to their
// files, switched to, copied into and deleted from their tables of a real SQLite file and of the
// test PostgreSQL server; the pages' layout and a screenshot of each.
#include "storage/PatientDatabaseFixture.h"

#include "GuiInput.h"
#include "hub/WindowRegistry.h"
#include "kit/PopupArrow.h"
#include "plan/VelquinWndw.h"
#include "prefs/StaffLists.h"
#include "prefs/VelquinPrefsWndw1.h"
#include "settings/KeptFiles.h"
#include "settings/PersonsListClass.h"
#include "settings/StaffDatabase.h"
#include "settings/StaffLists.h"
#include "storage/SqlStaffDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

PersonClass Person(const std::string& name, bool email = false, const std::string& days = "23456",
                   const std::string& address = "") {
    PersonClass person;
    person.Init();
    person.name = name;
    person.email = email;
    person.mailDays = days;
    person.address = address.empty() ? name + "@clinic.test" : address;
    return person;
}

// The list keeps its count in a field beside the vector, so the two have to be set together. The
// count is taken after the move, from the vector that now holds the persons.
void SetList(PersonsListClass& list, std::vector<PersonClass> persons) {
    list.persons = std::move(persons);
    list.numPersons = static_cast<int32_t>(list.persons.size());
}

// Walks the vector and does not look at numPersons. A test that cares about the count has to check
// it separately.
std::vector<std::string> Names(const PersonsListClass& list) {
    std::vector<std::string> names;
    for (const PersonClass& person : list.persons) {
        names.push_back(person.name);
    }
    return names;
}

// Goes through staff_table::Rows, so the names come in the order of the rows and a test can tell a
// sorted list from an unsorted one.
std::vector<std::string> Names(const QTableWidget* table) {
    std::vector<std::string> names;
    for (const StaffRow& row : staff_table::Rows(table)) {
        names.push_back(row.name);
    }
    return names;
}

// Returns -1 with nothing selected. Otherwise it is the top row of the first selected range, which
// is the whole answer as long as one row is selected at a time.
int SelectedRow(const QTableWidget* table) {
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The tests share program-wide state: the three staff lists, gPrefs, gPrefsPage and the window
// registry. A test fills the lists and settings first, then calls Open, which fills the list boxes
// from them, and works on the dialog through the helpers below. What the dialog asks and reports
// is read from dialogs.asked and messages. Answers go into dialogs.buttons before the press that
// brings the question.
class StaffPagesTest : public PatientDatabaseFixture {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        // Saving needs this folder to exist: FailedSavesShowTheirPagesMessages gets its failures
        // simply by removing it again.
        fs::create_directories(StaffFolder());
        WindowRegistry::Reset();
        SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
        // The lists outlive a test, so they are emptied both here and in TearDown. Persons left by
        // one test would otherwise show up in the next test's list boxes.
        for (PersonsListClass* list : {&gDoctors, &gResidents, &gPlanners}) {
            list->Init();
        }
    }
    // Runs against the order of SetUp: the windows go first and pending events are handled while
    // the staff database is still set, then the database and the lists are cleared, and the base
    // fixture closes its own things last.
    void TearDown() override {
        WindowRegistry::Reset();
        gui::Settle();
        SetStaffDatabase(nullptr);
        for (PersonsListClass* list : {&gDoctors, &gResidents, &gPlanners}) {
            list->Init();
        }
        PatientDatabaseFixture::TearDown();
    }

    fs::path StaffFolder() const { return fs::path(DataFolder().toStdString()) / "VelquinStaff"; }

    // Pages count from 0: 3 is the doctors, 4 the residents, 5 the planners, and 0 has the
    // database settings. gPrefsPage has to be set before Instance(), because the dialog comes up
    // on that page. Lists and settings put in place after this call are not in the list boxes yet.
    VelquinPrefsWndw1* Open(int page = 3) {
        gPrefsPage = page;
        window = VelquinPrefsWndw1::Instance();
        window->show();
        gui::Settle();
        return window;
    }

    // A cell clicked as the user clicks it; the Email cell on its check box.
    void ClickCell(QTableWidget* table, int row, int column) {
        // The item must exist, since its rectangle places the click. The rectangle is in the
        // coordinates of the table's viewport, which is why the click is sent there and not to the
        // table itself.
        QRect rect = table->visualItemRect(table->item(row, column));
        QPoint at = rect.center();
        if (column == staff_table::kEmail) {
            const QStyle* style = table->style();
            // The check box is drawn at the left of its cell, so the middle of the cell could miss
            // it. The click goes to the middle of the indicator: with a frame margin of 2 and an
            // indicator 13 wide, that is left + 2 + 1 + 6, or 9 pixels in.
            at.setX(rect.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) +
                    1 + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, table) / 2);
        }
        gui::Click(table->viewport(), at);
        gui::Settle();
    }

    // Null while no cell is being edited. The editor lives only as long as one edit, so the tests
    // ask for it anew after each click, Return or Tab instead of keeping the pointer.
    QLineEdit* Editor(QTableWidget* table) { return staff_table::OpenEditor(table); }

    // Selects a row with a click on its name, leaving the editor that opens with Escape.
    void SelectByClick(QTableWidget* table, int row) {
        // One click does both things, selecting the row and opening the name's editor. Escape then
        // closes the editor without storing anything, and the selection stays. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ClickCell(table, row, staff_table::kName);
        ASSERT_NE(Editor(table), nullptr);
        gui::KeyClick(Editor(table), Qt::Key_Escape);
        gui::Settle();
        ASSERT_EQ(Editor(table), nullptr);
    }

    // Sets the row of the page list directly, without a mouse click. That is still a change of
    // page for the dialog, so the page being left gets its list sorted.
    void ShowPage(int page) {
        window->Control<QListWidget>("ListBox1")->setCurrentRow(page);
        gui::Settle();
    }

    // Clicks a cell, types over its text and presses Return.
    void EditCell(QTableWidget* table, int row, int column, const QString& text) {
        ClickCell(table, row, column);
        QLineEdit* editor = Editor(table);
        ASSERT_NE(editor, nullptr) << "no editor opened";
        // Selecting everything first makes the typed text replace the old one; without it the
        // outcome would depend on where the cursor stands. The line break added to the text is the
        // Return that stores the cell.
        editor->selectAll();
        gui::Type(editor, text + "\n");
        gui::Settle();
    }

    // OK and Cancel end the dialog, so after pressing either of them the tests look at the
    // program's lists, the files or the plan window and no longer at window.
    void Press(QPushButton* button) {
        gui::Click(button);
        gui::Settle();
    }

    // A file that cannot be opened gives an empty string and no error. Searching it for a name
    // then fails as it should, but an empty result does not prove that the file is absent; the
    // tests ask fs::exists for that.
    std::string FileText(const char* name) const {
        std::ifstream in(StaffFolder() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Reads the table itself, past the program's lists and the list boxes. The names are sorted by
    // character code, so expectations do not depend on the order in which the rows were stored.
    std::vector<std::string> TableNames(const char* table) {
        std::vector<StaffRow> rows;
        EXPECT_TRUE(GetStaffDatabase()->SelectRows(table, "Test", rows));
        std::vector<std::string> names;
        for (const StaffRow& row : rows) {
            names.push_back(row.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Stores through a list of its own, so the program's lists stay as the test set them. A
    // database must already be connected. Rows go in the order given, which lets a test tell the
    // table's order from a sorted one.
    void PutRows(const char* table, const std::vector<std::string>& names) {
        PersonsListClass list;
        for (const std::string& name : names) {
            list.persons.push_back(Person(name));
        }
        ASSERT_TRUE(list.UpdateDatabase(table));
    }

    gui::Dialogs dialogs;
    // Set by Open, null before it. The fixture does not delete the dialog; TearDown leaves that to
    // the window registry.
    VelquinPrefsWndw1* window = nullptr;
};

// --- Filling, editing, sorting and writing back ---------------------------------------------

TEST_F(StaffPagesTest, OpeningShowsEachListSortedAndOkWritesItBackKeepingMailingTimes) {
    // The lower-case name shows how the sort compares: by character code the order would be Able,
    // Cole, baker. The schedule and address differ from the helper's defaults, so that a mix-up of
    // rows would be noticed.
    PersonClass mailed = Person("baker", true, "135", "b@clinic.test");
    mailed.mailSent = 1.7e9;
    SetList(gDoctors, {Person("Cole"), Person("Able"), mailed});
    SetList(gResidents, {Person("Zed"), Person("Yan")});
    Open();

    // Letter case aside: Able, baker, Cole.
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Able", "baker", "Cole"}));
    EXPECT_EQ(Names(window->Control<QTableWidget>("residentsList")),
              (std::vector<std::string>{"Yan", "Zed"}));
    EXPECT_EQ(window->Control<QTableWidget>("plannersList")->rowCount(), 0);
    const std::vector<StaffRow> rows =
        staff_table::Rows(window->Control<QTableWidget>("doctorsList"));
    EXPECT_TRUE(rows[1].email);
    EXPECT_EQ(rows[1].mailDays, "135");
    EXPECT_EQ(rows[1].address, "b@clinic.test");
    EXPECT_EQ(
        window->Control<QTableWidget>("doctorsList")->item(1, staff_table::kEmail)->checkState(),
        Qt::Checked);
    // The e-mail choice is held in the check state alone. Text in this cell would be drawn beside
    // the box.
    EXPECT_EQ(window->Control<QTableWidget>("doctorsList")->item(1, staff_table::kEmail)->text(),
              "");
    EXPECT_EQ(SelectedRow(window->Control<QTableWidget>("doctorsList")), -1);
    // Delete depends on the list having rows, not on a selection: it is enabled here although no
    // row is selected, and disabled for the empty list of planners.
    EXPECT_TRUE(window->Control<QPushButton>("deleteDoctorBtn")->isEnabled());
    EXPECT_FALSE(window->Control<QPushButton>("deletePhysicistBtn")->isEnabled());

    Press(window->Control<QPushButton>("OKButton"));
    EXPECT_TRUE(dialogs.asked.empty()); // nothing added or deleted: no question
    EXPECT_EQ(Names(gDoctors), (std::vector<std::string>{"Able", "baker", "Cole"}));
    EXPECT_EQ(gDoctors.numPersons, 3);
    // The rows of the list box hold name, e-mail choice, schedule and address, but not the time of
    // the last mailing. Writing back therefore has to take it from the person already in the
    // program's list. Losing it would make the person look as if nothing had been mailed.
    EXPECT_EQ(gDoctors.persons[1].mailSent, 1.7e9);
    EXPECT_EQ(gDoctors.persons[1].mailDays, "135");
    EXPECT_EQ(Names(gResidents), (std::vector<std::string>{"Yan", "Zed"}));
    EXPECT_TRUE(gPlanners.persons.empty());
}

TEST_F(StaffPagesTest, AFinishedNameEditStaysUnderTheHandUntilThePageIsLeft) {
    SetList(gPlanners, {Person("Able"), Person("Baker"), Person("Cole")});
    Open(5);
    QTableWidget* list = window->Control<QTableWidget>("plannersList");

    // A click on the schedule selects the whole row and opens that cell's editor. Return without
    // typing closes it again and changes nothing.
    ClickCell(list, 0, staff_table::kSchedule);
    ASSERT_NE(Editor(list), nullptr);
    EXPECT_EQ(SelectedRow(list), 0);
    gui::Type(Editor(list), "\n");
    gui::Settle();

    // "Able" becomes "Dunn": the row stays where it is, so the address typed next in that row
    // is Dunn's.
    EditCell(list, 0, staff_table::kName, "Dunn");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Dunn", "Baker", "Cole"}));
    EXPECT_EQ(SelectedRow(list), 0);
    // The remembered name follows the edit. If it still said "Able", the selected person could not
    // be found again after the sort that follows when the page is left.
    EXPECT_EQ(window->plannersListItem, "Dunn");
    EditCell(list, 0, staff_table::kAddress, "dunn@clinic.test");
    EXPECT_EQ(staff_table::Rows(list)[0].address, "dunn@clinic.test");

    // Another page and back: the list is in name order, Dunn still the selected person.
    ShowPage(3);
    ShowPage(5);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(staff_table::Rows(list)[2].address, "dunn@clinic.test");

    // The check box travels with its row; none of it marks the settings.
    ClickCell(list, 0, staff_table::kEmail);
    EXPECT_EQ(list->item(0, staff_table::kEmail)->checkState(), Qt::Checked);
    EXPECT_EQ(SelectedRow(list), 0);
    EXPECT_EQ(window->plannersListItem, "Baker");
    // Changing a person's fields does not mark the settings as changed; adding or deleting a row
    // does. That is why OK asks nothing further down and still writes the edits back.
    EXPECT_FALSE(window->PrefsChanged());

    // Sort leaves a sorted list as it is.
    Press(window->Control<QPushButton>("sortPlannersBtn"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));

    Press(window->Control<QPushButton>("OKButton"));
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(Names(gPlanners), (std::vector<std::string>{"Baker", "Cole", "Dunn"}));
    EXPECT_TRUE(gPlanners.persons[0].email);
    EXPECT_EQ(gPlanners.persons[2].address, "dunn@clinic.test");
}

TEST_F(StaffPagesTest, AddOpensANewRowAndBlankRowsAreDroppedOnWriteBack) {
    Open(4);
    QTableWidget* list = window->Control<QTableWidget>("residentsList");
    EXPECT_FALSE(window->Control<QPushButton>("deleteResidentBtn")->isEnabled());

    Press(window->Control<QPushButton>("addResidentBtn1"));
    ASSERT_EQ(list->rowCount(), 1);
    ASSERT_NE(Editor(list), nullptr);
    // A new row marks the settings at once, before it has a name. OK will therefore ask whether to
    // save them.
    EXPECT_TRUE(window->PrefsChanged());
    EXPECT_TRUE(window->Control<QPushButton>("deleteResidentBtn")->isEnabled());
    gui::Type(Editor(list), "Zed\n");
    gui::Settle();

    // A second row named before the first stays below it while the page is edited; OK writes
    // the list back in name order.
    Press(window->Control<QPushButton>("addResidentBtn1"));
    ASSERT_EQ(list->rowCount(), 2);
    gui::Type(Editor(list), "Able\n");
    gui::Settle();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Zed", "Able"}));
    EXPECT_EQ(SelectedRow(list), 1);

    // A row left without a name, one given only blanks.
    Press(window->Control<QPushButton>("addResidentBtn1"));
    gui::Type(Editor(list), "\n");
    gui::Settle();
    Press(window->Control<QPushButton>("addResidentBtn1"));
    gui::Type(Editor(list), "   \n");
    gui::Settle();
    // Rows without a name are dropped only when the list is written back. Until then they stay in
    // the table: Zed, Able, one empty and one of blanks make 4, of which 2 reach the program's
    // list.
    EXPECT_EQ(list->rowCount(), 4);

    // The answer has to be waiting before the press, because the question is asked while OK is
    // being handled. "No" concerns the saving only: the program's list takes the edits all the
    // same.
    dialogs.buttons = {DialogButton::Alternate}; // "No" to saving the settings
    Press(window->Control<QPushButton>("OKButton"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(Names(gResidents), (std::vector<std::string>{"Able", "Zed"}));
    EXPECT_EQ(gResidents.numPersons, 2);
    // A new row: no e-mail, no schedule, no address.
    EXPECT_FALSE(gResidents.persons[0].email);
    EXPECT_EQ(gResidents.persons[0].mailDays, "");
    EXPECT_EQ(gResidents.persons[0].address, "");
}

TEST_F(StaffPagesTest, AnEditInProgressIsWrittenBackAndCancelDropsEdits) {
    SetList(gDoctors, {Person("Able")});
    Open();
    ClickCell(window->Control<QTableWidget>("doctorsList"), 0, staff_table::kName);
    ASSERT_NE(Editor(window->Control<QTableWidget>("doctorsList")), nullptr);
    Editor(window->Control<QTableWidget>("doctorsList"))->selectAll();
    gui::Type(Editor(window->Control<QTableWidget>("doctorsList")), "Abel");
    // No Return was typed, so "Abel" exists only in the open editor. Writing back must store that
    // editor's text first, or the list would still say "Able".
    window->UpdateNameLists(); // as OK, Save and Copy begin
    EXPECT_EQ(Names(gDoctors), (std::vector<std::string>{"Abel"}));

    EditCell(window->Control<QTableWidget>("doctorsList"), 0, staff_table::kName, "Other");
    // Cancel drops only what has not been written back. "Abel" went into the program's list above
    // and stays; "Other" was in the list box alone and is lost.
    Press(window->Control<QPushButton>("CancelButton"));
    EXPECT_EQ(Names(gDoctors), (std::vector<std::string>{"Abel"}));
}

TEST_F(StaffPagesTest, DeleteDuringANameEditDeletesTheEditedRowWhereverItMoved) {
    SetList(gDoctors, {Person("Able"), Person("Baker"), Person("Cole")});
    Open();
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");
    ClickCell(list, 0, staff_table::kName);
    ASSERT_NE(Editor(list), nullptr);
    Editor(list)->selectAll();
    // The text is left without Return on purpose: the name is still pending when the delete
    // begins, and it would sort last once stored.
    gui::Type(Editor(list), "Zed");
    // As a shortcut would press it, with the editor still open.
    dialogs.buttons = {DialogButton::Action};
    // Calls the action directly. A mouse press on the button could take the focus from the editor
    // and finish the edit before the delete starts, which is not the case to be tested.
    window->deleteDoctorBtn_Action();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Baker", "Cole"}));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The question names the text just typed, which shows that the pending edit was stored before
    // the row to delete was looked up. The row that goes is the one that was "Able".
    EXPECT_EQ(dialogs.asked[0].message, "Delete \"Zed\" from the list of doctors?");
}

// Tab while a cell is being edited stores it and opens the next text cell (the e-mail box is
// passed over), the next row's name after a row's address; Shift+Tab goes back; past the last
// cell the edit ends on the table.
TEST_F(StaffPagesTest, TabWhileEditingOpensTheNextTextCell) {
    SetList(gDoctors, {Person("Able"), Person("Baker")});
    Open();
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");
    const auto typeAndTab = [&](const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        QLineEdit* editor = Editor(list);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        gui::Type(editor, text);
        // Tab is sent to the editor and not to the table, as the keyboard would do while a cell is
        // being edited. The default modifiers make it a plain Tab.
        gui::KeyClick(editor, Qt::Key_Tab, modifiers);
        gui::Settle();
    };
    // A table keeps a current cell even when nothing is being edited. Giving -1, -1 without an
    // editor keeps such a cell from passing for an open one.
    const auto editing = [&] {
        return Editor(list) ? std::pair{list->currentRow(), list->currentColumn()}
                            : std::pair{-1, -1};
    };
    ClickCell(list, 0, staff_table::kName);
    typeAndTab("Abel");
    EXPECT_EQ(editing(), (std::pair{0, int(staff_table::kSchedule)}));
    typeAndTab("135");
    EXPECT_EQ(editing(), (std::pair{0, int(staff_table::kAddress)}));
    typeAndTab("abel@example.org");
    EXPECT_EQ(editing(), (std::pair{1, int(staff_table::kName)}));
    // Typing the same name keeps Baker as he is; the step tests the way back, from the name in row
    // 1 to the address in row 0.
    typeAndTab("Baker", Qt::ShiftModifier);
    EXPECT_EQ(editing(), (std::pair{0, int(staff_table::kAddress)}));
    const std::vector<StaffRow> rows = staff_table::Rows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Abel");
    EXPECT_EQ(rows[0].mailDays, "135");
    EXPECT_EQ(rows[0].address, "abel@example.org");

    // From the last row's address the edit ends and the focus stays on the table.
    gui::KeyClick(Editor(list), Qt::Key_Escape);
    ClickCell(list, 1, staff_table::kAddress);
    typeAndTab("baker@example.org");
    EXPECT_EQ(Editor(list), nullptr);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(staff_table::Rows(list)[1].address, "baker@example.org");
}

// Delete asks first for a list kept in its file; Cancel keeps the person.
TEST_F(StaffPagesTest, DeleteAsksAndCancelKeepsThePerson) {
    SetList(gDoctors, {Person("Able"), Person("Baker")});
    Open();
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");
    SelectByClick(list, 1);
    dialogs.buttons = {DialogButton::Cancel};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "Delete \"Baker\" from the list of doctors?");
    EXPECT_EQ(dialogs.asked[0].actionCaption, "Delete");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Able", "Baker"}));
    // A cancelled delete must leave no trace: had it marked the settings, OK would ask about
    // saving although nothing changed.
    EXPECT_FALSE(window->PrefsChanged());
}

TEST_F(StaffPagesTest, DeleteRemovesTheSelectedRowAndSelectsTheOneAbove) {
    SetList(gDoctors, {Person("Able"), Person("Baker"), Person("Cole")});
    Open();
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");

    // Nothing is selected after opening, so Delete explains what to do. No answer has been queued,
    // and none is needed, because the question comes only once a row is known.
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "You must first select (highlight) the item to be deleted."}));
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_FALSE(window->PrefsChanged());

    SelectByClick(list, 2);
    // One answer for each of the three deletions below, used up in this order.
    dialogs.buttons = {DialogButton::Action, DialogButton::Action, DialogButton::Action};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Able", "Baker"}));
    EXPECT_EQ(SelectedRow(list), 1);
    EXPECT_TRUE(window->PrefsChanged());
    ASSERT_EQ(dialogs.asked.size(), 1u); // kept in its file: asked first
    EXPECT_EQ(dialogs.asked[0].message, "Delete \"Cole\" from the list of doctors?");

    SelectByClick(list, 0);
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Baker"}));
    // The selection moves to the row above the deleted one. Deleting row 2 selected row 1;
    // deleting row 0 leaves nothing above it, so nothing is selected and the last person has to be
    // clicked before the next delete.
    EXPECT_EQ(SelectedRow(list), -1);
    SelectByClick(list, 0);
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(window->Control<QPushButton>("deleteDoctorBtn")->isEnabled());
}

// --- Saving to the staff files ----------------------------------------------------------------

TEST_F(StaffPagesTest, SaveWritesAllThreeListsBackAndStoresItsOwnList) {
    SetList(gDoctors, {Person("Able")});
    SetList(gResidents, {Person("Rex")});
    Open(3);
    EditCell(window->Control<QTableWidget>("doctorsList"), 0, staff_table::kName, "Abel");
    ShowPage(4);
    EditCell(window->Control<QTableWidget>("residentsList"), 0, staff_table::kName, "Ray");
    // Save first writes all three list boxes back to the program's lists, then stores only the
    // list of its own page. The doctors' edit from the other page is thus taken over, while no
    // doctors' file appears.
    Press(window->Control<QPushButton>("SaveResidentsBtn"));
    EXPECT_EQ(messages.back(), "The VelquinResidents name list has been successfully updated.");
    // Fields in the file are separated by tabs. Searching for the name with its tab finds a name
    // that ends there, not the beginning of a longer one.
    EXPECT_NE(FileText("VelquinResidents.txt").find("Ray\t"), std::string::npos);
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinDoctors.txt"));
    // The doctors' edit reached the program's list, not its file.
    EXPECT_EQ(Names(gDoctors), (std::vector<std::string>{"Abel"}));
}

TEST_F(StaffPagesTest, FailedSavesShowTheirPagesMessages) {
    // Without the folder no staff file can be written, so each of the three saves fails. The lists
    // are empty here, which shows that an empty list is saved too and is not passed over as
    // nothing to do.
    fs::remove_all(StaffFolder());
    Open();
    struct Case {
        const char* button;
        const char* message;
    };
    const Case cases[] = {
        {"SaveDoctorsBtn", "An error occurred while updating the name list."},
        {"SaveResidentsBtn", "An error occurred while updating the name lists."},
        {"SavePlannersBtn", "An error occurred while updating the name list."},
    };
    for (const Case& c : cases) {
        messages.clear();
        Press(window->Control<QPushButton>(c.button));
        EXPECT_EQ(messages, (std::vector<std::string>{c.message}));
    }
}

// The doctors' file saved here, then replaced by another workstation's: keeping the other file
// is the user's answer, not a failure, so Save says nothing more, and saving all three says that
// the other two were saved and which file kept the other workstation's list.
TEST_F(StaffPagesTest, KeepingAListFileAnotherWorkstationSavedIsNoFailure) {
    // What the program remembers about the files it saved is shared by all tests. It is forgotten
    // here and again at the end, so that neither an earlier test nor a later one is affected.
    ForgetKeptFiles();
    SetList(gDoctors, {Person("Able")});
    SetList(gPlanners, {Person("Pia")});
    Open();
    Press(window->Control<QPushButton>("SaveDoctorsBtn"));
    ASSERT_EQ(messages.back(), "The VelquinDoctors name list has been successfully updated.");
    const fs::path doctors = StaffFolder() / "VelquinDoctors.txt";
    // The other workstation's file is ours with one more person, so its text differs from what was
    // saved here. If Save overwrote it, that line would be gone, and the comparisons below would
    // show it.
    const std::string theirs = FileText("VelquinDoctors.txt") + "Other\tF\t2\to@b.test\n";
    std::ofstream(StaffFolder() / "theirs", std::ios::binary) << theirs;
    // Written under another name and then renamed over the list, so the list's file is replaced as
    // a whole, as a program that saves by renaming would do it. Writing into the existing file
    // would be a different case.
    fs::rename(StaffFolder() / "theirs", doctors);

    // This one hides the fixture's member of the same name for the rest of the test, so the
    // questions counted below start from zero here.
    gui::Dialogs dialogs;
    // Two answers, one for the single Save and one for saving all three. Action stands for keeping
    // the other file, as the caption checked below shows.
    dialogs.buttons = {DialogButton::Action, DialogButton::Action};
    messages.clear();
    Press(window->Control<QPushButton>("SaveDoctorsBtn"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(FileText("VelquinDoctors.txt"), theirs);

    window->DoSaveAllStaff();
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The other name lists have been successfully updated; "
                            "VelquinDoctors.txt keeps what another program saved there."}));
    EXPECT_EQ(FileText("VelquinDoctors.txt"), theirs);
    EXPECT_NE(FileText("VelquinPlanners.txt").find("Pia\t"), std::string::npos);
    ForgetKeptFiles();
}

TEST_F(StaffPagesTest, AListHoldingANameTwiceIsNotSaved) {
    SetList(gDoctors, {Person("Able"), Person("Baker")});
    SetList(gPlanners, {Person("Pia")});
    Open();
    // Differs from the first name in letter case only. Names are compared without regard to case,
    // so this makes a duplicate.
    EditCell(window->Control<QTableWidget>("doctorsList"), 1, staff_table::kName, "ABLE");
    Press(window->Control<QPushButton>("SaveDoctorsBtn"));
    ASSERT_EQ(messages.size(), 2u);
    // Finding the text at position 0 means that the message begins with it. The name itself is
    // left out of both checks, so either spelling, "Able" or "ABLE", may be the one reported.
    EXPECT_EQ(messages[0].rfind("The doctors list holds the name \"", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("\" more than once."), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1], "An error occurred while updating the name list.");
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinDoctors.txt"));

    // Saving all three still stores the other two.
    messages.clear();
    window->DoSaveAllStaff();
    EXPECT_EQ(messages.back(), "An error occurred while updating the name lists.");
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinDoctors.txt"));
    EXPECT_NE(FileText("VelquinPlanners.txt").find("Pia\t"), std::string::npos);
    // The residents' list is empty and its file is written nevertheless. One list that is refused
    // does not stop the ones after it.
    EXPECT_TRUE(fs::exists(StaffFolder() / "VelquinResidents.txt"));
}

TEST_F(StaffPagesTest, YesToTheSaveQuestionSavesTheStaffListsToo) {
    {
        // Puts an empty preferences file in place. The surrounding braces close it before the
        // dialog opens, so the program finds a finished file. The stream creates no folders, so
        // the one named here must already exist.
        std::ofstream touch(fs::path(home.path().toStdString()) / "config" / "Velquin" /
                            "VelquinPreferences");
    }
    SetList(gDoctors, {Person("Able")});
    Open();
    // The added row is what makes OK ask about saving; a changed name alone would not bring up the
    // question.
    Press(window->Control<QPushButton>("addDoctorBtn"));
    gui::Type(Editor(window->Control<QTableWidget>("doctorsList")), "Baker\n");
    gui::Settle();
    dialogs.buttons = {DialogButton::Action};
    Press(window->Control<QPushButton>("OKButton"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const std::string file = FileText("VelquinDoctors.txt");
    EXPECT_NE(file.find("Able\t"), std::string::npos);
    EXPECT_NE(file.find("Baker\t"), std::string::npos);
}

// No database is connected here: an empty list is copied without one, any other list fails.
TEST_F(StaffPagesTest, CopyWithoutADatabase) {
    SetList(gDoctors, {Person("Able")});
    Open(5);
    // The planners' list is empty, so there is nothing to write and the copy counts as done
    // although no database is connected.
    Press(window->Control<QPushButton>("CopyPlannersButton"));
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The Planners SQL name table has been successfully updated."}));
    messages.clear();
    ShowPage(3);
    Press(window->Control<QPushButton>("CopyDoctorsButton"));
    // One message, saying what was kept.
    EXPECT_EQ(messages, (std::vector<std::string>{"The Doctors list could not be saved in the "
                                                  "database; the stored list is unchanged."}));
    // Copying never switches the store, and a failed copy must not do so either: the list stays
    // with its file. The copy does not write that file as a side effect.
    EXPECT_FALSE(gPrefs.doctorsSQL);
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinDoctors.txt"));
}

// Saving every list while the database is away: the lists kept in their tables are one message,
// naming each and what was kept; the list kept in its file is saved.
TEST_F(StaffPagesTest, SaveAllWithoutADatabaseIsOneMessage) {
    SetList(gDoctors, {Person("Able")});
    SetList(gResidents, {Person("Ray")});
    SetList(gPlanners, {Person("Pia")});
    // Two lists kept in tables and one in its file, so a single call meets both kinds. With the
    // database away, the first two must end in one message and the third must still be saved.
    gPrefs.doctorsSQL = true;
    gPrefs.plannersSQL = true;
    Open();
    // Clears anything reported while the dialog opened with two stores it cannot reach, so that
    // only the messages of the save are compared.
    messages.clear();
    window->DoSaveAllStaff();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"The Doctors list could not be saved in the database; the "
                                        "stored list is unchanged.\n\nThe Planners list was not "
                                        "saved either; its stored list is unchanged."}));
    EXPECT_NE(FileText("VelquinResidents.txt").find("Ray\t"), std::string::npos);
}

// --- The staff tables -------------------------------------------------------------------------

class StaffTablesPagesTest : public StaffPagesTest, public ::testing::WithParamInterface<Where> {
protected:
    // Each test of this class runs twice, once with the SQLite file and once with the server. The
    // base SetUp has to come first, because it sets the staff database that then works over the
    // connection made here.
    void SetUp() override {
        StaffPagesTest::SetUp();
        ConnectTo(GetParam());
    }
};

TEST_P(StaffTablesPagesTest, TurningTheStoreOnReloadsTheListFromItsTable) {
    // Stored out of name order on purpose: a list freshly read from the table shows Zed first, a
    // sorted one would show Able first.
    PutRows("Doctors", {"Zed", "Able"});
    SetList(gDoctors, {Person("Mia")});
    Open();
    EXPECT_TRUE(window->Control<QPushButton>("CopyDoctorsButton")->isEnabled());

    gui::Click(window->Control<QCheckBox>("doctorsSQLCheckBox"));
    gui::Settle();
    EXPECT_TRUE(gPrefs.doctorsSQL);
    EXPECT_TRUE(window->Control<QCheckBox>("doctorsSQLCheckBox")->isChecked());
    // Copy writes the file's list into the table, so it is offered only while the list is kept in
    // its file.
    EXPECT_FALSE(window->Control<QPushButton>("CopyDoctorsButton")->isEnabled());
    // The table's rows in stored order, not sorted.
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Zed", "Able"}));
    // Switching the store is not counted as a change of the settings, so it does not by itself
    // make OK ask about saving.
    EXPECT_FALSE(window->PrefsChanged());
    EXPECT_TRUE(messages.empty()) << Messages();

    // The keyboard counts as the user: Space turns it off again, back to the (missing) file,
    // which fails, is reported and leaves the setting on.
    window->Control<QCheckBox>("doctorsSQLCheckBox")->setFocus();
    gui::KeyClick(window->Control<QCheckBox>("doctorsSQLCheckBox"), Qt::Key_Space);
    gui::Settle();
    EXPECT_TRUE(gPrefs.doctorsSQL);
    EXPECT_TRUE(window->Control<QCheckBox>("doctorsSQLCheckBox")->isChecked());
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("stays stored in the SQL database"), std::string::npos)
        << Messages();
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Zed", "Able"}));

    // A program write of the box is no switch.
    gPrefs.doctorsSQL = false;
    window->UpdateSQLBtns();
    gui::Settle();
    EXPECT_FALSE(gPrefs.doctorsSQL);
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Zed", "Able"}));
}

TEST_P(StaffTablesPagesTest, AStoreThatCannotBeReadIsReportedAndSwitchedBack) {
    SetList(gPlanners, {Person("Pia")});
    Open(5);
    // Clearing the two flags makes the program treat the database as away without really closing
    // it. Reading the table then fails when the box is clicked.
    gLocalConnected = false;
    gRemoteConnected = false;
    gui::Click(window->Control<QCheckBox>("plannersSQLCheckBox"));
    gui::Settle();
    // The setting, the box and the Copy button have to go back together. The box left checked
    // would claim a store that the setting does not use.
    EXPECT_FALSE(gPrefs.plannersSQL);
    EXPECT_FALSE(window->Control<QCheckBox>("plannersSQLCheckBox")->isChecked());
    EXPECT_TRUE(window->Control<QPushButton>("CopyPlannersButton")->isEnabled());
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "The planners list could not be read from the table Planners of the "
                            "SQL database; it stays stored in the file VelquinPlanners.txt."}));
    EXPECT_EQ(Names(window->Control<QTableWidget>("plannersList")),
              (std::vector<std::string>{"Pia"}));
    EXPECT_EQ(Names(gPlanners), (std::vector<std::string>{"Pia"}));
}

TEST_P(StaffTablesPagesTest, CopyWritesTheListIntoItsTableAndKeepsItInItsFile) {
    // The table and the list overlap only in part. The copy updates Able and Baker, adds Cole and
    // leaves Other alone, which makes four rows: a copy never deletes what only the table holds.
    PutRows("Residents", {"Able", "Baker", "Other"});
    SetList(gResidents, {Person("Able"), Person("Baker"), Person("Cole")});
    Open(4);
    EditCell(window->Control<QTableWidget>("residentsList"), 0, staff_table::kAddress,
             "able@new.test");
    Press(window->Control<QPushButton>("CopyResidentsButton"));
    EXPECT_EQ(messages.back(), "The Residents SQL name table has been successfully updated.");
    EXPECT_EQ(TableNames("Residents"),
              (std::vector<std::string>{"Able", "Baker", "Cole", "Other"}));
    EXPECT_FALSE(gPrefs.residentsSQL);
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinResidents.txt"));
    // Reads the table into a fresh list. The program's own list already has the new address from
    // the edit, so checking that one would prove nothing about the table.
    PersonsListClass read;
    ASSERT_TRUE(read.ReadFromDatabase("Residents"));
    for (const PersonClass& person : read.persons) {
        if (person.name == "Able") {
            EXPECT_EQ(person.address, "able@new.test");
        }
    }

    // With the list kept in its table there is nothing to copy.
    gPrefs.residentsSQL = true;
    messages.clear();
    window->DoCopyResidents();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"An error occurred while updating the name list."}));
}

TEST_P(StaffTablesPagesTest, DeleteAsksAndYesDeletesTheTableRowOfThatName) {
    // The apostrophe is there to test the quoting: put unescaped into an SQL text, it would end
    // the string early, and the row would not be found or the statement would fail.
    PutRows("Doctors", {"O'Neil", "Baker", "Cole"});
    gPrefs.doctorsSQL = true;
    ASSERT_TRUE(LoadDoctorsList());
    Open();
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Baker", "Cole", "O'Neil"}));

    // "No": only the list box row goes.
    SelectByClick(list, 0);
    dialogs.buttons = {DialogButton::Alternate};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // For a list kept in its table the question is a different one: it asks about the table row
    // only. "No" still removes the person from the list box, and only "Cancel" keeps the person in
    // both places.
    EXPECT_EQ(dialogs.asked[0].message, "Delete this person from the SQL database as well?");
    EXPECT_EQ(dialogs.asked[0].actionCaption, "Yes");
    EXPECT_EQ(dialogs.asked[0].alternateCaption, "No");
    EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Caution);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Cole", "O'Neil"}));
    // Baker has left the list box but not the table. From here on the two differ, and Baker stays
    // in every later check of the table.
    EXPECT_EQ(TableNames("Doctors"), (std::vector<std::string>{"Baker", "Cole", "O'Neil"}));

    // "Yes": the quoted name's row goes from the table at once, and only that row.
    SelectByClick(list, 1);
    dialogs.buttons = {DialogButton::Action};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(TableNames("Doctors"), (std::vector<std::string>{"Baker", "Cole"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Cole"}));
    EXPECT_TRUE(messages.empty()) << Messages();

    // "Cancel": the person stays in the list and in the table.
    SelectByClick(list, 0);
    dialogs.buttons = {DialogButton::Cancel};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Cole"}));
    EXPECT_EQ(TableNames("Doctors"), (std::vector<std::string>{"Baker", "Cole"}));

    // A failed delete is reported; the list box row goes all the same.
    gLocalConnected = false;
    gRemoteConnected = false;
    SelectByClick(list, 0);
    dialogs.buttons = {DialogButton::Action};
    Press(window->Control<QPushButton>("deleteDoctorBtn"));
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "\"Cole\" could not be deleted from the Doctors table of the SQL "
                            "database."}));
    EXPECT_EQ(list->rowCount(), 0);
}

TEST_P(StaffTablesPagesTest, SaveOfAListKeptInItsTableUpdatesTheTable) {
    PutRows("Planners", {"Pia"});
    gPrefs.plannersSQL = true;
    ASSERT_TRUE(LoadPlannersList());
    Open(5);
    Press(window->Control<QPushButton>("addPhysicistBtn"));
    gui::Type(Editor(window->Control<QTableWidget>("plannersList")), "Quinn\n");
    gui::Settle();
    // With the store on, Save goes to the table. The message is worded the same as for the file,
    // so the table and the absence of the file have to be checked to see where the list went.
    Press(window->Control<QPushButton>("SavePlannersBtn"));
    EXPECT_EQ(messages.back(), "The VelquinPlanners name list has been successfully updated.");
    EXPECT_EQ(TableNames("Planners"), (std::vector<std::string>{"Pia", "Quinn"}));
    EXPECT_FALSE(fs::exists(StaffFolder() / "VelquinPlanners.txt"));
}

TEST_P(StaffTablesPagesTest, DefaultsTurnsOnlyThePagesStoreOffAndKeepsItsRows) {
    PutRows("Residents", {"Rex"});
    // Two stores are on, but the dialog is on the residents' page. Defaults must turn off that
    // page's store and leave the planners' one alone.
    gPrefs.residentsSQL = true;
    gPrefs.plannersSQL = true;
    ASSERT_TRUE(LoadResidentsList());
    Open(4);
    ASSERT_TRUE(window->Control<QCheckBox>("residentsSQLCheckBox")->isChecked());
    Press(window->Control<QPushButton>("DefaultBtn"));
    EXPECT_FALSE(gPrefs.residentsSQL);
    EXPECT_TRUE(gPrefs.plannersSQL);
    EXPECT_FALSE(window->Control<QCheckBox>("residentsSQLCheckBox")->isChecked());
    EXPECT_TRUE(window->Control<QPushButton>("CopyResidentsButton")->isEnabled());
    EXPECT_FALSE(window->Control<QPushButton>("CopyPlannersButton")->isEnabled());
    // The rows read from the table stay on show. Reading the residents' file instead would fail,
    // as this test never made one, so Defaults changes where the list is kept but not what it
    // holds.
    EXPECT_EQ(Names(window->Control<QTableWidget>("residentsList")),
              (std::vector<std::string>{"Rex"}));
    EXPECT_FALSE(window->PrefsChanged());
}

TEST_P(StaffTablesPagesTest, ReconnectingReloadsTheListsKeptInTheDatabase) {
    PutRows("Doctors", {"Zed", "Able"});
    gPrefs.doctorsSQL = true;
    // Stands for a list read before the connection changed. Opening the dialog shows it as it is;
    // only connecting replaces it by what the table holds.
    SetList(gDoctors, {Person("Stale")});
    SetList(gPlanners, {Person("Pia")});
    Open(0);
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Stale"}));
    Press(window->Control<QPushButton>("DatabaseConnectBtn"));
    // The doctors come from their table, in stored order; the planners' file list is left alone.
    EXPECT_EQ(Names(window->Control<QTableWidget>("doctorsList")),
              (std::vector<std::string>{"Zed", "Able"}));
    EXPECT_EQ(Names(gDoctors), (std::vector<std::string>{"Zed", "Able"}));
    EXPECT_EQ(Names(window->Control<QTableWidget>("plannersList")),
              (std::vector<std::string>{"Pia"}));
}

// Makes the two runs of each test above, with WhereName giving the readable part of their names.
INSTANTIATE_TEST_SUITE_P(Database, StaffTablesPagesTest,
                         ::testing::Values(Where::LocalFile, Where::Server), WhereName);

// --- The plan window ---------------------------------------------------------------------------

TEST_F(StaffPagesTest, ThePlanWindowsStaffArrowsOfferTheEditedLists) {
    VelquinWndw::InstallFactory();
    // The plan window is made before the doctor is added. Its menu can offer the new name only if
    // it is built from the current list each time it is asked for.
    VelquinWndw* plan = VelquinWndw::Instance();
    Open();
    Press(window->Control<QPushButton>("addDoctorBtn"));
    gui::Type(Editor(window->Control<QTableWidget>("doctorsList")), "Dr. New\n");
    gui::Settle();
    // "No" to saving: the name is offered in the plan window although it was stored nowhere, since
    // the menu follows the program's list and not the file.
    dialogs.buttons = {DialogButton::Alternate};
    Press(window->Control<QPushButton>("OKButton"));

    QMenu menu;
    // Fills a menu of the test's own, so that nothing pops up and waits for a choice.
    plan->Control<PopupArrow>("DoctorPopupArrow")->constructMenu(menu, 0, 0);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Dr. New");
}

// --- Layout ------------------------------------------------------------------------------------

TEST_F(StaffPagesTest, ControlsStandWhereTheTableSaysAndNothingIsCut) {
    // Twenty rows bring up the vertical scroll bar, which takes width from the columns checked at
    // the end. The same name twenty times does no harm, as nothing is saved here.
    SetList(gDoctors, std::vector<PersonClass>(20, Person("A Rather Long Name For A Doctor")));
    Open();
    for (const VelquinPrefsWndw1::ControlDescription& d : VelquinPrefsWndw1::StaffControls()) {
        SCOPED_TRACE(d.name);
        QWidget* control = window->Control(QString::fromLatin1(d.name));
        ASSERT_NE(control, nullptr);
        // Pages count from 1 in the table of controls and from 0 in the stack, so a control of
        // page 4 must be a child of widget(3).
        EXPECT_EQ(control->parentWidget(),
                  window->Control<QStackedWidget>("PagePanel1")->widget(d.page - 1));
        // The table gives positions within the window, while a control's own position is relative
        // to its page. It has to be mapped before the two can be compared.
        const QPoint at = control->mapTo(window, QPoint(0, 0));
        EXPECT_EQ(QRect(at, control->size()), QRect(d.left, d.top, d.width, d.height));
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(d.tooltip));
        const QFontMetrics metrics(control->font());
        const QStyle* style = control->style();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // A check box needs room for the box, the gap and the text together. All three come
            // from the style in use, so the check holds for other styles too.
            EXPECT_LE(metrics.horizontalAdvance(box->text()) +
                          style->pixelMetric(QStyle::PM_IndicatorWidth) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
                      box->width());
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_LE(metrics.horizontalAdvance(button->text()) +
                          2 * style->pixelMetric(QStyle::PM_ButtonMargin),
                      button->width());
            // Leaves 4 pixels of the height for the frame: a button 20 high may have a font up to
            // 16 high.
            EXPECT_LE(metrics.height(), button->height() - 4);
            // In a Qt dialog an auto-default button with the focus is pressed by Return, the same
            // key that finishes a cell here.
            EXPECT_FALSE(button->autoDefault());
        }
    }
    // The headings and columns fit beside the scroll bar that twenty rows bring.
    QTableWidget* list = window->Control<QTableWidget>("doctorsList");
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    int total = 0;
    for (int column = 0; column < staff_table::kColumnCount; ++column) {
        total += list->columnWidth(column);
        const QString heading = list->horizontalHeaderItem(column)->text();
        // The 8 pixels are the heading's margins. In the e-mail column, 40 wide, the heading text
        // may thus be at most 32 wide, or it would be cut.
        EXPECT_LE(QFontMetrics(list->horizontalHeader()->font()).horizontalAdvance(heading) + 8,
                  list->columnWidth(column))
            << heading.toStdString();
    }
    // The columns must not be wider than the visible part, or the horizontal scroll bar would
    // appear. The first three take 100 + 40 + 60 = 200, and with at least 255 for the address the
    // viewport has to be 455 wide or more.
    EXPECT_LE(total, list->viewport()->width());
    EXPECT_EQ(list->columnWidth(0), 100);
    EXPECT_EQ(list->columnWidth(1), 40);
    EXPECT_EQ(list->columnWidth(2), 60);
    EXPECT_GE(list->columnWidth(3), 255);
    EXPECT_EQ(list->rowHeight(0), 18);
    EXPECT_LE(QFontMetrics(list->font()).height(), 18);
}

TEST_F(StaffPagesTest, EachPagesFocusOrder) {
    Open();
    // The list, the buttons at its right from the top, then the line under the list.
    const std::vector<std::vector<QString>> expected = {
        {"doctorsList", "addDoctorBtn", "deleteDoctorBtn", "sortDoctorBtn", "SaveDoctorsBtn",
         "doctorsSQLCheckBox", "CopyDoctorsButton"},
        {"residentsList", "addResidentBtn1", "deleteResidentBtn", "sortResidentBtn",
         "SaveResidentsBtn", "residentsSQLCheckBox", "CopyResidentsButton"},
        {"plannersList", "addPhysicistBtn", "deletePhysicistBtn", "sortPlannersBtn",
         "SavePlannersBtn", "plannersSQLCheckBox", "CopyPlannersButton"},
    };
    for (int page = 0; page < 3; ++page) {
        // Adding 3 skips the three pages before the doctors. The failure text counts from 1, hence
        // the 4 there.
        QWidget* sheet = window->Control<QStackedWidget>("PagePanel1")->widget(3 + page);
        std::vector<QString> order;
        QWidget* w = window->Control(expected[page][0]);
        // The focus chain is a ring through the whole window, so it has no end to stop at. The
        // walk stops when enough controls are found, or after 400 steps if one of them never turns
        // up.
        for (int step = 0; step < 400 && order.size() < expected[page].size(); ++step) {
            // Only direct children of the page count, which leaves out the inner parts of a table,
            // such as its viewport and headers, and the controls of other pages. The search in
            // order keeps a control from being counted twice when the walk comes round again.
            if (w->parentWidget() == sheet && w->focusPolicy() != Qt::NoFocus &&
                std::find(order.begin(), order.end(), w->objectName()) == order.end()) {
                order.push_back(w->objectName());
            }
            w = w->nextInFocusChain();
        }
        EXPECT_EQ(order, expected[page]) << "page " << 4 + page;
    }
}

TEST_F(StaffPagesTest, Screenshot) {
    // The pictures are for people to look at and are made only when a folder is named; otherwise
    // the test is reported as skipped, not as passed.
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    SetList(gDoctors, {Person("Ames, Laura", true, "23456", "laura.ames@clinic.test"),
                       Person("Baker, Tom", false, "246", "tom.baker@clinic.test"),
                       Person("O'Neil, Sean", true, "3", "sean.oneil@clinic.test")});
    SetList(gResidents, {Person("Ng, Kim", true, "23456", "kim.ng@clinic.test")});
    // Shows the planners' page with its store turned on, so that the pictures cover both states of
    // the check box and the Copy button.
    gPrefs.plannersSQL = true;
    Open();
    // Ticks the second doctor's e-mail box and selects the row, so the first picture shows a
    // selection.
    ClickCell(window->Control<QTableWidget>("doctorsList"), 1, staff_table::kEmail);
    const char* names[3] = {"prefs-doctors.png", "prefs-residents.png", "prefs-planners.png"};
    for (int page = 0; page < 3; ++page) {
        window->Control<QListWidget>("ListBox1")->setCurrentRow(3 + page);
        gui::Settle();
        EXPECT_TRUE(window->grab().save(folder + "/" + names[page]));
    }
    // A name being edited in its selected row.
    ShowPage(3);
    // The click both selects the third row and opens the name's editor, which is still open when
    // the picture is taken.
    ClickCell(window->Control<QTableWidget>("doctorsList"), 2, staff_table::kName);
    EXPECT_TRUE(window->grab().save(folder + "/prefs-doctors-editing.png"));
}

} // namespace
