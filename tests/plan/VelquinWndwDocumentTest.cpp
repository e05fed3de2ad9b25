// The plan window's life cycle and document commands: the restore image, the quit question,
// New, and opening and saving plan files.
#include "PlanWindowFixture.h"

#include "settings/PrefsClass.h"
#include "state/PlanDocument.h"
#include "state/UserAlerts.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

namespace {

class PlanDocumentWindowTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        patients_ = home_->filePath("patients");
        ASSERT_TRUE(QDir().mkpath(patients_));
        gPrefs.patientsFolder = patients_.toStdString();
        SetUserAlertHandlers({[this](const std::string& text) { messages_.push_back(text); }, {}});
        SetMessageDialogHandler([this](const MessageDialogRequest& request) {
            dialogs_.push_back(request);
            return answer_;
        });
        PlanFileHooks hooks;
        hooks.chooseOpenFile = [this](const PlanFileHooks::OpenFileRequest& request) {
            openRequests_.push_back(request);
            return openAnswer_;
        };
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest&) {
            return saveAnswer_;
        };
        SetPlanFileHooks(hooks);
    }

    void TearDown() override {
        SetUserAlertHandlers({});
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
        gCourses[2].totalDose = 5040;
        const QString path = QDir(patients_).filePath(name);
        EXPECT_TRUE(WritePlanDocumentFile(path));
        InitGlobals();
        gPrefs.patientsFolder = patients_.toStdString();
        return path;
    }

    QString patients_;
    std::vector<std::string> messages_;
    std::vector<MessageDialogRequest> dialogs_;
    DialogButton answer_ = DialogButton::Action;
    std::vector<PlanFileHooks::OpenFileRequest> openRequests_;
    std::optional<QString> openAnswer_;
    std::optional<QString> saveAnswer_;
};

// --- Life cycle ------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, QuittingKeepsThePlanForTheNextRun) {
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    ASSERT_TRUE(QFileInfo::exists(restore)); // the first run creates the image
    gCourses[3].totalDose = 3300;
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
    ASSERT_NE(gCourses[3].totalDose, 3300);
    VelquinWndw::InstallFactory();
    VelquinWndw* reopened = VelquinWndw::Instance();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(gCourses[3].totalDose, 3300);
    EXPECT_EQ(gPatient.name, "Roe");
    EXPECT_EQ(gCourseIndex, 3);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PlanDocumentWindowTest, OnlyQuitOrTheAlternateLetTheWindowClose) {
    const QString restore = home_->filePath("config/Velquin/") + kRestoreImageName;
    const struct {
        DialogButton answer;
        bool closes;
    } cases[] = {{DialogButton::Cancel, false}, {DialogButton::Alternate, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        const QByteArray before = [&] {
            QFile f(restore);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        }();
        gCourses[1].totalDose = 1234;
        answer_ = c.answer;
        EXPECT_EQ(window_->close(), c.closes);
        QFile f(restore);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The image is written only when the window really closes.
        EXPECT_EQ(f.readAll() != before, c.closes);
    }
}

// --- New -------------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, NewResetsThePlanOnlyAfterYes) {
    const struct {
        DialogButton answer;
        bool resets;
    } cases[] = {{DialogButton::Cancel, false},
                 {DialogButton::Alternate, false},
                 {DialogButton::Action, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        gDocumentPath = "Smith_77_Lung.vqn";
        window_->setWindowTitle("Velquin: Smith_77_Lung.vqn");
        gPatient.name = "Smith";
        gCourses[4].totalDose = 999;
        gCourses[6].include = true;
        gXRangeAuto = false;
        window_->SetActiveCourse(4);
        dialogs_.clear();
        answer_ = c.answer;
        EXPECT_TRUE(window_->_FileNew_Action());
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].message,
                  "You are about to reset the calculators to default conditions. Proceed?");
        EXPECT_EQ(dialogs_[0].actionCaption, "Yes");
        EXPECT_EQ(dialogs_[0].alternateCaption, "No");
        EXPECT_TRUE(dialogs_[0].alternateVisible);
        if (!c.resets) {
            EXPECT_EQ(gDocumentPath, "Smith_77_Lung.vqn");
            EXPECT_EQ(window_->windowTitle(), "Velquin: Smith_77_Lung.vqn");
            EXPECT_EQ(gCourses[4].totalDose, 999);
            continue;
        }
        RegimenClass fresh;
        fresh.Init(4);
        EXPECT_EQ(gDocumentPath, "");
        EXPECT_EQ(window_->windowTitle(), "Velquin");
        EXPECT_EQ(gPatient.name, "");
        EXPECT_EQ(gCourseIndex, 4);
        EXPECT_EQ(gCourses[4].totalDose, fresh.totalDose);
        EXPECT_TRUE(gCourses[0].include);
        EXPECT_FALSE(gCourses[6].include);
        EXPECT_TRUE(gXRangeAuto);
        EXPECT_EQ(gESCCourse.totalDose, gCourses[0].totalDose);
        EXPECT_EQ(gESCCourse.numFractions, gCourses[0].numFractions);
        EXPECT_TRUE(gESCCourse.matchTR);
        EXPECT_EQ(gESCCourse.name, "Equivalent regimen");
    }
}

