// The course editor on the real plan window: typing into the dose fields under each lock, the
// implant fields, the arrows, the lock buttons, the modality rules of the panel, the course
// buttons and menus, the standard titles and the course clipboard.
#include "PlanWindowFixture.h"
#include "RecordingPaintDevice.h"
#include "VelquinWndwProbe.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"

#include "base/UserAlerts.h"
#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "plan/PlanReport.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/RegimenClass.h"
#include "support/Alerts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class CourseEditorTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        alerts_.Install();
        gPlan.courseIndex = 0;
        window_->SetActiveCourse(0);
        Settle();
        beeps_ = 0;
    }
    void TearDown() override {
        alerts_.Remove();
        VelquinWndw::SetControlKeyProbeForTests({});
        PlanWindowTest::TearDown();
    }

    RegimenClass& Course(int slot = -1) {
        return gPlan.courses[static_cast<std::size_t>(slot < 0 ? gPlan.courseIndex : slot)];
    }

    // Replaces the field's text by typing, as a user who selected it all would.
    void TypeInto(QLineEdit* field, const QString& text) {
        field->selectAll();
        gui::Type(field, text);
        Settle();
    }

    void Click(QWidget* control) {
        gui::Click(control);
        Settle();
    }

    // A row chosen from a popup menu, as the desktop reports the user's choice.
    void Choose(QComboBox* menu, int row) {
        gui::Press(menu);
        menu->setCurrentIndex(row);
        emit menu->activated(row);
        menu->hidePopup();
        Settle();
    }

    // The active course shown anew, with every field written from it.
    void ShowCourse() {
        window_->SetActiveCourse(gPlan.courseIndex);
        Settle();
    }

    gui::Alerts alerts_{gui::Alerts::Later{}};
    int& beeps_ = alerts_.beeps;
};

} // namespace

// --- Dose and fraction fields with their lock rules ----------------------------------------------

TEST_F(CourseEditorTest, TotalDoseLockedDividesTheLockedTotalAndShowsFractionsTimesDose) {
    // A new course, included: 6000 cGy in 30 fractions of 200 cGy, total dose locked.
    Course().include = true;
    ShowCourse();
    ASSERT_EQ(Course().EBRTLockedField, 0);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "6000.0");
    EXPECT_FALSE(window_->Control<QLineEdit>("CourseTD")->isEnabled());

    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "25"); // 6000 / 25 = 240
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), "240.0");
    EXPECT_DOUBLE_EQ(Course().RxFrac, 240);
    EXPECT_DOUBLE_EQ(Course().totalDose, 6000);

    // Typed key by key: "1" gives 999 fractions, "18" 6000 / 18 = 333, "180" 6000 / 180 = 33.3,
    // truncated: each divides the locked 6000, never the total an earlier key left.
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "180");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "33");
    EXPECT_EQ(Course().numFractions, 33);
    // The total shown, listed and summed is the dose behind the BED: 33 x 180 = 5940.
    EXPECT_DOUBLE_EQ(Course().totalDose, 5940);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5940.0");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), "5940.0");
    EXPECT_EQ(window_->Control<PlanListBox>("TotalsListBox")->item(0, 4)->text(), "5940.0");
    EXPECT_TRUE(window_->Control<QLabel>("AbsDoseInNumDays")->text().startsWith("5940 cGy in "));
    // Shown again, the course keeps both the shown total and the locked one.
    ShowCourse();
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5940.0");
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "200"); // 6000 / 200 = 30
    EXPECT_EQ(Course().numFractions, 30);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "6000.0");

    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "0");
    EXPECT_DOUBLE_EQ(Course().RxFrac, 0);
    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "30");
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "0");
    EXPECT_EQ(Course().numFractions, 0);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(CourseEditorTest, FractionsOrDosePerFractionLockedRecomputeTheOther) {
    Click(window_->Control<QRadioButton>("CourseNumFLock"));
    ASSERT_EQ(Course().EBRTLockedField, 1);
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "180"); // 30 x 180
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5400.0");
    TypeInto(window_->Control<QLineEdit>("CourseTD"), "6600"); // 6600 / 30
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), "220.0");
    EXPECT_EQ(Course().numFractions, 30);

    Click(window_->Control<QRadioButton>("CourseRxFLock"));
    ASSERT_EQ(Course().EBRTLockedField, 2);
    TypeInto(window_->Control<QLineEdit>("CourseRxF"),
             "200"); // locked: the field is disabled, nothing changes
    EXPECT_DOUBLE_EQ(Course().RxFrac, 220);
    Course().RxFrac = 200;
    ShowCourse();
    TypeInto(window_->Control<QLineEdit>("CourseTD"),
             "5100"); // 5100 / 200 = 25.5, truncated: 25 x 200
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "25");
    EXPECT_DOUBLE_EQ(Course().totalDose, 5000);
    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "28"); // 28 x 200
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5600.0");
}

TEST_F(CourseEditorTest, PrescriptionIsodoseScalesTheDosePerFraction) {
    TypeInto(window_->Control<QLineEdit>("CourseDoseRxPct"), "80");
    ASSERT_DOUBLE_EQ(Course().doseRxPct, 80);
    // Treated dose per fraction = 1.25 x Rx dose; 6000 / 30 = 200 treated -> 160 at the Rx.
    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "30");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), "160.0");
    EXPECT_EQ(window_->Control<QLabel>("CourseRxF2Label")->text(), "Dose/frac = 200.0 cGy");
    Click(window_->Control<QRadioButton>("CourseNumFLock"));
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "160"); // 30 x 160 x 100 / 80
    EXPECT_NEAR(Course().totalDose, 6000, 1e-9);
    // 5400 / (180 x 1.25 = 225) = 24 exactly, not 23 by a rounding hair.
    Click(window_->Control<QRadioButton>("CourseRxFLock"));
    Course().RxFrac = 180;
    ShowCourse();
    TypeInto(window_->Control<QLineEdit>("CourseTD"), "5400");
    EXPECT_EQ(Course().numFractions, 24);
}

TEST_F(CourseEditorTest, RefusedTextBeepsAndShowsTheCourseValueAgain) {
    struct Case {
        const char* field;
        QString text;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"CourseNumF", "2.5", "30"},     {"CourseNumF", "", "30"},
        {"CourseNumF", "1000", "30"},    {"CourseTD", "", "6000.0"},
        {"CourseRxF", "-5", "200.0"},    {"CourseRBE", "x", "1.00"},
        {"CourseDoseRate", "", "50.00"}, {"CourseTime", "1.2.3", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text.toStdString());
        auto* field = Find<QLineEdit>(c.field);
        const int before = beeps_;
        // A paste reaches the field without a key of its own.
        field->selectAll();
        field->insert(c.text);
        Settle();
        EXPECT_EQ(beeps_, before + 1);
        EXPECT_EQ(field->text(), c.shown);
    }
    EXPECT_EQ(Course().numFractions, 30);
    EXPECT_DOUBLE_EQ(Course().totalDose, 6000);
    EXPECT_DOUBLE_EQ(Course().RxFrac, 200);
    EXPECT_DOUBLE_EQ(Course().RBE, 1.0);
}

