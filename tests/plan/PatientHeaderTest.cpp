// The patient and staff header of the plan window: typed values reach the plan and the views
// that show them, the gender buttons, the staff, site and recent-patients menus, the patient
// information button, and the course items of the Edit menu.
#include "PlanWindowFixture.h"

#include "base/UserAlerts.h"
#include "hub/CalendarView.h"
#include "hub/PlotView.h"
#include "hub/PreviewView.h"
#include "kit/PopupArrow.h"
#include "menus/MenuItem.h"
#include "menus/VelquinMenuBar.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"
#include "patient/PatientWndw.h"
#include "support/Alerts.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two passes, so that work the first pass queues for a later turn of the event loop has run as
// well before a test reads the counters.
void SettleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The views that the header refreshes, counting what they are asked to do.
struct ViewCalls {
    // The counters hold exact numbers of calls, so a test can tell one refresh from two. They are
    // set back with an assignment of {} just before the step being measured.
    int calendarLine = 0;
    int preview = 0;
    int graphs = 0;
};

// It is a widget, which the registry can show and hide, and a calendar view at once. Of the view's
// calls it counts the one that rebuilds the patient line; the others do nothing, so they cannot
// disturb the count. The counters belong to the fixture and are held by reference, so no call may
// arrive after the test object is gone.
class FakeCalendar : public QWidget, public CalendarView {
public:
    explicit FakeCalendar(ViewCalls& calls) : calls_(calls) {}
    void BuildCalendarCourseList() override {}
    void UpdateControls() override {}
    void UpdateMenus() override {}
    void UpdateWindow() override {}
    void UpdatePatientInfo() override { ++calls_.calendarLine; }

private:
    ViewCalls& calls_;
};

// A request to validate the preview is what the tests count as a refresh of it.
class FakePreview : public QWidget, public PreviewView {
public:
    explicit FakePreview(ViewCalls& calls) : calls_(calls) {}
    void Validate() override { ++calls_.preview; }

private:
    ViewCalls& calls_;
};

// Calls that update the plots are counted, calls that update the menu are not.
class FakePlot : public QWidget, public PlotView {
public:
    explicit FakePlot(ViewCalls& calls) : calls_(calls) {}
    void UpdateMenu() override {}
    void UpdatePlots() override { ++calls_.graphs; }

private:
    ViewCalls& calls_;
};

class PatientHeaderTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        // The factories are set before the first Get, because Get builds the window through the
        // factory registered at that moment.
        WindowRegistry::SetFactory(AppWindow::Calendar, [this] {
            auto* window = new FakeCalendar(calls_);
            calendar_ = window;
            return window;
        });
        WindowRegistry::SetFactory(AppWindow::Preview, [this] { return new FakePreview(calls_); });
        WindowRegistry::SetFactory(AppWindow::Plot, [this] { return new FakePlot(calls_); });
        WindowRegistry::Get(AppWindow::Preview)->show();
        WindowRegistry::Get(AppWindow::Plot)->show();
        // The calendar exists but is hidden, as after the user closed it once.
        WindowRegistry::Get(AppWindow::Calendar);
        SettleEvents();
        // Showing the windows may itself bring refreshes, so the count starts again from zero once
        // the events have settled.
        calls_ = {};
    }

    // The counters are cleared after the window is shown, so that a refresh caused by showing it
    // is not taken for one caused by an edit.
    void ShowCalendar() {
        WindowRegistry::Get(AppWindow::Calendar)->show();
        calls_ = {};
    }

    // A press on the arrow whose menu answers with the item pick() returns.
    void ChooseFromArrow(PopupArrow* arrow, std::function<QAction*(QMenu&)> pick) {
        // The hook takes the place of running the menu on the screen: it gets the menu already
        // filled and its return value is the user's choice, with null for a menu that was
        // dismissed. The texts are noted before pick runs, so built_ is right even when nothing is
        // chosen or pick changes something behind the menu.
        arrow->runMenu = [&](QMenu& menu, const QPoint&) {
            built_.clear();
            for (QAction* action : menu.actions()) {
                built_.push_back(action->text());
            }
            return pick(menu);
        };
        gui::Click(arrow);
        SettleEvents();
    }

    // Compares the exact text and looks at the given menu's own entries, not inside its submenus;
    // for a site under a body system, pass the submenu. Without a match it returns null, which
    // ChooseFromArrow hands on as a dismissed menu.
    static QAction* Named(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    ViewCalls calls_;
    QWidget* calendar_ = nullptr;
    // The entries of the last menu run through ChooseFromArrow, top level only, in menu order.
    // They stay until the next press.
    QStringList built_;
};

