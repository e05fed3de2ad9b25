// The plan window's life cycle and document commands: the restore image, the quit question,
// New, and opening and saving plan files.
#include "PlanWindowFixture.h"

#include "app/App.h"

#include "GuiInput.h"
#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/TissuePairs.h"
#include "hub/PlanChanges.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"
#include "state/HolidaysFile.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"
#include "state/PlanChangeMark.h"
#include "state/PlanDocument.h"
#include "state/VelquinClass.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"
#include "support/Alerts.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Marks a course by its total dose: one fraction of that dose, so the total is the dose behind
// the course's BED and every recalculation keeps it.
void MarkTotal(RegimenClass& course, double dose) {
    course.numFractions = 1;
    course.RxFrac = dose;
    course.totalDose = dose;
}

class PlanDocumentWindowTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        patients_ = home_->filePath("patients");
        ASSERT_TRUE(QDir().mkpath(patients_));
        gPrefs.patientsFolder = patients_.toStdString();
        alerts_.Install();
        SetMessageDialogHandler([this](const MessageDialogRequest& request) {
            dialogs_.push_back(request);
            return answer_;
        });
        PlanFileHooks hooks;
        hooks.chooseOpenFile = [this](const PlanFileHooks::OpenFileRequest& request) {
            openRequests_.push_back(request);
            return openAnswer_;
        };
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& request) {
            saveRequests_.push_back(request);
            return saveAnswer_;
        };
        SetPlanFileHooks(hooks);
    }

    void TearDown() override {
        alerts_.Remove();
        SetMessageDialogHandler({});
        SetPlanFileHooks({});
        PlanWindowTest::TearDown();
    }

    // A plan file holding a plan with patient Smith and course 3 at 5040 cGy; the open plan
    // is left at the defaults.
    QString WritePlan(const QString& name) {
        gPatient.name = "Smith";
        gPatient.ID = "77";
        gPatient.site = "Lung";
        MarkTotal(gPlan.courses[2], 5040);
        const QString path = QDir(patients_).filePath(name);
        EXPECT_TRUE(WritePlanDocumentFile(path));
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        return path;
    }

    QString patients_;
    gui::Alerts alerts_{gui::Alerts::Later{}};
    std::vector<std::string>& messages_ = alerts_.messages;
    std::vector<MessageDialogRequest> dialogs_;
    DialogButton answer_ = DialogButton::Action;
    std::vector<PlanFileHooks::OpenFileRequest> openRequests_;
    std::optional<QString> openAnswer_;
    std::vector<PlanFileHooks::SaveFileRequest> saveRequests_;
    std::optional<QString> saveAnswer_;
};

// --- Life cycle ------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, QuittingKeepsThePlanForTheNextRun) {
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    ASSERT_TRUE(QFileInfo::exists(restore)); // the first run creates the image
    MarkTotal(gPlan.courses[3], 3300);
    gPatient.name = "Roe";
    window_->SetActiveCourse(3);

    answer_ = DialogButton::Action;
    EXPECT_TRUE(window_->close());
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].icon, DialogIcon::Question);
    EXPECT_EQ(dialogs_[0].message, "Do you want to quit Velquin?");
    EXPECT_EQ(dialogs_[0].explanation, "If you close this window the application will quit.");
    EXPECT_EQ(dialogs_[0].actionCaption, "Quit");
    EXPECT_EQ(dialogs_[0].cancelCaption, "Don't quit");
    EXPECT_TRUE(dialogs_[0].cancelVisible);
    EXPECT_FALSE(dialogs_[0].alternateVisible);

    // The next run: fresh globals, a fresh window.
    WindowRegistry::Reset();
    InitGlobals();
    ASSERT_NE(gPlan.courses[3].totalDose, 3300);
    VelquinWndw::InstallFactory();
    VelquinWndw* reopened = VelquinWndw::Instance();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(gPlan.courses[3].totalDose, 3300);
    EXPECT_EQ(gPatient.name, "Roe");
    EXPECT_EQ(gPlan.courseIndex, 3);
    EXPECT_TRUE(messages_.empty());
}

// The title carries the desktop's modified marker while the plan holds changes not saved: a
// course typed, a header field typed; Save and New clear it.
TEST_F(PlanDocumentWindowTest, TheTitleMarksChangesNotSaved) {
    const QString path = WritePlan(QStringLiteral("kbplan.vqn"));
    openAnswer_ = path;
    window_->show();
    ASSERT_TRUE(gui::WaitExposed(window_));
    ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
    gui::Settle();
    EXPECT_EQ(ShownTitle(window_), "Velquin: kbplan.vqn");
    EXPECT_FALSE(window_->isWindowModified());

    gui::TypeInto(window_->Control<QLineEdit>("CourseNumF"), QStringLiteral("20"));
    gui::Settle();
    EXPECT_EQ(ShownTitle(window_), "Velquin: kbplan.vqn*");
    // What the desktop is given.
    EXPECT_EQ(window_->windowHandle()->title(), "Velquin: kbplan.vqn*");

    saveAnswer_ = path;
    ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
    gui::Settle();
    EXPECT_EQ(ShownTitle(window_), "Velquin: kbplan.vqn");
    EXPECT_EQ(window_->windowHandle()->title(), "Velquin: kbplan.vqn");

    gui::TypeInto(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Roe"));
    gui::Settle();
    EXPECT_EQ(ShownTitle(window_), "Velquin: kbplan.vqn*");

    // New, discarding the change: an untitled plan with nothing to save.
    answer_ = DialogButton::Alternate;
    gui::Click(window_->Control<QPushButton>("ResetBtn"));
    gui::Settle();
    EXPECT_EQ(ShownTitle(window_), "Velquin");
    EXPECT_TRUE(messages_.empty()) << alerts_.Text();
}

// A plan opened from its file and the program quit: the next run's window names the document
// and File > Save writes the plan to that file without asking for a name.
TEST_F(PlanDocumentWindowTest, TheNextRunKeepsThePlansFile) {
    const QString path = WritePlan(QStringLiteral("Smith_77_Lung.vqn"));
    MarkPlanUnchanged();
    openAnswer_ = path;
    ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
    ASSERT_EQ(ShownTitle(window_), "Velquin: Smith_77_Lung.vqn");
    answer_ = DialogButton::Action;
    EXPECT_TRUE(window_->close());

    WindowRegistry::Reset();
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    VelquinWndw::InstallFactory();
    VelquinWndw* reopened = VelquinWndw::Instance();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ShownTitle(reopened), "Velquin: Smith_77_Lung.vqn");
    EXPECT_EQ(gDocumentPath, "Smith_77_Lung.vqn");

    MarkTotal(gPlan.courses[2], 4500);
    ASSERT_TRUE(reopened->HandleMenuItem("FileSave"));
    EXPECT_TRUE(saveRequests_.empty());
    InitGlobals();
    ASSERT_EQ(ReadPlanDocumentFile(path), DocumentReadResult::kRead);
    EXPECT_EQ(gPlan.courses[2].totalDose, 4500);
    EXPECT_TRUE(messages_.empty());
}

