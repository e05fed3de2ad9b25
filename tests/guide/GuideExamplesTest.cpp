// The user guide's examples built in the real windows. Each test makes one page's example as the
// page tells it, takes the page's pictures from the windows and compares every number the page
// quotes with what the windows show. The radiobiology is worked by hand beside each example.
#include "GuideSupport.h"
#include "support/MemorySecrets.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "app/App.h"
#include "app/ProgramStartUp.h"
#include "base/Clock.h"
#include "calendar/CalendarWndw.h"
#include "database/PatientDatabaseWndw.h"
#include "engine/FractionDates.h"
#include "engine/PlanEvaluation.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/MenuDispatcher.h"
#include "hub/WindowRegistry.h"
#include "kit/PlanListBox.h"
#include "kit/ShellServices.h"
#include "makeup/MakeupWndw.h"
#include "plan/VelquinWndw.h"
#include "prefs/VelquinPrefsWndw1.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "schedule/PlanHolidays.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/Globals.h"
#include "state/HolidaysFile.h"
#include "state/LoadAltPresets.h"
#include "state/LoadBiology.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "storage/AppDatabase.h"
#include "tolerance/ToleranceWndw.h"
#include <QListWidget>
#include <map>
#include <optional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <tuple>

namespace {

using guide::Values;

// Where the guide sends the user in the preferences: the page (as the page list names it)
// that shows every one of the captions, a label's text or a button's caption as drawn. When
// the captions are on no one page, every page that shows one of them, with its captions.
QString PrefsPageShowing(VelquinPrefsWndw1* w, const QStringList& captions) {
    const auto* pages = w->Control<QStackedWidget>("PagePanel1");
    const auto* list = w->Control<QListWidget>("ListBox1");
    if (!pages || !list) {
        return QStringLiteral("(no pages)");
    }
    QStringList found;
    for (int i = 0; i < pages->count(); ++i) {
        QStringList shown;
        for (const QLabel* label : pages->widget(i)->findChildren<QLabel*>()) {
            shown << label->text();
        }
        for (const QAbstractButton* button : pages->widget(i)->findChildren<QAbstractButton*>()) {
            shown << button->text().remove(QRegularExpression(QStringLiteral("&(?!&)")));
        }
        QStringList here;
        for (const QString& caption : captions) {
            if (shown.contains(caption)) {
                here << caption;
            }
        }
        const QString title = list->item(i) ? list->item(i)->text() : QString::number(i);
        if (here.size() == captions.size()) {
            return title;
        }
        if (!here.isEmpty()) {
            found << title + QStringLiteral(" (") + here.join(QStringLiteral(", ")) + ')';
        }
    }
    return QStringLiteral("(on no one page: ") + found.join(QStringLiteral("; ")) + ')';
}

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
        VelquinWndw::InstallFactory();
        ESCWndw::InstallFactory();
        MakeupWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        ToleranceWndw::InstallFactory();
        PlotWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        plan_->show();
        ASSERT_TRUE(gui::WaitExposed(plan_));
    }

    void TearDown() override {
        MakeupWndw::SetDateChooser({});
        WindowRegistry::Reset();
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
        gPlan.courseIndex = 0;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
            c.Init(slot, CourseStart::OfProgram(slot, gPrefs));
            c.InitTxDays(gPrefs);
            c.include = false;
        }
    }

    // An external-beam course of n fractions of dpf cGy that starts on the given day.
    static void Course(int slot, const char* name, int n, double dpf, int month, int day,
                       bool include = true) {
        RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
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

    // A control of the plan window, found by its name.
    template <class T = QWidget> T* Named(const char* name) const {
        return gui::Find<T>(QString::fromLatin1(name), plan_);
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

    // A cell of the plan window's course list ("CourseListBox") or totals row ("TotalsListBox"),
    // the list found by its name.
    QString ListCell(const char* list, int row, int column) const {
        const auto* table = Named<QTableWidget>(list);
        const QTableWidgetItem* cell = table ? table->item(row, column) : nullptr;
        return cell ? cell->text().trimmed() : QString();
    }
    QString Header(int column) const {
        const auto* table = Named<QTableWidget>("CourseListBox");
        const QTableWidgetItem* cell = table ? table->horizontalHeaderItem(column) : nullptr;
        return cell ? cell->text() : QString();
    }
    // Chooses the row whose text is text in the plan window's popup menu name.
    bool Choose(const char* name, const QString& text) const {
        auto* menu = Named<QComboBox>(name);
        const int row = menu ? menu->findText(text) : -1;
        if (row < 0) {
            return false;
        }
        gui::ChoosePopupRow(menu, row);
        gui::Settle();
        return true;
    }
    // Starts the course of slot on the given day of 2026, as a click in the calendar does.
    void StartOn(int slot, int month, int day) {
        RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
        c.startDate = MakeDate(2026, month, day);
        CalcFractionDates(c);
    }
    // The course list's figures of one course under keys prefix.start, .end, .days, .fractions,
    // .rx, .total, .acute and .late.
    void RecordCourse(Values& v, const QString& prefix, int row) const {
        v[prefix + ".total"] = ListCell("CourseListBox", row, 4);
        v[prefix + ".fractions"] = ListCell("CourseListBox", row, 5);
        v[prefix + ".rx"] = ListCell("CourseListBox", row, 6);
        v[prefix + ".start"] = ListCell("CourseListBox", row, 7);
        v[prefix + ".end"] = ListCell("CourseListBox", row, 8);
        v[prefix + ".days"] = ListCell("CourseListBox", row, 9);
        v[prefix + ".acute"] = guide::FirstNumber(ListCell("CourseListBox", row, 10));
        v[prefix + ".late"] = guide::FirstNumber(ListCell("CourseListBox", row, 11));
    }

    // The menu item of the plan window's menus whose name is name, as the menus show it.
    const QAction* MenuAction(const QString& name) const {
        MenuDispatcher::EnableMenuItems(plan_);
        for (QAction* action : plan_->findChildren<QAction*>(name)) {
            return action;
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            for (QAction* action : widget->actions()) {
                if (action->objectName() == name) {
                    return action;
                }
            }
        }
        return nullptr;
    }

    template <class W> static W* Show(W* w) {
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        gui::Settle();
        return w;
    }

    // Opens a window from the plan window's Window menu by keys alone: Alt gives the keyboard to
    // the menu bar, Right goes along it to "Window", Down opens that menu and goes down it to
    // the item, Return chooses it.
    void OpenFromWindowMenuByKeys(const QString& item) {
        QMenuBar* bar = plan_->menuBar();
        ASSERT_NE(bar, nullptr);
        const auto caption = [](const QAction* action) {
            return action ? action->text().remove(QLatin1Char('&')) : QString();
        };
        gui::DesktopKey(plan_, Qt::Key_Alt);
        gui::Settle();
        for (int n = 0; n < 12 && caption(bar->activeAction()) != QLatin1String("Window"); ++n) {
            gui::DesktopKey(bar, Qt::Key_Right);
            gui::Settle();
        }
        ASSERT_EQ(caption(bar->activeAction()).toStdString(), "Window");
        gui::DesktopKey(bar, Qt::Key_Down);
        gui::Settle();
        QMenu* menu = bar->activeAction()->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        for (int n = 0; n < 12 && caption(menu->activeAction()) != item; ++n) {
            gui::DesktopKey(menu, Qt::Key_Down);
            gui::Settle();
        }
        ASSERT_EQ(caption(menu->activeAction()), item);
        gui::DesktopKey(menu, Qt::Key_Return);
        gui::Settle();
    }

    QTemporaryDir home_;
    QLocale machineLocale_;
    double now_ = 0;
    VelquinWndw* plan_ = nullptr;
    AlertRecorder alerts_;
};

// Course 1, the neck, 25 x 200 cGy from Monday 13 April; course 2, the boost, 10 x 250 cGy from
// Monday 18 May, which Memorial Day (Monday 25 May) moves to Monday 1 June. Both are typed as the
// page tells, with the locks: a new course holds 30 x 200 = 6000 cGy with its total locked.
// Course 1: the Lock beside Rx fraction holds 200 cGy, and 25 fractions give 25 x 200 = 5000 cGy.
// Course 2: 250 cGy under the locked 6000 cGy gives 6000 / 250 = 24 fractions; then Rx fraction
// locked, 10 fractions give 10 x 250 = 2500 cGy.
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
    Refresh();
    auto* total = Named<QLineEdit>("CourseTD");
    auto* fractions = Named<QLineEdit>("CourseNumF");
    auto* perFraction = Named<QLineEdit>("CourseRxF");
    ASSERT_TRUE(total && fractions && perFraction);
    Values v;

    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton0"), plan_));
    gui::Settle();
    gui::TypeInto(Named<QLineEdit>("CourseTitle"), QStringLiteral("Neck, both sides"));
    // The locked total: greyed, a click says why in the note and moves nothing, and keys typed
    // after it reach no field.
    EXPECT_FALSE(total->isEnabled());
    EXPECT_TRUE(Named<QRadioButton>("CourseTDLock")->isChecked());
    const QStringList before = {total->text(), fractions->text(), perFraction->text()};
    EXPECT_EQ(before, (QStringList{QStringLiteral("6000.0"), QStringLiteral("30"),
                                   QStringLiteral("200.0")}));
    gui::Click(total);
    gui::Settle();
    v["boost.lockHint"] = Named<QTextEdit>("InclText")->toPlainText();
    EXPECT_TRUE(guide::SavePicture(
        plan_,
        guide::AreaOf(plan_, {Named("StaticText12"), Named("CourseRxFLock"), Named("InclText"),
                              Named("CourseTitle"), Named("CourseTxPctLabel1"),
                              Named("CourseIncludeCheckBox"), Named("CourseDoseRxPct")}),
        QStringLiteral("lock-hint")));
    QWidget* focus = QApplication::focusWidget();
    gui::Type(focus ? focus : plan_, QStringLiteral("10"));
    gui::Settle();
    EXPECT_EQ((QStringList{total->text(), fractions->text(), perFraction->text()}), before);
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseRxFLock"), plan_));
    gui::Settle();
    EXPECT_TRUE(total->isEnabled());
    EXPECT_FALSE(perFraction->isEnabled());
    gui::TypeInto(fractions, QStringLiteral("25"));
    gui::Settle();
    v["boost.c1.typedTotal"] = total->text();
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseIncludeCheckBox"), plan_));
    gui::Settle();

    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton1"), plan_));
    gui::Settle();
    EXPECT_TRUE(Named<QRadioButton>("CourseTDLock")->isChecked());
    gui::TypeInto(Named<QLineEdit>("CourseTitle"), QStringLiteral("Primary boost"));
    gui::TypeInto(perFraction, QStringLiteral("250"));
    gui::Settle();
    v["boost.c2.held"] = fractions->text();
    EXPECT_EQ(total->text(), QStringLiteral("6000.0"));
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseRxFLock"), plan_));
    gui::Settle();
    gui::TypeInto(fractions, QStringLiteral("10"));
    gui::Settle();
    v["boost.c2.typedTotal"] = total->text();
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseIncludeCheckBox"), plan_));
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].name, "Neck, both sides");
    EXPECT_EQ(gPlan.courses[1].name, "Primary boost");
    EXPECT_TRUE(gPlan.courses[0].include && gPlan.courses[1].include);

    // The start days the calendar clicks give (the calendar page clicks its days).
    for (const auto& [slot, month, day] : {std::tuple{0, 4, 13}, std::tuple{1, 5, 18}}) {
        RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
        c.startDate = MakeDate(2026, month, day);
        CalcFractionDates(c);
    }
    Refresh();
    ASSERT_TRUE(gui::Click(QStringLiteral("LateBtn"), plan_));
    gui::Settle();
    EXPECT_FALSE(gAcute);
    plan_->SetActiveCourse(1);
    gui::Settle();
    ASSERT_TRUE(alerts_.messages.empty());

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
    EXPECT_EQ(v["boost.c1.typedTotal"], "5000.0");
    EXPECT_EQ(v["boost.c2.held"], "24");
    EXPECT_EQ(v["boost.c2.typedTotal"], "2500.0");
    EXPECT_EQ(v["boost.c1.late"], "83.33");
    EXPECT_EQ(v["boost.c2.late"], "45.83");
    EXPECT_EQ(v["boost.late"], "129.17");
    EXPECT_EQ(v["boost.acute"], "91.25");
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-boost")));

    ESCWndw* esc = Show(ESCWndw::Instance());
    gui::TypeInto(esc->Control<QLineEdit>("AltNumFractions"), QStringLiteral("39"));
    gui::Settle();
    v["esc.fractions"] = esc->Control<QLineEdit>("AltNumFractions")->text();
    v["esc.target"] = esc->Control<QLineEdit>("AltTargetBED")->text();
    v["esc.rx"] = guide::FirstNumber(esc->Control<QLabel>("AltDosePerFraction")->text());
    v["esc.total"] = guide::FirstNumber(esc->Control<QLabel>("AltTotalDose")->text());
    EXPECT_EQ(v["esc.target"], "129.17");
    EXPECT_EQ(v["esc.rx"], "199.1");
    v["esc.eqd2"] = QString::number(gPlan.totalLateBED / (1 + 2.0 / 3), 'f', 2);
    EXPECT_EQ(v["esc.eqd2"], "77.50");
    EXPECT_TRUE(guide::SavePicture(esc, QStringLiteral("esc-2gy")));
    guide::ExpectPageMatches(QStringLiteral("CourseWithBoost.htm"), v);
}