TEST_F(CourseEditorTest, IsodosesRefuseZeroAndKeepTheTypedText) {
    for (const char* name : {"CourseDoseRxPct", "CourseDoseTxPct"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QLineEdit>(name);
        const int before = beeps_;
        TypeInto(field, "0");
        EXPECT_EQ(beeps_, before + 1);
        EXPECT_EQ(field->text(), "0");
        field->selectAll();
        gui::KeyClick(field, Qt::Key_Backspace);
        Settle();
        EXPECT_EQ(beeps_, before + 2);
        EXPECT_EQ(field->text(), "");
    }
    EXPECT_DOUBLE_EQ(Course().doseRxPct, 100);
    EXPECT_DOUBLE_EQ(Course().doseTxPct, 100);
    EXPECT_EQ(window_->Control<QLabel>("CourseRxF2Label")->text(), "Dose/frac = 200.0 cGy");
}

TEST_F(CourseEditorTest, ARefusedKeyMarksTheFieldOnlyForItsOwnInput) {
    gui::KeyPress(window_->Control<QLineEdit>("CourseNumF"), Qt::Key_A, {}, "a");
    EXPECT_TRUE(window_->InputArmed());
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "30");
    gui::KeyRelease(window_->Control<QLineEdit>("CourseNumF"), Qt::Key_A, {}, "a");
    Settle();
    EXPECT_FALSE(window_->InputArmed());
    // A later write from the program is no edit: the course keeps its 30 fractions.
    window_->Control<QLineEdit>("CourseNumF")->setText("12");
    EXPECT_EQ(Course().numFractions, 30);
    // The refused key is heard.
    EXPECT_EQ(beeps_, 1);
}

TEST_F(CourseEditorTest, TreatedIsodoseRescalesTheTotalDose) {
    Course().numFractions = 25;
    Course().totalDose = 5000;
    ShowCourse();
    TypeInto(window_->Control<QLineEdit>("CourseDoseTxPct"), "105"); // 25 x 200 x 1.05
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5250.0");
    TypeInto(window_->Control<QLineEdit>("CourseDoseTxPct"), "100");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5000.0");
    TypeInto(window_->Control<QLineEdit>("CourseDoseTxPct"),
             "250"); // stored unbounded: 25 x 200 x 2.5
    EXPECT_DOUBLE_EQ(Course().doseTxPct, 250);
    EXPECT_DOUBLE_EQ(Course().totalDose, 12500);
}

// The regression of the stale flag: a press in a field must not make the next course's values,
// written into that field, an edit of the next course.
TEST_F(CourseEditorTest, SelectingAnotherCourseAfterAPressInAFieldChangesNoCourse) {
    RegimenClass& second = Course(1);
    second.totalDose = 6000;
    second.numFractions = 26;
    second.RxFrac = 230; // not 6000 / 26: an edit of its fractions would change it
    second.EBRTLockedField = 0;
    gui::Press(window_->Control<QLineEdit>("CourseNumF"));
    gui::Release(window_->Control<QLineEdit>("CourseNumF"));
    gui::Click(window_->Control<QPushButton>("BevelButton1"));
    Settle();
    ASSERT_EQ(gPlan.courseIndex, 1);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "26");
    EXPECT_DOUBLE_EQ(second.RxFrac, 230);
    EXPECT_EQ(second.numFractions, 26);
    EXPECT_DOUBLE_EQ(Course(0).RxFrac, 200);
    EXPECT_EQ(Course(0).numFractions, 30);
}

TEST_F(CourseEditorTest, ATypedTotalIsShownAsFractionsTimesDoseOnceTheCourseIsShownAgain) {
    Click(window_->Control<QRadioButton>("CourseRxFLock"));
    TypeInto(window_->Control<QLineEdit>("CourseTD"),
             "5100"); // 25 fractions of 200: the course's total is 5000
    EXPECT_DOUBLE_EQ(Course(0).totalDose, 5000);
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), "5000.0");
    gui::Click(window_->Control<QPushButton>("BevelButton2"));
    gui::Click(window_->Control<QPushButton>("BevelButton0"));
    Settle();
    EXPECT_DOUBLE_EQ(Course(0).totalDose, 5000);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "5000.0");
}

// The field shows what the course holds once the typing ends, so that it never disagrees with
// the course list: 5100 cGy typed under a locked 200 cGy per fraction is 25 fractions, 5000 cGy.
TEST_F(CourseEditorTest, ATypedTotalIsShownAsTheCourseHoldsItOnceTheTypingEnds) {
    Click(window_->Control<QRadioButton>("CourseRxFLock"));
    QLineEdit* total = window_->Control<QLineEdit>("CourseTD");
    TypeInto(total, "5100");
    // While the typing goes on the field keeps it: "5", "51" and "510" were on the way.
    EXPECT_EQ(total->text(), "5100");
    EXPECT_DOUBLE_EQ(Course().totalDose, 5000);
    gui::KeyClick(total, Qt::Key_Return);
    Settle();
    EXPECT_EQ(total->text(), "5000.0");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "25");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), "5000.0");
    // A total the dose per fraction divides is shown as typed, in the field's format.
    TypeInto(total, "5600");
    gui::KeyClick(total, Qt::Key_Return);
    Settle();
    EXPECT_EQ(total->text(), "5600.0");
    EXPECT_EQ(Course().numFractions, 28);

    // By keyboard alone: the focus in the field, the total typed, Tab to the next control.
    window_->activateWindow();
    Settle();
    total->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), total);
    TypeInto(total, "5100");
    EXPECT_EQ(total->text(), "5100");
    gui::KeyClick(total, Qt::Key_Tab);
    Settle();
    EXPECT_NE(QApplication::focusWidget(), total);
    EXPECT_EQ(total->text(), "5000.0");
    EXPECT_EQ(Course().numFractions, 25);
    EXPECT_EQ(beeps_, 0);
}

