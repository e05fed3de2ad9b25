// A plan saved on the late side, opened in a session on the acute side from each place a plan
// comes from (its file, the restore image of the last run, the patient database): the plan
// window shows the late side, and the equivalent course is solved and printed for the late
// reactions, not for the side the session showed before.
#include "LocalDatabaseFixture.h"

#include "esc/ESCPage.h"
#include "settings/PrefsClass.h"
#include "storage/AppDatabase.h"
#include "storage/PlanFiles.h"
#include "storage/StoredPlans.h"
#include "support/Alerts.h"

#include <QDir>
#include <QRadioButton>

#include <functional>
#include <string>

namespace {

class OpenedPlanSideTest : public LocalDatabasePlanWindowTest {
protected:
    // A session at the start-up defaults, on the acute side, connected to the local database.
    void Session() {
        FreshState();
        gPrefs.saveLocalPatient = false;
    }

    // Doe's plan as its run left it, on the late side: 25 x 200 cGy in course 1.
    static void LatePlan() {
        gPatient.name = "Doe";
        gPatient.ID = "123";
        gPatient.site = "Prostate";
        for (std::size_t slot = 0; slot < 8; ++slot) {
            gPlan.courses[slot].include = slot == 0;
        }
        gPlan.courses[0].numFractions = 25;
        gPlan.courses[0].RxFrac = 200;
        gPlan.courses[0].totalDose = 5000;
        gPlan.courseIndex = 0;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gAcute = false;
    }
};

TEST_F(OpenedPlanSideTest, APlanOfTheLateSideOpensOnTheLateSideWithItsEquivalentCourse) {
    const struct {
        const char* from;
        // Keeps the late plan where it comes from, in the run before.
        std::function<void()> keep;
        // Opens it in a session on the acute side.
        std::function<void()> open;
    } routes[] = {
        {"its file",
         [this] { ASSERT_TRUE(WritePlanDocumentFile(QDir(Patients()).filePath("Doe.vqn"))); },
         [this] { ASSERT_TRUE(window_->OpenFile(QDir(Patients()).filePath("Doe.vqn"))); }},
        {"the restore image", [] { ASSERT_TRUE(SaveRestore()); },
         [this] {
             // The next run's plan window reads the image as it opens.
             WindowRegistry::Reset();
             VelquinWndw::InstallFactory();
             window_ = VelquinWndw::Instance();
             ASSERT_NE(window_, nullptr);
         }},
        {"the patient database", [] { ASSERT_TRUE(AddPatientToDatabase()); },
         [this] {
             const std::string fetched = GetPatientFromDatabase("Doe_123_Prostate.vqn");
             ASSERT_NE(fetched, kNothingFetched);
             ASSERT_TRUE(window_->OpenFile(QString::fromStdString(fetched)));
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.from);
        Session();
        LatePlan();
        ASSERT_NO_FATAL_FAILURE(route.keep());

        Session();
        ASSERT_TRUE(gAcute);
        ASSERT_NO_FATAL_FAILURE(route.open());

        ASSERT_EQ(gPatient.name, "Doe");
        EXPECT_FALSE(gAcute);
        EXPECT_TRUE(window_->Control<QRadioButton>("LateBtn")->isChecked());
        // The plan's late BED: 25 x 2 Gy at alpha/beta 3, 50 x (1 + 2/3) = 83.33 Gy; its acute
        // one 50 x 1.2 = 60 Gy. The equivalent course matches the plan for the late reactions.
        ASSERT_NEAR(gPlan.totalLateBED, 50 * (1 + 2.0 / 3), 1e-9);
        EXPECT_TRUE(gESCCourse.matchTR);
        EXPECT_NEAR(gESCCourse.LateBED, 50 * (1 + 2.0 / 3), 1e-6);
        // And its page is printed for them.
        const QStringList page = ESCPageLines();
        EXPECT_TRUE(page.contains(QStringLiteral("Biological model = LQ for late reactions:")))
            << page.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Target BED = 83.33 Gy<sub>3</sub>")))
            << page.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(alerts_.messages.empty()) << alerts_.messages.front();
        alerts_.messages.clear();
    }
}

} // namespace