// The three locks of an external-beam course, typed in a new course (30 x 200 = 6000 cGy, the
// total locked), each row following on from the one before:
//   total locked:  20 fractions -> 6000 / 20 = 300.0 cGy; 180 cGy -> trunc(6000 / 180 = 33.3)
//                  = 33 fractions, shown total 33 x 180 = 5940.0; 200 cGy -> 6000 / 200 = 30,
//                  6000.0 (the lock divides the 6000 it was given, not the 5940 shown);
//   # locked (30): 4500 cGy -> 4500 / 30 = 150.0 cGy; 180 cGy -> 30 x 180 = 5400.0;
//   Rx locked (180): 25 fractions -> 25 x 180 = 4500.0; 3600 cGy -> 3600 / 180 = 20.
TEST_F(GuideExample, TheLockButtons) {
    Patient();
    Refresh();
    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton0"), plan_));
    gui::Settle();
    auto* total = Named<QLineEdit>("CourseTD");
    auto* fractions = Named<QLineEdit>("CourseNumF");
    auto* perFraction = Named<QLineEdit>("CourseRxF");
    ASSERT_TRUE(total && fractions && perFraction);
    const auto type = [](QLineEdit* field, const char* text) {
        gui::TypeInto(field, QString::fromLatin1(text));
        gui::Settle();
    };
    const auto lock = [](const char* name, QLineEdit* locked, QLineEdit* open1, QLineEdit* open2) {
        ASSERT_TRUE(gui::Click(QString::fromLatin1(name), VelquinWndw::Instance()));
        gui::Settle();
        EXPECT_FALSE(locked->isEnabled()) << name;
        EXPECT_TRUE(open1->isEnabled() && open2->isEnabled()) << name;
    };
    Values v;
    EXPECT_FALSE(total->isEnabled());
    type(fractions, "20");
    v["locks.td.rx"] = perFraction->text();
    type(perFraction, "180");
    v["locks.td.n"] = fractions->text();
    v["locks.td.total"] = total->text();
    type(perFraction, "200");
    v["locks.td.back"] = fractions->text();
    v["locks.td.backTotal"] = total->text();

    lock("CourseNumFLock", fractions, total, perFraction);
    type(total, "4500");
    v["locks.nf.rx"] = perFraction->text();
    type(perFraction, "180");
    v["locks.nf.total"] = total->text();

    lock("CourseRxFLock", perFraction, total, fractions);
    type(fractions, "25");
    v["locks.rx.total"] = total->text();
    type(total, "3600");
    v["locks.rx.n"] = fractions->text();
    EXPECT_EQ(gPlan.courses[0].numFractions, 20);
    EXPECT_DOUBLE_EQ(gPlan.courses[0].RxFrac, 180);
    EXPECT_DOUBLE_EQ(gPlan.courses[0].totalDose, 3600);
    ASSERT_TRUE(alerts_.messages.empty());
    EXPECT_TRUE(guide::SavePicture(
        plan_,
        guide::AreaOf(plan_, {Named("StaticText12"), Named("CourseRxFLock"), Named("InclText"),
                              Named("CourseTitle"), Named("CourseTxPctLabel1"),
                              Named("CourseIncludeCheckBox"), Named("CourseDoseRxPct")}),
        QStringLiteral("locks")));
    guide::ExpectPageMatches(QStringLiteral("Locks.htm"), v);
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
    EXPECT_TRUE(gTissue.includeRepopulation);
    for (int slot : {0, 1}) {
        EXPECT_DOUBLE_EQ(gPlan.courses[static_cast<std::size_t>(slot)].biology.k, 0.9) << slot;
        EXPECT_DOUBLE_EQ(gPlan.courses[static_cast<std::size_t>(slot)].biology.Tk, 21) << slot;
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
    // Late reactions: the makeup the late-reacting tissue (alpha/beta 3, no repopulation) needs.
    // Intended 70 x (1 + 2/3) = 116.67, given 40 x (1 + 2/3) = 66.67, to make up 50.00 Gy3:
    // 15 d (1 + d / 3) = 50, d^2 + 3 d - 10 = 0, d = (-3 + sqrt(9 + 40)) / 2 = 2.00 Gy: the
    // 15 missed fractions of 200 cGy. Late repair is off, so nothing is recovered: "Repair=.00".
    // The acute proposal's 229.4 cGy would give the late tissue 15 x 2.29383 x (1 + 2.29383 / 3)
    // = 34.4075 x 1.764611 = 60.72 Gy3 (15 x 2.294 x 1.764667 = 60.72 from the rounded dose).
    auto* late = gui::Find<QRadioButton>(QStringLiteral("LateBtn"), w);
    auto* acute = gui::Find<QRadioButton>(QStringLiteral("AcuteBtn"), w);
    ASSERT_TRUE(late && acute);
    gui::Click(late);
    gui::Settle();
    auto text = [w](const char* name) {
        const auto* label = gui::Find<QLabel>(QString::fromLatin1(name), w);
        return label ? label->text() : QStringLiteral("(none)");
    };
    v["makeup.late.intendedLabel"] = text("IntendedBEDLabel");
    v["makeup.late.intended"] = text("IntendedBEDText");
    v["makeup.late.delivered"] = text("DeliveredBEDText");
    v["makeup.late.needed"] = text("MakeupBEDText");
    v["makeup.late.proposal"] = text("MakeupCourseInfo");
    EXPECT_EQ(v["makeup.late.needed"], "50.00");
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("makeup-late")));
    gui::Click(acute);
    gui::Settle();
    EXPECT_EQ(text("MakeupCourseInfo"), v["makeup.proposal"]);
    gui::Click(w->OKBtn());
    gui::Settle();
    Refresh();
    v["makeup.c3.start"] = CourseCell(2, 7);
    v["makeup.c3.end"] = CourseCell(2, 8);
    v["makeup.c3.total"] = CourseCell(2, 4);
    v["makeup.c3.acute"] = guide::FirstNumber(CourseCell(2, 10));
    v["makeup.c3.late"] = guide::FirstNumber(CourseCell(2, 11));
    v["makeup.acute"] = guide::FirstNumber(TotalsCell(10));
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-makeup")));
    guide::ExpectPageMatches(QStringLiteral("MissedFractions.htm"), v);
}

