// The graph window beside the plan window: a patient text the graph's page heads its printout
// with, typed in the plan window, has the shown graph drawn anew; the text the page does not
// show leaves it alone.
#include "GraphsTestSupport.h"

#include "GuiInput.h"
#include "graphs/PlotCanvas.h"
#include "graphs/PlotWndw.h"
#include "plan/VelquinWndw.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>

namespace {

// Counts the paint events of one widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class PatientTextGraphTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        VelquinWndw::InstallFactory();
        PlotWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        plan_->show();
        ASSERT_TRUE(gui::WaitExposed(plan_));
        graph_ = PlotWndw::Instance();
        ASSERT_NE(graph_, nullptr);
        graph_->show();
        ASSERT_TRUE(gui::WaitExposed(graph_));
        gui::Settle();
    }

    VelquinWndw* plan_ = nullptr;
    PlotWndw* graph_ = nullptr;
};

TEST_F(PatientTextGraphTest, APatientTextTypedHasTheGraphDrawnAnew) {
    const struct {
        const char* field;
        std::string* value;
        bool drawn;
    } fields[] = {
        {"PatientName", &gPatient.name, true},  {"PatientID", &gPatient.ID, true},
        {"PatientSite", &gPatient.site, true},  {"PatientRevision", &gPatient.revision, true},
        {"PatientMisc", &gPatient.misc, false},
    };
    auto* canvas = graph_->Control<PlotCanvas>("Canvas1");
    ASSERT_NE(canvas, nullptr);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        gui::Settle();
        PaintCount count(canvas);
        gui::TypeInto(plan_->Control<QLineEdit>(f.field), QStringLiteral("Doe"));
        gui::Settle();
        ASSERT_EQ(*f.value, "Doe");
        if (f.drawn) {
            EXPECT_GT(count.paints, 0) << "the graph was not drawn anew";
        } else {
            EXPECT_EQ(count.paints, 0);
        }
    }
}

} // namespace