// --- Typed values ------------------------------------------------------------------------------

struct FieldCase {
    // One header field, the global it must write to, and the views that must hear of a change. The
    // two calendar flags differ for a hidden calendar: the first kind of field skips it, the
    // second refreshes it all the same.
    const char* field;
    std::string* value;
    bool calendarWhenShown; // rebuilt only while the calendar is shown
    bool calendarAlways;    // rebuilt whether shown or not
    bool graphs;
};

// Runs the eight fields twice, with the calendar hidden and then shown. The preview is expected to
// follow each of them, while the calendar and the graphs depend on the field.
TEST_F(PatientHeaderTest, TypedTextIsStoredAsTypedAndRefreshesItsViews) {
    const FieldCase cases[] = {
        {"PatientName", &gPatient.name, true, false, true},
        {"PatientID", &gPatient.ID, true, false, true},
        {"PatientSite", &gPatient.site, true, false, true},
        {"PatientMisc", &gPatient.misc, false, false, false},
        {"PatientRevision", &gPatient.revision, false, false, true},
        {"DoctorName", &gDoctorName, true, false, false},
        {"ResidentName", &gResidentName, false, true, false},
        {"PlannerName", &gPlannerName, false, true, false},
    };
    // The hidden pass has to come first: the calendar starts hidden and nothing in this test hides
    // it again.
    for (const bool calendarShown : {false, true}) {
        if (calendarShown) {
            ShowCalendar();
        }
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(std::string(c.field) + (calendarShown ? ", calendar shown" : ""));
            auto* field = Find<QLineEdit>(c.field);
            ASSERT_NE(field, nullptr);
            *c.value = "old";
            field->clear(); // from the program: stores nothing
            EXPECT_EQ(*c.value, "old");
            // Cleared after the field is emptied, so that the four keys typed next are what is
            // counted.
            calls_ = {};
            // Blanks at either end and letter case are part of the value.
            gui::Type(field, QStringLiteral(" Ab "));
            SettleEvents();
            EXPECT_EQ(*c.value, " Ab ");
            // With the calendar hidden, DoctorName gives false || (true && false), so no refresh
            // is expected; ResidentName gives true in both passes. The text typed has four
            // characters, two of them blanks, hence the count of 4 below.
            const bool calendar = c.calendarAlways || (c.calendarWhenShown && calendarShown);
            // One refresh per typed character.
            EXPECT_EQ(calls_.calendarLine, calendar ? 4 : 0);
            EXPECT_EQ(calls_.preview, 4);
            EXPECT_EQ(calls_.graphs, c.graphs ? 4 : 0);
            // The field's flag never outlives the key.
            field->setText(QStringLiteral("from the plan"));
            // The text was written by the program after the last key was handled. Were the field
            // still armed, the plan would now hold "from the plan".
            EXPECT_EQ(*c.value, " Ab ");
        }
    }
}

// Names and patient texts end up in file names and database rows: a pasted NUL, escape, tab or
// line break is left out, the rest of the paste is taken.
TEST_F(PatientHeaderTest, PastedControlCharactersAreLeftOut) {
    const std::pair<const char*, std::string*> fields[] = {
        {"PatientName", &gPatient.name},         {"PatientID", &gPatient.ID},
        {"PatientSite", &gPatient.site},         {"PatientMisc", &gPatient.misc},
        {"PatientRevision", &gPatient.revision}, {"DoctorName", &gDoctorName},
        {"ResidentName", &gResidentName},        {"PlannerName", &gPlannerName},
    };
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        auto* field = Find<QLineEdit>(name);
        ASSERT_NE(field, nullptr);
        field->clear();
        gui::Click(field);
        // The length is given because the text holds a NUL, at which a plain C string would end
        // after "Sm". The 13 bytes are Sm, NUL, ith, escape, tab, CR, LF, two bytes for Å in
        // UTF-8, and DEL. The Å must survive, so a filter that kept nothing but ASCII would fail
        // here.
        gui::Paste(field, QString::fromUtf8("Sm\0ith\x1b\t\r\nÅ\x7f", 13));
        SettleEvents();
        EXPECT_EQ(*value, "SmithÅ");
        EXPECT_EQ(field->text(), QStringLiteral("SmithÅ"));
    }
}