// A low-dose-rate implant: two Ir-192 implants of 3000 cGy at 50 cGy/hr. Choosing LDR keeps the
// 200 cGy of the new course with its dose per implant locked, so the time is 200 / 50 = 4.00 hr;
// with the dose rate locked, 3000 cGy takes 3000 / 50 = 60.00 hr, and 2 implants total 6000 cGy.
// BED with the repair half-time 1.5 hr: mu = 0.693 / 1.5 = 0.462 /hr, x = mu T = 27.72, the
// repair factor g = (2 / x) (1 - (1 - e^-x) / x) = 0.0721501 x (1 - 1 / 27.72) = 0.0695473.
// Per implant of D = 30 Gy: acute 30 (1 + 0.0695473 x 30 / 10) = 30 x 1.208642 = 36.259, late
// 30 (1 + 0.0695473 x 30 / 3) = 30 x 1.695473 = 50.864; two implants 72.52 and 101.73 Gy.
TEST_F(GuideExample, ALowDoseRateImplant) {
    Patient();
    gPatient.name = "Nyberg, Ines";
    gPatient.ID = "GY-0233";
    gPatient.site = "Cervix";
    Refresh();
    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton0"), plan_));
    gui::Settle();
    gui::TypeInto(Named<QLineEdit>("CourseTitle"), QStringLiteral("Cervix LDR"));
    ASSERT_TRUE(Choose("CourseTypeMenu", QStringLiteral("LDR")));
    auto* total = Named<QLineEdit>("CourseTD");
    auto* implants = Named<QLineEdit>("CourseNumF");
    auto* dose = Named<QLineEdit>("CourseRxF");
    auto* rate = Named<QLineEdit>("CourseDoseRate");
    auto* hours = Named<QLineEdit>("CourseTime");
    ASSERT_TRUE(total && implants && dose && rate && hours);
    Values v;
    v["ldr.isotope"] = Named<QComboBox>("CourseIsotopeMenu")->currentText();
    v["ldr.thalf"] = Named<QLabel>("CourseThalfLabel")->text();
    v["ldr.rate0"] = rate->text();
    v["ldr.time0"] = hours->text();
    EXPECT_FALSE(total->isEnabled());
    EXPECT_FALSE(dose->isEnabled());
    gui::Click(dose);
    gui::Settle();
    v["ldr.lockHint"] = Named<QTextEdit>("InclText")->toPlainText();
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseDRLock"), plan_));
    gui::Settle();
    EXPECT_FALSE(rate->isEnabled());
    gui::TypeInto(dose, QStringLiteral("3000"));
    gui::Settle();
    v["ldr.time"] = hours->text();
    gui::TypeInto(implants, QStringLiteral("2"));
    gui::Settle();
    v["ldr.total"] = total->text();
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseIncludeCheckBox"), plan_));
    gui::Settle();
    StartOn(0, 4, 13);
    Refresh();
    plan_->SetActiveCourse(0);
    gui::Settle();
    RecordCourse(v, QStringLiteral("ldr.c1"), 0);
    v["ldr.acute"] = guide::FirstNumber(ListCell("TotalsListBox", 0, 10));
    v["ldr.late"] = guide::FirstNumber(ListCell("TotalsListBox", 0, 11));
    EXPECT_EQ(v["ldr.c1.acute"], "72.52");
    EXPECT_EQ(v["ldr.c1.late"], "101.73");
    ASSERT_TRUE(alerts_.messages.empty());
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-ldr")));
    guide::ExpectPageMatches(QStringLiteral("LdrImplant.htm"), v);
}