// A plan the previous run ended with unsaved changes comes back marked changed, so replacing
// it asks first; a plan saved before the run ended comes back unchanged.
TEST_F(PlanDocumentWindowTest, ARestoredPlanKeepsItsUnsavedChangesMark) {
    const auto nextRun = [this] {
        ASSERT_TRUE(SaveRestore());
        WindowRegistry::Reset();
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        VelquinWndw::InstallFactory();
        window_ = VelquinWndw::Instance();
        ASSERT_NE(window_, nullptr);
    };
    const QString path = WritePlan(QStringLiteral("Smith_77_Lung.vqn"));
    openAnswer_ = path;
    ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
    MarkPlanUnchanged();

    nextRun();
    EXPECT_FALSE(PlanChangedSinceMarked());

    // Edited and not saved when the run ended.
    MarkTotal(gPlan.courses[2], 6000);
    window_->HandleTRChanged();
    ASSERT_TRUE(PlanChangedSinceMarked());
    nextRun();
    EXPECT_EQ(gPlan.courses[2].totalDose, 6000);
    EXPECT_TRUE(PlanChangedSinceMarked());
    answer_ = DialogButton::Cancel;
    const std::size_t asked = dialogs_.size();
    window_->HandleMenuItem("FileOpen");
    ASSERT_EQ(dialogs_.size(), asked + 1);
    EXPECT_EQ(dialogs_.back().alternateCaption, "Discard");
    EXPECT_EQ(gPlan.courses[2].totalDose, 6000);

    // Saved, then the run ended: unchanged again.
    ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
    ASSERT_FALSE(PlanChangedSinceMarked());
    nextRun();
    EXPECT_FALSE(PlanChangedSinceMarked());
    EXPECT_TRUE(messages_.empty());
}

// The close box with the application object in place: only "Quit" closes the plan window,
// and then the other windows are closed by the plan window itself, the image is written and
// the quitting flag is up; any other answer leaves every window open and the flag down.
TEST_F(PlanDocumentWindowTest, TheCloseBoxClosesOnlyOnQuit) {
    App app;
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    const struct {
        DialogButton answer;
        bool closes;
    } cases[] = {{DialogButton::Cancel, false},
                 {DialogButton::Alternate, false},
                 {DialogButton::Action, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        QWidget other;
        other.show();
        const QByteArray before = [&] {
            QFile f(restore);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        }();
        WindowRegistry::SetQuitting(
            true); // a wrong flag from before must not survive a "Don't quit"
        MarkTotal(gPlan.courses[1], 4321);
        answer_ = c.answer;
        dialogs_.clear();
        EXPECT_EQ(window_->close(), c.closes);
        EXPECT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(window_->isVisible(), !c.closes);
        EXPECT_EQ(other.isVisible(), !c.closes);
        EXPECT_EQ(WindowRegistry::Quitting(), c.closes);
        // The image is written only when the window really closes.
        QFile f(restore);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll() != before, c.closes);
    }
}

// The application's Quit command closes the plan window without a question; the other
// windows are closed and the plan is kept in the image.
TEST_F(PlanDocumentWindowTest, QuittingTheApplicationAsksNothing) {
    App app;
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    QWidget other;
    other.show();
    MarkTotal(gPlan.courses[5], 2500);
    app.Quit();
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(WindowRegistry::Quitting());
    InitGlobals();
    ASSERT_EQ(ReadPlanDocumentFile(restore), DocumentReadResult::kRead);
    EXPECT_EQ(gPlan.courses[5].totalDose, 2500);
}

// A window that opens after the user chose to quit neither reads the image nor computes.
TEST_F(PlanDocumentWindowTest, AWindowOpeningWhileQuittingDoesNothing) {
    App app;
    MarkTotal(gPlan.courses[3], 3300);
    ASSERT_TRUE(SaveRestore());
    InitGlobals();
    gVersionText = "before";
    WindowRegistry::SetQuitting(true);
    VelquinWndw late;
    late.Open();
    EXPECT_NE(gPlan.courses[3].totalDose, 3300);
    EXPECT_EQ(gVersionText, "before");
    WindowRegistry::SetQuitting(false);
}

// --- New -------------------------------------------------------------------------------------

// The "New Patient" button asks first and resets only on "Yes"; File > New over a plan without
// unsaved changes resets at once, with no question that a key typed after Ctrl+N could answer
// (the answer planned for a question, Cancel, is never asked for).
TEST_F(PlanDocumentWindowTest, NewFromTheButtonResetsOnlyAfterYesAndFromTheMenuAtOnce) {
    enum class Via { Menu, Button };
    const struct {
        Via via;
        DialogButton answer;
        bool resets;
    } cases[] = {{Via::Button, DialogButton::Cancel, false},
                 {Via::Button, DialogButton::Alternate, false},
                 {Via::Button, DialogButton::Action, true},
                 {Via::Menu, DialogButton::Cancel, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.via) * 10 + static_cast<int>(c.answer));
        gDocumentPath = "Smith_77_Lung.vqn";
        window_->setWindowTitle("Velquin: Smith_77_Lung.vqn");
        gPatient.name = "Smith";
        MarkTotal(gPlan.courses[4], 999);
        gPlan.courses[6].include = true;
        gGraph.xRangeAuto = false;
        window_->SetActiveCourse(4);
        // A plan as it was opened or saved (unsaved edits are asked about differently, below).
        MarkPlanUnchanged();
        dialogs_.clear();
        answer_ = c.answer;
        if (c.via == Via::Menu) {
            EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("FileNew")));
            EXPECT_TRUE(dialogs_.empty());
        } else {
            gui::Click(window_->Control<QPushButton>("ResetBtn"));
            ASSERT_EQ(dialogs_.size(), 1u);
        }
        if (!dialogs_.empty()) {
            EXPECT_EQ(dialogs_[0].icon, DialogIcon::Caution);
            EXPECT_EQ(dialogs_[0].message,
                      "You are about to reset the calculators to default conditions. Proceed?");
            EXPECT_EQ(dialogs_[0].explanation, "");
            EXPECT_EQ(dialogs_[0].actionCaption, "Yes");
            EXPECT_EQ(dialogs_[0].alternateCaption, "No");
            EXPECT_TRUE(dialogs_[0].alternateVisible);
            EXPECT_TRUE(dialogs_[0].cancelVisible);
        }
        if (!c.resets) {
            EXPECT_EQ(gDocumentPath, "Smith_77_Lung.vqn");
            EXPECT_EQ(ShownTitle(window_), "Velquin: Smith_77_Lung.vqn");
            EXPECT_EQ(gPlan.courses[4].totalDose, 999);
            continue;
        }
        RegimenClass fresh;
        fresh.Init(4, CourseStart::OfProgram(4, gPrefs));
        EXPECT_EQ(gDocumentPath, "");
        EXPECT_EQ(ShownTitle(window_), "Velquin");
        EXPECT_EQ(gPatient.name, "");
        EXPECT_EQ(gPlan.courseIndex, 4);
        EXPECT_EQ(gPlan.courses[4].totalDose, fresh.totalDose);
        EXPECT_TRUE(gPlan.courses[0].include);
        EXPECT_FALSE(gPlan.courses[6].include);
        EXPECT_TRUE(gGraph.xRangeAuto);
        // Solved for the plan by the hub, so equal but for the last bits of the solve.
        EXPECT_NEAR(gESCCourse.totalDose, gPlan.courses[0].totalDose, 1e-9);
        EXPECT_EQ(gESCCourse.numFractions, gPlan.courses[0].numFractions);
        EXPECT_TRUE(gESCCourse.matchTR);
        EXPECT_EQ(gESCCourse.name, "Equivalent regimen");
    }
}

