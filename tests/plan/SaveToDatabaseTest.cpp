// The plan window's "Save to Database" button on the local SQLite patient database: the plan
// is stored as its row and comes back whole through the database layer.
#include "LocalDatabaseFixture.h"

#include "app/AppComponents.h"
#include "base/UserAlerts.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/PlanFileNames.h"
#include "storage/AppDatabase.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"
#include "support/Alerts.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the plan window's SaveBtn against the test database and checks the stored row, the optional
// plan file, the user message and the window title. SetUp swaps the file dialog for a hook that
// records each request in saveRequests_ and replies with saveAnswer_, so a test sets the answer
// before it clicks. The tests then read the table through Rows() and, in the round trip, fetch the
// row back as a file and open it in the window. The plan lives in globals such as gPatient and
// gPlan, so the order of resetting, filling and clicking matters. Messages and requests pile up
// until a test clears them.
class SaveToDatabaseTest : public LocalDatabasePlanWindowTest {
protected:
    // The base set-up runs first because the title hook works on its window_. Messages are cleared
    // last, so a test counts only the alerts its own actions raise.
    void SetUp() override {
        LocalDatabasePlanWindowTest::SetUp();
        PlanFileHooks hooks;
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& request) {
            saveRequests_.push_back(request);
            return saveAnswer_;
        };
        hooks.setPlanWindowTitle = [this](const QString& title) { window_->setWindowTitle(title); };
        SetPlanFileHooks(hooks);
        messages_.clear();
    }

    // The hooks capture this, so they are removed before the base class takes down what they use;
    // a hook left installed would outlive the fixture object.
    void TearDown() override {
        SetPlanFileHooks({});
        LocalDatabasePlanWindowTest::TearDown();
    }

    // Uses EXPECT because ASSERT needs a function returning void. If the query yields no set, the
    // caller gets an empty one, and its check for exactly one row fails before rows[0] is touched.
    SqlRowSet Rows() {
        std::optional<SqlRowSet> rows;
        EXPECT_TRUE(
            database_->MySQLSelect("Test", "SELECT * FROM Patients ORDER BY Filename", rows, {}));
        return rows.value_or(SqlRowSet{});
    }

    // The plan as a user would leave it: a patient, staff and two courses.
    static void SetPlan() {
        // Name, ID and site make up the stored name, Doe_123_Prostate.vqn; changing one here
        // changes the names expected in the tests.
        gPatient.name = "Doe";
        gPatient.ID = "123";
        gPatient.site = "Prostate";
        gDoctorName = "Dr. Arden";
        gPlan.courses[0].include = true;
        gPlan.courses[0].name = "Pelvis";
        // Each total equals fractions times dose per fraction: 25 x 180 = 4500 here and 14 x 180 =
        // 2520 for the boost. Keep them consistent, since opening a plan whose total its fractions
        // do not carry raises a message, and the round trip expects none.
        gPlan.courses[0].totalDose = 4500;
        gPlan.courses[0].numFractions = 25;
        gPlan.courses[0].RxFrac = 180;
        gPlan.courses[1].include = true;
        gPlan.courses[1].name = "Boost";
        gPlan.courses[1].totalDose = 2520;
        gPlan.courses[1].numFractions = 14;
        gPlan.courses[1].RxFrac = 180;
    }

    // A reference, not a copy: clearing it empties the alert recorder itself.
    std::vector<std::string>& messages_ = alerts_.messages;
    std::vector<PlanFileHooks::SaveFileRequest> saveRequests_;
    // An empty optional plays the user cancelling the save dialog.
    std::optional<QString> saveAnswer_;
};

