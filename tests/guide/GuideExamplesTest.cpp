// The user guide's examples built in the real windows. Each test makes one page's example as the
// page tells it, takes the page's pictures from the windows and compares every number the page
// quotes with what the windows show. The radiobiology is worked by hand beside each example.
#include "GuideSupport.h"
#include "support/MemorySecrets.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "app/WindowRegistry.h"
#include "calendar/CalendarWndw.h"
#include "database/PatientDatabaseWndw.h"
#include "engine/EquivalentCourse.h"
#include "engine/PlanEvaluation.h"
#include "engine/RegimenClass.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "makeup/MakeupWndw.h"
#include "plan/PlanListBox.h"
#include "plan/VelquinWndw.h"
#include "prefs/VelquinPrefsWndw1.h"
#include "schedule/Clock.h"
#include "schedule/FractionDates.h"
#include "schedule/HolidaysFile.h"
#include "schedule/NoonDates.h"
#include "schedule/PlanHolidays.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/DerivedCourses.h"
#include "state/Globals.h"
#include "state/LoadBiology.h"
#include "storage/AppDatabase.h"
#include "tolerance/ToleranceWndw.h"
#include <QListWidget>
#include <map>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

using guide::Values;

// Every example: the shipped tissue, tolerance and holiday data in a data folder of its own, a
// temporary home, the clock on Wednesday 20 May 2026 at 10:00, the time zone UTC and the locale
// the guide is written in (English dates, "20 May 2026"), so that the dates are the guide's on
// every machine.
class GuideExample : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        machineLocale_ = QLocale();
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home_.path() + "/xdg").toUtf8());
        namespace fs = std::filesystem;
        const fs::path data = fs::path(home_.path().toStdString()) / "data";
        fs::create_directories(data);
        for (const char* folder : {"VelquinData", "VelquinHolidays", "VelquinStaff"}) {
            fs::copy(fs::path(VELQUIN_SOURCE_DATA_DIR) / folder, data / folder,
                     fs::copy_options::recursive);
        }
        now_ = DateTime::FromLocal(2026, 5, 20, 10).SecondsFrom1970();
        SetClock([this] { return now_; });
        InitGlobals();
        gPrefs.dataFolder = data.string();
        gPrefs.TxDaysPerWk = 5;
        for (int d = 0; d < 7; ++d) {
            gPrefs.dayEnabled[static_cast<std::size_t>(d)] = d >= 1 && d <= 5;
        }
        ASSERT_TRUE(LoadBiologyFromFolders(data, data, "none"));
        WindowRegistry::Reset();
        InstallEquivalentCourseSolver();
        VelquinWndw::InstallFactory();
        ESCWndw::InstallFactory();
        MakeupWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        ToleranceWndw::InstallFactory();
        PlotWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        plan_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plan_));
    }

    void TearDown() override {
        MakeupWndw::SetDateChooser({});
        WindowRegistry::Reset();
        SetEquivalentCourseSolver({});
        SetClock({});
        InitGlobals();
        unsetenv("TZ");
        tzset();
        QLocale::setDefault(machineLocale_);
    }

    // The head-and-neck patient of the guide's examples, with the holidays of the USA set and
    // every course left out.
    void Patient() {
        gPatient.name = "Berg, Hanna";
        gPatient.ID = "HN-0417";
        gPatient.site = "Oropharynx";
        gPatient.gender = "F";
        gDoctorName = "Dr. L. Ames";
        gPlannerName = "K. Moss";
        gHolidaySet = "USA";
        ASSERT_TRUE(LoadHolidays("USA"));
        ClearPlanHolidays();
        gCourseIndex = 0;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gCourses[static_cast<std::size_t>(slot)];
            c.Init(slot);
            c.InitTxDays();
            c.include = false;
        }
    }

    // An external-beam course of n fractions of dpf cGy that starts on the given day.
    static void Course(int slot, const char* name, int n, double dpf, int month, int day,
                       bool include = true) {
        RegimenClass& c = gCourses[static_cast<std::size_t>(slot)];
        c.name = name;
        c.type = CourseType::EBRT;
        c.numFractions = n;
        c.RxFrac = dpf;
        c.totalDose = n * dpf;
        c.include = include;
        c.startDate = MakeDate(2026, month, day);
        CalcFractionDates(c);
    }

    // The whole model written into the plan window and computed, as opening a plan does.
    void Refresh() {
        plan_->InitCourseList();
        plan_->UpdateAllTreatment();
        plan_->HandleTRChanged();
        gui::Settle();
    }

    QString CourseCell(int row, int column) const {
        const QTableWidgetItem* cell =
            plan_->Control<PlanListBox>("CourseListBox")->item(row, column);
        return cell ? cell->text().trimmed() : QString();
    }
    QString TotalsCell(int column) const {
        const QTableWidgetItem* cell =
            plan_->Control<PlanListBox>("TotalsListBox")->item(0, column);
        return cell ? cell->text().trimmed() : QString();
    }

    template <class W> static W* Show(W* w) {
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        gui::Settle();
        return w;
    }

    QTemporaryDir home_;
    QLocale machineLocale_;
    double now_ = 0;
    VelquinWndw* plan_ = nullptr;
    AlertRecorder alerts_;
};

