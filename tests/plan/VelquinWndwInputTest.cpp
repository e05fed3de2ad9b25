// Keyboard and mouse on the plan window: focus order, radio sets, numeric keys and the rule that
// an input is armed only as long as the user input that armed it.
#include "PlanWindowFixture.h"
#include "VelquinWndwProbe.h"

#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// The controls that Tab visits, in the order it visits them, following the focus chain.
QStringList TabOrder(VelquinWndw* window) {
    QStringList order;
    QWidget* start = window->Content();
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!window->Content()->isAncestorOf(w) || w->objectName().isEmpty()) {
            continue;
        }
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)) {
            order << w->objectName();
        }
    }
    return order;
}

void SettleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Shows the active course as a course of the given modality and lock, so that the window enables
// and shows the fields, arrows and lock buttons that this state offers.
void ShowActiveCourse(VelquinWndw* window, CourseType type, int ebrtLock, int ldrLock) {
    RegimenClass& course = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    course.type = type;
    course.EBRTLockedField = ebrtLock;
    course.LDRLockedField = ldrLock;
    VelquinWndwProbe::ShowLocks(*window);
}

// Replaces a field's text by typing, as a user who selected it all would.
void TypeOver(QLineEdit* field, const QString& text) {
    field->selectAll();
    gui::Type(field, text);
}

} // namespace

TEST_F(ConstructedPlanWindowTest, TabVisitsTheControlsInReadingOrder) {
    const QStringList expected = {
        // patient group, line by line
        "PatientName", "PatientPopupArrow", "PatientID", "PatientSite", "PatientSitePopup",
        "PatientMisc", "PatientMaleBtn", "PatientFemaleBtn", "PatientRevision", "PatientInfoBtn",
        // staff group, each name with its list's arrow
        "DoctorName", "DoctorPopupArrow", "ResidentName", "ResidentPopupArrow", "PlannerName",
        "UserPopupArrow",
        // biology panel: model line, library line, repopulation line
        "BioModelMenu", "LQModeMenu", "AlphaBetaField", "ABMenu", "DTField", "Use2ABCheckBox",
        "AcuteBtn", "ProlifCheckBox", "GenericBtn", "StdBiologyBtn", "GARatioField",
        "UseTangentCheckBox", "LateBtn",
        // course panel: the window buttons, the list, the course buttons, then the editor line
        // by line
        "ToleranceBtn", "MakeupBtn", "ESCBtn", "GraphBtn", "CourseListBox", "BevelButton0",
        "BevelButton1", "BevelButton2", "BevelButton3", "BevelButton4", "BevelButton5",
        "BevelButton6", "BevelButton7", "CourseTitle", "CourseTitlePopupArrow", "CourseTypeMenu",
        "CourseIncludeCheckBox", "CourseSimCheckBox", "CoursePlanCheckBox", "CourseTxDaysPerWkMenu",
        "CourseIsotopeMenu", "CourseDoseRate", "CourseDRLock", "CourseTD", "CourseTDLock",
        "CourseTime", "CourseTimeLock", "CourseBIDCheckBox", "CourseNumF", "CourseNumFLock",
        "CourseRBE", "CourseRxF", "CourseRxFLock", "CourseDoseTxPct", "CourseDoseRxPct",
        // bottom row, left to right
        "PrintBtn", "HelpBtn", "PreviewBtn", "CalendarBtn", "PatientDatabaseBtn", "SaveBtn",
        "ResetBtn"};
    EXPECT_EQ(TabOrder(window_), expected) << TabOrder(window_).join(' ').toStdString();
}

TEST_F(ConstructedPlanWindowTest, TabKeyMovesThroughTheParameterFields) {
    window_->activateWindow();
    SettleEvents();
    window_->Control<QLineEdit>("AlphaBetaField")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window_->Control<QLineEdit>("AlphaBetaField"));
    const char* expected[] = {"ABMenu", "DTField", "Use2ABCheckBox", "AcuteBtn"};
    for (const char* name : expected) {
        gui::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(name));
    }
}

