// Values the plan document holds, edited in windows other than the plan window (the equivalent
// single course, the course calendar, the graphs and their settings, the tolerance window): each
// edit reaches the restore image within a few seconds, as an edit in the plan window does, so a
// kill -9 after it loses nothing; the plan window's title marks the plan changed, and the image
// says so, so that the next start tells of changes not saved. The image is read back as the next
// run reads it after a kill: the running program never writes it on its way out.
#include "EveryWindow.h"
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "base/BinaryStream.h"
#include "hub/RestoreImageKeeper.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "state/WindowCodes.h"
#include "storage/PlanFiles.h"
#include "storage/RestoreImageRecord.h"
#include "support/ToleranceEntries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// One edit: the window it is made in, what the user does there, and the value of the plan
// document it changes, as text.
struct Edit {
    const char* name;
    AppWindow window;
    std::function<void(QWidget* window)> make;
    std::function<std::string(const PlanState& plan)> value;
};

template <class T> std::string Text(const T& value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void ClickArrow(QWidget* window, const char* name, bool up) {
    auto* arrows = gui::Find<UpDownArrows>(QString::fromLatin1(name), window);
    ASSERT_NE(arrows, nullptr) << name;
    gui::Click(up ? arrows->UpButton() : arrows->DownButton());
}

void ClickCell(QTableWidget* list, int row, int column) {
    const QRect r = list->visualRect(list->model()->index(row, column));
    gui::Click(list->viewport(), r.center());
}

void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.name;
}

const Edit kEdits[] = {
    {"EscTitleTyped", AppWindow::ESC,
     [](QWidget* esc) {
         gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("AltTitle"), esc),
                       QStringLiteral("ESCTWO"));
     },
     [](const PlanState& plan) { return plan.escCourse.name; }},
    {"EscFractionsTyped", AppWindow::ESC,
     [](QWidget* esc) {
         gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("AltNumFractions"), esc),
                       QStringLiteral("12"));
     },
     [](const PlanState& plan) { return Text(plan.escCourse.numFractions); }},
    {"EscTreatmentDaysChosen", AppWindow::ESC,
     [](QWidget* esc) {
         gui::ChoosePopupRow(gui::Find<QComboBox>(QStringLiteral("AltTxDaysPerWkMenu"), esc), 3);
     },
     [](const PlanState& plan) { return Text(plan.escCourse.TxDaysPerWk); }},
    {"EscTwiceDailyTicked", AppWindow::ESC,
     [](QWidget* esc) { gui::Click(gui::Find<QCheckBox>(QStringLiteral("AltBIDCheckBox"), esc)); },
     [](const PlanState& plan) { return Text(plan.escCourse.BID); }},
    {"CalendarEscFractionCountStepped", AppWindow::Calendar,
     [](QWidget* calendar) {
         ASSERT_TRUE(gui::Click(QStringLiteral("ERButton"), calendar));
         gui::Settle();
         ClickArrow(calendar, "CourseNumFArrows", true);
     },
     [](const PlanState& plan) { return Text(plan.escCourse.numFractions); }},
    {"CalendarEscTreatmentDaysChosen", AppWindow::Calendar,
     [](QWidget* calendar) {
         ASSERT_TRUE(gui::Click(QStringLiteral("ERButton"), calendar));
         gui::Settle();
         gui::ChoosePopupRow(
             gui::Find<QComboBox>(QStringLiteral("CourseTxDaysPerWkMenu"), calendar), 2);
     },
     [](const PlanState& plan) { return Text(plan.escCourse.TxDaysPerWk); }},
    {"GraphTypeChosen", AppWindow::Plot,
     [](QWidget* plot) {
         auto* menu = gui::Find<QComboBox>(QStringLiteral("DocumentMenu"), plot);
         gui::ChoosePopupRow(menu, menu->currentIndex() == 1 ? 2 : 1);
     },
     [](const PlanState& plan) { return Text(plan.plotType); }},
    {"GraphSettingsLegendTicked", AppWindow::Plot,
     [](QWidget* plot) {
         EXPECT_TRUE(gui::AnswerModal<PlotSettingsWndw>(
             [plot] { gui::Click(QStringLiteral("SettingsBtn"), plot); },
             [](PlotSettingsWndw& settings) {
                 gui::Click(settings.Control<QCheckBox>("LegendCheckBox"));
                 gui::Settle();
                 gui::Click(settings.Control<QPushButton>("OKButton"));
             }));
     },
     [](const PlanState& plan) { return Text(plan.plotLegend); }},
    {"ToleranceChosen", AppWindow::Tolerance,
     [](QWidget* tolerance) {
         ClickCell(gui::Find<QTableWidget>(QStringLiteral("ToleranceList"), tolerance), 1, 6);
     },
     [](const PlanState& plan) {
         return Text(plan.toleranceIndex) + " " + Text(plan.toleranceColumn);
     }},
    {"ToleranceDosePerFractionTyped", AppWindow::Tolerance,
     [](QWidget* tolerance) {
         gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("TDDpF"), tolerance),
                       QStringLiteral("250"));
     },
     [](const PlanState& plan) { return Text(plan.toleranceDpF); }},
    {"ToleranceBEDColumnsTicked", AppWindow::Tolerance,
     [](QWidget* tolerance) {
         gui::Click(gui::Find<QCheckBox>(QStringLiteral("BEDCheckBox"), tolerance));
     },
     [](const PlanState& plan) { return Text(plan.toleranceBED); }},
    {"ToleranceGraphBEDAxisTicked", AppWindow::Tolerance,
     [](QWidget* tolerance) {
         gui::Click(gui::Find<QCheckBox>(QStringLiteral("XBEDCheckBox"), tolerance));
     },
     [](const PlanState& plan) { return Text(plan.xAxisBED); }},
};