// Course 1, the neck, 25 x 200 cGy from Monday 13 April; course 2, the boost, 10 x 250 cGy from
// Monday 18 May, which Memorial Day (Monday 25 May) moves to Monday 1 June.
//
// Late BED at alpha/beta 3: course 1: 50 x (1 + 2/3) = 83.33 Gy; course 2: 25 x (1 + 2.5/3)
// = 45.83 Gy; the plan 129.17 Gy. Acute BED at alpha/beta 10, no repopulation: 50 x 1.2 = 60.00
// and 25 x 1.25 = 31.25 Gy, the plan 91.25 Gy.
// The equivalent course of 39 fractions matched to the late 129.17 Gy: each fraction gives
// 129.1667 / 39 = 3.31197 Gy = d (1 + d / 3), d = 1.5 (-1 + sqrt(1 + 4 x 3.31197 / 3))
// = 1.5 x (-1 + 2.32722) = 1.9908 Gy: 199.1 cGy, 39 x 199.08 = 7764 cGy. Its EQD2 is the plan's
// BED over 1 + 2/3: 129.1667 / 1.6667 = 77.50 Gy.
TEST_F(GuideExample, ACourseWithABoostAndItsEquivalent2GyCourse) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    gAcute = false;
    Refresh();
    plan_->SetActiveCourse(1);
    gui::Settle();
    ASSERT_TRUE(alerts_.messages.empty());

    Values v;
    v["boost.c1.total"] = CourseCell(0, 4);
    v["boost.c1.start"] = CourseCell(0, 7);
    v["boost.c1.end"] = CourseCell(0, 8);
    v["boost.c1.acute"] = guide::FirstNumber(CourseCell(0, 10));
    v["boost.c1.late"] = guide::FirstNumber(CourseCell(0, 11));
    v["boost.c2.total"] = CourseCell(1, 4);
    v["boost.c2.start"] = CourseCell(1, 7);
    v["boost.c2.end"] = CourseCell(1, 8);
    v["boost.c2.days"] = CourseCell(1, 9);
    v["boost.c2.gap"] = CourseCell(1, 13);
    v["boost.c2.acute"] = guide::FirstNumber(CourseCell(1, 10));
    v["boost.c2.late"] = guide::FirstNumber(CourseCell(1, 11));
    v["boost.acute"] = guide::FirstNumber(TotalsCell(10));
    v["boost.late"] = guide::FirstNumber(TotalsCell(11));
    EXPECT_EQ(v["boost.c1.late"], "83.33");
    EXPECT_EQ(v["boost.c2.late"], "45.83");
    EXPECT_EQ(v["boost.late"], "129.17");
    EXPECT_EQ(v["boost.acute"], "91.25");
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-boost")));

    ESCWndw* esc = Show(ESCWndw::Instance());
    gui::TypeInto(esc->AltNumFractions(), QStringLiteral("39"));
    gui::Settle();
    v["esc.fractions"] = esc->AltNumFractions()->text();
    v["esc.target"] = esc->AltTargetBED()->text();
    v["esc.rx"] = guide::FirstNumber(esc->AltDosePerFraction()->text());
    v["esc.total"] = guide::FirstNumber(esc->AltTotalDose()->text());
    EXPECT_EQ(v["esc.target"], "129.17");
    EXPECT_EQ(v["esc.rx"], "199.1");
    v["esc.eqd2"] = QString::number(gTotalLateBED / (1 + 2.0 / 3), 'f', 2);
    EXPECT_EQ(v["esc.eqd2"], "77.50");
    EXPECT_TRUE(guide::SavePicture(esc, QStringLiteral("esc-2gy")));
    guide::ExpectPageMatches(QStringLiteral("CourseWithBoost.htm"), v);
}