// A typed total that the lock cannot give in whole fractions is refused once the typing ends:
// the beep, a message that says why, and the course keeps every figure. A course of 0 fractions
// never comes of a typed total. The course starts at 6000 cGy in 30 fractions of 200 cGy,
// included: acute BED 60 x (1 + 2/10) = 72.00, late 60 x (1 + 2/3) = 100.00.
TEST_F(CourseEditorTest, ATotalTheLockCannotGiveIsRefusedAndTheCourseKeepsItsFigures) {
    const struct {
        const char* what;
        int32_t lock;
        int32_t fractions; // the course's count before the typing
        double RxFrac;     // and its dose per fraction
        const char* typed;
        const char* total; // what the fields and the course list show afterwards
        const char* count;
        const char* perFraction;
        const char* acuteBED;
        const char* lateBED;
        const char* told; // the start of the message, or nullptr for none
    } cases[] = {
        // 3000 / 30 = 100 per fraction: acute 30 x 1 x (1 + 1/10) = 33, late 30 x (1 + 1/3) = 40.
        {"# fractions locked at 30", LockedField::Fractions, 30, 200, "3000", "3000.0", "30",
         "100.0", "33.00  LQ", "40.00  LQ", nullptr},
        // A total of 0 would leave the 30 locked fractions no dose: refused as under the other
        // lock, and the course keeps 6000 cGy.
        {"# fractions locked at 30, 0", LockedField::Fractions, 30, 200, "0", "6000.0", "30",
         "200.0", "72.00  LQ", "100.00  LQ",
         "A total dose of 0 cGy gives the 30 fractions that are locked no dose. Type a total dose "
         "above 0, or the dose per fraction. The course keeps 6000.0 cGy in 30 fractions."},
        // 0 fractions of 200 cGy: nothing to spread a total over; the dose per fraction stays.
        {"# fractions locked at 0", LockedField::Fractions, 0, 200, "3000", "0.0", "0", "200.0",
         "0.00  LQ", "0.00  LQ", "The total dose cannot be given in fractions: the number of "},
        // 5100 / 200 = 25.5, 25 whole fractions, 5000 cGy: acute 50 x 1.2 = 60, late 50 x 5/3.
        {"Rx fraction locked at 200, 5100", LockedField::DosePerFraction, 30, 200, "5100", "5000.0",
         "25", "200.0", "60.00  LQ", "83.33  LQ", nullptr},
        // 150 / 200 = 0.75: no whole fraction.
        {"Rx fraction locked at 200, 150", LockedField::DosePerFraction, 30, 200, "150", "6000.0",
         "30", "200.0", "72.00  LQ", "100.00  LQ",
         "A total dose of 150 cGy is less than one fraction of 200.0 cGy, the dose per fraction "
         "that is locked. The course keeps 6000.0 cGy in 30 fractions."},
        {"Rx fraction locked at 200, 0", LockedField::DosePerFraction, 30, 200, "0", "6000.0", "30",
         "200.0", "72.00  LQ", "100.00  LQ", "A total dose of 0 cGy is less than one "},
        {"Rx fraction locked at 0", LockedField::DosePerFraction, 30, 0, "3000", "0.0", "30", "0.0",
         "0.00  LQ", "0.00  LQ", "The total dose cannot be given in fractions: the dose "},
        // A lock code no Lock button writes (a crafted document): no lock takes the total.
        {"nothing locked", 3, 30, 200, "3000", "6000.0", "30", "200.0", "72.00  LQ", "100.00  LQ",
         "The total dose cannot be given: neither the number of fractions nor the dose per "},
    };
    QLineEdit* total = window_->Control<QLineEdit>("CourseTD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Course().Init(0, CourseStart::OfProgram(0, gPrefs));
        Course().include = true;
        Course().EBRTLockedField = c.lock;
        Course().numFractions = c.fractions;
        Course().RxFrac = c.RxFrac;
        Course().totalDose = c.fractions * c.RxFrac;
        ShowCourse();
        window_->HandleTRChanged();
        Settle();
        alerts_.Clear();
        ASSERT_TRUE(total->isEnabled());

        TypeInto(total, c.typed);
        gui::KeyClick(total, Qt::Key_Return);
        Settle();
        EXPECT_EQ(total->text(), c.total);
        EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), c.count);
        EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), c.perFraction);
        EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), c.total);
        EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 5)->text(), c.count);
        EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 10)->text(), c.acuteBED);
        EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 11)->text(), c.lateBED);
        if (c.told) {
            ASSERT_EQ(alerts_.messages.size(), 1u);
            EXPECT_EQ(alerts_.messages[0].rfind(c.told, 0), 0u) << alerts_.messages[0];
            EXPECT_EQ(beeps_, 1);
            EXPECT_EQ(Course().EBRTLockedField, c.lock);
        } else {
            EXPECT_TRUE(alerts_.messages.empty());
            EXPECT_EQ(beeps_, 0);
        }
        EXPECT_GT(Course().numFractions + (c.fractions == 0 ? 1 : 0), 0);
    }
}

// The total's arrows stop at the last whole fraction of a locked dose per fraction.
TEST_F(CourseEditorTest, TheTotalsArrowsStopAtOneFractionOfALockedDosePerFraction) {
    Click(window_->Control<QRadioButton>("CourseRxFLock"));
    TypeInto(window_->Control<QLineEdit>("CourseTD"), "200"); // one fraction of 200
    ASSERT_EQ(Course().numFractions, 1);
    gui::KeyClick(window_->Control<QLineEdit>("CourseTD"), Qt::Key_Return);
    Settle();
    beeps_ = 0;
    // 190 cGy would be no whole fraction of 200 cGy.
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Down();
    Settle();
    EXPECT_EQ(Course().numFractions, 1);
    EXPECT_DOUBLE_EQ(Course().totalDose, 200);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "200.0");
    EXPECT_EQ(beeps_, 1);
    EXPECT_TRUE(alerts_.messages.empty());
    // Up: one fraction more, 2 x 200 cGy.
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Up();
    Settle();
    EXPECT_EQ(Course().numFractions, 2);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "400.0");
}

// --- Every arrow under every lock ----------------------------------------------------------

struct ArrowCase {
    const char* name;
    const char* lock;   // the Lock button pressed
    const char* arrows; // the arrows clicked
    bool up;
    // What the course holds afterwards, worked out by hand from 6000 cGy in 30 x 200 cGy.
    const char* total;
    const char* fractions;
    const char* perFraction;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class PrescriptionArrows : public CourseEditorTest,
                           public ::testing::WithParamInterface<ArrowCase> {};

// One click shows in the field, the course list and the printed page what the course holds.
TEST_P(PrescriptionArrows, ShowWhatTheCourseHoldsAfterTheStep) {
    const ArrowCase& c = GetParam();
    Course().include = true;
    Click(window_->Control<QRadioButton>(c.lock));
    ShowCourse();
    ASSERT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "6000.0");
    auto* arrows = window_->Control<UpDownArrows>(c.arrows);
    ASSERT_TRUE(arrows->isVisible() && arrows->isEnabled()) << c.arrows;
    if (c.up) {
        emit arrows->Up();
    } else {
        emit arrows->Down();
    }
    Settle();
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), QString::fromLatin1(c.total));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), QString::fromLatin1(c.fractions));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), QString::fromLatin1(c.perFraction));
    auto* list = window_->Control<PlanListBox>("CourseListBox");
    EXPECT_EQ(list->item(0, 4)->text(), QString::fromLatin1(c.total));
    EXPECT_EQ(list->item(0, 5)->text(), QString::fromLatin1(c.fractions));
    EXPECT_EQ(list->item(0, 6)->text(), QString::fromLatin1(c.perFraction));
    // "Absolute dose" sums the included course in whole cGy.
    const QString absolute = window_->Control<QLabel>("AbsDoseInNumDays")->text();
    EXPECT_TRUE(absolute.startsWith(QString::fromLatin1(c.total).chopped(2) + " cGy in "))
        << absolute.toStdString();
    RecordingPaintDevice page(612, 792);
    {
        QPainter g(&page);
        PlanReport::DrawPage(g, 0, 0, 612, 792, 1, 1);
    }
    const std::vector<QString> lines = page.Lines();
    for (const QString& line :
         {QStringLiteral("Total dose|%1 cGy").arg(QString::fromLatin1(c.total)),
          QStringLiteral("# fractions|%1").arg(QString::fromLatin1(c.fractions)),
          QStringLiteral("Rx fraction|%1 cGy").arg(QString::fromLatin1(c.perFraction))}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
            << line.toStdString() << " is not on the page";
    }
    EXPECT_EQ(beeps_, 0);
}