// The up/down arrows and the canvases never take the focus; the picture buttons and the popup
// arrows take it by Tab alone, so that a click on them leaves it in the field.
TEST_F(PlanWindowTest, ArrowsAndCanvasesNeverTakeTheFocusPictureButtonsOnlyByTab) {
    for (const char* name :
         {"CourseTDArrows", "AlphaBetaArrows", "BEDCanvas", "DTCanvas", "Separator1"}) {
        EXPECT_EQ(Find<QWidget>(name)->focusPolicy(), Qt::NoFocus) << name;
    }
    for (const char* name : {"ESCBtn", "CalendarBtn", "PatientPopupArrow"}) {
        EXPECT_EQ(Find<QWidget>(name)->focusPolicy(), Qt::TabFocus) << name;
    }
    // An external beam course with the fractions locked: the total dose and its arrows are enabled.
    ShowActiveCourse(window_, CourseType::EBRT, 1, 2);
    ASSERT_TRUE(window_->Control<QLineEdit>("CourseTD")->isEnabled());
    ASSERT_TRUE(window_->Control<UpDownArrows>("CourseTDArrows")->isEnabled());
    window_->Control<QLineEdit>("CourseTD")->setFocus();
    gui::Click(window_->Control<UpDownArrows>("CourseTDArrows")->childAt(5, 5));
    EXPECT_EQ(window_->focusWidget(), window_->Control<QLineEdit>("CourseTD"));
}

TEST_F(PlanWindowTest, RadioButtonsFormOneSetPerParent) {
    QRadioButton* male = window_->Control<QRadioButton>("PatientMaleBtn");
    QRadioButton* female = window_->Control<QRadioButton>("PatientFemaleBtn");
    QRadioButton* acute = window_->Control<QRadioButton>("AcuteBtn");
    QRadioButton* late = window_->Control<QRadioButton>("LateBtn");
    QRadioButton* rxfLock = window_->Control<QRadioButton>("CourseRxFLock");
    QRadioButton* timeLock = window_->Control<QRadioButton>("CourseTimeLock");
    QRadioButton* drLock = window_->Control<QRadioButton>("CourseDRLock");

    // An LDR course offers locks in both columns of the editor: the dose per fraction on the
    // left, the time and the dose rate on the right.
    ShowActiveCourse(window_, CourseType::LDR, 0, 2);
    for (QRadioButton* lock : {rxfLock, timeLock, drLock}) {
        ASSERT_TRUE(lock->isEnabled() && lock->isVisibleTo(window_))
            << lock->objectName().toStdString();
    }

    gui::Click(male);
    gui::Click(acute);
    gui::Click(timeLock);
    EXPECT_TRUE(male->isChecked());
    EXPECT_TRUE(acute->isChecked());
    EXPECT_TRUE(timeLock->isChecked());

    // The five locks are one set across both columns of the editor.
    gui::Click(rxfLock);
    EXPECT_TRUE(rxfLock->isChecked());
    EXPECT_FALSE(timeLock->isChecked());
    EXPECT_FALSE(drLock->isChecked());
    // ... and choosing a lock leaves the other sets alone.
    EXPECT_TRUE(male->isChecked());
    EXPECT_TRUE(acute->isChecked());

    gui::Click(female);
    gui::Click(late);
    EXPECT_FALSE(male->isChecked());
    EXPECT_FALSE(acute->isChecked());
    EXPECT_TRUE(rxfLock->isChecked());

    // The set holds even for a lock this modality hides, which no lock handler writes: checking
    // it from the plan takes the check off the chosen lock in the other column.
    window_->Control<QRadioButton>("CourseTDLock")->setChecked(true);
    EXPECT_FALSE(rxfLock->isChecked());
    window_->Control<QRadioButton>("CourseDRLock")->setChecked(true);
    EXPECT_FALSE(window_->Control<QRadioButton>("CourseTDLock")->isChecked());
}

TEST_F(PlanWindowTest, ARadioSetCanBeClearedFromThePlan) {
    // An LDR course, whose time, dose rate and dose per fraction locks are offered.
    ShowActiveCourse(window_, CourseType::LDR, 0, 2);
    gui::Click(window_->Control<QRadioButton>("CourseTimeLock"));
    ASSERT_TRUE(window_->Control<QRadioButton>("CourseTimeLock")->isChecked());
    gui::Click(window_->Control<QRadioButton>("PatientFemaleBtn"));
    ClearRadioSet(window_->Control<QRadioButton>("CourseTDLock"));
    for (QRadioButton* lock : {window_->Control<QRadioButton>("CourseTDLock"),
                               window_->Control<QRadioButton>("CourseNumFLock"),
                               window_->Control<QRadioButton>("CourseRxFLock"),
                               window_->Control<QRadioButton>("CourseTimeLock"),
                               window_->Control<QRadioButton>("CourseDRLock")}) {
        EXPECT_FALSE(lock->isChecked());
    }
    EXPECT_TRUE(window_->Control<QRadioButton>("PatientFemaleBtn")->isChecked());
    // Still one set afterwards, also for a check written from the plan, which no lock handler
    // follows.
    gui::Click(window_->Control<QRadioButton>("CourseRxFLock"));
    EXPECT_TRUE(window_->Control<QRadioButton>("CourseRxFLock")->isChecked());
    window_->Control<QRadioButton>("CourseDRLock")->setChecked(true);
    EXPECT_FALSE(window_->Control<QRadioButton>("CourseRxFLock")->isChecked());
}

