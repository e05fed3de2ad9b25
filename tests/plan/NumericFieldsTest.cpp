// Typed and pasted numbers in the plan window's numeric fields: a key or a paste the field cannot
// hold is heard and changes nothing, and a number beyond the field's largest value, or too large
// to be finite, is never taken (nor shown as 0).
#include "GuiInput.h"
#include "PlanWindowFixture.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "support/Alerts.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace {

class NumericFieldsTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        alerts_.Install();
        gPlan.courseIndex = 0;
        window_->SetActiveCourse(0);
        gui::Settle();
        beeps_ = 0;
    }
    void TearDown() override {
        alerts_.Remove();
        PlanWindowTest::TearDown();
    }

    RegimenClass& Course() { return gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)]; }

    gui::Alerts alerts_{gui::Alerts::Later{}};
    int& beeps_ = alerts_.beeps;
};

// Each case starts from a new course: 6000 cGy in 30 fractions of 200 cGy, RBE 1, isodoses
// 100 %, the total dose locked.
struct FieldCase {
    const char* field;
    bool paste;
    const char* input;
    const char* shown;
    int beeps;
    // The course's value afterwards.
    std::function<double(const RegimenClass&)> value;
    double expected;
};

TEST_F(NumericFieldsTest, RefusedKeysAndPastesAreHeardAndChangeNothingElse) {
    const auto rbe = [](const RegimenClass& c) { return c.RBE; };
    const auto dose = [](const RegimenClass& c) { return c.RxFrac; };
    const auto fractions = [](const RegimenClass& c) { return double(c.numFractions); };
    const std::string huge = "1" + std::string(400, '0');
    const std::vector<FieldCase> cases = {
        // A typed comma is the decimal point in every locale; a pasted one is refused whole.
        {"CourseRBE", false, "1,5", "1.5", 0, rbe, 1.5},
        {"CourseRBE", true, "1,5", "1.00", 1, rbe, 1},
        {"CourseRBE", true, "1.5", "1.5", 0, rbe, 1.5},
        // Above the largest RBE: the last digit is refused, so the field keeps 100.
        {"CourseRBE", false, "1000", "100", 1, rbe, 100},
        // A refused key holds the typing up: the keys after it are refused too, so that the
        // field never holds a number made of the keys on either side ("1308", "1000", "100").
        {"CourseRxF", false, "1e308", "1", 4, dose, 1},
        {"CourseRBE", false, "1 000", "1", 4, rbe, 1},
        {"CourseNumF", false, "1.000", "1", 4, fractions, 1},
        {"CourseRxF", true, "1e308", "200.0", 1, dose, 200},
        {"CourseRxF", true, huge.c_str(), "200.0", 1, dose, 200},
        {"CourseRxF", true, "-5", "200.0", 1, dose, 200},
        {"CourseNumF", true, "2.5", "30", 1, fractions, 30},
        {"CourseNumF", false, "1000", "100", 1, fractions, 100},
        // Isodoses beyond their arrows' 200 % are taken; four whole digits are not.
        {"CourseDoseTxPct", false, "250", "250", 0,
         [](const RegimenClass& c) { return c.doseTxPct; }, 250},
        {"CourseDoseTxPct", false, "1000", "100", 1,
         [](const RegimenClass& c) { return c.doseTxPct; }, 100},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.paste ? " pasted " : " typed ") + c.input);
        window_->SetActiveCourse(0);
        Course() = RegimenClass();
        Course().Init(0, CourseStart::OfProgram(0, gPrefs));
        window_->SetActiveCourse(0);
        gui::Settle();
        beeps_ = 0;
        auto* field = Find<QLineEdit>(c.field);
        ASSERT_NE(field, nullptr);
        if (c.paste) {
            field->selectAll();
            gui::Paste(field, QString::fromStdString(c.input));
        } else {
            gui::TypeInto(field, QString::fromStdString(c.input));
        }
        gui::Settle();
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(beeps_, c.beeps);
        EXPECT_DOUBLE_EQ(c.value(Course()), c.expected);
    }
}

TEST_F(NumericFieldsTest, AHugeTotalDoseIsRefusedAndTheResultsStayFinite) {
    // The number of fractions locked, so that the total dose is open to typing.
    Course().EBRTLockedField = 1;
    window_->SetActiveCourse(0);
    gui::Settle();
    auto* field = window_->Control<QLineEdit>("CourseTD");
    ASSERT_TRUE(field->isEnabled());
    const double acuteBED = Course().AcuteBED;
    ASSERT_GT(acuteBED, 0);
    field->selectAll();
    gui::Paste(field, QString::fromStdString("9" + std::string(320, '9')));
    gui::Settle();
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(field->text(), "6000.0");
    EXPECT_DOUBLE_EQ(Course().totalDose, 6000);
    EXPECT_DOUBLE_EQ(Course().AcuteBED, acuteBED);
}

} // namespace