// 6000 cGy in 30 x 200 cGy. Total locked: 6000 / 31 = 193.5, 6000 / 29 = 206.9; 6000 / 201 gives
// 29 whole fractions, 29 x 201 = 5829; 6000 / 199 gives 30, 30 x 199 = 5970. Fractions locked:
// 6020 / 30 = 200.7, 5980 / 30 = 199.3; 30 x 201 = 6030, 30 x 199 = 5970. Dose per fraction
// locked: one fraction more or fewer, 31 x 200 = 6200, 29 x 200 = 5800.
INSTANTIATE_TEST_SUITE_P(
    EveryLock, PrescriptionArrows,
    ::testing::Values(ArrowCase{"TotalLocked_FractionsUp", "CourseTDLock", "CourseNumFArrows", true,
                                "6000.0", "31", "193.5"},
                      ArrowCase{"TotalLocked_FractionsDown", "CourseTDLock", "CourseNumFArrows",
                                false, "6000.0", "29", "206.9"},
                      ArrowCase{"TotalLocked_PerFractionUp", "CourseTDLock", "CourseRxFArrows",
                                true, "5829.0", "29", "201.0"},
                      ArrowCase{"TotalLocked_PerFractionDown", "CourseTDLock", "CourseRxFArrows",
                                false, "5970.0", "30", "199.0"},
                      ArrowCase{"FractionsLocked_TotalUp", "CourseNumFLock", "CourseTDArrows", true,
                                "6020.0", "30", "200.7"},
                      ArrowCase{"FractionsLocked_TotalDown", "CourseNumFLock", "CourseTDArrows",
                                false, "5980.0", "30", "199.3"},
                      ArrowCase{"FractionsLocked_PerFractionUp", "CourseNumFLock",
                                "CourseRxFArrows", true, "6030.0", "30", "201.0"},
                      ArrowCase{"FractionsLocked_PerFractionDown", "CourseNumFLock",
                                "CourseRxFArrows", false, "5970.0", "30", "199.0"},
                      ArrowCase{"PerFractionLocked_TotalUp", "CourseRxFLock", "CourseTDArrows",
                                true, "6200.0", "31", "200.0"},
                      ArrowCase{"PerFractionLocked_TotalDown", "CourseRxFLock", "CourseTDArrows",
                                false, "5800.0", "29", "200.0"},
                      ArrowCase{"PerFractionLocked_FractionsUp", "CourseRxFLock",
                                "CourseNumFArrows", true, "6200.0", "31", "200.0"},
                      ArrowCase{"PerFractionLocked_FractionsDown", "CourseRxFLock",
                                "CourseNumFArrows", false, "5800.0", "29", "200.0"}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

// --- Implant fields
// -------------------------------------------------------------------------------

TEST_F(CourseEditorTest, LowDoseRateImplantFollowsItsLock) {
    Choose(window_->Control<QComboBox>("CourseTypeMenu"), 4); // LDR
    ASSERT_EQ(Course().type, CourseType::LDR);
    ASSERT_EQ(Course().LDRLockedField, 2);
    TypeInto(window_->Control<QLineEdit>("CourseDoseRate"), "50"); // time = 200 / 50
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTime")->text(), "4.00");
    TypeInto(window_->Control<QLineEdit>("CourseNumF"), "2"); // total = 2 x 200
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "400.0");

    Click(window_->Control<QRadioButton>("CourseDRLock"));
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "200"); // time = 200 / 50
    EXPECT_DOUBLE_EQ(Course().time, 4);
    TypeInto(window_->Control<QLineEdit>("CourseTime"), "5"); // Rx dose = 5 x 50
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), "250.0");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "500.0");

    Click(window_->Control<QRadioButton>("CourseTimeLock"));
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "240"); // rate = 240 / 5
    EXPECT_EQ(window_->Control<QLineEdit>("CourseDoseRate")->text(), "48.00");
    TypeInto(window_->Control<QLineEdit>("CourseDoseRate"), "60"); // Rx dose = 5 x 60
    EXPECT_DOUBLE_EQ(Course().RxFrac, 300);
    EXPECT_DOUBLE_EQ(Course().totalDose, 600);
}

TEST_F(CourseEditorTest, PermanentImplantTotalFollowsDoseRateAndSource) {
    Choose(window_->Control<QComboBox>("CourseTypeMenu"),
           5); // Perm, with I-125 (half-life 1425.6 h)
    ASSERT_EQ(Course().type, CourseType::Perm);
    // The modality change gives the implant its total at once: 1.44 x 50 x 1425.6 = 102643.2.
    EXPECT_NEAR(Course().totalDose, 102643.2, 1e-6);
    TypeInto(window_->Control<QLineEdit>("CourseDoseRate"), "5"); // 1.44 x 5 x 1425.6 = 10264.32
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "10264.3");
    EXPECT_DOUBLE_EQ(Course().RBE, 1.4);
    Choose(window_->Control<QComboBox>("CourseIsotopeMenu"),
           1); // Pd-103: 17.0 days = 408 h -> 1.44 x 5 x 408
    EXPECT_EQ(Course().isotope, 103);
    EXPECT_DOUBLE_EQ(Course().RBE, 1.9);
    EXPECT_DOUBLE_EQ(Course().doseRate, 5);
    EXPECT_EQ(window_->Control<QLabel>("CourseThalfLabel")->text(), "17.0 days");
}

// A permanent implant calculated at 90 % of its prescription: its total and its BED are both of
// the dose there, as for every other modality.
TEST_F(CourseEditorTest, PermanentImplantTotalAndBEDAreOfTheCalculationPoint) {
    Course().include = true;
    Choose(window_->Control<QComboBox>("CourseTypeMenu"), 5); // Perm, I-125, RBE 1.4
    TypeInto(window_->Control<QLineEdit>("CourseDoseRate"), "7");
    TypeInto(window_->Control<QLineEdit>("CourseDoseTxPct"), "90");
    // 6.3 cGy/h at the calculation point: 1.44 x 6.3 x 1425.6 = 12933.0432 cGy; acute BED
    // (alpha/beta 10, repair half-time 1.5 h) 129.6 x (1.4 + 0.063 / 4.62486111) = 183.21 Gy.
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "12933.0");
    EXPECT_NEAR(Course().AcuteBED, 183.20541517763294, 1e-9);
    EXPECT_EQ(window_->Control<PlanListBox>("TotalsListBox")->item(0, 10)->text(), "183.21");
}