// New for a new patient: the tissue shown goes back to its default and the one not shown is
// kept; the equivalent course is rebuilt from course 1; the outlook follows today; the acute
// and late transition doses, the clipboard and the tissue flag stay.
TEST_F(PlanDocumentWindowTest, NewResetsTheTissueShownAndRebuildsTheEquivalentCourse) {
    for (const bool acute : {true, false}) {
        SCOPED_TRACE(acute);
        gAcute = acute;
        gAcuteTissueName = "Skin";
        gLateTissueName = "Rectum";
        gTissue.acute.abRatio = 8;
        gTissue.late.abRatio = 4;
        gTissue.acute.DT = 7;
        gCourseClipboardFull = true;
        gPrefs.holidays = "Clinic";
        gHolidaySet = "Other";
        MyDateClass closed;
        closed.schedule = 8;
        closed.month = 12;
        closed.day = 24;
        closed.year = 2031;
        gPlanHolidays.dateList.push_back(closed);
        gPlanHolidays.numDays = 1;
        gOutlookStart = 0;
        gOutlookAuto = false;
        gTissue.bioModel = 1;
        gTissue.includeRepopulation = true;
        gESCCourse.type = CourseType::LDR;
        gESCCourse.BID = true;
        gESCCourse.doseRate = 50;
        gDocSpareText = "kept?";
        gDoctorName = "Dr. Arden";

        window_->DoNew();

        EXPECT_EQ(acute ? gAcuteTissueName : gLateTissueName, "none");
        EXPECT_EQ(acute ? gLateTissueName : gAcuteTissueName, acute ? "Rectum" : "Skin");
        EXPECT_EQ(gTissue.Side(acute).abRatio, acute ? 10 : 3);
        EXPECT_EQ(gTissue.Side(!acute).abRatio, acute ? 4 : 8);
        EXPECT_EQ(gAcute, acute);
        EXPECT_EQ(gTissue.acute.DT, 7);
        EXPECT_TRUE(gCourseClipboardFull);
        EXPECT_EQ(gHolidaySet, "Clinic");
        EXPECT_TRUE(gPlanHolidays.dateList.empty());
        EXPECT_EQ(gOutlookStart, GetToday().SecondsFrom1970());
        EXPECT_TRUE(gOutlookAuto);
        EXPECT_EQ(gTissue.bioModel, 0);
        EXPECT_FALSE(gTissue.includeRepopulation);
        EXPECT_EQ(gDocSpareText, "none");
        EXPECT_EQ(gDoctorName, "");
        EXPECT_EQ(gPatient.gender, "M");

        EXPECT_EQ(gESCCourse.type, CourseType::EBRT);
        EXPECT_FALSE(gESCCourse.BID);
        EXPECT_EQ(gESCCourse.doseRate, 0);
        EXPECT_EQ(gESCCourse.time, 0);
        EXPECT_TRUE(gESCCourse.autoStart);
        EXPECT_TRUE(gESCCourse.matchTR);
        EXPECT_EQ(gESCCourse.targetBED, 0);
        // Solved for the plan by the hub, so equal but for the last bits of the solve.
        EXPECT_NEAR(gESCCourse.RxFrac, gPlan.courses[0].RxFrac, 1e-9);
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(gPlan.courses[static_cast<std::size_t>(slot)].include, slot == 0) << slot;
            EXPECT_EQ(gPlan.courses[static_cast<std::size_t>(slot)].courseNum, slot) << slot;
        }
    }
}

// The model and graph settings that start-up and New both write, as text for a readable diff.
std::vector<std::string> SharedDefaults() {
    const auto b = [](const char* name, bool value) {
        return std::string(name) + "=" + (value ? "true" : "false");
    };
    const auto n = [](const char* name, double value) {
        return std::string(name) + "=" + std::to_string(value);
    };
    const auto c = [](const char* name, const Color& color) {
        return std::string(name) + "=" + std::to_string(color.r) + "," + std::to_string(color.g) +
               "," + std::to_string(color.b);
    };
    std::vector<std::string> all = {
        n("gTissue.bioModel", gTissue.bioModel),
        n("gTissue.acute.bedModel", gTissue.acute.bedModel),
        n("gTissue.late.bedModel", gTissue.late.bedModel),
        n("gTissue.acute.DTk", gTissue.acute.DTk),
        n("gTissue.late.DTk", gTissue.late.DTk),
        n("gTissue.acute.gammaAlpha", gTissue.acute.gammaAlpha),
        n("gTissue.late.gammaAlpha", gTissue.late.gammaAlpha),
        b("gTissue.acute.autoDT", gTissue.acute.autoDT),
        b("gTissue.late.autoDT", gTissue.late.autoDT),
        b("gTissue.acute.autoGammaAlpha", gTissue.acute.autoGammaAlpha),
        b("gTissue.late.autoGammaAlpha", gTissue.late.autoGammaAlpha),
        b("gTissue.includeRepopulation", gTissue.includeRepopulation),
        b("gTissue.useK", gTissue.useK),
        b("gGraph.plotAcute", gGraph.plotAcute),
        b("gGraph.plotLate", gGraph.plotLate),
        n("gGraph.lowBED", gGraph.lowBED),
        n("gGraph.hiBED", gGraph.hiBED),
        n("gGraph.firstF", gGraph.firstF),
        n("gGraph.numF", gGraph.numF),
        n("gGraph.lateF", gGraph.lateF),
        n("gGraph.plotDivisions", gGraph.plotDivisions),
        b("gGraph.yRangeAuto", gGraph.yRangeAuto),
        b("gGraph.xAxisBED", gGraph.xAxisBED),
        "gGraph.plotFontName=" + gGraph.plotFontName,
        n("gGraph.plotFontSize", gGraph.plotFontSize),
        c("gGraph.acute.colour", gGraph.acute.colour),
        c("gGraph.late.colour", gGraph.late.colour),
        c("gGraph.gridColour", gGraph.gridColour),
        c("gGraph.bed[15].colour", gGraph.bed[15].colour),
    };
    return all;
}

TEST_F(PlanDocumentWindowTest, NewWritesTheStartUpDefaultsSaveTheAutomaticNtcpRange) {
    const std::vector<std::string> startUp = SharedDefaults();
    ASSERT_FALSE(gGraph.xRangeAuto) << "start-up draws the NTCP graph over a fixed x range";

    // Every one of them changed, as a user's session would leave them.
    gTissue.bioModel = 1;
    gTissue.acute.bedModel = gTissue.late.bedModel = 1;
    gTissue.acute.DTk = gTissue.late.DTk = 2;
    gTissue.acute.gammaAlpha = gTissue.late.gammaAlpha = 9;
    gTissue.acute.autoDT = gTissue.late.autoDT = gTissue.acute.autoGammaAlpha =
        gTissue.late.autoGammaAlpha = false;
    gTissue.includeRepopulation = true;
    gTissue.useK = false;
    gGraph.plotAcute = gGraph.plotLate = gGraph.yRangeAuto = gGraph.xAxisBED = false;
    gGraph.lowBED = 5;
    gGraph.hiBED = 90;
    gGraph.firstF = 3;
    gGraph.numF = 9;
    gGraph.lateF = 0.5;
    gGraph.plotDivisions = 4;
    gGraph.plotFontName = "Serif";
    gGraph.plotFontSize = 7;
    gGraph.acute.colour = gGraph.late.colour = gGraph.gridColour = gGraph.bed[15].colour =
        Color{1, 2, 3};
    ASSERT_NE(SharedDefaults(), startUp);

    window_->DoNew();
    EXPECT_EQ(SharedDefaults(), startUp);
    EXPECT_TRUE(gGraph.xRangeAuto) << "a new plan draws the NTCP graph over an automatic x range";
}