// Filling the fields from the plan changes their texts just as typing does, yet it must not run
// the storing and refreshing that typing brings.
TEST_F(PatientHeaderTest, TheWholeHeaderIsRewrittenFromThePlanWithoutStoringOrRefreshing) {
    gPatient.name = "Smith, Anne";
    gPatient.ID = "MRN-0042";
    gPatient.site = "Prostate";
    gPatient.misc = "re-irradiation";
    gPatient.revision = "v2";
    gPatient.gender = "F";
    gDoctorName = "Dr. Ward";
    gResidentName = "Dr. Lee";
    gPlannerName = "K. Moss";
    // Name, ID, site and doctor refresh the calendar only while it is shown, so a wrong refresh
    // from these fields could go unnoticed with it hidden.
    ShowCalendar();
    window_->UpdateAllTreatment();
    EXPECT_EQ(window_->Control<QLineEdit>("PatientName")->text(), "Smith, Anne");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientID")->text(), "MRN-0042");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientSite")->text(), "Prostate");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientMisc")->text(), "re-irradiation");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientRevision")->text(), "v2");
    EXPECT_EQ(window_->Control<QLineEdit>("DoctorName")->text(), "Dr. Ward");
    EXPECT_EQ(window_->Control<QLineEdit>("ResidentName")->text(), "Dr. Lee");
    EXPECT_EQ(window_->Control<QLineEdit>("PlannerName")->text(), "K. Moss");
    // A newly initialised patient shows as male, so this button can be checked only if the gender
    // was rewritten too.
    EXPECT_TRUE(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked());
    EXPECT_EQ(calls_.calendarLine, 0);
    EXPECT_EQ(calls_.preview, 0);
    EXPECT_EQ(calls_.graphs, 0);
}

// The edits must look for an existing calendar and leave it at that. The gender click matters most
// here, because it refreshes the calendar even when hidden and so cannot rely on the window being
// visible.
TEST_F(PatientHeaderTest, AHeaderEditNeverCreatesTheCalendarWindow) {
    // ADD_FAILURE records the failure without leaving the function, so the factory still has to
    // return a window for the registry to work with.
    WindowRegistry::SetFactory(AppWindow::Calendar, [this] {
        ADD_FAILURE() << "a header edit created the calendar window";
        return new FakeCalendar(calls_);
    });
    // Deleting the window also takes it out of the registry: Existing returns null afterwards, as
    // the end of the test checks.
    delete WindowRegistry::Existing(AppWindow::Calendar);
    gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Doe"));
    gui::Click(window_->Control<QRadioButton>("PatientFemaleBtn"));
    SettleEvents();
    EXPECT_EQ(gPatient.name, "Doe");
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Calendar), nullptr);
    EXPECT_EQ(calls_.calendarLine, 0);
}

// --- Gender ------------------------------------------------------------------------------------

TEST_F(PatientHeaderTest, OnlyATextStartingWithMShowsMale) {
    // The first character decides, in either case, and blanks are not skipped: " M" shows female,
    // as do an empty text and an unknown one such as "x".
    const struct {
        const char* gender;
        bool male;
    } cases[] = {{"M", true},       {"m", true},  {"male", true}, {"Male", true}, {"F", false},
                 {"female", false}, {"x", false}, {"", false},    {" M", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender);
        gPatient.gender = c.gender;
        window_->ShowPlanValues();
        EXPECT_EQ(window_->Control<QRadioButton>("PatientMaleBtn")->isChecked(), c.male);
        EXPECT_EQ(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked(), !c.male);
        EXPECT_EQ(gPatient.gender, c.gender); // showing it stores nothing
    }
    // Init must leave a text that starts with M, since an empty one would show female.
    gPatient.Init();
    window_->ShowPlanValues();
    EXPECT_TRUE(window_->Control<QRadioButton>("PatientMaleBtn")->isChecked());
    EXPECT_FALSE(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked());
}

TEST_F(PatientHeaderTest, ClickingAGenderStoresItAndRefreshesTheCalendarLineAndThePreview) {
    // The calendar is hidden: its patient line is rebuilt all the same.
    gPatient.gender = "male";
    // Shows male first, so that the click on the other button is a real change of the selection.
    window_->ShowPlanValues();
    gui::Click(window_->Control<QRadioButton>("PatientFemaleBtn"));
    SettleEvents();
    EXPECT_EQ(gPatient.gender, "F");
    EXPECT_TRUE(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked());
    EXPECT_FALSE(window_->Control<QRadioButton>("PatientMaleBtn")->isChecked());
    // The click changes the state of two buttons, one checked and one unchecked, but must bring a
    // single refresh; reacting to both changes would give 2.
    EXPECT_EQ(calls_.calendarLine, 1);
    EXPECT_EQ(calls_.preview, 1);
    EXPECT_EQ(calls_.graphs, 0);

    // Going back stores the single letter "M", not the "male" the plan held at first.
    gui::Click(window_->Control<QRadioButton>("PatientMaleBtn"));
    SettleEvents();
    EXPECT_EQ(gPatient.gender, "M");
    EXPECT_TRUE(window_->Control<QRadioButton>("PatientMaleBtn")->isChecked());
    EXPECT_FALSE(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked());
}