// Each choice made on a new course (I-125, 6000 cGy in 30 x 200, 50 cGy/h over 0 h).
// The popup's rows name the modality each row gives the course.
TEST_F(CourseEditorTest, ModalityRowsNameTheModalityTheyGive) {
    const QComboBox* menu = window_->Control<QComboBox>("CourseTypeMenu");
    ASSERT_EQ(menu->count(), kCourseTypeMenuRows);
    for (int row = 0; row < menu->count(); ++row) {
        const std::optional<CourseType> type = CourseTypeOfMenuRow(row);
        ASSERT_TRUE(type.has_value()) << row;
        EXPECT_EQ(menu->itemText(row).toStdString(), CourseTypeName(*type)) << row;
    }
}

TEST_F(CourseEditorTest, ModalityChoiceSetsTypeRadionuclideRBEAndTotal) {
    struct Case {
        int row;
        int type;
        int64_t isotope;
        double rbe;
        QString total;
        QString time;
    };
    const std::vector<Case> cases = {
        {1, 5, 125, 1.0, "6000.0", "0.00"},
        {2, 1, 125, 1.0, "6000.0", "0.00"},
        // A permanent seed is no HDR or LDR source: Ir-192, RBE 1.
        {3, 2, 192, 1.0, "6000.0", "0.00"},
        // 30 implants of 200 cGy; 200 / 50 = 4 h, so dose, rate and time agree.
        {4, 3, 192, 1.0, "6000.0", "4.00"},
        // 1.44 x 50 x 1425.6 = 102643.2
        {5, 4, 125, 1.4, "102643.2", "0.00"},
        {0, 0, 125, 1.0, "6000.0", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Course().Init(0, CourseStart::OfProgram(0, gPrefs));
        Course().include = true;
        ShowCourse();
        Choose(window_->Control<QComboBox>("CourseTypeMenu"), c.row);
        EXPECT_EQ(StoredCode(Course().type), c.type);
        EXPECT_EQ(Course().isotope, c.isotope);
        EXPECT_DOUBLE_EQ(Course().RBE, c.rbe);
        EXPECT_EQ(window_->Control<QLineEdit>("CourseRBE")->text(), QString::number(c.rbe, 'f', 2));
        EXPECT_EQ(window_->Control<QComboBox>("CourseTypeMenu")->currentIndex(), c.row);
        EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), c.total);
        EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), c.total);
        EXPECT_EQ(window_->Control<QLineEdit>("CourseTime")->text(), c.time);
    }
}

// A permanent implant of 8 x 200 cGy whose total 17860.2 cGy followed its dose rate, made HDR:
// the total becomes 8 x 200 = 1600, the dose behind the BED, and the source Ir-192.
TEST_F(CourseEditorTest, PermanentImplantMadeHDRTakesTheTotalOfItsFractions) {
    Course().include = true;
    Course().type = CourseType::Perm;
    Course().numFractions = 8;
    Course().doseRate = 17860.2 / (1.44 * 1425.6);
    ShowCourse();
    ASSERT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "17860.2");
    Choose(window_->Control<QComboBox>("CourseTypeMenu"), 3);
    EXPECT_EQ(Course().type, CourseType::HDR);
    EXPECT_DOUBLE_EQ(Course().totalDose, 1600);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "1600.0");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 4)->text(), "1600.0");
    EXPECT_TRUE(window_->Control<QLabel>("AbsDoseInNumDays")->text().startsWith("1600 cGy in "));
    EXPECT_EQ(Course().isotope, 192);
    EXPECT_EQ(window_->Control<QComboBox>("CourseIsotopeMenu")->currentText(), "Ir-192");
}

// A boost of 2 x 500 cGy made HDR on a course that held I-125: it is computed with Ir-192 and
// RBE 1, late BED (alpha/beta 3) 10 x (1 + 5 / 3) = 26.67 Gy3, not with the seed's RBE 1.4.
TEST_F(CourseEditorTest, HDRBoostIsComputedWithItsIridiumSource) {
    Course().include = true;
    Course().numFractions = 2;
    Course().RxFrac = 500;
    ShowCourse();
    Choose(window_->Control<QComboBox>("CourseTypeMenu"), 3);
    EXPECT_EQ(Course().isotope, 192);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRBE")->text(), "1.00");
    EXPECT_NEAR(Course().LateBED, 26.6667, 1e-4);
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 11)->text(), "26.67  LQ");
    // Choosing I-125 for the HDR course by hand is the user's to make.
    Choose(window_->Control<QComboBox>("CourseIsotopeMenu"), 3);
    EXPECT_EQ(Course().isotope, 125);
    EXPECT_DOUBLE_EQ(Course().RBE, 1.4);
}

// --- Availability of the fields by modality and lock
// ----------------------------------------------