TEST_F(PlanWindowTest, NumericFieldsRefuseLettersAndTextFieldsTakeThem) {
    // An external beam course with the dose per fraction locked: total dose and fractions are
    // both open to typing.
    ShowActiveCourse(window_, CourseType::EBRT, 2, 2);
    ASSERT_TRUE(window_->Control<QLineEdit>("CourseTD")->isEnabled());
    ASSERT_TRUE(window_->Control<QLineEdit>("CourseNumF")->isEnabled());
    // A refused key holds the typing up: the keys after it never join those before it.
    TypeOver(window_->Control<QLineEdit>("CourseTD"), QStringLiteral("12a3.5"));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), "12");
    TypeOver(window_->Control<QLineEdit>("CourseNumF"), QStringLiteral("2.5x"));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "2");
    // "-3" is never 3: the field keeps the ratio it had.
    const QString ratio = window_->Control<QLineEdit>("AlphaBetaField")->text();
    TypeOver(window_->Control<QLineEdit>("AlphaBetaField"), QStringLiteral("-3"));
    EXPECT_EQ(window_->Control<QLineEdit>("AlphaBetaField")->text(), ratio);
    TypeOver(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Doe, J."));
    EXPECT_EQ(window_->Control<QLineEdit>("PatientName")->text(), "Doe, J.");
    TypeOver(window_->Control<QLineEdit>("PatientRevision"), QStringLiteral("2a"));
    EXPECT_EQ(window_->Control<QLineEdit>("PatientRevision")->text(), "2a");
}

TEST_F(ConstructedPlanWindowTest, InputSetsItsFlagForTheActionAndNoLonger) {
    // A key arms the field; its text change consumes the input at once.
    gui::KeyClick(window_->Control<QLineEdit>("CourseTD"), Qt::Key_5, {}, QStringLiteral("5"));
    EXPECT_TRUE(window_->Control<QLineEdit>("CourseTD")->text().contains('5'));
    EXPECT_FALSE(window_->InputArmed());

    // Input that changes nothing (a click, a refused key, Tab) leaves no flag behind.
    gui::Click(window_->Control<QLineEdit>("CourseRxF"));
    gui::KeyClick(window_->Control<QLineEdit>("CourseRBE"), Qt::Key_Q, {}, QStringLiteral("q"));
    gui::KeyClick(window_->Control<QLineEdit>("CourseTime"), Qt::Key_Tab);
    gui::Click(window_->Control<QPushButton>("BevelButton2"));
    gui::Click(window_->Control<QCheckBox>("CourseSimCheckBox"));
    gui::Click(window_->Control<PlanListBox>("CourseListBox")->viewport());
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());

    // So a later write from the program is never taken for typing: with no input armed, the
    // fields' texts change and the course keeps its values.
    const RegimenClass before = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    window_->Control<QLineEdit>("CourseRxF")->setText(QStringLiteral("180"));
    window_->Control<QLineEdit>("CourseNumF")->setText(QStringLiteral("28"));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), "28");
    const RegimenClass& after = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    EXPECT_DOUBLE_EQ(after.RxFrac, before.RxFrac);
    EXPECT_EQ(after.numFractions, before.numFractions);
    EXPECT_DOUBLE_EQ(after.totalDose, before.totalDose);
    EXPECT_FALSE(window_->InputArmed());
}

