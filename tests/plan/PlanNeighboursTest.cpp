// What the plan window asks of the equivalent single course and patient database windows when
// the plan changes, is reset or is opened.
#include "PlanWindowFixture.h"

#include "base/UserAlerts.h"
#include "hub/EscView.h"
#include "hub/PatientDatabaseView.h"
#include "hub/PlotView.h"
#include "hub/PreviewView.h"
#include "settings/PrefsClass.h"
#include "state/DerivedCourses.h"
#include "storage/PlanFiles.h"

#include <QDialog>
#include <QDir>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

class FakeEsc : public QWidget, public EscView {
public:
    void UpdateAltPresetMenu() override { gCalls.push_back("Presets"); }
    void UpdateAltCourseBtns() override { gCalls.push_back("CourseBtns"); }
    void UpdateAlt(bool a, bool b, bool c, bool d, bool e, bool f) override {
        gCalls.push_back(a && b && c && d && e && f ? "Alt(all)" : "Alt(some)");
    }
    void PlanReplaced() override { gCalls.push_back("PlanReplaced"); }
    void ShowFractionCountApplied() override { gCalls.push_back("FractionCountApplied"); }
};

class FakeDatabase : public QWidget, public PatientDatabaseView {
public:
    void UpdateWeekLists() override { gCalls.push_back("WeekLists"); }
    void ShowPreferencesChanged() override { gCalls.push_back("PreferencesChanged"); }
};

class FakePreview : public QWidget, public PreviewView {
public:
    void Validate() override { gCalls.push_back("Preview"); }
};

class FakePlot : public QWidget, public PlotView {
public:
    void UpdateMenu() override {}
    void UpdatePlots() override { gCalls.push_back("Graphs"); }
};

class PlanNeighboursTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        WindowRegistry::SetFactory(AppWindow::ESC, [] { return new FakeEsc(); });
        WindowRegistry::SetFactory(AppWindow::PatientDatabase, [] { return new FakeDatabase(); });
        // The model's solver of the equivalent single course; it runs without any window.
        SetEquivalentCourseSolver([] { gCalls.push_back("Solve"); });
        gCalls.clear();
    }
    void TearDown() override {
        SetEquivalentCourseSolver({});
        PlanWindowTest::TearDown();
    }
};

using Calls = std::vector<std::string>;

TEST_F(PlanNeighboursTest, EveryChangeOfThePlanSolvesTheEquivalentCourseWithoutItsWindow) {
    window_->HandleTRChanged();
    EXPECT_EQ(gCalls, (Calls{"Solve"}));
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), nullptr) << "the hub created a window";
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::PatientDatabase), nullptr);

    // A window that exists, shown or not, shows the solved course.
    WindowRegistry::Get(AppWindow::ESC);
    gCalls.clear();
    window_->HandleTRChanged();
    EXPECT_EQ(gCalls, (Calls{"Solve", "Alt(all)"}));
}

TEST_F(PlanNeighboursTest, NewRefreshesTheEquivalentCourseAndAShownOutlook) {
    window_->DoNew();
    EXPECT_EQ(gCalls, (Calls{"Solve"})) << "no window is created for New";
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), nullptr);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::PatientDatabase), nullptr);

    WindowRegistry::Get(AppWindow::ESC);
    gCalls.clear();
    window_->DoNew();
    // The window forgets its preset first, shown or hidden: the course is the new plan's.
    EXPECT_EQ(gCalls,
              (Calls{"PlanReplaced", "Solve", "Alt(all)", "Presets", "CourseBtns", "Alt(all)"}));

    WindowRegistry::Get(AppWindow::PatientDatabase)->show();
    gCalls.clear();
    window_->DoNew();
    EXPECT_EQ(gCalls.back(), "WeekLists");
}

TEST_F(PlanNeighboursTest, OpeningAPlanRefreshesOnlyShownWindows) {
    const QString patients = home_->filePath("patients");
    ASSERT_TRUE(QDir().mkpath(patients));
    gPrefs.patientsFolder = patients.toStdString();
    const QString path = QDir(patients).filePath("Doe.vqn");
    ASSERT_TRUE(WritePlanDocumentFile(path));

    WindowRegistry::Get(AppWindow::ESC);
    ASSERT_TRUE(window_->OpenFile(path));
    // The preset forgotten and the change hub's match: the hidden equivalent course window gets
    // no full refresh.
    EXPECT_EQ(gCalls, (Calls{"PlanReplaced", "Solve", "Alt(all)"}));

    WindowRegistry::Get(AppWindow::ESC)->show();
    WindowRegistry::Get(AppWindow::PatientDatabase)->show();
    gCalls.clear();
    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_EQ(gCalls,
              (Calls{"PlanReplaced", "Solve", "Alt(all)", "Presets", "Alt(all)", "WeekLists"}));

    // A file that cannot be read changes nothing and asks nothing of the other windows.
    gui::Alerts alerts;
    const std::vector<std::string>& messages = alerts.messages;
    const QString bad = QDir(patients).filePath("bad.vqn");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a plan");
    file.close();
    gCalls.clear();
    EXPECT_FALSE(window_->OpenFile(bad));
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(messages.size(), 1u);
}