TEST_F(CourseEditorTest, EachModalityShowsAndEnablesItsOwnFields) {
    // shown: visible and enabled; locked: visible, disabled; off: hidden and disabled.
    enum State { Off, Shown, Locked };
    struct Case {
        int type;
        int ebrtLock;
        int ldrLock;
        State td, nf, rxf, dr, time;
        bool bid, isotope, week;
    };
    const std::vector<Case> cases = {
        {0, 0, 2, Locked, Shown, Shown, Off, Off, true, false, true},
        {0, 1, 2, Shown, Locked, Shown, Off, Off, true, false, true},
        {5, 2, 2, Shown, Shown, Locked, Off, Off, true, false, true},
        {1, 0, 2, Locked, Shown, Shown, Off, Off, true, false, true},
        {2, 2, 2, Shown, Shown, Locked, Off, Off, true, true, true},
        {3, 0, 2, Off, Shown, Locked, Shown, Shown, false, true, false},
        {3, 0, 3, Off, Shown, Shown, Locked, Shown, false, true, false},
        {3, 0, 4, Off, Shown, Shown, Shown, Locked, false, true, false},
        {4, 0, 2, Off, Off, Off, Shown, Off, false, true, false},
    };
    auto expectState = [this](const char* field, const char* arrows, State state) {
        SCOPED_TRACE(field);
        auto* edit = Find<QLineEdit>(field);
        auto* steps = Find<UpDownArrows>(arrows);
        if (std::string(field) != "CourseTD") {
            EXPECT_EQ(edit->isHidden(), state == Off);
        }
        EXPECT_EQ(edit->isEnabled(), state == Shown);
        EXPECT_EQ(steps->isHidden(), state == Off);
        EXPECT_EQ(steps->isEnabled(), state == Shown);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " locks " + std::to_string(c.ebrtLock) +
                     "/" + std::to_string(c.ldrLock));
        Course().type = CourseType{c.type};
        Course().EBRTLockedField = c.ebrtLock;
        Course().LDRLockedField = c.ldrLock;
        VelquinWndwProbe::ShowLocks(*window_);
        expectState("CourseTD", "CourseTDArrows", c.td);
        expectState("CourseNumF", "CourseNumFArrows", c.nf);
        expectState("CourseRxF", "CourseRxFArrows", c.rxf);
        expectState("CourseDoseRate", "CourseDRArrows", c.dr);
        expectState("CourseTime", "CourseTimeArrows", c.time);
        EXPECT_FALSE(window_->Control<QLineEdit>("CourseTD")->isHidden());
        // A locked field is read-only too, so no input reaches it while locked.
        EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->isReadOnly(), c.td != Shown);
        for (const char* name : {"CourseNumF", "CourseRxF", "CourseDoseRate", "CourseTime"}) {
            SCOPED_TRACE(name);
            auto* field = Find<QLineEdit>(name);
            EXPECT_EQ(field->isReadOnly(),
                      field == window_->Control<QLineEdit>("CourseNumF")       ? c.nf == Locked
                      : field == window_->Control<QLineEdit>("CourseRxF")      ? c.rxf == Locked
                      : field == window_->Control<QLineEdit>("CourseDoseRate") ? c.dr == Locked
                                                                               : c.time == Locked);
        }
        EXPECT_EQ(window_->Control<QCheckBox>("CourseBIDCheckBox")->isHidden(), !c.bid);
        EXPECT_EQ(window_->Control<QComboBox>("CourseIsotopeMenu")->isHidden(), !c.isotope);
        EXPECT_EQ(window_->Control<QLabel>("CourseThalfLabel")->isHidden(), !c.isotope);
        EXPECT_EQ(window_->Control<QComboBox>("CourseTxDaysPerWkMenu")->isHidden(), !c.week);
        // The checked lock button names the course's lock.
        if (c.type == 3) {
            EXPECT_TRUE((c.ldrLock == 2   ? window_->Control<QRadioButton>("CourseRxFLock")
                         : c.ldrLock == 3 ? window_->Control<QRadioButton>("CourseDRLock")
                                          : window_->Control<QRadioButton>("CourseTimeLock"))
                            ->isChecked());
        } else if (c.type != 4) {
            EXPECT_TRUE((c.ebrtLock == 0   ? window_->Control<QRadioButton>("CourseTDLock")
                         : c.ebrtLock == 1 ? window_->Control<QRadioButton>("CourseNumFLock")
                                           : window_->Control<QRadioButton>("CourseRxFLock"))
                            ->isChecked());
        }
        EXPECT_EQ(window_->Control<QRadioButton>("CourseNumFLock")->isHidden(),
                  c.type == 3 || c.type == 4);
        EXPECT_EQ(window_->Control<QRadioButton>("CourseDRLock")->isHidden(), c.type != 3);
    }
}

TEST_F(CourseEditorTest, StereotacticCourseOfManyFractionsIsMarked) {
    Course().type = CourseType::SRS;
    Course().numFractions = 5;
    VelquinWndwProbe::ShowLocks(*window_);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->palette().color(QPalette::Base),
              QColor(kCourseColors[0].r, kCourseColors[0].g, kCourseColors[0].b));
    Course().numFractions = 6;
    VelquinWndwProbe::ShowLocks(*window_);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->palette().color(QPalette::Base),
              QColor(255, 128, 128));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->palette().color(QPalette::Text),
              QColor(255, 255, 255));
    Course().type = CourseType::EBRT;
    VelquinWndwProbe::ShowLocks(*window_);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->palette().color(QPalette::Text),
              QColor(4, 4, 4));
}

TEST_F(CourseEditorTest, DosePerFractionWarningOutlivesTheRefresh) {
    // Acute alpha/beta 10 with the automatic DT: 2 x 10 = 20 Gy, so the limit is 2000 cGy.
    Click(window_->Control<QRadioButton>("CourseNumFLock"));
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "2000");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->palette().color(QPalette::Text),
              QColor(0xC0, 0x40, 0x40));
    TypeInto(window_->Control<QLineEdit>("CourseRxF"), "1999.9");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->palette().color(QPalette::Text),
              QColor(4, 4, 4));
}

// --- Arrows
// ---------------------------------------------------------------------------------------

TEST_F(CourseEditorTest, ArrowsStepWithinTheirBounds) {
    Click(window_->Control<QRadioButton>("CourseNumFLock")); // total dose free
    bool control = false;
    VelquinWndw::SetControlKeyProbeForTests([&control] { return control; });

    Course().totalDose = 10;
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Down();
    EXPECT_DOUBLE_EQ(Course().totalDose, 0);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "0.0");
    control = true;
    Course().totalDose = 150;
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Down();
    EXPECT_DOUBLE_EQ(Course().totalDose, 50);
    EXPECT_DOUBLE_EQ(Course().RxFrac, 50.0 / 30); // the field's rule ran: 50 cGy / 30
    control = false;
    Course().totalDose = 99990;
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Up();
    emit window_->Control<UpDownArrows>("CourseTDArrows")->Up();
    EXPECT_DOUBLE_EQ(Course().totalDose, 99999.9);
    EXPECT_FALSE(window_->InputArmed());

    Click(window_->Control<QRadioButton>("CourseTDLock"));
    control = true;
    Course().numFractions = 3;
    emit window_->Control<UpDownArrows>("CourseNumFArrows")->Down();
    EXPECT_EQ(Course().numFractions, 0);
    Course().numFractions = 997;
    emit window_->Control<UpDownArrows>("CourseNumFArrows")->Up();
    EXPECT_EQ(Course().numFractions, 999);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "999");

    Course().RBE = 998.8;
    emit window_->Control<UpDownArrows>("CourseRBEArrows")->Up();
    EXPECT_DOUBLE_EQ(Course().RBE, 999);
    control = false;
    Course().RBE = 0.05;
    emit window_->Control<UpDownArrows>("CourseRBEArrows")->Down();
    EXPECT_DOUBLE_EQ(Course().RBE, 0);

    control = true;
    Course().doseRxPct = 3;
    emit window_->Control<UpDownArrows>("CourseDoseRxPctArrows")->Down();
    EXPECT_DOUBLE_EQ(Course().doseRxPct, 1);
    Course().doseTxPct = 198;
    emit window_->Control<UpDownArrows>("CourseDoseTxPctArrows")->Up();
    EXPECT_DOUBLE_EQ(Course().doseTxPct, 200);
}