// A text of the plan changed in the plan window (PlanTextChangedIn): the sex chosen, a course's
// title typed. The plan's document differs from the one saved, and the window's title says so
// as soon as the edit is handled, as it does for a header field.
TEST_F(PatientHeaderTest, TheSexOrACourseTitleChangedMarksThePlanChanged) {
    // The preview count is one for each click or key: "Bo" is two keys and so 2, the sex and the
    // one-letter name are 1.
    const struct {
        const char* what;
        std::function<void()> edit;
        int previews;
    } cases[] = {
        {"the sex", [this] { gui::Click(window_->Control<QRadioButton>("PatientFemaleBtn")); }, 1},
        {"a course title",
         [this] { gui::Type(window_->Control<QLineEdit>("CourseTitle"), QStringLiteral("Bo")); },
         2},
        {"a header field",
         [this] { gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("D")); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gPatient.gender = "M";
        window_->ShowPlanValues();
        // The mark is set after the gender has been put back, because otherwise that reset would
        // itself count as a change. The window's flag is cleared by hand, as the case before
        // leaves it set.
        MarkPlanUnchanged();
        window_->setWindowModified(false);
        SettleEvents();
        calls_ = {};
        c.edit();
        SettleEvents();
        EXPECT_TRUE(PlanChangedSinceMarked());
        EXPECT_TRUE(window_->isWindowModified());
        EXPECT_EQ(calls_.preview, c.previews);
    }
}

// --- Staff menus -------------------------------------------------------------------------------

PersonsListClass Staff(std::initializer_list<const char*> names) {
    // Builds a list in the given order and keeps numPersons equal to the number of entries, so an
    // empty argument gives a list with a count of 0.
    PersonsListClass list;
    for (const char* name : names) {
        PersonClass person;
        person.name = name;
        list.persons.push_back(person);
    }
    list.numPersons = static_cast<int32_t>(list.persons.size());
    return list;
}

// The calendar stays hidden in this test, so of the three fields just the resident and the planner
// are expected to refresh it.
TEST_F(PatientHeaderTest, StaffArrowsOfferTheirListInOrderAndFillTheirField) {
    struct ArrowCase {
        const char* arrow;
        PersonsListClass* list;
        const char* field;
        std::string* value;
        bool calendarAlways;
    };
    const ArrowCase cases[] = {
        {"DoctorPopupArrow", &gDoctors, "DoctorName", &gDoctorName, false},
        {"ResidentPopupArrow", &gResidents, "ResidentName", &gResidentName, true},
        {"UserPopupArrow", &gPlanners, "PlannerName", &gPlannerName, true},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.arrow);
        // Unsorted, as the list holds them.
        *c.list = Staff({"Zed", "Abel", "Mia"});
        calls_ = {};
        // Abel is neither first nor last in the stored order, so taking the wrong position would
        // show up as another name.
        ChooseFromArrow(Find<PopupArrow>(c.arrow),
                        [](QMenu& menu) { return Named(menu, QStringLiteral("Abel")); });
        // The menu keeps the order of the list; sorted, Abel would come first.
        EXPECT_EQ(built_, QStringList({"Zed", "Abel", "Mia"}));
        EXPECT_EQ(Find<QLineEdit>(c.field)->text(), "Abel");
        EXPECT_EQ(*c.value, "Abel");
        // The name arrives as one change, so there is one refresh, not one for each character as
        // when typing.
        EXPECT_EQ(calls_.preview, 1);
        EXPECT_EQ(calls_.calendarLine, c.calendarAlways ? 1 : 0);
        EXPECT_EQ(calls_.graphs, 0);

        // Choosing the name the field already holds still stores it.
        *c.value = "stale";
        // The field already shows Abel, and a QLineEdit given the text it holds emits no
        // textChanged. The choice therefore has to store the value without depending on that
        // signal, or "stale" would remain.
        ChooseFromArrow(Find<PopupArrow>(c.arrow),
                        [](QMenu& menu) { return Named(menu, QStringLiteral("Abel")); });
        EXPECT_EQ(*c.value, "Abel");
    }
}