// The patient was to have 35 x 200 cGy from Monday 13 April (course 1, the intended course, left
// out); she had 20 fractions, to Friday 8 May (course 2, included), and missed the week of
// 11 May. The makeup starts on Monday 18 May. Acute tissue "Head and neck SCC": alpha/beta 10,
// k 0.9 Gy a day after Tk 21 days, the course's days counted whole (no T - 1); repopulation on.
//
// Intended: 35 fractions to Monday 1 June (Memorial Day moves the last), 50 days: 70 x 1.2
// - 0.9 x (50 - 21) = 84 - 26.1 = 57.90 Gy. Given: 20 fractions in 26 days: 48 - 0.9 x 5 = 43.50.
// To make up: 14.40. The makeup, 15 fractions from 18 May to 8 June (22 days), ends the plan's
// time line on day 57 (13 April + 26 + the 9-day gap + 22); its share of the repopulation is the
// 31 days after the given course's 26: 0.9 x 31 = 27.90 Gy. So 15 d (1 + d / 10) = 14.4 + 27.9
// = 42.3 Gy: d^2 + 10 d - 28.2 = 0, d = (-10 + sqrt(212.8)) / 2 = (-10 + 14.5877) / 2 = 2.2938 Gy,
// 229.4 cGy, 15 x 229.38 = 3440.7 cGy; the plan's acute BED is again 43.50 + 14.40 = 57.90.
TEST_F(GuideExample, MissedFractionsAndAMakeupWithRepopulation) {
    Patient();
    Course(0, "Oropharynx 70 Gy", 35, 200, 4, 13, false);
    Course(1, "Oropharynx, given", 20, 200, 4, 13);
    gAcute = true;
    Refresh();
    // The acute tissue from the library, then repopulation switched on, as the page tells.
    auto* library = gui::Find<QComboBox>(QStringLiteral("ABMenu"), plan_);
    ASSERT_NE(library, nullptr);
    const int row = library->findText(QStringLiteral("Head and neck SCC"));
    ASSERT_GE(row, 0);
    gui::ChoosePopupRow(library, row);
    gui::Settle();
    auto* generic = gui::Find<QCheckBox>(QStringLiteral("GenericBtn"), plan_);
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(generic->isChecked());
    ASSERT_TRUE(gui::Click(QStringLiteral("ProlifCheckBox"), plan_));
    gui::Settle();
    EXPECT_TRUE(gIncludeRepopulation);
    for (int slot : {0, 1}) {
        EXPECT_DOUBLE_EQ(gCourses[static_cast<std::size_t>(slot)].k, 0.9) << slot;
        EXPECT_DOUBLE_EQ(gCourses[static_cast<std::size_t>(slot)].Tk, 21) << slot;
    }
    ASSERT_TRUE(alerts_.messages.empty());

    Values v;
    v["makeup.given.end"] = CourseCell(1, 8);
    v["makeup.given.acute"] = guide::FirstNumber(CourseCell(1, 10));
    MakeupWndw::SetDateChooser(
        [](double, QWidget*) { return MakeDate(2026, 5, 18).SecondsFrom1970(); });
    auto* w = Show(qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup)));
    ASSERT_NE(w, nullptr);
    gui::Click(w->ChooseDateButton());
    gui::Settle();
    v["makeup.intended.info"] = w->IntendedCourseInfo()->text();
    v["makeup.intended"] = w->IntendedBEDText()->text();
    v["makeup.delivered"] = w->DeliveredBEDText()->text();
    v["makeup.needed"] = w->MakeupBEDText()->text();
    v["makeup.fractions"] = w->NumFractions()->text();
    v["makeup.date"] = w->SelectedDateLabel()->text();
    v["makeup.proposal"] = w->MakeupCourseInfo()->text();
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("makeup")));
    gui::Click(w->OKBtn());
    gui::Settle();
    Refresh();
    v["makeup.c3.start"] = CourseCell(2, 7);
    v["makeup.c3.end"] = CourseCell(2, 8);
    v["makeup.c3.total"] = CourseCell(2, 4);
    v["makeup.c3.acute"] = guide::FirstNumber(CourseCell(2, 10));
    v["makeup.acute"] = guide::FirstNumber(TotalsCell(10));
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-makeup")));
    guide::ExpectPageMatches(QStringLiteral("MissedFractions.htm"), v);
}