// --- Open ------------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, OpenAsksInThePatientsFolderAndNamesTheDocumentAfterTheFile) {
    openAnswer_ = WritePlan("Smith_77_Lung.vqn");
    ASSERT_NE(gPlan.courses[2].totalDose, 5040);
    EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
    ASSERT_EQ(openRequests_.size(), 1u);
    EXPECT_EQ(openRequests_[0].initialFolder, patients_);
    EXPECT_EQ(openRequests_[0].prompt, "Open a .vqn file...");
    EXPECT_EQ(openRequests_[0].title, "Select a Velquin file");
    EXPECT_EQ(openRequests_[0].filter, "vqn");
    EXPECT_EQ(gPlan.courses[2].totalDose, 5040);
    EXPECT_EQ(gDocumentPath, "Smith_77_Lung.vqn");
    EXPECT_EQ(ShownTitle(window_), "Velquin: Smith_77_Lung.vqn");
    EXPECT_TRUE(messages_.empty());

    // Cancelling the dialog changes nothing.
    MarkTotal(gPlan.courses[2], 1);
    openAnswer_ = std::nullopt;
    EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
    EXPECT_EQ(gPlan.courses[2].totalDose, 1);
    EXPECT_EQ(ShownTitle(window_), "Velquin: Smith_77_Lung.vqn");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanDocumentWindowTest, TheDatabaseImageIsNamedAfterItsPatient) {
    gPatient.name = "";
    gPatient.ID = "12";
    gPatient.site = "Brain";
    const QString image = QDir(patients_).filePath(kTempFileImageName);
    ASSERT_TRUE(WritePlanDocumentFile(image));
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    EXPECT_TRUE(window_->DoOpenPatient(kTempFileImageName));
    EXPECT_EQ(gDocumentPath, "Unknown_12_Brain.vqn");
    EXPECT_EQ(ShownTitle(window_), "Velquin: Unknown_12_Brain.vqn");
    // Not this run's own fetch: a file of that name is never removed by opening it.
    EXPECT_TRUE(QFileInfo::exists(image));

    EXPECT_FALSE(window_->DoOpenPatient("nobody.vqn"));
    EXPECT_FALSE(window_->DoOpenPatient("../patients/Unknown_12_Brain.vqn"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanDocumentWindowTest, AFileThatCannotBeReadChangesNothingAndSaysWhy) {
    const QString good = WritePlan("good.vqn");
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    source.close();
    QByteArray tooOld = bytes;
    tooOld[0] = 0;
    tooOld[1] = 0;
    tooOld[2] = 0;
    tooOld[3] = 101;
    const struct {
        const char* name;
        QByteArray content;
        DocumentReadResult result;
    } cases[] = {
        {"truncated.vqn", bytes.left(bytes.size() / 2), DocumentReadResult::kDamaged},
        {"empty.vqn", QByteArray(), DocumentReadResult::kDamaged},
        {"foreign.vqn", QByteArray("%PDF-1.4 not a plan at all"), DocumentReadResult::kDamaged},
        {"old.vqn", tooOld, DocumentReadResult::kTooOld},
    };
    gDocumentPath = "before.vqn";
    window_->setWindowTitle("Velquin: before.vqn");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(patients_).filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        MarkTotal(gPlan.courses[2], 1);
        gPatient.name = "Kept";
        messages_.clear();
        openAnswer_ = path;
        EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
        EXPECT_EQ(gPlan.courses[2].totalDose, 1);
        EXPECT_EQ(gPatient.name, "Kept");
        EXPECT_EQ(gDocumentPath, "before.vqn");
        EXPECT_EQ(ShownTitle(window_), "Velquin: before.vqn");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], DocumentReadProblem(c.result, c.name));
    }
    // A file deleted after it was chosen: false, no message.
    messages_.clear();
    EXPECT_FALSE(window_->OpenFile(QDir(patients_).filePath("gone.vqn")));
    EXPECT_TRUE(messages_.empty());
}

// A menu opening left behind must not make the refresh after an open install the library's
// values of the document's tissue over the document's own.
// A course whose stored total its fractions do not carry (100 cGy in 0 fractions of a locked
// 200 cGy, as a crafted or old document holds it) opens as 0 cGy, and the opening says so, as the
// typed total is told, and marks the plan changed; a plan whose courses carry their totals opens
// without a word.
TEST_F(PlanDocumentWindowTest, ACourseWhoseStoredTotalIsNotCarriedIsNamedOnOpening) {
    const QString whole = WritePlan("whole.vqn");
    RegimenClass& boost = gPlan.courses[1];
    boost.include = true;
    boost.name = "Boost";
    boost.EBRTLockedField = LockedField::DosePerFraction;
    boost.numFractions = 0;
    boost.RxFrac = 200;
    boost.totalDose = 100;
    const QString crafted = WritePlan("crafted.vqn");
    messages_.clear();

    ASSERT_TRUE(window_->OpenFile(whole));
    gui::Settle();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_FALSE(PlanChangedSinceMarked());

    ASSERT_TRUE(window_->OpenFile(crafted));
    gui::Settle();
    // The plan no longer holds what its file holds, as a plan whose dates moved.
    EXPECT_TRUE(PlanChangedSinceMarked());
    EXPECT_EQ(gPlan.courses[1].totalDose, 0);
    EXPECT_EQ(gPlan.courses[2].totalDose, 5040);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "crafted.vqn: Course 2, \"Boost\", was stored with a total dose of 100.0 cGy in 0 "
              "fractions of 200.0 cGy, which is less than one fraction under its lock: it opens "
              "with a total dose of 0.0 cGy and adds nothing to the plan's BED. Type the total "
              "dose, the number of fractions or the dose per fraction again.");
}

TEST_F(PlanDocumentWindowTest, OpeningShowsTheDocumentsTissueWithoutInstallingItAgain) {
    gAcute = false;
    gLateTissueName = "Spinal cord";
    gTissue.late.abRatio = 2.4;
    gTissue.late.autoDT = false;
    gTissue.late.DT = 6;
    VelquinClass cord;
    cord.name = "Spinal cord";
    cord.abRatio = 2;
    cord.abRatioMin = 1.5;
    cord.abRatioMax = 2.5;
    cord.DT = 7;
    cord.gaRatio = 2.5;
    // The plan was made with the set: its courses hold the set's values.
    for (RegimenClass& course : gPlan.courses) {
        InstallTissueSet(course, cord);
    }
    const QString path = WritePlan("cord.vqn");
    gLateTissues = {cord};
    gBiologyLoaded = true;
    window_->ShowTissueParameters(TissueShown::TissueMenu);
    // The library's list opened by a press and still open when the plan arrives.
    QComboBox* library = window_->Control<QComboBox>("ABMenu");
    gui::Press(library);
    ASSERT_TRUE(window_->InputArmed());

    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_FALSE(gAcute);
    EXPECT_EQ(library->currentText(), "Spinal cord");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 2.4);
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 6);

    // The list closed without a choice: the press ends and the document's values stay.
    library->hidePopup();
    gui::Settle();
    EXPECT_FALSE(window_->InputArmed());
    EXPECT_EQ(library->currentText(), "Spinal cord");
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 2.4);
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 6);
}