// A permanent I-125 implant with an initial dose rate of 7 cGy/hr. The half-life of I-125 is
// 1425.6 hr (59.4 days); the total dose is 1.44 x 7 x 1425.6 = 14370.0 cGy. Its days are the
// mean life 1.44 x 59.4 = 85.536 days, 86 whole days: 26 May to 19 Aug 2026. The decay constant
// lambda = 0.693 / 1425.6 = 4.86111e-4 /hr, the repair rate mu = 0.693 / 1.5 = 0.462 /hr,
// R0 = 0.07 Gy/hr, R0 / lambda = 144.00 Gy, RBE 1.4 (I-125):
//   acute: 144 (1.4 + 0.07 / ((0.462 + 0.000486) x 10)) = 144 x (1.4 + 0.0151356) = 203.78 Gy,
//   late:  144 (1.4 + 0.07 / ((0.462 + 0.000486) x 3)) = 144 x (1.4 + 0.0504519) = 208.87 Gy.
TEST_F(GuideExample, APermanentImplant) {
    Patient();
    gPatient.name = "Lind, Oskar";
    gPatient.ID = "PR-1182";
    gPatient.site = "Prostate";
    gPatient.gender = "M";
    Refresh();
    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton0"), plan_));
    gui::Settle();
    gui::TypeInto(Named<QLineEdit>("CourseTitle"), QStringLiteral("Prostate I-125 seeds"));
    ASSERT_TRUE(Choose("CourseTypeMenu", QStringLiteral("Perm")));
    Values v;
    v["perm.isotope"] = Named<QComboBox>("CourseIsotopeMenu")->currentText();
    v["perm.thalf"] = Named<QLabel>("CourseThalfLabel")->text();
    v["perm.rbe"] = Named<QLineEdit>("CourseRBE")->text();
    EXPECT_TRUE(Named("CourseNumF")->isHidden());
    gui::TypeInto(Named<QLineEdit>("CourseDoseRate"), QStringLiteral("7"));
    gui::Settle();
    v["perm.total"] = Named<QLineEdit>("CourseTD")->text();
    ASSERT_TRUE(gui::Click(QStringLiteral("CourseIncludeCheckBox"), plan_));
    gui::Settle();
    StartOn(0, 5, 26);
    Refresh();
    plan_->SetActiveCourse(0);
    gui::Settle();
    RecordCourse(v, QStringLiteral("perm.c1"), 0);
    v["perm.days"] = v["perm.c1.days"];
    EXPECT_EQ(v["perm.total"], "14370.0");
    EXPECT_EQ(v["perm.c1.acute"], "203.78");
    EXPECT_EQ(v["perm.c1.late"], "208.87");
    ASSERT_TRUE(alerts_.messages.empty());
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-perm")));
    guide::ExpectPageMatches(QStringLiteral("PermanentImplant.htm"), v);
}