// The plan of the boost example on the calendar: Memorial Day (Monday 25 May, a closed holiday
// of the USA set) moves the boost's last fraction from Friday 29 May to Monday 1 June; a
// Shift-click makes Friday 29 May a skip day, which moves it on to Tuesday 2 June.
TEST_F(GuideExample, TheCalendarWithHolidaysAndSkipDays) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    plan_->SetActiveCourse(1);
    Values v;
    v["cal.c2.end"] = CourseCell(1, 8);
    CalendarWndw* w = Show(CalendarWndw::Instance());
    w->month1 = 4;
    w->year1 = 2026;
    w->ValidateMonths();
    w->UpdateCalendars();
    gui::Settle();
    // May 2026 begins on a Friday: the 29th is in row 4, column 5 of the second month.
    QWidget* may = w->Control("Calendar2");
    ASSERT_NE(may, nullptr);
    QTest::mouseClick(may, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(5 * 32 + 16, 32 + 4 * 32 + 16));
    gui::Settle();
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2026, 5, 29)));
    v["cal.c2.skipEnd"] = CourseCell(1, 8);
    v["cal.c2.days"] = CourseCell(1, 9);
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("calendar")));
    guide::ExpectPageMatches(QStringLiteral("Calendar.htm"), v);
}

// Course 1 of the boost example, 25 x 200 cGy, against the TD50/5 of the whole parotid (46 Gy,
// alpha 0.0653 per Gy, alpha/beta 3), the tolerance dose given in fractions of 200 cGy:
// 4600 / 200 = 23 fractions, BED 46 x (1 + 2/3) = 76.67 Gy. The course: 83.33 Gy.
// NTCP = 0.5 ^ exp(-0.0653 x (83.333 - 76.667)) = 0.5 ^ exp(-0.43533) = 0.5 ^ 0.64706
// = exp(-0.693147 x 0.64706) = exp(-0.44851) = 0.6386: 63.86 %.
TEST_F(GuideExample, ToleranceDosesAndNTCP) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Refresh();
    plan_->SetActiveCourse(0);
    ToleranceWndw* w = Show(ToleranceWndw::Instance());
    QTableWidget* list = w->Control<QTableWidget>("ToleranceList");
    int parotid = -1;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, 0) && list->item(row, 0)->text() == QStringLiteral("Parotid")) {
            parotid = row;
        }
    }
    ASSERT_GE(parotid, 0);
    list->scrollToItem(list->item(parotid, 0));
    const QRect cell = list->visualRect(list->model()->index(parotid, 10));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    gui::TypeInto(w->Control<QLineEdit>("TDDpF"), QStringLiteral("200"));
    gui::KeyClick(w->Control<QLineEdit>("TDDpF"), Qt::Key_Return);
    gui::Settle();
    Values v;
    v["tol.selection"] = w->Control<QLabel>("Selection")->text();
    auto ntcp = [&](int row, int column) {
        const QTableWidgetItem* item = w->Control<QTableWidget>("NTCPList")->item(row, column);
        return item ? item->text() : QString();
    };
    v["tol.course.effect"] = ntcp(0, 5);
    v["tol.course.ntcp"] = ntcp(0, 6);
    v["tol.sentence"] = w->Control<QLabel>("NTCP")->text();
    EXPECT_EQ(ntcp(0, 6), QStringLiteral("63.86%"));
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("tolerance")));

    // The NTCP graph of the same choice.
    gui::Click(w->Control<QToolButton>("GraphBtn"));
    gui::Settle();
    PlotWndw* plot = Show(PlotWndw::Instance());
    EXPECT_TRUE(guide::SavePicture(plot, QStringLiteral("graph-ntcp")));
    gui::Click(w->Control<QPushButton>("CancelButton"));
    gui::Settle();
    guide::ExpectPageMatches(QStringLiteral("Tolerance.htm"), v);
}

// The graph window over the boost example: the kinds of graph its popup offers, and the plan's
// curves.
TEST_F(GuideExample, TheGraphs) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    PlotWndw* plot = Show(PlotWndw::Instance());
    Values v;
    v["graph.acute"] = guide::FirstNumber(TotalsCell(10));
    v["graph.late"] = guide::FirstNumber(TotalsCell(11));
    for (int row = 0; row < plot->Control<QComboBox>("DocumentMenu")->count(); ++row) {
        v[QStringLiteral("graph.type%1").arg(row)] =
            plot->Control<QComboBox>("DocumentMenu")->itemText(row);
    }
    for (int row : {0, 1, 4}) {
        gui::ChoosePopupRow(plot->Control<QComboBox>("DocumentMenu"), row);
        gui::Settle();
        EXPECT_TRUE(guide::SavePicture(plot, QStringLiteral("graph-type-%1").arg(row)));
    }
    guide::ExpectPageMatches(QStringLiteral("Graphs.htm"), v);
}