// --- Save ------------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, SavingTitlesTheWindowAfterTheFileWritten) {
    gPatient.name = "Doe";
    gPatient.ID = "42";
    gPatient.site = "Lung";
    MarkTotal(gPlan.courses[2], 4500);
    const QString typed = QDir(patients_).filePath("typed by the user.vqn");
    saveAnswer_ = typed;
    EXPECT_TRUE(window_->HandleMenuItem("FileSaveAs"));
    EXPECT_TRUE(QFileInfo::exists(typed));
    EXPECT_EQ(gDocumentPath, "typed by the user.vqn");
    EXPECT_EQ(ShownTitle(window_), "Velquin: typed by the user.vqn");

    // A cancelled save leaves the name and the title.
    saveAnswer_ = std::nullopt;
    EXPECT_TRUE(window_->HandleMenuItem("FileSave"));
    EXPECT_EQ(gDocumentPath, "typed by the user.vqn");
    EXPECT_EQ(ShownTitle(window_), "Velquin: typed by the user.vqn");

    // What was written opens again as the same plan.
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    EXPECT_TRUE(window_->OpenFile(typed));
    EXPECT_EQ(gPlan.courses[2].totalDose, 4500);
    EXPECT_EQ(gPatient.name, "Doe");
}

// The plan of Smith_77_Lung.vqn is opened, another workstation saves Jones's plan over the file
// (its own file renamed over the name), Misc is edited and File > Save chosen: the window asks,
// and the default keeps Jones's file, the plan still marked as not saved; Replace writes Smith's
// plan, and the next Save asks nothing.
TEST_F(PlanDocumentWindowTest, SaveOverAFileAnotherWorkstationSavedSinceTheOpenAsksFirst) {
    const QString path = WritePlan(QStringLiteral("Smith_77_Lung.vqn"));
    gPatient.name = "Jones";
    const QString jonesFile = QDir(patients_).filePath(QStringLiteral("Jones's.vqn"));
    ASSERT_TRUE(WritePlanDocumentFile(jonesFile));
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    // Reads the file into the program's plan: the last step.
    auto patientIn = [this](const QString& file) {
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        const bool read = ReadPlanDocumentFile(file) == DocumentReadResult::kRead;
        return read ? gPatient.name : std::string();
    };
    window_->show();
    ASSERT_TRUE(gui::WaitExposed(window_));
    ASSERT_TRUE(window_->OpenFile(path));
    ASSERT_EQ(gDocumentPath, "Smith_77_Lung.vqn");
    QFile jonesBytes(jonesFile);
    ASSERT_TRUE(jonesBytes.open(QIODevice::ReadOnly));
    const QByteArray jones = jonesBytes.readAll();
    jonesBytes.close();
    auto bytesOf = [](const QString& file) {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    ASSERT_EQ(
        ::rename(QFile::encodeName(jonesFile).constData(), QFile::encodeName(path).constData()), 0);

    gui::TypeInto(window_->Control<QLineEdit>("PatientMisc"), QStringLiteral("boost"));
    gui::Settle();
    dialogs_.clear();
    answer_ = DialogButton::Action;
    ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
    gui::Settle();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].actionCaption, "Keep Other File");
    EXPECT_EQ(dialogs_[0].alternateCaption, "Replace");
    EXPECT_TRUE(saveRequests_.empty());
    EXPECT_TRUE(window_->isWindowModified()) << "nothing was saved";
    EXPECT_EQ(bytesOf(path), jones);
    EXPECT_EQ(gPatient.misc, "boost");

    answer_ = DialogButton::Alternate;
    ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
    gui::Settle();
    EXPECT_EQ(dialogs_.size(), 2u);
    EXPECT_FALSE(window_->isWindowModified());
    gui::TypeInto(window_->Control<QLineEdit>("PatientMisc"), QStringLiteral("boost 2"));
    gui::Settle();
    ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
    gui::Settle();
    EXPECT_EQ(dialogs_.size(), 2u) << "the save that replaced the file keeps its identity";
    EXPECT_TRUE(saveRequests_.empty());
    EXPECT_TRUE(messages_.empty()) << alerts_.Text();
    EXPECT_EQ(patientIn(path), "Smith");
    EXPECT_EQ(gPatient.misc, "boost 2");
}

// Save offers the name made of the header; the user keeps it, and the file opens again as the
// same plan under that name, also when it comes back as the database image.
TEST_F(PlanDocumentWindowTest, SaveOffersTheHeaderNameAndOpenBringsThePlanBackUnderIt) {
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    const struct {
        const char* name;
        const char* id;
        const char* site;
        const char* revision;
        std::string suggested;
    } cases[] = {
        {"Doe", "123", "Prostate", "", "Doe_123_Prostate.vqn"},
        {"", "12", "Brain", "", "Unknown_12_Brain.vqn"},
        {"Smith", "77", "", "2", "Smith_77_unknown site_2.vqn"},
        {"Roe", "", "Breast", "", "Roe_" + today + "_Breast.vqn"},
        {"O/Brien", "9", "Lung", "", "O_Brien_9_Lung.vqn"},
        {"..hidden", "1", "Head", "", "__hidden_1_Head.vqn"},
    };
    int dose = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        ++dose;
        gPatient.name = c.name;
        gPatient.ID = c.id;
        gPatient.site = c.site;
        gPatient.revision = c.revision;
        MarkTotal(gPlan.courses[2], dose);
        const QString path = QDir(patients_).filePath(QString::fromStdString(c.suggested));
        saveRequests_.clear();
        saveAnswer_ = path;
        EXPECT_TRUE(window_->HandleMenuItem("FileSave"));
        ASSERT_EQ(saveRequests_.size(), 1u);
        EXPECT_EQ(saveRequests_[0].suggestedName.toStdString(), c.suggested);
        EXPECT_EQ(saveRequests_[0].initialFolder, patients_);
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(gDocumentPath, c.suggested);
        EXPECT_EQ(ShownTitle(window_).toStdString(), "Velquin: " + c.suggested);

        // A later run opens it from the dialog.
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        window_->setWindowTitle(QStringLiteral("Velquin"));
        openAnswer_ = path;
        EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
        EXPECT_EQ(gPatient.name, c.name);
        EXPECT_EQ(gPatient.ID, c.id);
        EXPECT_EQ(gPatient.site, c.site);
        EXPECT_EQ(gPatient.revision, c.revision);
        EXPECT_EQ(gPlan.courses[2].totalDose, dose);
        EXPECT_EQ(gDocumentPath, c.suggested);
        EXPECT_EQ(ShownTitle(window_).toStdString(), "Velquin: " + c.suggested);

        // The same plan as the database's image is named after its patient again.
        // Opening it leaves it in place (it is not this run's own fetch): copied afresh.
        QFile::remove(QDir(patients_).filePath(kTempFileImageName));
        ASSERT_TRUE(QFile::copy(path, QDir(patients_).filePath(kTempFileImageName)));
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        EXPECT_TRUE(window_->DoOpenPatient(kTempFileImageName));
        EXPECT_EQ(gDocumentPath, c.suggested);
        EXPECT_EQ(gPlan.courses[2].totalDose, dose);
    }
    EXPECT_TRUE(messages_.empty());
}