// The boost example under the TDF model, TDF = 10^-3 n d^1.538 (T / n)^-0.169 with d in cGy and
// T the course's days plus its gap:
//   neck, 25 x 200 cGy in 33 days: 200^1.538 = e^(1.538 x 5.298317) = e^8.148812 = 3459.27;
//     25 x 3459.27 x 10^-3 = 86.482; (33 / 25)^-0.169 = e^(-0.169 x 0.277632) = 0.954164:
//     82.52;
//   boost, 10 x 250 cGy in 15 days after a gap of 2: 250^1.538 = e^(1.538 x 5.521461)
//     = e^8.491967 = 4875.64; 10 x 4875.64 x 10^-3 = 48.756; (17 / 10)^-0.169
//     = e^(-0.169 x 0.530628) = 0.914227: 44.57;
//   the plan: 82.518 + 44.574 = 127.09.
// The equivalent single course of 30 fractions, from Monday 13 April to Friday 22 May (40 days):
// (40 / 30)^-0.169 = e^(-0.169 x 0.287682) = 0.952545; d = (127.09 / (0.03 x 0.952545))^(1 /
// 1.538) = 4447.35^0.650195 = e^(8.400048 x 0.650195) = e^5.461670 = 235.49 cGy: 235.5 cGy, in
// all 30 x 235.49 = 7065 cGy.
TEST_F(GuideExample, APlanInTDF) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    ASSERT_TRUE(Choose("BioModelMenu", QStringLiteral("TDF")));
    plan_->SetActiveCourse(1);
    gui::Settle();
    Values v;
    v["tdf.header"] = Header(10);
    v["tdf.headerLate"] = Header(11);
    RecordCourse(v, QStringLiteral("tdf.c1"), 0);
    RecordCourse(v, QStringLiteral("tdf.c2"), 1);
    v["tdf.c2.gap"] = ListCell("CourseListBox", 1, 13);
    v["tdf.plan"] = guide::FirstNumber(ListCell("TotalsListBox", 0, 10));
    ASSERT_TRUE(alerts_.messages.empty());
    EXPECT_TRUE(guide::SavePicture(plan_, QStringLiteral("plan-tdf")));
    ESCWndw* esc = Show(ESCWndw::Instance());
    auto escText = [esc](const char* name) {
        QWidget* w = gui::FindWidget(QString::fromLatin1(name), esc);
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            return field->text();
        }
        auto* label = qobject_cast<QLabel*>(w);
        return label ? label->text() : QStringLiteral("(none)");
    };
    gui::TypeInto(gui::FindWidget(QStringLiteral("AltNumFractions"), esc), QStringLiteral("30"));
    gui::Settle();
    v["tdf.esc.target"] = escText("AltTargetBED");
    v["tdf.esc.targetLabel"] = escText("TargetLabel");
    v["tdf.esc.match"] = gui::Find<QCheckBox>(QStringLiteral("AltMatchTRCheckBox"), esc)->text();
    v["tdf.esc.rx"] = guide::FirstNumber(escText("AltDosePerFraction"));
    v["tdf.esc.total"] = guide::FirstNumber(escText("AltTotalDose"));
    v["tdf.esc.days"] = escText("AltDaysText");
    EXPECT_TRUE(guide::SavePicture(esc, QStringLiteral("esc-tdf")));
    guide::ExpectPageMatches(QStringLiteral("TdfExample.htm"), v);
}

// The ESC presets over the boost example's late BED of 129.17 Gy3: "EBRT 60 Gy/20" sets 20
// fractions, and the calculator solves their dose: each gives 129.1667 / 20 = 6.45833 Gy
// = d (1 + d / 3), d = 1.5 (-1 + sqrt(1 + 4 x 6.45833 / 3)) = 1.5 x (-1 + 3.100179) = 3.15027 Gy:
// 315.0 cGy, in all 20 x 315.027 = 6300.5 cGy, shown whole: 6301. Then the parameter editor of the
// equivalent course, opened from "Repopulation Settings...", shows the new course's parameters
// (alpha 0.3, Tpot 5, T 1/2 1.5 hr, k 0.1, Tk 28, rest 14 days, TDF exponents 1.538 and -0.169) and
// is left with Cancel.
TEST_F(GuideExample, TheESCPresetsAndTheParameterEditor) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    gAcute = false;
    Refresh();
    ASSERT_TRUE(LoadAltPresetsFromFolder(std::filesystem::path(gPrefs.dataFolder)));
    ESCWndw* esc = Show(ESCWndw::Instance());
    auto text = [](QWidget* window, const char* name) {
        QWidget* w = gui::FindWidget(QString::fromLatin1(name), window);
        if (auto* field = qobject_cast<QLineEdit*>(w)) {
            return field->text();
        }
        if (auto* menu = qobject_cast<QComboBox*>(w)) {
            return menu->currentText();
        }
        auto* label = qobject_cast<QLabel*>(w);
        return label ? label->text() : QStringLiteral("(none)");
    };
    Values v;
    auto* presets = gui::Find<QComboBox>(QStringLiteral("AltPresetMenu"), esc);
    ASSERT_NE(presets, nullptr);
    v["presets.first"] = presets->itemText(0);
    v["presets.count"] = QString::number(presets->count() - 1);
    const int row = presets->findText(QStringLiteral("EBRT 60 Gy/20"));
    ASSERT_GE(row, 0);
    gui::ChoosePopupRow(presets, row);
    gui::Settle();
    v["presets.chosen"] = presets->currentText();
    v["presets.title"] = text(esc, "AltTitle");
    v["presets.modality"] = text(esc, "AltCourseTypemenu");
    v["presets.fractions"] = text(esc, "AltNumFractions");
    v["presets.target"] = text(esc, "AltTargetBED");
    v["presets.rx"] = guide::FirstNumber(text(esc, "AltDosePerFraction"));
    v["presets.total"] = guide::FirstNumber(text(esc, "AltTotalDose"));
    EXPECT_EQ(v["presets.rx"], "315.0");
    EXPECT_TRUE(guide::SavePicture(esc, QStringLiteral("esc-preset")));

    const bool answered = gui::AnswerModal(
        [&] { gui::Click(QStringLiteral("AltBiologyBtn"), esc); },
        [&](QWidget& editor) {
            v["editor.title"] = editor.windowTitle();
            for (const char* name :
                 {"courseName", "LQAlphaField", "LQTpotField", "LQThalfField", "LQkField",
                  "LQTkField", "LQTgapField", "TDFdPower", "TDFTNPower"}) {
                v[QStringLiteral("editor.") + QString::fromLatin1(name)] = text(&editor, name);
            }
            EXPECT_TRUE(guide::SavePicture(&editor, QStringLiteral("parameters")));
            gui::Click(QStringLiteral("PushButton2"), &editor);
        });
    EXPECT_TRUE(answered);
    gui::Settle();
    // Cancel changed nothing.
    EXPECT_EQ(guide::FirstNumber(text(esc, "AltDosePerFraction")), v["presets.rx"]);
    ASSERT_TRUE(alerts_.messages.empty());
    guide::ExpectPageMatches(QStringLiteral("EscPresets.htm"), v);
}

