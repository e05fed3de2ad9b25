// A plan stored in the patient database and opened after its holiday set changed: the course it
// lays to other days is told once, and the plan is marked changed so that saving it is a choice.
#include "DatabaseWindowFixture.h"
#include "GuiInput.h"
#include "plan/VelquinWndw.h"
#include "state/HolidayRules.h"
#include "state/LocalDay.h"
#include "state/PlanChangeMark.h"

#include <QPushButton>
#include <QTableView>

#include <fstream>

namespace {

class StoredPlanMovedDates : public DatabaseWindowTest {
protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        VelquinWndw::InstallFactory();
        plan = VelquinWndw::Instance();
        ASSERT_NE(plan, nullptr);
        clinic = std::filesystem::path(gPrefs.dataFolder) / "VelquinHolidays" / "Clinic.txt";
    }
    void WriteClinic(const char* text) const {
        std::ofstream(clinic, std::ios::binary | std::ios::trunc) << text;
    }
    int EndDay() const { return LocalDay::Of(gPlan.courses[0].endDate.SecondsFrom1970()).day; }
    VelquinWndw* plan = nullptr;
    std::filesystem::path clinic;
};

TEST_F(StoredPlanMovedDates, APlanOpenedFromTheDatabaseUnderAChangedSetSaysWhichDaysMoved) {
    // Stored when the set closed Independence Day alone: three fractions from Thu 1 Jul 2027 end
    // on Mon 5 Jul.
    WriteClinic("Velquin Holidays\r\n0\t7\t4\t0\t1\tIndependence Day\t\r\n");
    gHolidaySet = "Clinic";
    ASSERT_TRUE(FollowPlanHolidaySet());
    gPatient.name = "Moved";
    gPlan.courses[0].include = true;
    gPlan.courses[0].startDate = MakeDate(2027, 7, 1);
    gPlan.courses[0].numFractions = 3;
    plan->HandleTRChanged();
    ASSERT_EQ(EndDay(), 5);
    BinaryStream image;
    WritePlanDocument(image, PlanState::Capture());
    SqlInsertRow row =
        StoredPatientRow({.name = "Moved", .cc = "", .courses = {{"Course #1", "2027-07-01"}}});
    row.emplace_back("VelquinFileImage",
                     QByteArray(reinterpret_cast<const char*>(image.Bytes().data()),
                                static_cast<qsizetype>(image.Bytes().size())));
    ASSERT_TRUE(database->MyInsertRecord("Patients", row));

    // Another workstation's copy of the set closes Mon 5 Jul since; this run reads it anew.
    WriteClinic("Velquin Holidays\r\n0\t7\t4\t0\t1\tIndependence Day\t\r\n"
                "2027\t7\t5\t0\t1\tIndependence Day (observed)\t\r\n");
    ForgetHolidayRules();
    gHolidaySet = "none";
    ASSERT_TRUE(FollowPlanHolidaySet());
    MarkPlanUnchanged();
    messages.clear();

    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    QTableView* list = window->Control<QTableView>("PatientDBListBox");
    gui::Click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    window->Control<QPushButton>("OpenPatientBtn")->click();
    gui::Settle();
    ASSERT_EQ(gPatient.name, "Moved");
    EXPECT_EQ(EndDay(), 6);
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Course #1 now ends Tue 6 Jul 2027, not Mon 5 Jul 2027: the holiday "
                            "set Clinic closes 5 Jul 2027.\n"
                            "The plan is marked changed: save it to keep the new dates."});
    EXPECT_TRUE(PlanChangedSinceMarked());
}

} // namespace