// The patient database in its local file: the boost plan saved with "Save to Database", then the
// database window with the patient and the outlook of course starts; and the preferences of a
// clinic that keeps its database on a PostgreSQL server and mails the schedules.
class GuideDatabase : public GuideExample {
protected:
    void SetUp() override {
        GuideExample::SetUp();
        gPrefs.patientsFolder = (home_.path() + "/patients").toStdString();
        QDir().mkpath(home_.path() + "/patients");
        gPrefsFound = true;
        secrets_ = std::make_shared<MemorySecrets>();
        SetSecretStore(secrets_);
        PatientDatabaseWndw::InstallFactory();
        VelquinPrefsWndw1::InstallFactory();
        database_ = std::make_unique<AppDatabase>();
        gPrefs.databaseLocation = 0;
        gLocalConnected = database_->ConnectToLocalDatabase();
        ASSERT_TRUE(gLocalConnected);
    }
    void TearDown() override {
        WindowRegistry::Reset();
        database_.reset();
        gLocalConnected = false;
        SetSecretStore(nullptr);
        GuideExample::TearDown();
    }
    std::unique_ptr<AppDatabase> database_;
    std::shared_ptr<MemorySecrets> secrets_;
};

TEST_F(GuideDatabase, SavingToTheLocalDatabaseAndTheOutlook) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    Values v;
    v["db.button"] = plan_->Control<QPushButton>("SaveBtn")->text();
    gui::Click(plan_->Control<QPushButton>("SaveBtn"));
    gui::Settle();
    ASSERT_EQ(alerts_.messages.size(), 1u);
    v["db.stored"] = QString::fromStdString(alerts_.messages[0]);
    // A second patient, whose course starts within the two weeks the outlook shows.
    gPatient.name = "Lind, Oskar";
    gPatient.ID = "PR-1182";
    gPatient.site = "Prostate";
    gPatient.gender = "M";
    gDoctorName = "Dr. R. Okafor";
    for (int slot = 0; slot < 8; ++slot) {
        gCourses[static_cast<std::size_t>(slot)].include = false;
    }
    Course(0, "Prostate", 20, 300, 5, 26);
    Refresh();
    gui::Click(plan_->Control<QPushButton>("SaveBtn"));
    gui::Settle();
    ASSERT_EQ(alerts_.messages.size(), 2u);
    PatientDatabaseWndw* w = Show(PatientDatabaseWndw::Instance());
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("database")));
    guide::ExpectPageMatches(QStringLiteral("PatientDatabase.htm"), v);
}

TEST_F(GuideDatabase, PreferencesOfAClinic) {
    gPrefs.clinicName = "Lakeside Radiation Oncology";
    gPrefs.databaseHost = "db.lakeside.example";
    gPrefs.databasePort = "5432";
    gPrefs.databaseName = "velquin";
    gPrefs.databaseUsername = "planner";
    gPrefs.databaseTimeOut = "10";
    gPrefs.smtpServer = "mail.lakeside.example";
    gPrefs.smtpPort = "587";
    gPrefs.smtpUsername = "velquin";
    gPrefs.smtpAuthenticate = true;
    gPrefs.emailFromAddress = "velquin@lakeside.example";
    gPrefs.emailSubject = "Treatment starts";
    gPrefs.emailEnable = true;
    gPrefs.databaseLocation = 1;
    // The folders as a user's home shows them, not the test's temporary ones.
    gPrefs.dataFolder = "/home/planner/.local/share/Velquin";
    gPrefs.patientsFolder = "/home/planner/.local/share/Velquin/VelquinPatients";
    gPrefsPage = 0;
    auto person = [](const char* name, bool email, const char* days, const char* address) {
        PersonClass p;
        p.name = name;
        p.email = email;
        p.mailDays = days;
        p.address = address;
        return p;
    };
    gDoctors.persons = {person("Dr. L. Ames", true, "23456", "l.ames@lakeside.example"),
                        person("Dr. R. Okafor", true, "246", "r.okafor@lakeside.example"),
                        person("Dr. S. Virtanen", false, "", "")};
    gDoctors.numPersons = 3;
    VelquinPrefsWndw1* w = Show(VelquinPrefsWndw1::Instance());
    QListWidget* pages = w->ListBox1;
    for (int page : {0, 1, 2, 3, 6}) {
        gui::Click(pages->viewport(), pages->visualItemRect(pages->item(page)).center());
        gui::Settle();
        EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("prefs-%1").arg(page)));
    }
    gui::Click(w->CancelButton);
    gui::Settle();
}

} // namespace