// The plan of the boost example printed: the Document Preview shows its one page, and the Print
// button's dialog (answered here with a PDF file) writes that page.
TEST_F(GuideExample, PrintingThePlanAndAPDF) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    InstallPrinting();
    gPrinterSetup = PrinterSetup::MakeDefault();
    Values v;
    const QAction* print = MenuAction(QStringLiteral("FilePrint"));
    ASSERT_NE(print, nullptr);
    // The caption as the menu shows it: its access key's mark is drawn as an underline.
    v["print.menu"] = print->text().remove(QRegularExpression(QStringLiteral("&(?!&)")));
    v["print.key"] = print->shortcut().toString(QKeySequence::PortableText);
    ASSERT_TRUE(gui::Click(QStringLiteral("PreviewBtn"), plan_));
    gui::Settle();
    PreviewWndw* preview = PreviewWndw::Existing();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(gui::WaitExposed(preview));
    gui::Settle();
    v["print.previewTitle"] = preview->windowTitle();
    auto* documents = gui::Find<QComboBox>(QStringLiteral("DocumentMenu"), preview);
    ASSERT_NE(documents, nullptr);
    v["print.document"] = documents->currentText();
    QStringList rows;
    for (int row = 0; row < documents->count(); ++row) {
        rows << documents->itemText(row);
    }
    v["print.documents"] = rows.join(QStringLiteral(", "));
    v["print.pages"] = gui::Find<QLabel>(QStringLiteral("NumPagesText"), preview)->text().trimmed();
    // The whole width of the page in the picture.
    preview->resize(preview->width() + 120, preview->height() + 200);
    gui::Settle();
    EXPECT_TRUE(guide::SavePicture(preview, QStringLiteral("preview")));

    FakePrintDialogs::Answers answers;
    answers.pdfFile = home_.filePath(QStringLiteral("Berg-plan.pdf"));
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    ASSERT_TRUE(gui::Click(QStringLiteral("PrintBtn"), plan_));
    gui::Settle();
    PrintDialogs::SetForTests(nullptr);
    EXPECT_EQ(answers.printCalls, 1);
    v["print.dialogPages"] = QString::number(answers.lastPageCount);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {answers.pdfFile});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    static const QRegularExpression pages(QStringLiteral("Pages:\\s*(\\d+)"));
    v["print.pdfPages"] = pages.match(said).captured(1);
    EXPECT_EQ(v["print.pdfPages"], "1") << said.toStdString();
    ASSERT_TRUE(alerts_.messages.empty());
    guide::ExpectPageMatches(QStringLiteral("Printing.htm"), v);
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
    gui::DesktopClick(may, Qt::ShiftModifier, QPoint(5 * 32 + 16, 32 + 4 * 32 + 16));
    gui::Settle();
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2026, 5, 29)));
    v["cal.c2.skipEnd"] = CourseCell(1, 8);
    v["cal.c2.days"] = CourseCell(1, 9);
    // The boost (18 May to 2 June) shares no day with the neck course (13 April to 15 May).
    const auto* sequence = gui::Find<QLabel>(QStringLiteral("CourseSequence"), w);
    v["cal.c2.sequence"] = sequence ? sequence->text() : QStringLiteral("(none)");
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
    gui::DesktopClick(list->viewport(), {}, cell.center());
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
        gPlan.courses[static_cast<std::size_t>(slot)].include = false;
    }
    Course(0, "Prostate", 20, 300, 5, 26);
    Refresh();
    gui::Click(plan_->Control<QPushButton>("SaveBtn"));
    gui::Settle();
    ASSERT_EQ(alerts_.messages.size(), 2u);
    PatientDatabaseWndw* w = Show(PatientDatabaseWndw::Instance());
    EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("database")));
    VelquinPrefsWndw1* prefs = Show(VelquinPrefsWndw1::Instance());
    v["db.local.page"] =
        PrefsPageShowing(prefs, {QStringLiteral("Server:"), QStringLiteral("Local database file:"),
                                 QStringLiteral("Browse...")});
    v["db.remote.page"] = PrefsPageShowing(
        prefs, {QStringLiteral("Server:"), QStringLiteral("Host:"), QStringLiteral("Port:"),
                QStringLiteral("Username:"), QStringLiteral("Password:"),
                QStringLiteral("Remote database:"), QStringLiteral("Connect")});
    gui::Click(prefs->Control<QPushButton>("CancelButton"));
    gui::Settle();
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
    QListWidget* pages = w->Control<QListWidget>("ListBox1");
    for (int page : {0, 1, 2, 3, 6}) {
        gui::Click(pages->viewport(), pages->visualItemRect(pages->item(page)).center());
        gui::Settle();
        EXPECT_TRUE(guide::SavePicture(w, QStringLiteral("prefs-%1").arg(page)));
    }
    // The pages the guide sends the user to, found by the captions it names there.
    Values mail;
    mail["mail.server.page"] =
        PrefsPageShowing(w, {QStringLiteral("Server:"), QStringLiteral("Port:"),
                             QStringLiteral("Authenticate"), QStringLiteral("Security:")});
    mail["mail.schedule.page"] = PrefsPageShowing(
        w, {QStringLiteral("From:"), QStringLiteral("Send at:"), QStringLiteral("Look ahead:"),
            QStringLiteral("Subject:"), QStringLiteral("Enable")});
    guide::ExpectPageMatches(QStringLiteral("EmailSchedules.htm"), mail);
    Values prefs;
    prefs["prefs.localization.page"] = PrefsPageShowing(
        w, {QStringLiteral("Clinic:"), QStringLiteral("Holidays:"), QStringLiteral("Std. week:"),
            QStringLiteral("Data folder:"), QStringLiteral("Patients folder:"),
            QStringLiteral("Makeup warning (%):"), QStringLiteral("NTT file:")});
    guide::ExpectPageMatches(QStringLiteral("Preferences.htm"), prefs);
    gui::Click(w->Control<QPushButton>("CancelButton"));
    gui::Settle();
}