class PlanDocumentEdits : public ::testing::TestWithParam<Edit> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        // Two organs, so that another row can be chosen.
        gToleranceItems = {ToleranceEntry("Lung", 3, 6, {0.02, 0.03, 0.04, 0},
                                          {4500, 3000, 1750, 0}, {6500, 4000, 2450, 0}),
                           ToleranceEntry("Heart", 3, 6, {0.02, 0.03, 0.04, 0},
                                          {6000, 4500, 4000, 0}, {7000, 5500, 5000, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        WindowRegistry::Reset();
        InstallAppComponents();
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers_));
        const std::optional<std::filesystem::path> settings = GetPreferencesFolder();
        ASSERT_TRUE(settings);
        image_ = QString::fromStdString((*settings / kRestoreImageName).string());
    }
    void TearDown() override {
        StopKeepingRestoreImage();
        everywindow::CloseEveryWindow();
        InitGlobals();
    }

    static QWidget* Show(AppWindow kind) { return everywindow::ShowWindow(kind); }

    // The plan the restore image holds now, and whether it counts as changed, as a run started
    // after a kill would read them.
    struct Kept {
        PlanState plan;
        bool changed = false;
    };
    std::optional<Kept> KeptInImage() const {
        QFile file(image_);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        std::string bytes = file.readAll().toStdString();
        const std::optional<ImageRecord> record = TakeImageRecord(bytes);
        if (!record) {
            return std::nullopt;
        }
        BinaryStream stream(bytes);
        Kept kept;
        if (ReadPlanDocument(stream, kept.plan) != DocumentReadResult::kRead) {
            return std::nullopt;
        }
        kept.changed = record->changed;
        return kept;
    }

    std::unique_ptr<QTemporaryDir> home_;
    FakePrintDialogs::Answers answers_;
    QObject keeper_;
    QString image_;
};

TEST_P(PlanDocumentEdits, ReachTheRestoreImageAndMarkThePlanChanged) {
    const Edit& edit = GetParam();
    QWidget* plan = Show(AppWindow::Plan);
    KeepRestoreImageCurrent(&keeper_);
    QWidget* window = Show(edit.window);
    gui::Settle();
    // What opening the window wrote is where the edit starts from: saved, and in the image.
    MarkPlanUnchanged();
    ASSERT_TRUE(SaveRestore());
    plan->setWindowModified(false);
    const std::string before = edit.value(PlanState::Capture());

    edit.make(window);
    gui::Settle();
    const std::string after = edit.value(PlanState::Capture());
    ASSERT_NE(after, before) << "the edit changed nothing";

    // Within the image's delay and a margin; the keeper writes it on its own timer.
    QElapsedTimer waited;
    waited.start();
    std::optional<Kept> kept = KeptInImage();
    while ((!kept || edit.value(kept->plan) != after) &&
           waited.elapsed() < kRestoreImageDelayMs + 8000) {
        gui::Wait(100);
        kept = KeptInImage();
    }
    ASSERT_TRUE(kept) << "the image could not be read";
    EXPECT_EQ(edit.value(kept->plan), after) << "a kill now would lose the edit";
    EXPECT_TRUE(kept->changed) << "the image holds the edit as saved";
    EXPECT_TRUE(plan->isWindowModified()) << "the title shows no change mark";

    // The next start after a kill: the edit is there, and counts as not saved.
    InitGlobals();
    bool changed = false;
    ASSERT_TRUE(LoadRestore(&changed));
    EXPECT_EQ(edit.value(PlanState::Capture()), after);
    EXPECT_TRUE(changed) << "the next start would not tell of changes not saved";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PlanDocumentEdits, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