TEST_F(CourseEditorTest, DoseRateStepsByTheTenthForAPermanentImplant) {
    struct Case {
        int type;
        bool control;
        double after; // from 50
    };
    for (const Case& c : std::vector<Case>{{4, false, 50.1},
                                           {4, true, 50.5},
                                           {3, false, 51},
                                           {3, true, 55},
                                           {0, false, 51},
                                           {5, true, 55}}) {
        SCOPED_TRACE(std::to_string(c.type) + (c.control ? " with Control" : ""));
        VelquinWndw::SetControlKeyProbeForTests([&c] { return c.control; });
        Course().type = CourseType{c.type};
        Course().doseRate = 50;
        emit window_->Control<UpDownArrows>("CourseDRArrows")->Up();
        EXPECT_NEAR(Course().doseRate, c.after, 1e-12);
    }
}

// --- Lock buttons, BID, course buttons, menus and boxes
// --------------------------------------------

TEST_F(CourseEditorTest, LockButtonsSetOnlyTheirOwnLockField) {
    // An LDR course, whose editor offers the dose per fraction, time and dose rate locks; its
    // external beam lock (the fractions) is kept for a change of modality.
    Course().type = CourseType::LDR;
    Course().EBRTLockedField = LockedField::Fractions;
    Course().LDRLockedField = LockedField::DoseRate;
    VelquinWndwProbe::ShowLocks(*window_);
    auto* rxfLock = window_->Control<QRadioButton>("CourseRxFLock");
    auto* timeLock = window_->Control<QRadioButton>("CourseTimeLock");
    auto* drLock = window_->Control<QRadioButton>("CourseDRLock");
    for (QRadioButton* lock : {rxfLock, timeLock, drLock}) {
        ASSERT_TRUE(lock->isEnabled() && lock->isVisibleTo(window_))
            << lock->objectName().toStdString();
    }
    ASSERT_TRUE(drLock->isChecked());

    // Each click locks its own field of the LDR course and leaves the other lock alone.
    const struct {
        QRadioButton* button;
        int ldrLock;
    } clicks[] = {{rxfLock, LockedField::DosePerFraction},
                  {timeLock, LockedField::Time},
                  {drLock, LockedField::DoseRate},
                  {timeLock, LockedField::Time}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button->objectName().toStdString());
        Click(click.button);
        EXPECT_TRUE(click.button->isChecked());
        EXPECT_EQ(Course().LDRLockedField, click.ldrLock);
        EXPECT_EQ(Course().EBRTLockedField, LockedField::Fractions);
        EXPECT_FALSE(window_->InputArmed());
    }

    // A refresh that checks a lock button changes no lock, nor does its action run without a
    // press on the button.
    drLock->setChecked(true);
    drLock->click();
    rxfLock->click();
    EXPECT_EQ(Course().LDRLockedField, LockedField::Time);
    EXPECT_EQ(Course().EBRTLockedField, LockedField::Fractions);
}

TEST_F(CourseEditorTest, BoxesTakeTheirNewStateAndRefreshesChangeNothing) {
    Click(window_->Control<QCheckBox>("CourseBIDCheckBox"));
    EXPECT_TRUE(Course().BID);
    const int bidDays = Course().numDays;
    Click(window_->Control<QCheckBox>("CourseBIDCheckBox"));
    EXPECT_FALSE(Course().BID);
    EXPECT_NE(Course().numDays, bidDays); // 30 fractions: 15 treatment days BID, 30 once daily

    Click(window_->Control<QCheckBox>("CourseIncludeCheckBox"));
    EXPECT_TRUE(Course().include);
    EXPECT_TRUE(window_->Control<QTextEdit>("InclText")
                    ->toPlainText()
                    .startsWith("BEDn from Course 1 will be"));
    Click(window_->Control<QCheckBox>("CourseSimCheckBox"));
    EXPECT_TRUE(Course().simulation);
    EXPECT_TRUE(window_->Control<QTextEdit>("InclText")
                    ->toPlainText()
                    .startsWith("Course 1 is included as a simulation"));
    Click(window_->Control<QCheckBox>("CoursePlanCheckBox"));
    EXPECT_TRUE(Course().planComplete);

    // The keyboard's space bar counts like a click.
    window_->Control<QCheckBox>("CourseIncludeCheckBox")->setFocus();
    gui::KeyClick(window_->Control<QCheckBox>("CourseIncludeCheckBox"), Qt::Key_Space, {}, " ");
    Settle();
    EXPECT_FALSE(Course().include);

    window_->Control<QCheckBox>("CourseBIDCheckBox")->setChecked(true);
    window_->Control<QCheckBox>("CourseIncludeCheckBox")->setChecked(true);
    Settle();
    EXPECT_FALSE(Course().BID);
    EXPECT_FALSE(Course().include);
}

TEST_F(CourseEditorTest, CourseButtonsMakeTheirCourseActiveAndBold) {
    EXPECT_TRUE(window_->Control<QPushButton>("BevelButton0")->font().bold());
    Course(4).include = true;
    Click(window_->Control<QPushButton>("BevelButton4"));
    EXPECT_EQ(gPlan.courseIndex, 4);
    EXPECT_TRUE(window_->Control<QPushButton>("BevelButton4")->font().bold());
    EXPECT_FALSE(window_->Control<QPushButton>("BevelButton0")->font().bold());
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTitle")->text(), "Course #5");
    EXPECT_EQ(window_->Control<QTextEdit>("InclText")->toPlainText(),
              "BEDn from Course 5 will be summed with BEDn from other included courses in the "
              "calculation of total BED.");
    Click(window_->Control<QPushButton>("BevelButton7"));
    EXPECT_TRUE(window_->Control<QTextEdit>("InclText")
                    ->toPlainText()
                    .startsWith("Course 8 is currently NOT included in scheduling"));
}

TEST_F(CourseEditorTest, TreatmentWeekLaysTheFractionsAgain) {
    const int fiveDays = Course().numDays; // 30 fractions in six weeks: about 40 days
    Choose(window_->Control<QComboBox>("CourseTxDaysPerWkMenu"), 2);
    EXPECT_EQ(Course().TxDaysPerWk, 3);
    // On three days a week the same 30 fractions take ten weeks, four more than before.
    EXPECT_GE(Course().numDays, fiveDays + 4 * 7 - 3);
    EXPECT_EQ(window_->Control<QComboBox>("CourseTxDaysPerWkMenu")->currentIndex(), 2);
}

TEST_F(CourseEditorTest, PanelShowsDocumentValuesOutsideTheMenusWithoutFailing) {
    Course().type = CourseType{12};
    Course().TxDaysPerWk = 9;
    Course().isotope = 1LL << 40;
    Course().sequence = 7;
    EXPECT_NO_THROW(VelquinWndwProbe::ShowCourseControls(*window_));
    EXPECT_EQ(window_->Control<QComboBox>("CourseTypeMenu")->currentIndex(), 0);
    EXPECT_EQ(window_->Control<QComboBox>("CourseIsotopeMenu")->currentIndex(), 10);
    EXPECT_EQ(window_->Control<QComboBox>("CourseTxDaysPerWkMenu")->currentIndex(), -1);
    EXPECT_EQ(window_->Control<QLabel>("CourseSequence")->text(), "?");
}