// Working by keyboard: the File menu's keys, Tab from the course title in reading order, every
// window reached as the page says, by key presses alone, and Esc, which ends the preferences as
// Cancel.
TEST_F(GuideDatabase, WorkingByKeyboard) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Refresh();
    App app;
    AddAppMenuHandlers(app);
    int guides = 0;
    ShellServices services;
    services.showLocalUserGuide = [&] { ++guides; };
    SetShellServices(services);
    WindowRegistry::SetFactory(AppWindow::Preview, &PreviewWndw::Create);
    // A page set up already, so that the preview asks for none.
    gPrinterSetup = PrinterSetup::MakeDefault();
    Values v;
    for (const char* name :
         {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FilePrint", "FileQuit", "HelpLocal"}) {
        const QAction* action = MenuAction(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        v[QStringLiteral("keys.") + QString::fromLatin1(name)] =
            action->text().remove(QLatin1Char('&'));
        v[QStringLiteral("keys.") + QString::fromLatin1(name) + QStringLiteral(".key")] =
            action->shortcut().toString(QKeySequence::PortableText);
    }
    plan_->activateWindow();
    ASSERT_TRUE(gui::WaitActive(plan_));
    ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton0"), plan_));
    gui::Settle();
    QWidget* title = Named("CourseTitle");
    title->setFocus();
    gui::Settle();
    // Where the focus goes, named by what each control shows, its caption or its choice, or
    // else by the name a screen reader reads.
    QStringList visited;
    for (int press = 0; press < 7; ++press) {
        gui::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
        gui::Settle();
        QWidget* focus = QApplication::focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            visited << button->text();
        } else if (auto* menu = qobject_cast<QComboBox*>(focus)) {
            visited << menu->currentText();
        } else {
            visited << (focus ? focus->accessibleName() : QStringLiteral("(none)"));
        }
    }
    v["keys.tab"] = visited.join(QStringLiteral(", "));
    EXPECT_EQ(QApplication::focusWidget(), Named("CourseTDLock"));
    // Shift+Tab walks the same way back.
    for (int press = 0; press < 7; ++press) {
        gui::KeyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        gui::Settle();
    }
    EXPECT_EQ(QApplication::focusWidget(), title);

    // The keys of a menu item as the page gives them: Alt with the menu's letter, then the item's.
    const auto letterOf = [](const QString& caption) {
        return QKeySequence::mnemonic(caption).toString(QKeySequence::PortableText).mid(4);
    };
    const auto menuKeys = [&](const char* menu, const char* item) {
        const QAction* action = MenuAction(QString::fromLatin1(item));
        const auto* shown = plan_->findChild<QMenu*>(QString::fromLatin1(menu));
        if (!action || !shown) {
            return QStringLiteral("(no item)");
        }
        return QStringLiteral("Alt+") + letterOf(shown->title()) + QStringLiteral(", ") +
               letterOf(action->text());
    };
    // Follows keys ("Alt+W, M") from the plan window: Alt and the menu's letter open the menu
    // (openMenu), the item's letter chooses it (choose, which runs no events of its own: a
    // dialog it opens is answered from the dialog's own loop).
    const auto openMenu = [&](const QString& keys) -> QWidget* {
        plan_->activateWindow();
        EXPECT_TRUE(gui::WaitActive(plan_));
        const QString menuLetter = keys.split(QStringLiteral(", ")).value(0).mid(4);
        gui::DesktopKey(QApplication::focusWidget() ? QApplication::focusWidget() : plan_,
                        menuLetter.at(0).unicode(), Qt::AltModifier);
        gui::Settle();
        QWidget* open = QApplication::activePopupWidget();
        EXPECT_NE(open, nullptr) << keys.toStdString() << ": no menu opened";
        return open;
    };
    const auto choose = [](QWidget* menu, const QString& keys) {
        const QString item = keys.split(QStringLiteral(", ")).value(1);
        if (menu && !item.isEmpty()) {
            gui::KeyClick(menu, item.at(0).unicode(), {}, item.toLower());
        }
    };
    const auto press = [&](const QString& keys) {
        choose(openMenu(keys), keys);
        gui::Settle();
    };
    const struct {
        const char* item;
        AppWindow window;
        bool modal;
    } windows[] = {
        {"WindowESCCalculator", AppWindow::ESC, false},
        {"WindowCourseCalendar", AppWindow::Calendar, false},
        {"WindowPatientDatabase", AppWindow::PatientDatabase, false},
        {"WindowDocumentPreview", AppWindow::Preview, false},
        {"WindowBEDGraphs", AppWindow::Plot, false},
        {"WindowVelquin", AppWindow::Plan, false},
        {"WindowMakeup", AppWindow::Makeup, true},
        {"WindowTolerance", AppWindow::Tolerance, true},
    };
    // Ends a dialog by Esc; true when it was shown modal over the plan window.
    const auto escape = [&](QWidget& dialog) {
        const bool over = dialog.isVisible() && dialog.isModal() && dialog.parentWidget() == plan_;
        gui::KeyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        return over;
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.item);
        const QString keys = menuKeys("WindowMenu", w.item);
        v[QStringLiteral("keys.window.") + QString::fromLatin1(w.item)] = keys;
        if (w.modal) {
            bool over = false;
            gui::ModalOptions options;
            options.find = [&] { return WindowRegistry::Existing(w.window); };
            // The dialog opens once the menu has closed, on the next turn of the event loop.
            options.delayMs = 200;
            QWidget* menu = openMenu(keys);
            EXPECT_TRUE(gui::AnswerModal(
                [&] {
                    choose(menu, keys);
                    gui::Settle();
                },
                [&](QWidget& dialog) { over = escape(dialog); }, options));
            gui::Settle();
            EXPECT_TRUE(over);
            continue;
        }
        press(keys);
        QWidget* shown = WindowRegistry::Existing(w.window);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(gui::WaitActive(shown));
        if (shown != plan_) {
            shown->hide();
        }
    }
    // The windows that open from a button of their window: Tab to it, Space.
    const auto fromButton = [&](QWidget* window, const char* button) {
        window->activateWindow();
        EXPECT_TRUE(gui::WaitActive(window));
        QWidget* target = gui::FindWidget(QString::fromLatin1(button), window);
        for (int presses = 0; presses < 150 && target && QApplication::focusWidget() != target;
             ++presses) {
            gui::KeyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                          Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), target) << button;
        bool shown = false;
        EXPECT_TRUE(gui::AnswerModal(
            [&] { gui::KeyClick(QApplication::focusWidget(), Qt::Key_Space); },
            [&](QWidget& dialog) {
                shown = dialog.isVisible();
                gui::KeyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog,
                              Qt::Key_Escape);
            }))
            << button;
        EXPECT_TRUE(shown) << button;
        gui::Settle();
    };
    fromButton(plan_, "PatientInfoBtn");
    fromButton(plan_, "StdBiologyBtn");
    QWidget* esc = WindowRegistry::Get(AppWindow::ESC);
    esc->show();
    fromButton(esc, "AltBiologyBtn");
    esc->hide();
    QWidget* graphs = WindowRegistry::Get(AppWindow::Plot);
    graphs->show();
    fromButton(graphs, "SettingsBtn");
    graphs->hide();
    // The date picker, from the makeup window opened by its keys.
    gui::ModalOptions makeupWindow;
    makeupWindow.find = [] { return WindowRegistry::Existing(AppWindow::Makeup); };
    makeupWindow.delayMs = 200;
    const QString makeupKeys = menuKeys("WindowMenu", "WindowMakeup");
    QWidget* windowMenu = openMenu(makeupKeys);
    EXPECT_TRUE(gui::AnswerModal(
        [&] {
            choose(windowMenu, makeupKeys);
            gui::Settle();
        },
        [&](QWidget& makeup) {
            fromButton(&makeup, "ChooseDateButton");
            escape(makeup);
        },
        makeupWindow));

    // F1 opens the guide; Alt+F, R the preferences, which Esc ends as Cancel.
    plan_->activateWindow();
    ASSERT_TRUE(gui::WaitActive(plan_));
    gui::DesktopKey(QApplication::focusWidget(), Qt::Key_F1);
    gui::Settle();
    EXPECT_EQ(guides, 1);
    gPrefs.clinicName = "Lakeside Radiation Oncology";
    v["keys.menu.FilePreferences"] = menuKeys("FileMenu", "FilePreferences");
    press(v["keys.menu.FilePreferences"]);
    QPointer<VelquinPrefsWndw1> prefs = VelquinPrefsWndw1::Instance();
    ASSERT_TRUE(prefs && prefs->isVisible());
    ASSERT_TRUE(gui::WaitActive(prefs));
    auto* clinic = gui::Find<QLineEdit>(QStringLiteral("clinicName"), prefs);
    ASSERT_NE(clinic, nullptr);
    gui::TypeInto(clinic, QStringLiteral("Typed and abandoned"));
    gui::KeyClick(clinic, Qt::Key_Escape);
    gui::Settle();
    EXPECT_TRUE(!prefs || !prefs->isVisible());
    EXPECT_EQ(gPrefs.clinicName, "Lakeside Radiation Oncology");
    SetShellServices({});
    guide::ExpectPageMatches(QStringLiteral("Keyboard.htm"), v);
}