TEST_F(PatientHeaderTest, StaffMenuEdges) {
    // An empty list offers an empty menu and changes nothing.
    gDoctors = Staff({});
    gDoctorName = "Dr. Ward";
    window_->ShowPlanValues();
    // value(0) returns null for an empty list of actions, where indexing would be out of range, so
    // an empty menu ends like a dismissed one.
    ChooseFromArrow(window_->Control<PopupArrow>("DoctorPopupArrow"),
                    [](QMenu& menu) { return menu.actions().value(0); });
    EXPECT_TRUE(built_.isEmpty());
    EXPECT_EQ(gDoctorName, "Dr. Ward");

    // A member without a name empties the field and the plan's value.
    gDoctors = Staff({"", "Dr. Ward"});
    // The nameless entry is a real action, unlike the null above, so it counts as a choice and its
    // empty text is stored.
    ChooseFromArrow(window_->Control<PopupArrow>("DoctorPopupArrow"),
                    [](QMenu& menu) { return menu.actions().value(0); });
    EXPECT_EQ(window_->Control<QLineEdit>("DoctorName")->text(), "");
    EXPECT_EQ(gDoctorName, "");

    // A choice that arrives without a press on the arrow (the last press has ended) is ignored,
    // and leaves the field unarmed: a later write from the plan stores nothing.
    QAction stray(QStringLiteral("Dr. Stray"));
    ASSERT_FALSE(window_->InputArmed());
    // Calling the arrow's menuAction directly delivers a choice with no press before it. Storing
    // depends on the window being armed, which a press does and the end of the press undoes.
    window_->Control<PopupArrow>("DoctorPopupArrow")->menuAction(&stray);
    EXPECT_EQ(window_->Control<QLineEdit>("DoctorName")->text(), "");
    EXPECT_EQ(gDoctorName, "");
    EXPECT_FALSE(window_->InputArmed());
    // If the stray choice had armed the field, this write would reach the plan. The field may show
    // a text here that the plan does not hold.
    window_->Control<QLineEdit>("DoctorName")->setText(QStringLiteral("Dr. Written"));
    EXPECT_EQ(gDoctorName, "");

    // The list is read at every press, so a changed list shows at once.
    gDoctors = Staff({"Dr. New"});
    // Dismissing the menu is enough, because built_ is filled before the answer is given.
    ChooseFromArrow(window_->Control<PopupArrow>("DoctorPopupArrow"),
                    [](QMenu&) { return nullptr; });
    EXPECT_EQ(built_, QStringList({"Dr. New"}));
}

// --- Site menu ---------------------------------------------------------------------------------

TEST_F(PatientHeaderTest, SiteMenuOffersTheSitesByBodySystem) {
    // The menu is built directly, without a press, and checked for its structure: the order of the
    // heads, the number of sites, and one entry that has no submenu.
    QMenu menu;
    ASSERT_TRUE(window_->Control<PopupArrow>("PatientSitePopup")->constructMenu(menu, 0, 0));
    QStringList heads;
    int sites = 0;
    int choosable = 0;
    for (QAction* action : menu.actions()) {
        heads << action->text();
        if (action->menu()) {
            sites += static_cast<int>(action->menu()->actions().size());
            choosable += static_cast<int>(action->menu()->actions().size());
        } else {
            // An entry without a submenu can be chosen itself, so it adds to choosable but not to
            // sites.
            ++choosable;
        }
    }
    EXPECT_EQ(heads, QStringList({"Head+Neck", "Digestive System", "Thorax", "Musculoskeletal",
                                  "Skin", "Breast", "Gynecologic", "Genitourinary", "Ophthalmic",
                                  "CNS", "Lymphomas"}));
    EXPECT_EQ(sites, 52);
    // Ten of the eleven heads have submenus, with 52 sites together; Breast, chosen at the top
    // level, makes 53.
    EXPECT_EQ(choosable, 53);
    EXPECT_EQ(menu.actions()[5]->menu(), nullptr); // Breast is a site itself
    QStringList lymphomas;
    for (QAction* action : menu.actions()[10]->menu()->actions()) {
        lymphomas << action->text();
    }
    EXPECT_EQ(lymphomas, QStringList({"Hodgkin's Disease", "Non-Hodgkin's Lymphoma"}));
}