TEST_F(SaveToDatabaseTest, TheButtonStoresThePlanAndItComesBackWhole) {
    // No case pairs a false preference with an answered dialog: no dialog would appear, yet the
    // file check below relies on fileAnswered alone.
    const struct {
        bool saveLocalPatient;
        bool fileAnswered;
    } cases[] = {{false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        // The trace reads as two digits, preference then answer: 0, 11 and 10 for the three cases.
        SCOPED_TRACE(c.saveLocalPatient * 10 + c.fileAnswered);
        // Resets the plan globals, so the preference and SetPlan() must come after it.
        FreshState();
        gPrefs.saveLocalPatient = c.saveLocalPatient;
        SetPlan();
        const QString file = QDir(Patients()).filePath("Doe_123_Prostate.vqn");
        // The second case writes this file and the third expects it to be absent, so a leftover
        // would fail the third.
        QFile::remove(file);
        saveRequests_.clear();
        saveAnswer_ = c.fileAnswered ? std::optional<QString>(file) : std::nullopt;

        QPushButton* button = window_->Control<QPushButton>("SaveBtn");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Save to Database");
        gui::Click(button);

        // The plan file first when the preference asks for it; the row in any case.
        EXPECT_EQ(saveRequests_.size(), c.saveLocalPatient ? 1u : 0u);
        EXPECT_EQ(QFileInfo::exists(file), c.fileAnswered);
        const SqlRowSet rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value("Filename").toString(), "Doe_123_Prostate.vqn");
        EXPECT_EQ(rows[0].value("Name").toString(), "Doe");
        EXPECT_EQ(rows[0].value("Doctor").toString(), "Dr. Arden");
        // The user is told the plan was stored, and under which name.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0],
                  "The plan was stored in the patient database as Doe_123_Prostate.vqn.");
        // Makes the last check of the loop cover the reopening alone, and lets the next case count
        // its messages from zero.
        messages_.clear();

        // Back through the database layer into a plan that has forgotten it.
        FreshState();
        // Proves the plan really was forgotten; otherwise the comparisons below could pass without
        // anything being loaded.
        ASSERT_NE(gPlan.courses[1].totalDose, 2520);
        const std::string fetched = GetPatientFromDatabase("Doe_123_Prostate.vqn");
        ASSERT_TRUE(IsThisRunsFetchedImage(QString::fromStdString(fetched))) << fetched;
        ASSERT_TRUE(window_->OpenFile(QString::fromStdString(fetched)));
        // Opening an image this run fetched also removes it from the disk.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fetched)));
        EXPECT_EQ(gPatient.name, "Doe");
        EXPECT_EQ(gPatient.ID, "123");
        EXPECT_EQ(gPatient.site, "Prostate");
        EXPECT_EQ(gDoctorName, "Dr. Arden");
        EXPECT_EQ(gPlan.courses[0].name, "Pelvis");
        EXPECT_EQ(gPlan.courses[0].totalDose, 4500);
        EXPECT_EQ(gPlan.courses[1].name, "Boost");
        EXPECT_EQ(gPlan.courses[1].totalDose, 2520);
        EXPECT_EQ(gPlan.courses[1].numFractions, 14);
        EXPECT_TRUE(gPlan.courses[1].include);
        // The document takes the name of the row, not that of the temporary file it was opened
        // from.
        EXPECT_EQ(gDocumentPath, "Doe_123_Prostate.vqn");
        EXPECT_EQ(ShownTitle(window_), "Velquin: Doe_123_Prostate.vqn");
        // The streamed front() is evaluated only when the check fails, that is, when there is a
        // message to show.
        EXPECT_TRUE(messages_.empty()) << messages_.front();
    }
}

// Stored in the database, the plan counts as saved: the title loses its change mark, from the
// plan window's button and from the course calendar's alike, and the plan's file is not asked for.
TEST_F(SaveToDatabaseTest, StoringThePlanClearsTheTitlesChangeMark) {
    InstallAppComponents();
    window_->show();
    ASSERT_TRUE(gui::WaitExposed(window_));
    for (const AppWindow from : {AppWindow::Plan, AppWindow::Calendar}) {
        SCOPED_TRACE(from == AppWindow::Plan ? "plan window" : "course calendar");
        gPrefs.saveLocalPatient = false;
        // The name differs on each pass: after Doe is stored, typing Doe again would leave the
        // plan as saved, and the mark expected below would have no edit behind it.
        gui::TypeInto(window_->Control<QLineEdit>("PatientName"),
                      from == AppWindow::Plan ? QStringLiteral("Doe") : QStringLiteral("Roe"));
        gui::Settle();
        ASSERT_TRUE(ShownTitle(window_).endsWith('*')) << ShownTitle(window_).toStdString();

        QWidget* window = WindowRegistry::Get(from);
        window->show();
        ASSERT_TRUE(gui::WaitExposed(window));
        // The search is limited to this window because both windows have a button named SaveBtn.
        gui::Click(gui::Find<QPushButton>(QStringLiteral("SaveBtn"), window));
        gui::Settle();

        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("was stored in the patient database"), std::string::npos);
        messages_.clear();
        EXPECT_TRUE(saveRequests_.empty());
        // The title is read from the plan window on both passes, so the second shows that a save
        // from the calendar reaches it.
        EXPECT_FALSE(ShownTitle(window_).endsWith('*')) << ShownTitle(window_).toStdString();
    }
}

TEST_F(SaveToDatabaseTest, APlanFileSavedUnderATypedNameNamesTheDocument) {
    gPrefs.saveLocalPatient = true;
    SetPlan();
    // Differs from the suggested name, so the checks can tell the file's name from the row's.
    const QString typed = QDir(Patients()).filePath("Doe second opinion.vqn");
    saveAnswer_ = typed;
    gui::Click(window_->Control<QPushButton>("SaveBtn"));
    ASSERT_EQ(saveRequests_.size(), 1u);
    EXPECT_EQ(saveRequests_[0].suggestedName, "Doe_123_Prostate.vqn");
    EXPECT_TRUE(QFileInfo::exists(typed));
    // Holds the bare file name, without the folder that was part of the dialog's answer.
    EXPECT_EQ(gDocumentPath, "Doe second opinion.vqn");
    EXPECT_EQ(ShownTitle(window_), "Velquin: Doe second opinion.vqn");
    // The database keeps the plan under the name built from the patient.
    const SqlRowSet rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("Filename").toString(), "Doe_123_Prostate.vqn");
}

} // namespace