// Setting a start date by keyboard, by key presses alone: Course 2 chosen in the plan window by
// Tab and Space, the calendar opened from the Window menu, Tab to May 2026, whose ring is on the
// boost's first day, Monday 18 May. Down and Space start the boost on Monday 25 May, which
// Memorial Day (closed) moves on to Tuesday 26 May: ten fractions Monday to Friday, 26 May to
// Monday 8 June. Right four times and Shift+Space make Friday 29 May a skip day: 26 to 28 May
// and 1 to 5, 8 and 9 June, ending on Tuesday 9 June.
TEST_F(GuideExample, SettingAStartDateByKeyboard) {
    Patient();
    Course(0, "Neck, both sides", 25, 200, 4, 13);
    Course(1, "Primary boost", 10, 250, 5, 18);
    Refresh();
    plan_->activateWindow();
    ASSERT_TRUE(gui::WaitActive(plan_));
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        gui::DesktopKey(focus ? focus : QApplication::activeWindow(), key, modifiers);
        gui::Settle();
    };
    const auto tabTo = [&press](const char* name) {
        for (int n = 0; n < 80 && !(QApplication::focusWidget() &&
                                    QApplication::focusWidget()->objectName() == name);
             ++n) {
            press(Qt::Key_Tab);
        }
        ASSERT_TRUE(QApplication::focusWidget()) << name;
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
    };
    // The application's menu commands, which the Window menu's items run.
    App app;
    AddAppMenuHandlers(app);
    tabTo("BevelButton1");
    press(Qt::Key_Space);
    EXPECT_EQ(gPlan.courseIndex, 1);
    OpenFromWindowMenuByKeys(QStringLiteral("Course Calendar"));
    CalendarWndw* w = CalendarWndw::Existing();
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_TRUE(gui::WaitActive(w));
    tabTo("Calendar1");
    EXPECT_EQ(w->year1, 2026);
    EXPECT_EQ(w->month1, 5);
    EXPECT_EQ(w->dayCursor, MakeDate(2026, 5, 18));
    Values v;
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(gPlan.courses[1].startDate, MakeDate(2026, 5, 26));
    v["kbcal.start"] = CourseCell(1, 7);
    v["kbcal.end"] = CourseCell(1, 8);
    for (int n = 0; n < 4; ++n) {
        press(Qt::Key_Right);
    }
    press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2026, 5, 29)));
    EXPECT_EQ(gPlan.courses[1].startDate, MakeDate(2026, 5, 26));
    v["kbcal.skipEnd"] = CourseCell(1, 8);
    EXPECT_TRUE(guide::SavePicture(
        w, guide::AreaOf(w, {w->Control("Calendar1"), w->Control("Month1Holidays")}),
        QStringLiteral("calendar-keyboard")));
    guide::ExpectSectionMatches(QStringLiteral("Keyboard.htm"),
                                QStringLiteral("start-date-by-keyboard"), v);
}

// Troubleshooting: the database page's defaults, a server that refuses on Velquin's default
// port 4430 (nothing listens there on this computer: the test servers take ports from the
// ephemeral range, above 32767), and a plan file that is not a plan.
TEST_F(GuideDatabase, Troubleshooting) {
    Patient();
    Refresh();
    Values v;
    VelquinPrefsWndw1* prefs = Show(VelquinPrefsWndw1::Instance());
    auto field = [prefs](const char* name) {
        return gui::Find<QLineEdit>(QString::fromLatin1(name), prefs);
    };
    auto label = [prefs](const char* name) {
        auto* l = gui::Find<QLabel>(QString::fromLatin1(name), prefs);
        return l ? l->text() : QStringLiteral("(none)");
    };
    ASSERT_TRUE(field("databasePort") && field("databaseHost"));
    v["trouble.port"] = field("databasePort")->text();
    v["trouble.local"] = label("Connection");
    // The caption as the button shows it: its access key's mark is drawn as an underline.
    v["trouble.connect"] = gui::Find<QPushButton>(QStringLiteral("DatabaseConnectBtn"), prefs)
                               ->text()
                               .remove(QRegularExpression(QStringLiteral("&(?!&)")));
    gui::TypeInto(field("databaseHost"), QStringLiteral("127.0.0.1"));
    gui::TypeInto(field("databaseTimeout"), QStringLiteral("5"));
    auto* server = gui::Find<QComboBox>(QStringLiteral("DatabaseMenu"), prefs);
    ASSERT_NE(server, nullptr);
    v["trouble.remote"] = server->itemText(1);
    gui::ChoosePopupRow(server, 1);
    gui::Settle();
    v["trouble.pending"] = label("Connection");
    v["trouble.connect.page"] = PrefsPageShowing(prefs, {QStringLiteral("Connect")});
    v["trouble.server.page"] =
        PrefsPageShowing(prefs, {QStringLiteral("Server:"), QStringLiteral("Authenticate")});
    v["trouble.from.page"] = PrefsPageShowing(prefs, {QStringLiteral("From:")});
    ASSERT_TRUE(alerts_.messages.empty());
    ASSERT_TRUE(gui::Click(QStringLiteral("DatabaseConnectBtn"), prefs));
    gui::Settle();
    ASSERT_EQ(alerts_.messages.size(), 1u);
    v["trouble.refused"] = QString::fromStdString(alerts_.messages[0]);
    v["trouble.after"] = label("Connection");
    EXPECT_TRUE(guide::SavePicture(prefs, QStringLiteral("prefs-refused")));
    gui::Click(QStringLiteral("CancelButton"), prefs);
    gui::Settle();
    EXPECT_EQ(gPrefs.databaseLocation, 0);

    const QString damaged = home_.filePath(QStringLiteral("Berg, Hanna_HN-0417.vqn"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a plan, cut off by a full disk");
    }
    // The plan on screen has changes: Open asks first, and Discard lets the file be chosen.
    gui::Dialogs dialogs;
    dialogs.buttons.push_back(DialogButton::Alternate);
    dialogs.openFiles.push_back(damaged);
    ASSERT_TRUE(gui::TriggerMenuItem(plan_, QStringLiteral("FileOpen")));
    gui::Settle();
    ASSERT_EQ(alerts_.messages.size(), 2u);
    v["trouble.damaged"] = QString::fromStdString(alerts_.messages[1]);
    ASSERT_FALSE(dialogs.asked.empty());
    v["trouble.unsaved"] = QString::fromStdString(dialogs.asked[0].message);
    EXPECT_EQ(gPatient.name, "Berg, Hanna");
    guide::ExpectPageMatches(QStringLiteral("Troubleshooting.htm"), v);
}

} // namespace