// --- Unsaved edits ----------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, OpenOverUnsavedEditsAsksToSaveDiscardOrCancel) {
    const QString other = WritePlan("Smith_77_Lung.vqn");
    window_->UpdateAllTreatment();
    MarkPlanUnchanged(); // the defaults, as a fresh window shows them
    const QString kept = QDir(patients_).filePath("Kept.vqn");
    struct Case {
        const char* name;
        DialogButton answer;
        std::optional<QString> saveAs; // the save dialog's answer
        bool opened;
        bool saved;
    };
    for (const Case& c : {Case{"cancel", DialogButton::Cancel, std::nullopt, false, false},
                          Case{"save cancelled", DialogButton::Action, std::nullopt, false, false},
                          Case{"save", DialogButton::Action, kept, true, true},
                          Case{"discard", DialogButton::Alternate, std::nullopt, true, false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(kept);
        dialogs_.clear();
        answer_ = DialogButton::Action;
        window_->DoNew(); // a new plan, then an edit typed into it
        MarkPlanUnchanged();
        ASSERT_FALSE(PlanChangedSinceMarked());
        gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Typed"));
        ASSERT_EQ(gPatient.name, "Typed");
        ASSERT_TRUE(PlanChangedSinceMarked());

        answer_ = c.answer;
        saveAnswer_ = c.saveAs;
        openAnswer_ = other;
        openRequests_.clear();
        EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].actionCaption, "Save");
        EXPECT_EQ(dialogs_[0].alternateCaption, "Discard");
        EXPECT_TRUE(dialogs_[0].alternateVisible);
        EXPECT_TRUE(dialogs_[0].cancelVisible);
        EXPECT_EQ(openRequests_.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(gPatient.name, c.opened ? "Smith" : "Typed");
        EXPECT_EQ(QFileInfo::exists(kept), c.saved);
        if (c.saved) {
            // The edit is in the file written, and the plan opened holds none.
            EXPECT_FALSE(PlanChangedSinceMarked());
            ASSERT_TRUE(window_->OpenFile(kept));
            EXPECT_EQ(gPatient.name, "Typed");
        }
        if (c.opened) {
            dialogs_.clear();
            EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
            EXPECT_TRUE(dialogs_.empty()); // nothing to lose: no question
        }
    }
    EXPECT_TRUE(messages_.empty());
}

// New over unsaved edits, from the menu or the button, asks as Open does, and only that:
// Cancel, or a save dialog cancelled, keeps the plan; Save writes it first; Discard drops it.
TEST_F(PlanDocumentWindowTest, NewOverUnsavedEditsAsksToSaveDiscardOrCancel) {
    const QString kept = QDir(patients_).filePath("Kept.vqn");
    enum class Via { Menu, Button };
    struct Case {
        const char* name;
        DialogButton answer;
        std::optional<QString> saveAs; // the save dialog's answer
        bool reset;
        bool saved;
    };
    for (const Via via : {Via::Menu, Via::Button}) {
        for (const Case& c :
             {Case{"cancel", DialogButton::Cancel, std::nullopt, false, false},
              Case{"save cancelled", DialogButton::Action, std::nullopt, false, false},
              Case{"save", DialogButton::Action, kept, true, true},
              Case{"discard", DialogButton::Alternate, std::nullopt, true, false}}) {
            SCOPED_TRACE(std::string(c.name) + (via == Via::Menu ? " (menu)" : " (button)"));
            QFile::remove(kept);
            window_->DoNew();
            gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Typed"));
            ASSERT_TRUE(PlanChangedSinceMarked());
            dialogs_.clear();
            answer_ = c.answer;
            saveAnswer_ = c.saveAs;
            if (via == Via::Menu) {
                EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("FileNew")));
            } else {
                gui::Click(window_->Control<QPushButton>("ResetBtn"));
            }
            ASSERT_EQ(dialogs_.size(), 1u);
            EXPECT_EQ(dialogs_[0].message, "This plan has changes that have not been saved. Save "
                                           "them before a new plan is started?");
            EXPECT_EQ(dialogs_[0].actionCaption, "Save");
            EXPECT_EQ(dialogs_[0].alternateCaption, "Discard");
            EXPECT_TRUE(dialogs_[0].alternateVisible);
            EXPECT_TRUE(dialogs_[0].cancelVisible);
            EXPECT_EQ(gPatient.name, c.reset ? "" : "Typed");
            EXPECT_EQ(window_->Control<QLineEdit>("PatientName")->text(), c.reset ? "" : "Typed");
            EXPECT_EQ(PlanChangedSinceMarked(), !c.reset);
            EXPECT_EQ(QFileInfo::exists(kept), c.saved);
            if (c.saved) {
                InitGlobals();
                ASSERT_EQ(ReadPlanDocumentFile(kept), DocumentReadResult::kRead);
                EXPECT_EQ(gPatient.name, "Typed");
                window_->DoNew();
            }
        }
    }
    EXPECT_TRUE(messages_.empty());
}

// Clear Course asks first when the course's fractions count in the plan; a course outside the
// plan is cleared at once, and Cut Course, which keeps the course in the clipboard, asks nothing.
TEST_F(PlanDocumentWindowTest, ClearingACourseInThePlanAsksFirst) {
    RegimenClass fresh;
    fresh.Init(2, CourseStart::OfProgram(2, gPrefs));
    const struct {
        const char* name;
        const char* item;
        bool included;
        DialogButton answer;
        bool asks;
        bool clears;
    } cases[] = {
        {"in the plan, cancelled", "EditClearCourse", true, DialogButton::Cancel, true, false},
        {"in the plan, cleared", "EditClearCourse", true, DialogButton::Action, true, true},
        {"outside the plan", "EditClearCourse", false, DialogButton::Cancel, false, true},
        {"cut", "EditCutCourse", true, DialogButton::Cancel, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_->DoNew();
        gPlan.courses[2].RxFrac = 200;
        gPlan.courses[2].numFractions = 9;
        gPlan.courses[2].totalDose = 1800;
        gPlan.courses[2].name = "Boost";
        gPlan.courses[2].include = c.included;
        window_->SetActiveCourse(2);
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
        dialogs_.clear();
        answer_ = c.answer;
        EXPECT_TRUE(window_->HandleMenuItem(QLatin1String(c.item)));
        ASSERT_EQ(dialogs_.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(dialogs_[0].icon, DialogIcon::Caution);
            EXPECT_EQ(dialogs_[0].message, "Clear Course #3 (Boost)?");
            EXPECT_EQ(dialogs_[0].explanation,
                      "Its 9 fractions leave the plan, and the course goes back to its defaults.");
            EXPECT_EQ(dialogs_[0].actionCaption, "Clear");
            EXPECT_TRUE(dialogs_[0].cancelVisible);
            EXPECT_FALSE(dialogs_[0].alternateVisible);
        }
        EXPECT_EQ(gPlan.courses[2].totalDose, c.clears ? fresh.totalDose : 1800);
        EXPECT_EQ(gPlan.courses[2].name, c.clears ? fresh.name : "Boost");
        EXPECT_EQ(gPlan.courses[2].include, c.clears ? fresh.include : c.included);
    }
    // The cut course is in the clipboard.
    EXPECT_TRUE(gCourseClipboardFull);
    EXPECT_EQ(gCourseClipboard.totalDose, 1800);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanDocumentWindowTest, TheMarkFollowsEditsNotRefreshes) {
    window_->DoNew();
    MarkPlanUnchanged();
    // Recalculating and redrawing the same plan is no edit.
    window_->HandleTRChanged();
    window_->UpdateAllTreatment();
    EXPECT_FALSE(PlanChangedSinceMarked());
    gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("X"));
    EXPECT_TRUE(PlanChangedSinceMarked());
    saveAnswer_ = QDir(patients_).filePath("X.vqn");
    EXPECT_TRUE(window_->HandleMenuItem("FileSave"));
    EXPECT_FALSE(PlanChangedSinceMarked());
    gui::Type(window_->Control<QLineEdit>("PatientName"), QStringLiteral("Y"));
    EXPECT_TRUE(PlanChangedSinceMarked());
    // New keeps its own question and leaves a plan without edits.
    answer_ = DialogButton::Action;
    EXPECT_TRUE(window_->HandleMenuItem("FileNew"));
    EXPECT_FALSE(PlanChangedSinceMarked());
}

