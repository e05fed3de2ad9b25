// What the plan window asks of the equivalent single course and patient database windows when
// the plan changes, is reset or is opened.
#include "PlanWindowFixture.h"

#include "base/UserAlerts.h"
#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "hub/EscView.h"
#include "hub/PatientDatabaseView.h"
#include "hub/PlotView.h"
#include "hub/PreviewView.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "storage/PlanFiles.h"

#include <QDialog>
#include <QDir>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

// A dose per fraction that no solve gives: the solver writes the course's dose per fraction,
// its answer, never one of its inputs.
constexpr double kUnsolved = -12345;

// Whether the equivalent single course is solved for the plan as it stands: solving it again
// changes nothing.
bool Solved() {
    RegimenClass again = gESCCourse;
    CalcAltRegimen(again, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    return gESCCourse.RxFrac != kUnsolved && again.RxFrac == gESCCourse.RxFrac &&
           again.totalDose == gESCCourse.totalDose;
}

void Record(const char* call) {
    gCalls.push_back(call);
}

const std::vector<std::string>& Recorded() {
    return gCalls;
}

class FakeEsc : public QWidget, public EscView {
public:
    void UpdateAltPresetMenu() override { Record("Presets"); }
    void UpdateAltCourseBtns() override { Record("CourseBtns"); }
    void UpdateAlt(bool a, bool b, bool c, bool d, bool e, bool f) override {
        // The window shows the course once the hub has solved it.
        const bool all = a && b && c && d && e && f;
        Record(!Solved() ? "Alt(unsolved)" : all ? "Alt(all)" : "Alt(some)");
    }
    void PlanReplaced() override { Record("PlanReplaced"); }
    void ShowFractionCountApplied() override { Record("FractionCountApplied"); }
};

class FakeDatabase : public QWidget, public PatientDatabaseView {
public:
    void UpdateWeekLists() override { Record("WeekLists"); }
    void ShowPreferencesChanged() override { Record("PreferencesChanged"); }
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
        gESCCourse.RxFrac = kUnsolved;
        gCalls.clear();
    }
    // The calls recorded so far forgotten, the course marked unsolved.
    static void Clear() {
        gESCCourse.RxFrac = kUnsolved;
        gCalls.clear();
    }
};

using Calls = std::vector<std::string>;

TEST_F(PlanNeighboursTest, EveryChangeOfThePlanSolvesTheEquivalentCourseWithoutItsWindow) {
    window_->HandleTRChanged();
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(Solved()) << "the hub left the course unsolved without its window";
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), nullptr) << "the hub created a window";
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::PatientDatabase), nullptr);

    // A window that exists, shown or not, shows the solved course.
    WindowRegistry::Get(AppWindow::ESC);
    Clear();
    window_->HandleTRChanged();
    EXPECT_EQ(Recorded(), (Calls{"Alt(all)"}));
}

TEST_F(PlanNeighboursTest, NewRefreshesTheEquivalentCourseAndAShownOutlook) {
    window_->DoNew();
    EXPECT_TRUE(Recorded().empty()) << "no window is created for New";
    EXPECT_TRUE(Solved());
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::ESC), nullptr);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::PatientDatabase), nullptr);

    WindowRegistry::Get(AppWindow::ESC);
    Clear();
    window_->DoNew();
    // The window forgets its preset first, shown or hidden: the course is the new plan's.
    EXPECT_EQ(Recorded(), (Calls{"PlanReplaced", "Alt(all)", "Presets", "CourseBtns", "Alt(all)"}));

    WindowRegistry::Get(AppWindow::PatientDatabase)->show();
    Clear();
    window_->DoNew();
    EXPECT_EQ(Recorded().back(), "WeekLists");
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
    EXPECT_EQ(Recorded(), (Calls{"PlanReplaced", "Alt(all)"}));

    WindowRegistry::Get(AppWindow::ESC)->show();
    WindowRegistry::Get(AppWindow::PatientDatabase)->show();
    Clear();
    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_EQ(Recorded(), (Calls{"PlanReplaced", "Alt(all)", "Presets", "Alt(all)", "WeekLists"}));

    // A file that cannot be read changes nothing and asks nothing of the other windows.
    gui::Alerts alerts;
    const std::vector<std::string>& messages = alerts.messages;
    const QString bad = QDir(patients).filePath("bad.vqn");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a plan");
    file.close();
    Clear();
    EXPECT_FALSE(window_->OpenFile(bad));
    EXPECT_TRUE(Recorded().empty());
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

    Clear();
    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_EQ(count("Preview"), 1);
    EXPECT_EQ(count("Graphs"), 1);

    Clear();
    window_->DoNew();
    EXPECT_EQ(count("Preview"), 1);
    EXPECT_EQ(count("Graphs"), 1);
}

// The plan of the previous run restored as the plan window opens: the hub runs once, the
// equivalent course is solved and shown in full but for its course controls, and the shown
// preview and graphs are brought up to date once.
TEST_F(PlanNeighboursTest, RestoringThePlanRefreshesEveryViewOnce) {
    WindowRegistry::SetFactory(AppWindow::Preview, [] { return new FakePreview(); });
    WindowRegistry::SetFactory(AppWindow::Plot, [] { return new FakePlot(); });
    WindowRegistry::Get(AppWindow::Preview)->show();
    WindowRegistry::Get(AppWindow::Plot)->show();
    WindowRegistry::Get(AppWindow::ESC);
    ASSERT_TRUE(SaveRestore());
    Clear();
    window_->Open();
    EXPECT_EQ(Recorded(), (Calls{"Alt(all)", "Preview", "Graphs", "Presets", "Alt(all)"}));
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