TEST_F(ConstructedPlanWindowTest, InputWithoutAChangeHoldsItsFlagUntilItsEventsAreDone) {
    // A refused key: the input is armed while the key is handled, then cleared; the text stays.
    QLineEdit* rbe = window_->Control<QLineEdit>("CourseRBE");
    const QString rbeText = rbe->text();
    gui::KeyPress(rbe, Qt::Key_Q, {}, QStringLiteral("q"));
    EXPECT_TRUE(window_->InputArmed());
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());
    EXPECT_EQ(rbe->text(), rbeText);

    // A key on a popup menu counts as input as much as a click.
    QComboBox* days = window_->Control<QComboBox>("CourseTxDaysPerWkMenu");
    days->setFocus();
    gui::KeyPress(days, Qt::Key_Home);
    EXPECT_TRUE(window_->InputArmed());
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());

    // A press on a course button holds its input until the click is done, which makes its
    // course the active one.
    gui::Press(window_->Control<QPushButton>("BevelButton6"));
    EXPECT_TRUE(window_->InputArmed());
    gui::Release(window_->Control<QPushButton>("BevelButton6"));
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());
    EXPECT_EQ(gPlan.courseIndex, 6);

    // The list's press lives until the release. A press on a row selects its course, which
    // acts at once; a press on the row already selected changes nothing.
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    ASSERT_GT(list->rowCount(), 0);
    list->setCurrentCell(0, 6);
    ASSERT_FALSE(window_->InputArmed());
    const int active = gPlan.courseIndex;
    const QPoint cell = list->visualItemRect(list->item(0, 6)).center();
    gui::Press(list->viewport(), cell);
    EXPECT_TRUE(window_->InputArmed());
    gui::Release(list->viewport(), cell);
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());
    EXPECT_EQ(gPlan.courseIndex, active);
}

TEST_F(PlanWindowTest, PastingIntoAFieldCountsAsInput) {
    bool armedWhileEdited = false;
    // Connected after the window's own connections, so it sees the input they armed.
    QObject::connect(window_->Control<QLineEdit>("PatientSite"), &QLineEdit::textEdited, window_,
                     [&] { armedWhileEdited = window_->InputArmed(); });
    window_->Control<QLineEdit>("PatientSite")->insert(QStringLiteral("Prostate"));
    EXPECT_TRUE(armedWhileEdited);
    // The text-change handler took the paste and consumed the input.
    EXPECT_EQ(gPatient.site, "Prostate");
    EXPECT_FALSE(window_->InputArmed());
}

TEST_F(PlanWindowTest, WritingFromThePlanSetsNoFlag) {
    const int32_t bioModel = gTissue.bioModel;
    const std::string patientName = gPatient.name;
    const RegimenClass before = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    window_->Control<QComboBox>("BioModelMenu")->setCurrentIndex(1);
    window_->Control<QCheckBox>("CourseIncludeCheckBox")->setChecked(true);
    window_->Control<QRadioButton>("CourseNumFLock")->setChecked(true);
    window_->Control<QLineEdit>("PatientName")->setText(QStringLiteral("Doe"));
    EXPECT_FALSE(window_->InputArmed());
    // None of the writes reached the plan.
    const RegimenClass& after = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    EXPECT_EQ(gTissue.bioModel, bioModel);
    EXPECT_EQ(after.include, before.include);
    EXPECT_EQ(after.EBRTLockedField, before.EBRTLockedField);
    EXPECT_EQ(gPatient.name, patientName);
}

TEST_F(PlanWindowTest, PopupArrowBuildsItsMenuAndReportsTheChoice) {
    PopupArrow* arrow = window_->Control<PopupArrow>("CourseTitlePopupArrow");
    bool menuShown = false;
    arrow->runMenu = [&](QMenu& menu, const QPoint&) {
        menuShown = true;
        return menu.actions().value(0);
    };
    gui::Click(arrow);
    // The standard titles are offered; the first entry is a submenu head, which is no choice.
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(gPlan.courses[0].name, "Course #1");
    SettleEvents();
    EXPECT_FALSE(window_->InputArmed());
}

TEST_F(PlanWindowTest, TotalsListTakesNoClick) {
    window_->Control<PlanListBox>("TotalsListBox")->setRowCount(1);
    window_->Control<PlanListBox>("TotalsListBox")
        ->setItem(0, 0, new QTableWidgetItem(QStringLiteral("T")));
    gui::Click(window_->Control<PlanListBox>("TotalsListBox")->viewport(), QPoint(10, 7));
    EXPECT_TRUE(window_->Control<PlanListBox>("TotalsListBox")->selectedItems().isEmpty());
}

TEST_F(PlanWindowTest, InclusionTextIsReadOnly) {
    window_->Control<QTextEdit>("InclText")->setPlainText(QStringLiteral("Included"));
    gui::Type(window_->Control<QTextEdit>("InclText"), QStringLiteral("xyz"));
    EXPECT_EQ(window_->Control<QTextEdit>("InclText")->toPlainText(), "Included");
}