TEST_F(PatientHeaderTest, ChoosingASiteReplacesTheFieldAndStoresIt) {
    // The site refreshes the calendar line only while the calendar is shown, so it has to be
    // visible for the count of 1 below.
    ShowCalendar();
    gui::Type(window_->Control<QLineEdit>("PatientSite"), QStringLiteral("typed"));
    SettleEvents();
    // Typing "typed" has already brought a refresh for each key; these are dropped so that the
    // choice alone is counted.
    calls_ = {};
    ChooseFromArrow(window_->Control<PopupArrow>("PatientSitePopup"), [](QMenu& menu) {
        // Entry 10 is Lymphomas. The site is looked up in its submenu because Named does not go
        // down into submenus.
        return Named(*menu.actions()[10]->menu(), QStringLiteral("Hodgkin's Disease"));
    });
    EXPECT_EQ(window_->Control<QLineEdit>("PatientSite")->text(), "Hodgkin's Disease");
    EXPECT_EQ(gPatient.site, "Hodgkin's Disease");
    EXPECT_EQ(calls_.calendarLine, 1);
    EXPECT_EQ(calls_.preview, 1);
    EXPECT_EQ(calls_.graphs, 1);

    ChooseFromArrow(window_->Control<PopupArrow>("PatientSitePopup"),
                    [](QMenu& menu) { return Named(menu, QStringLiteral("Breast")); });
    EXPECT_EQ(gPatient.site, "Breast");

    // A body system with sites under it is no choice.
    ChooseFromArrow(window_->Control<PopupArrow>("PatientSitePopup"),
                    [](QMenu& menu) { return Named(menu, QStringLiteral("Head+Neck")); });
    EXPECT_EQ(gPatient.site, "Breast");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientSite")->text(), "Breast");
}

// The field and the plan start empty, so any text the stray choice wrote would be seen.
TEST_F(PatientHeaderTest, ASiteChoiceWithoutAPressOnTheArrowWritesNothing) {
    // A press on the arrow whose menu was dismissed, then a choice that arrives after it.
    ChooseFromArrow(window_->Control<PopupArrow>("PatientSitePopup"),
                    [](QMenu&) { return nullptr; });
    ASSERT_FALSE(window_->InputArmed());
    QAction stray(QStringLiteral("Lung"));
    window_->Control<PopupArrow>("PatientSitePopup")->menuAction(&stray);
    EXPECT_EQ(window_->Control<QLineEdit>("PatientSite")->text(), "");
    EXPECT_EQ(gPatient.site, "");
    // The field was not armed by the stray choice: a write from the plan stores nothing.
    EXPECT_FALSE(window_->InputArmed());
    window_->Control<QLineEdit>("PatientSite")->setText(QStringLiteral("Written"));
    EXPECT_EQ(gPatient.site, "");
}

// --- Recent patients ---------------------------------------------------------------------------

class RecentPatientsTest : public PatientHeaderTest {
protected:
    // Adds a patients folder of its own below the test's home folder and catches alerts. The base
    // SetUp runs first, because it provides home_ and the window.
    void SetUp() override {
        PatientHeaderTest::SetUp();
        patients_ = home_->filePath("patients");
        ASSERT_TRUE(QDir().mkpath(patients_));
        gPrefs.patientsFolder = patients_.toStdString();
        alerts_.Install();
    }
    void TearDown() override {
        alerts_.Remove();
        PatientHeaderTest::TearDown();
    }