TEST_F(CourseEditorTest, HalfLifeTexts) {
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{103, "17.0 days"},
                                           {125, "59.4 days"},
                                           {192, "73.8 days"},
                                           {106, "1.023 years"},
                                           {60, "5.271 years"},
                                           {137, "30 years"},
                                           {226, "1600 years"}}) {
        Course().isotope = c.code;
        VelquinWndwProbe::ShowHalfLife(*window_);
        EXPECT_EQ(window_->Control<QLabel>("CourseThalfLabel")->text(), c.text) << c.code;
    }
}

TEST_F(CourseEditorTest, IsotopeMenuRows) {
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 125), 3);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 226), 9);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 999), 10);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 0), 10);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 124), 10);
}

TEST_F(CourseEditorTest, CalcNumFractionsReachesTheTarget) {
    // 60 / 2 = 30 fractions' worth of dose, / (1 + 2 / 10) = 25.
    EXPECT_EQ(CalcNumFractions(60, 0, 200, 1, 10), 25);
    EXPECT_EQ(CalcNumFractions(60, 0, 200, 1, 0), 30);
    EXPECT_EQ(CalcNumFractions(60, 0, 0, 1, 10), 0);
    EXPECT_EQ(CalcNumFractions(60, 0, 200, 0, 0), 0);
}

// --- Standard titles
// --------------------------------------------------------------------------------

TEST_F(CourseEditorTest, StandardTitleRenamesTheActiveCourse) {
    PopupArrow* arrow = window_->Control<PopupArrow>("CourseTitlePopupArrow");
    QStringList heads;
    QString pick = "Boost 1";
    arrow->runMenu = [&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* head : menu.actions()) {
            heads << head->text();
            for (QAction* item : head->menu()->actions()) {
                if (item->text() == pick && !chosen) {
                    chosen = item;
                }
            }
        }
        return chosen;
    };
    const double bed = Course().AcuteBED;
    gui::Press(arrow);
    Settle();
    EXPECT_EQ(heads, QStringList({"Course #", "External Beam", "Boosts", "Radiosurgery",
                                  "Brachytherapy", "Planning", "Misc"}));
    EXPECT_EQ(Course().name, "Boost 1");
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTitle")->text(), "Boost 1");
    EXPECT_DOUBLE_EQ(Course().AcuteBED, bed);
    EXPECT_FALSE(window_->InputArmed());

    pick = "Course #3";
    gui::Press(arrow);
    Settle();
    EXPECT_EQ(Course(0).name, "Course #3");
    EXPECT_EQ(gPlan.courseIndex, 0);

    // A choice without the arrow's own press changes nothing.
    QAction stray("Primary");
    arrow->menuAction(&stray);
    EXPECT_EQ(Course(0).name, "Course #3");
}

// --- Clipboard
// ----------------------------------------------------------------------------------------

class ClipboardTest : public CourseEditorTest {};

TEST_F(ClipboardTest, PasteBeforeAnyCopyDoesNothing) {
    EXPECT_FALSE(window_->HandleMenuItem("EditPasteCourse"));
    EXPECT_EQ(Course().name, "Course #1");
}

TEST_F(ClipboardTest, CopyAndPasteIntoAnotherSlotKeepsTheSlotsNumberAndColour) {
    Course(0).name = "Primary";
    Course(0).include = true;
    Course(0).numFractions = 25;
    Course(0).RxFrac = 240;
    EXPECT_TRUE(window_->HandleMenuItem("EditCopyCourse"));
    EXPECT_EQ(gCourseClipboard.name, "Primary");
    Click(window_->Control<QPushButton>("BevelButton1"));
    EXPECT_TRUE(window_->HandleMenuItem("EditPasteCourse"));
    Settle();
    EXPECT_EQ(Course(1).name, "copy of Primary");
    EXPECT_EQ(Course(1).numFractions, 25);
    EXPECT_DOUBLE_EQ(Course(1).RxFrac, 240);
    EXPECT_TRUE(Course(1).include);
    EXPECT_EQ(Course(1).courseNum, 1);
    EXPECT_EQ(Course(1).bColor, kCourseColors[1]);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "25");
    EXPECT_TRUE(window_->HandleMenuItem("EditPasteCourse"));
    EXPECT_EQ(Course(1).name, "copy of Primary");
}

// Cut and Paste move a course under its own title, through the Edit menu: a second paste
// of it, or a paste of a copied course, is a copy and titled as one.
TEST_F(ClipboardTest, APasteThatMovesKeepsTheTitle) {
    Click(window_->Control<QPushButton>("BevelButton2"));
    Course(2).name = "Course #3";
    Course(2).include = true;
    Course(2).numFractions = 8;
    Settle();
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditCutCourse"));
    Settle();
    EXPECT_FALSE(Course(2).include);
    Click(window_->Control<QPushButton>("BevelButton4"));
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditPasteCourse"));
    Settle();
    EXPECT_EQ(Course(4).name, "Course #3");
    EXPECT_EQ(Course(4).numFractions, 8);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTitle")->text(), "Course #3");
    Click(window_->Control<QPushButton>("BevelButton5"));
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditPasteCourse"));
    Settle();
    EXPECT_EQ(Course(5).name, "copy of Course #3");
    // Cut again from the moved course, then copied: the copy's paste is a copy.
    Click(window_->Control<QPushButton>("BevelButton4"));
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditCutCourse"));
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditCopyCourse"));
    Click(window_->Control<QPushButton>("BevelButton7"));
    ASSERT_TRUE(gui::TriggerMenuItem(window_, "EditPasteCourse"));
    Settle();
    EXPECT_EQ(Course(7).name, "copy of Course #5");
}

TEST_F(ClipboardTest, CutResetsTheSlotAndPasteBringsItBack) {
    Click(window_->Control<QPushButton>("BevelButton2"));
    Course(2).name = "Boost";
    Course(2).include = true;
    Course(2).numFractions = 8;
    EXPECT_TRUE(window_->HandleMenuItem("EditCutCourse"));
    Settle();
    EXPECT_EQ(Course(2).name, "Course #3");
    EXPECT_FALSE(Course(2).include);
    EXPECT_EQ(Course(2).numFractions, 30);
    // A paste that moves the cut course keeps its title.
    EXPECT_TRUE(window_->HandleMenuItem("EditPasteCourse"));
    EXPECT_EQ(Course(2).name, "Boost");
    EXPECT_EQ(Course(2).numFractions, 8);

    // The pasted course is in the plan: Clear asks first, and clears on "Clear".
    int asked = 0;
    SetMessageDialogHandler([&asked](const MessageDialogRequest&) {
        ++asked;
        return DialogButton::Action;
    });
    EXPECT_TRUE(window_->HandleMenuItem("EditClearCourse"));
    SetMessageDialogHandler({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Course(2).name, "Course #3");
    EXPECT_EQ(gCourseClipboard.name, "Boost");
}