// Opening a plan, or starting a new one, is one change of the plan: the shown preview and graphs
// are brought up to date once, not once by the change hub and again by the window.
TEST_F(PlanNeighboursTest, ReplacingThePlanRefreshesThePreviewAndTheGraphsOnce) {
    const QString patients = home_->filePath("patients");
    ASSERT_TRUE(QDir().mkpath(patients));
    gPrefs.patientsFolder = patients.toStdString();
    const QString path = QDir(patients).filePath("Doe.vqn");
    ASSERT_TRUE(WritePlanDocumentFile(path));
    WindowRegistry::SetFactory(AppWindow::Preview, [] { return new FakePreview(); });
    WindowRegistry::SetFactory(AppWindow::Plot, [] { return new FakePlot(); });
    WindowRegistry::Get(AppWindow::Preview)->show();
    WindowRegistry::Get(AppWindow::Plot)->show();
    const auto count = [](const char* call) {
        return std::count(gCalls.begin(), gCalls.end(), call);
    };

    gCalls.clear();
    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_EQ(count("Preview"), 1);
    EXPECT_EQ(count("Graphs"), 1);

    gCalls.clear();
    window_->DoNew();
    EXPECT_EQ(count("Preview"), 1);
    EXPECT_EQ(count("Graphs"), 1);
}

// --- The buttons that open the other windows --------------------------------------------------

TEST_F(PlanNeighboursTest, WindowButtonsShowTheirOneWindowBesideThePlan) {
    WindowRegistry::SetFactory(AppWindow::Plot, [] { return new QWidget(); });
    const struct {
        const char* button;
        AppWindow kind;
    } cases[] = {{"ESCBtn", AppWindow::ESC},
                 {"GraphBtn", AppWindow::Plot},
                 {"PatientDatabaseBtn", AppWindow::PatientDatabase}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = Find<QToolButton>(c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        QWidget* shown = WindowRegistry::Existing(c.kind);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->isModal());
        // A second click brings the same window forward.
        button->click();
        EXPECT_EQ(WindowRegistry::Existing(c.kind), shown);
        shown->hide();
    }
}

TEST_F(PlanNeighboursTest, ToleranceAndMakeupAreModalOverThePlanWindowEveryTime) {
    int made = 0;
    for (const AppWindow kind : {AppWindow::Tolerance, AppWindow::Makeup}) {
        WindowRegistry::SetFactory(kind, [&made] {
            ++made;
            return new QDialog();
        });
    }
    for (const char* name : {"ToleranceBtn", "MakeupBtn"}) {
        SCOPED_TRACE(name);
        made = 0;
        auto* button = Find<QToolButton>(name);
        for (int click = 0; click < 2; ++click) {
            // click returns once the dialog is closed
            EXPECT_TRUE(gui::AnswerModal<QDialog>([&] { button->click(); },
                                                  [&](QDialog& dialog) {
                                                      EXPECT_TRUE(dialog.isVisible());
                                                      EXPECT_EQ(dialog.parentWidget(), window_);
                                                      dialog.reject();
                                                  }));
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
        EXPECT_EQ(made, 1);
    }
}

TEST_F(PlanNeighboursTest, AModalWindowThatIsNoDialogStillHoldsTheButtonUntilHidden) {
    WindowRegistry::SetFactory(AppWindow::Makeup, [] { return new QWidget(); });
    bool seen = false;
    gui::ModalOptions registered;
    registered.find = [] { return WindowRegistry::Existing(AppWindow::Makeup); };
    EXPECT_TRUE(gui::AnswerModal([&] { window_->Control<QToolButton>("MakeupBtn")->click(); },
                                 [&](QWidget& makeup) {
                                     seen = makeup.isVisible() && makeup.isModal();
                                     makeup.hide();
                                 },
                                 registered));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::Makeup)->isVisible());
}

} // namespace