// --- Open ------------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, OpenAsksInThePatientsFolderAndNamesTheDocumentAfterTheFile) {
    openAnswer_ = WritePlan("Smith_77_Lung.vqn");
    ASSERT_NE(gCourses[2].totalDose, 5040);
    EXPECT_TRUE(window_->_FileOpen_Action());
    ASSERT_EQ(openRequests_.size(), 1u);
    EXPECT_EQ(openRequests_[0].initialFolder, patients_);
    EXPECT_EQ(openRequests_[0].prompt, "Open a .vqn file...");
    EXPECT_EQ(openRequests_[0].title, "Select a Velquin file");
    EXPECT_EQ(openRequests_[0].filter, "vqn");
    EXPECT_EQ(gCourses[2].totalDose, 5040);
    EXPECT_EQ(gDocumentPath, "Smith_77_Lung.vqn");
    EXPECT_EQ(window_->windowTitle(), "Velquin: Smith_77_Lung.vqn");
    EXPECT_TRUE(messages_.empty());

    // Cancelling the dialog changes nothing.
    gCourses[2].totalDose = 1;
    openAnswer_ = std::nullopt;
    EXPECT_TRUE(window_->_FileOpen_Action());
    EXPECT_EQ(gCourses[2].totalDose, 1);
    EXPECT_EQ(window_->windowTitle(), "Velquin: Smith_77_Lung.vqn");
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
    EXPECT_EQ(window_->windowTitle(), "Velquin: Unknown_12_Brain.vqn");
    EXPECT_FALSE(QFileInfo::exists(image)); // no patient data left behind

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
        gCourses[2].totalDose = 1;
        gPatient.name = "Kept";
        messages_.clear();
        openAnswer_ = path;
        EXPECT_TRUE(window_->_FileOpen_Action());
        EXPECT_EQ(gCourses[2].totalDose, 1);
        EXPECT_EQ(gPatient.name, "Kept");
        EXPECT_EQ(gDocumentPath, "before.vqn");
        EXPECT_EQ(window_->windowTitle(), "Velquin: before.vqn");
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], DocumentReadProblem(c.result, c.name));
    }
    // A file deleted after it was chosen: false, no message.
    messages_.clear();
    EXPECT_FALSE(window_->OpenFile(QDir(patients_).filePath("gone.vqn")));
    EXPECT_TRUE(messages_.empty());
}

// --- Save ------------------------------------------------------------------------------------

TEST_F(PlanDocumentWindowTest, SavingTitlesTheWindowAfterTheFileWritten) {
    gPatient.name = "Doe";
    gPatient.ID = "42";
    gPatient.site = "Lung";
    gCourses[2].totalDose = 4500;
    const QString typed = QDir(patients_).filePath("typed by the user.vqn");
    saveAnswer_ = typed;
    EXPECT_TRUE(window_->_FileSaveAs_Action());
    EXPECT_TRUE(QFileInfo::exists(typed));
    EXPECT_EQ(gDocumentPath, "typed by the user.vqn");
    EXPECT_EQ(window_->windowTitle(), "Velquin: typed by the user.vqn");

    // A cancelled save leaves the name and the title.
    saveAnswer_ = std::nullopt;
    EXPECT_TRUE(window_->_FileSave_Action());
    EXPECT_EQ(gDocumentPath, "typed by the user.vqn");
    EXPECT_EQ(window_->windowTitle(), "Velquin: typed by the user.vqn");

    // What was written opens again as the same plan.
    InitGlobals();
    gPrefs.patientsFolder = patients_.toStdString();
    EXPECT_TRUE(window_->OpenFile(typed));
    EXPECT_EQ(gCourses[2].totalDose, 4500);
    EXPECT_EQ(gPatient.name, "Doe");
}

} // namespace