// --- The plan's holiday set -------------------------------------------------------------------

// A course of 30 fractions from Monday 11 May 2026, with repopulation so that its BED rests on
// its overall time: Victoria Day (18 May) and Canada Day (1 July) close the clinic under the
// Canadian set, Memorial Day (25 May) and Juneteenth (19 June) under the American one.
struct CourseOutcome {
    double end = 0;
    int32_t days = 0;
    double acute = 0;
    double late = 0;
};

CourseOutcome PlanCourseOutcome() {
    const RegimenClass& c = gPlan.courses[0];
    return {c.endDate.SecondsFrom1970(), c.numDays, c.AcuteBED, c.LateBED};
}

void LayTheHolidayCourse(VelquinWndw* window) {
    gTissue.includeRepopulation = true;
    gPlan.courses[0].startDate = MakeDate(2026, 5, 11);
    gPlan.courses[0].numFractions = 30;
    gPlan.courses[0].totalDose = 6000;
    gPlan.courses[0].RxFrac = 200;
    window->HandleTRChanged();
}

TEST_F(PlanDocumentWindowTest, AnOpenedPlanIsScheduledUnderTheHolidaysItNames) {
    gPrefs.holidays = "USA";
    ASSERT_TRUE(LoadHolidays("USA")); // as start-up loads the preference's set
    for (const char* set : {"Canada", "none"}) {
        SCOPED_TRACE(set);
        gHolidaySet = set;
        ASSERT_TRUE(FollowPlanHolidaySet());
        LayTheHolidayCourse(window_);
        const CourseOutcome saved = PlanCourseOutcome();
        const QString path = QDir(patients_).filePath(QStringLiteral("%1.vqn").arg(set));
        ASSERT_TRUE(WritePlanDocumentFile(path));

        // New brings the preference's set back, under which the same course ends elsewhere.
        // (The plan is taken as saved, so that New asks only its Proceed question.)
        MarkPlanUnchanged();
        answer_ = DialogButton::Action;
        ASSERT_TRUE(window_->HandleMenuItem("FileNew"));
        EXPECT_EQ(gHolidaySet, "USA");
        EXPECT_EQ(HolidayRulesInForce(), "USA");
        LayTheHolidayCourse(window_);
        EXPECT_NE(PlanCourseOutcome().end, saved.end);

        MarkPlanUnchanged();
        openAnswer_ = path;
        EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
        EXPECT_EQ(gHolidaySet, set);
        EXPECT_EQ(HolidayRulesInForce(), set);
        const CourseOutcome opened = PlanCourseOutcome();
        EXPECT_EQ(opened.end, saved.end);
        EXPECT_EQ(opened.days, saved.days);
        EXPECT_DOUBLE_EQ(opened.acute, saved.acute);
        EXPECT_DOUBLE_EQ(opened.late, saved.late);

        // The restore image brings the set back the same way.
        answer_ = DialogButton::Action;
        ASSERT_TRUE(window_->HandleMenuItem("FileNew"));
        const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
        ASSERT_TRUE(QFile::remove(restore));
        ASSERT_TRUE(QFile::copy(path, restore));
        ASSERT_TRUE(LoadRestore());
        EXPECT_EQ(HolidayRulesInForce(), set);
        window_->HandleTRChanged();
        EXPECT_EQ(PlanCourseOutcome().end, saved.end);
        MarkPlanUnchanged();
        answer_ = DialogButton::Action;
        ASSERT_TRUE(window_->HandleMenuItem("FileNew"));
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanDocumentWindowTest, AHolidaySetThatCannotBeLoadedKeepsTheRulesAndSaysSoOnce) {
    gPrefs.holidays = "USA";
    ASSERT_TRUE(LoadHolidays("USA"));
    const std::size_t usaEntries = gHolidays.dateList.size();
    ASSERT_GT(usaEntries, 0u);
    LayTheHolidayCourse(window_);
    const CourseOutcome underUSA = PlanCourseOutcome();

    // A set whose file is missing, and one whose file is damaged.
    const QString holidays = QString::fromStdString((GetDataFolder() / "VelquinHolidays").string());
    QFile damaged(QDir(holidays).filePath("Damaged.txt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a holidays file\n");
    damaged.close();
    for (const char* set : {"Atlantis", "Damaged"}) {
        SCOPED_TRACE(set);
        gHolidaySet = set;
        const QString path = QDir(patients_).filePath(QStringLiteral("%1.vqn").arg(set));
        ASSERT_TRUE(WritePlanDocumentFile(path));
        gHolidaySet = "USA";
        messages_.clear();
        MarkPlanUnchanged();
        openAnswer_ = path;
        for (int time = 0; time < 2; ++time) {
            EXPECT_TRUE(window_->HandleMenuItem("FileOpen"));
            EXPECT_EQ(gHolidaySet, set); // the plan keeps the set it names
            EXPECT_EQ(HolidayRulesInForce(), "USA");
            EXPECT_EQ(gHolidays.dateList.size(), usaEntries);
            EXPECT_EQ(PlanCourseOutcome().end, underUSA.end);
        }
        const std::string told = std::string("The holiday set ") + set +
                                 " of this plan could not be loaded from the VelquinHolidays "
                                 "folder. The holidays of USA remain in force.";
        ASSERT_FALSE(messages_.empty());
        EXPECT_EQ(messages_.back(), told);
        EXPECT_EQ(std::count(messages_.begin(), messages_.end(), told), 1);
    }
}

// --- A plan laid to other days on opening --------------------------------------------------------

// The clinic's set "Clinic" as it was when the plan was saved (Independence Day alone), and as it
// is when the plan is opened again (with Mon 5 Jul 2027, the day Sun 4 Jul is observed): course 1,
// three fractions from Thu 1 Jul 2027, ended on Mon 5 Jul and now ends on Tue 6 Jul.
const char* const kClinicBefore = "Velquin Holidays\r\n0\t7\t4\t0\t1\tIndependence Day\t\r\n";
const char* const kClinicAfter = "Velquin Holidays\r\n0\t7\t4\t0\t1\tIndependence Day\t\r\n"
                                 "2027\t7\t5\t0\t1\tIndependence Day (observed)\t\r\n";
const char* const kMovedNotice =
    "Course #1 now ends Tue 6 Jul 2027, not Mon 5 Jul 2027: the holiday set Clinic closes "
    "5 Jul 2027.\nThe plan is marked changed: save it to keep the new dates.";

class MovedDatesWindowTest : public PlanDocumentWindowTest {
protected:
    void SetUp() override {
        PlanDocumentWindowTest::SetUp();
        clinic_ = GetDataFolder() / "VelquinHolidays" / "Clinic.txt";
        WriteClinic(kClinicBefore);
        gHolidaySet = "Clinic";
        ASSERT_TRUE(FollowPlanHolidaySet());
        gPlan.courses[0].include = true;
        gPlan.courses[0].startDate = MakeDate(2027, 7, 1);
        gPlan.courses[0].numFractions = 3;
        window_->HandleTRChanged();
        ASSERT_EQ(LocalDay::Of(gPlan.courses[0].endDate.SecondsFrom1970()).day, 5);
    }
    void WriteClinic(const char* text) {
        std::ofstream(clinic_, std::ios::binary | std::ios::trunc) << text;
    }
    // The set changed on the disk since the plan was saved (an upgrade, another workstation), and
    // read anew, as the next run reads it.
    void ChangeTheSet() {
        WriteClinic(kClinicAfter);
        ForgetHolidayRules();
        gHolidaySet = "none";
        ASSERT_TRUE(FollowPlanHolidaySet());
        MarkPlanUnchanged();
        messages_.clear();
    }
    int EndDay() const { return LocalDay::Of(gPlan.courses[0].endDate.SecondsFrom1970()).day; }
    std::filesystem::path clinic_;
};

TEST_F(MovedDatesWindowTest, APlanFileOpenedUnderAChangedSetSaysWhichDaysMovedAndIsMarkedChanged) {
    for (const char* zone : {"UTC", "America/Los_Angeles", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone scoped(zone);
        WriteClinic(kClinicBefore);
        ForgetHolidayRules();
        gHolidaySet = "Clinic";
        ASSERT_TRUE(FollowPlanHolidaySet());
        gPlan.courses[0].startDate = MakeDate(2027, 7, 1);
        window_->HandleTRChanged();
        ASSERT_EQ(EndDay(), 5);
        const QString path = QDir(patients_).filePath(QStringLiteral("Moved.vqn"));
        ASSERT_TRUE(WritePlanDocumentFile(path));
        ChangeTheSet();

        openAnswer_ = path;
        ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
        EXPECT_EQ(EndDay(), 6);
        EXPECT_EQ(messages_, std::vector<std::string>{kMovedNotice});
        EXPECT_TRUE(PlanChangedSinceMarked());
        gui::Settle();
        EXPECT_TRUE(window_->isWindowModified());

        // Saved with its new days, it opens again without a word and unchanged.
        saveAnswer_ = path;
        ASSERT_TRUE(window_->HandleMenuItem("FileSave"));
        ASSERT_FALSE(PlanChangedSinceMarked());
        messages_.clear();
        ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
        EXPECT_TRUE(messages_.empty());
        EXPECT_FALSE(PlanChangedSinceMarked());
    }
}

TEST_F(MovedDatesWindowTest, APlanBroughtBackFromTheRestoreImageUnderAChangedSetSaysSoOnce) {
    ASSERT_TRUE(SaveRestore());
    ChangeTheSet();
    // The next run: the plan window opens with the image.
    WindowRegistry::Reset();
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    VelquinWndw::InstallFactory();
    window_ = VelquinWndw::Instance();
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(EndDay(), 6);
    EXPECT_TRUE(PlanChangedSinceMarked());
    // Told once the event loop runs, as the other notices of the plan brought back are.
    for (int turn = 0; turn < 50 && messages_.empty(); ++turn) {
        gui::Settle();
    }
    EXPECT_EQ(messages_, std::vector<std::string>{kMovedNotice});
    EXPECT_TRUE(window_->isWindowModified());
}

TEST_F(MovedDatesWindowTest, APlanWhoseDaysStayOpensWithoutAWordUnderEverySet) {
    const QString path = QDir(patients_).filePath(QStringLiteral("Same.vqn"));
    ASSERT_TRUE(WritePlanDocumentFile(path));
    MarkPlanUnchanged();
    openAnswer_ = path;
    ASSERT_TRUE(window_->HandleMenuItem("FileOpen"));
    EXPECT_EQ(EndDay(), 5);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(PlanChangedSinceMarked());
    // The first run makes the image from the plan it starts with: nothing was saved, nothing
    // moved.
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    QFile::remove(restore);
    WindowRegistry::Reset();
    InitGlobals();
    VelquinWndw::InstallFactory();
    window_ = VelquinWndw::Instance();
    ASSERT_NE(window_, nullptr);
    gui::Settle();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(PlanChangedSinceMarked());
}

// --- The years the holiday set lists
// --------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, ACoursePastTheSetsListedYearsIsToldOverTheCourseList) {
    ASSERT_TRUE(LoadHolidays("Canada"));
    ASSERT_EQ(gHolidays.LastDatedYear(), 2051);
    auto* words = window_->findChild<QLabel*>(QStringLiteral("HolidayHorizonText"));
    ASSERT_NE(words, nullptr);
    const QString told = QStringLiteral(
        "The holiday set Canada lists its moving holidays only until 2051: days after that may "
        "be laid on holidays.");
    const struct {
        const char* what;
        int year, month, day, fractions;
        bool include;
        QString shown;
    } cases[] = {
        {"ends in the last listed year", 2051, 11, 3, 25, true, QString()},
        {"ends after it", 2051, 12, 1, 25, true, told},
        {"starts after it", 2053, 3, 3, 5, true, told},
        {"left out of the plan", 2053, 3, 3, 5, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (RegimenClass& course : gPlan.courses) {
            course.include = false;
        }
        gPlan.courses[1].include = c.include;
        gPlan.courses[1].startDate = MakeDate(c.year, c.month, c.day);
        gPlan.courses[1].numFractions = c.fractions;
        window_->HandleTRChanged();
        EXPECT_EQ(words->text(), c.shown);
    }
    // Shown whole, over the list, in a window of its own size.
    gPlan.courses[1].include = true;
    window_->HandleTRChanged();
    EXPECT_GE(words->width(), words->fontMetrics().horizontalAdvance(told));
    if (const char* folder = std::getenv("VELQUIN_SCREENSHOT_DIR")) {
        window_->show();
        gui::Settle();
        window_->grab().save(QString::fromLocal8Bit(folder) + "/plan-horizon.png");
    }
    // A set of the user's own, every-year rules alone, says nothing.
    gHolidays.Init();
    gHolidays.dateList.push_back({1, 1, 0, "", "New Year", 1, 0});
    window_->HandleTRChanged();
    EXPECT_TRUE(words->text().isEmpty());
}

} // namespace