    // A file modified minutesAgo minutes before a fixed moment.
    void Touch(const QString& name, int minutesAgo, const QByteArray& bytes = "x") {
        QFile file(QDir(patients_).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The written bytes must reach the file before its time is set: a flush at close would
        // stamp it with the present time again.
        ASSERT_TRUE(file.flush());
        // Counted back from a fixed moment in UTC, so the order of the files depends neither on
        // the clock nor on the local time zone. For 10 the time is 600 seconds earlier, 11:50
        // instead of 12:00.
        const QDateTime when =
            QDateTime(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc()).addSecs(-60 * minutesAgo);
        // QFile sets a file's time only while the file is open, so this comes before the file
        // closes at the end of the function.
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // Builds the menu afresh at each call, so it shows the folder as it is now. It must build even
    // when there is nothing to offer, and its entries have no submenus. The checks are EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    QStringList Offered() {
        QMenu menu;
        EXPECT_TRUE(window_->Control<PopupArrow>("PatientPopupArrow")->constructMenu(menu, 0, 0));
        QStringList names;
        for (QAction* action : menu.actions()) {
            EXPECT_EQ(action->menu(), nullptr);
            names << action->text();
        }
        return names;
    }

    QString patients_;
    gui::Alerts alerts_{gui::Alerts::Later{}};
    // Refers into alerts_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::vector<std::string>& messages_ = alerts_.messages;
};

TEST_F(RecentPatientsTest, OffersTheTwentyNewestPlanFilesNewestFirst) {
    QStringList expected;
    for (int i = 0; i < 25; ++i) {
        const QString name = QStringLiteral("Patient%1.vqn").arg(i, 2, 10, QLatin1Char('0'));
        // The files are ten minutes apart with number 00 the newest. Numbers 00 to 19 are
        // expected, and 20 to 24, from 200 to 240 minutes old, fall off the end.
        Touch(name, i * 10);
        if (i < 20) {
            expected << name;
        }
    }
    EXPECT_EQ(Offered(), expected);
}

TEST_F(RecentPatientsTest, OnlyPlanFilesAreOffered) {
    EXPECT_TRUE(Offered().isEmpty());
    Touch("Smith_77_Lung.vqn", 5);
    EXPECT_EQ(Offered(), QStringList({"Smith_77_Lung.vqn"}));
    // The extension counts in either case. At one minute old this file goes before the Smith plan,
    // which is five minutes old.
    Touch("CAPITALS.VQN", 1);
    // The files that must be left out are the newest of all, so any of them taken by mistake would
    // head the list.
    Touch(".hidden.vqn", 0);
    Touch("Smith_77_Lung.vqn.bak", 0);
    Touch("notes.txt", 0);
    // A folder is left out even though its name ends like a plan's.
    ASSERT_TRUE(QDir(patients_).mkdir("folder.vqn"));
    // A link to a plan that is gone.
    ASSERT_TRUE(QFile::link(QDir(patients_).filePath("gone.vqn"),
                            QDir(patients_).filePath("dangling.vqn")));
    EXPECT_EQ(Offered(), QStringList({"CAPITALS.VQN", "Smith_77_Lung.vqn"}));
    // A patients folder that is gone offers nothing.
    gPrefs.patientsFolder = (patients_ + "/missing").toStdString();
    QDir(patients_).removeRecursively();
    EXPECT_TRUE(Offered().isEmpty());
}

TEST_F(RecentPatientsTest, ChoosingAnEntryOpensExactlyThatPlan) {
    gPatient.name = "Older";
    ASSERT_TRUE(WritePlanDocumentFile(QDir(patients_).filePath("Older.vqn")));
    gPatient.name = "Newer";
    gPlan.courses[1].totalDose = 3000;
    ASSERT_TRUE(WritePlanDocumentFile(QDir(patients_).filePath("Newer.vqn")));
    // Starts the state afresh, so that the name found after the choice can have come only from the
    // file. The patients folder is set again next, because the menu reads it from the preferences.
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    window_->UpdateAllTreatment();

    ChooseFromArrow(window_->Control<PopupArrow>("PatientPopupArrow"),
                    [](QMenu& menu) { return Named(menu, QStringLiteral("Older.vqn")); });
    EXPECT_EQ(built_.size(), 2);
    EXPECT_EQ(gPatient.name, "Older");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientName")->text(), "Older");
    // The document is known by its file name, without the folder.
    EXPECT_EQ(gDocumentPath, "Older.vqn");
    EXPECT_FALSE(window_->InputArmed());

    // A file deleted after the menu was built leaves the plan as it is, without a word.
    ChooseFromArrow(window_->Control<PopupArrow>("PatientPopupArrow"), [this](QMenu& menu) {
        // Removed while the menu is open: the entry exists and can be chosen, but its file is gone
        // by the time the choice is handled.
        QFile::remove(QDir(patients_).filePath("Newer.vqn"));
        return Named(menu, QStringLiteral("Newer.vqn"));
    });
    EXPECT_EQ(gPatient.name, "Older");
    EXPECT_EQ(gDocumentPath, "Older.vqn");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RecentPatientsTest, AChoiceOverUnsavedEditsAsksFirst) {
    gPatient.name = "Other";
    ASSERT_TRUE(WritePlanDocumentFile(QDir(patients_).filePath("Other.vqn")));
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    window_->UpdateAllTreatment();
    // The mark comes after the window is filled, so the name typed below is the one unsaved edit.
    MarkPlanUnchanged();
    std::vector<MessageDialogRequest> asked;
    DialogButton answer = DialogButton::Cancel;
    // The handler reads answer by reference, so the later assignment changes the reply without
    // setting a new handler. Each request is kept to check how often the user was asked and with
    // which captions.
    SetMessageDialogHandler([&](const MessageDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Typed"));
    ASSERT_EQ(gPatient.name, "Typed");

    auto choose = [this] {
        ChooseFromArrow(window_->Control<PopupArrow>("PatientPopupArrow"),
                        [](QMenu& menu) { return Named(menu, QStringLiteral("Other.vqn")); });
    };
    choose(); // Cancel keeps the edit
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].actionCaption, "Save");
    EXPECT_EQ(asked[0].alternateCaption, "Discard");
    EXPECT_EQ(gPatient.name, "Typed");
    EXPECT_EQ(window_->Control<QLineEdit>("PatientName")->text(), "Typed");

    answer = DialogButton::Alternate; // Discard opens the plan chosen
    choose();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(gPatient.name, "Other");
    EXPECT_EQ(gDocumentPath, "Other.vqn");
    // The plan just opened holds no edit: choosing again asks nothing.
    choose();
    EXPECT_EQ(asked.size(), 2u);
    // The handler refers to locals of this test, so it is removed before they go.
    SetMessageDialogHandler({});
}

TEST_F(RecentPatientsTest, AChoiceWithoutAPressOnTheArrowOpensNothing) {
    gPatient.name = "Other";
    // The file exists and can be opened, so when the plan stays as it was, the missing press is
    // the reason.
    ASSERT_TRUE(WritePlanDocumentFile(QDir(patients_).filePath("Other.vqn")));
    gPatient.name = "Current";
    // A press on the arrow whose menu was dismissed, then a choice that arrives after it.
    ChooseFromArrow(window_->Control<PopupArrow>("PatientPopupArrow"),
                    [](QMenu&) { return nullptr; });
    ASSERT_FALSE(window_->InputArmed());
    QAction entry(QStringLiteral("Other.vqn"));
    window_->Control<PopupArrow>("PatientPopupArrow")->menuAction(&entry);
    EXPECT_EQ(gPatient.name, "Current");
    EXPECT_FALSE(window_->InputArmed());
}

// --- Patient information ----------------------------------------------------------------------

TEST_F(PatientHeaderTest, MoreShowsThePatientInformationModalOverThePlanWindow) {
    gPatient.stage = "T2N0M0";
    gPatient.protocol = "RTOG 0815";
    window_->UpdateAllTreatment();
    gui::ModalOptions info;
    // Tells the helper how to find the dialog once it is open. Instance returns null when there is
    // none, as the check after closing shows.
    info.find = [] { return PatientWndw::Instance(); };
    EXPECT_TRUE(gui::AnswerModal<PatientWndw>(
        [&] { window_->Control<QPushButton>("PatientInfoBtn")->click(); },
        [&](PatientWndw& shown) {
            EXPECT_TRUE(shown.isModal());
            EXPECT_EQ(shown.parentWidget(), window_);
            EXPECT_EQ(shown.Control<QLineEdit>("Stage")->text(), "T2N0M0");
            EXPECT_EQ(shown.Control<QLineEdit>("Protocol")->text(), "RTOG 0815");
            // Closes the dialog without accepting it; the stage in the plan must then be
            // unchanged.
            shown.reject();
        },
        info));
    EXPECT_EQ(PatientWndw::Instance(), nullptr);
    EXPECT_EQ(gPatient.stage, "T2N0M0");
    EXPECT_FALSE(window_->InputArmed());
}

// --- Edit menu ---------------------------------------------------------------------------------

TEST_F(PatientHeaderTest, EditMenuNamesTheActiveCourseAndPastesOnlyAFullClipboard) {
    VelquinMenuBar& bar = VelquinMenuBar::Instance();
    const auto texts = [&] {
        return QStringList({bar.Item("EditCutCourse")->Text(), bar.Item("EditCopyCourse")->Text(),
                            bar.Item("EditPasteCourse")->Text(),
                            bar.Item("EditClearCourse")->Text()});
    };
    // Courses are counted from 0 in the program and from 1 in the menu, so index 7 reads #8 and
    // index 2 below reads #3. The & marks the letter that serves as the keyboard shortcut in the
    // menu.
    window_->SetActiveCourse(7);
    gCourseClipboardFull = false;
    window_->EnableMenuItems();
    EXPECT_EQ(texts(), QStringList({"Cut C&ourse #8", "Cop&y Course #8", "Pa&ste Course #8",
                                    "Clea&r Course #8"}));
    EXPECT_FALSE(bar.Item("EditPasteCourse")->isEnabled());
    EXPECT_TRUE(bar.Item("EditCutCourse")->isEnabled());

    // The copy fills the clipboard from course #8. Paste is then open in course #3 as well, since
    // it depends on the clipboard being full and not on which course was copied.
    window_->HandleMenuItem("EditCopyCourse");
    window_->SetActiveCourse(2);
    // The texts and the enabled states are read after this call, which brings the items up to date
    // with the active course and the clipboard.
    window_->EnableMenuItems();
    EXPECT_EQ(texts(), QStringList({"Cut C&ourse #3", "Cop&y Course #3", "Pa&ste Course #3",
                                    "Clea&r Course #3"}));
    EXPECT_TRUE(bar.Item("EditPasteCourse")->isEnabled());
}

} // namespace
