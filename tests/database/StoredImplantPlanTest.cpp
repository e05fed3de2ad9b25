// A prostate plan whose course 2 is an implant, stored in the patient database and opened over a
// plan whose course 2 was external beam: the calendar on the screen and on paper shows the
// implant's own days, and the plan's lists, the calendar's list and the page's legend show an
// implant as what it is.
#include "DatabaseWindowFixture.h"
#include "GuiInput.h"

#include "calendar/CalendarPage.h"
#include "calendar/CalendarWndw.h"
#include "engine/Implants.h"
#include "kit/ModelValues.h"
#include "kit/PlanListBox.h"
#include "plan/VelquinWndw.h"
#include "settings/PrefsClass.h"
#include "storage/PlanFiles.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <string>

namespace {

void SelectFirstRow(PatientDatabaseWndw* window) {
    QTableView* list = window->Control<QTableView>("PatientDBListBox");
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    gui::Click(list->viewport(), cell.center());
}

QColor Q(const Color& c) {
    return QColor(c.r, c.g, c.b);
}

// The days of a month whose cell, drawn in image at origin and scale, is filled in part with
// colour (a day two courses share is split between their colours).
std::vector<int> DaysIn(const QImage& image, QPointF origin, double scale,
                        const CalendarMonthCells& cells, const QColor& colour) {
    std::vector<int> days;
    for (const CalendarDayClass& cell : cells) {
        if (!cell.enabled) {
            continue;
        }
        const QRect square = QRectF(origin.x() + cell.X * scale, origin.y() + cell.Y * scale,
                                    cell.width * scale, cell.height * scale)
                                 .toAlignedRect();
        int painted = 0;
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                painted += image.valid(x, y) && image.pixelColor(x, y) == colour ? 1 : 0;
            }
        }
        // A cell is 33 x 33; a split one keeps about half of it.
        if (painted > 150) {
            days.push_back(static_cast<int>(cell.d->Day()));
        }
    }
    return days;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> days;
    for (int d = first; d <= last; ++d) {
        days.push_back(d);
    }
    return days;
}

class StoredImplantPlan : public DatabaseWindowTest {
protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        plan = VelquinWndw::Instance();
        ASSERT_NE(plan, nullptr);
        gHolidaySet = "none";
        gHolidays.Init();
    }

    // Opens from a file a plan whose course 2 is 10 x 200 cGy EBRT on Monday 4 to Friday
    // 15 January 2027, course 1 left out.
    void OpenExternalBeamPlan() {
        RegimenClass& ebrt = gPlan.courses[1];
        ebrt.include = true;
        ebrt.type = CourseType::EBRT;
        ebrt.name = "Pelvis boost";
        ebrt.numFractions = 10;
        ebrt.startDate = MakeDate(2027, 1, 4);
        gPlan.courses[0].include = false;
        const QString path = home.path() + "/patients/Ebrt.vqn";
        ASSERT_TRUE(WritePlanDocumentFile(path));
        ASSERT_TRUE(plan->OpenFile(path));
        gui::Settle();
    }

    // Stores the prostate plan: course 1 25 x 180 cGy EBRT from Monday 4 January 2027, course 2
    // the implant from Monday 1 March 2027, which keeps the new course's 30 fractions of
    // 200 cGy that an implant does not use.
    void StoreProstatePlan(const std::function<void(RegimenClass&)>& implant) {
        PlanState state = PlanState::Capture();
        for (std::size_t n = 0; n < state.courses.size(); ++n) {
            state.courses[n].Init(static_cast<int32_t>(n),
                                  CourseStart::OfProgram(static_cast<int32_t>(n), gPrefs));
        }
        RegimenClass& ebrt = state.courses[0];
        ebrt.include = true;
        ebrt.name = "Prostate EBRT";
        ebrt.numFractions = 25;
        ebrt.RxFrac = 180;
        ebrt.totalDose = 4500;
        ebrt.startDate = MakeDate(2027, 1, 4);
        RegimenClass& seeds = state.courses[1];
        seeds.include = true;
        seeds.startDate = MakeDate(2027, 3, 1);
        implant(seeds);
        state.courseIndex = 0;
        state.patient.name = "Prostate";
        BinaryStream image;
        WritePlanDocument(image, state);
        SqlInsertRow row = StoredPatientRow(
            {.name = "Prostate",
             .cc = "",
             .courses = {{"Prostate EBRT", "2027-01-04"}, {seeds.name.c_str(), "2027-03-01"}}});
        row.emplace_back("VelquinFileImage",
                         QByteArray(reinterpret_cast<const char*>(image.Bytes().data()),
                                    static_cast<qsizetype>(image.Bytes().size())));
        ASSERT_TRUE(database->MyInsertRecord("Patients", row));
    }

    void OpenStoredPlan() {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->show();
        SelectFirstRow(window);
        answer = DialogButton::Alternate; // the plan before is not kept
        window->Control<QPushButton>("OpenPatientBtn")->click();
        gui::Settle();
        ASSERT_EQ(gPatient.name, "Prostate");
    }

    CalendarWndw* ShowCalendarFrom(int month) {
        CalendarWndw* calendar = CalendarWndw::Instance();
        calendar->show();
        calendar->month1 = month;
        calendar->year1 = 2027;
        calendar->ValidateMonths();
        calendar->UpdateCalendars();
        gui::Settle();
        return calendar;
    }

    QString CourseCell(int row, int column) const {
        const QTableWidgetItem* cell =
            plan->Control<PlanListBox>("CourseListBox")->item(row, column);
        return cell ? cell->text().trimmed() : QString();
    }
    QString TotalsCell(int column) const {
        const QTableWidgetItem* cell = plan->Control<PlanListBox>("TotalsListBox")->item(0, column);
        return cell ? cell->text().trimmed() : QString();
    }

    VelquinWndw* plan = nullptr;
};

struct ImplantCase {
    const char* name;
    std::function<void(RegimenClass&)> implant;
    // The days of January to June 2027 on which course 2 is painted.
    std::array<std::vector<int>, 6> days;
    const char* lastDay; // the list's end date, yyyy-mm-dd
    const char* count;   // "# Frac." of the plan's and the calendar's list
    const char* perFraction;
    const char* totalFractions;
    const char* legend;
};

// I-125: half-life 1425.6 h; the implant lasts 1.44 x 1425.6 / 24 = 85.536, 86 days, Monday
// 1 March (day 1) to Tuesday 25 May (31 + 30 + 25 = 86), weekends too: a permanent implant
// irradiates without a break. Its dose: 1.44 x 7 cGy/h x 1425.6 h = 14370.05 cGy. It is one
// implant, so the plan counts 25 + 1 = 26.
// LDR: 2 implants of 72 h with 7 days between them: 2 x 3 + 7 = 13 days; the first in on
// 1 to 3 March, the second put in 3 + 7 = 10 days after the first, on 11 to 13 March. The plan
// counts its 2 implants: 25 + 2 = 27.
const ImplantCase kImplants[] = {
    {"permanent I-125",
     [](RegimenClass& c) {
         c.name = "Prostate I-125";
         c.type = CourseType::Perm;
         c.isotope = IsotopeCode::I125;
         c.doseRate = 7;
     },
     {{{}, {}, Range(1, 31), Range(1, 30), Range(1, 25), {}}},
     "2027-05-25",
     "1",
     "7.00/hr",
     "26",
     "2. Prostate I-125, one implant at 7.00 cGy/hr initial rate, 14370.0 cGy in 86 days."},
    {"LDR",
     [](RegimenClass& c) {
         c.name = "Prostate LDR";
         c.type = CourseType::LDR;
         c.isotope = IsotopeCode::Ir192;
         c.numFractions = 2;
         c.LDRLockedField = LockedField::DosePerFraction;
         c.RxFrac = 1500;
         c.time = 72;
         c.doseRate = 1500.0 / 72;
         c.Tgap = 7;
     },
     {{{}, {}, {1, 2, 3, 11, 12, 13}, {}, {}, {}}},
     "2027-03-13",
     "2",
     "1500.0",
     "27",
     "2. Prostate LDR, 2 fractions in 13 days."},
};

TEST_F(StoredImplantPlan, TheCalendarShowsTheImplantsOwnDaysOnScreenAndOnPaper) {
    for (const ImplantCase& c : kImplants) {
        SCOPED_TRACE(c.name);
        OpenExternalBeamPlan();
        {
            // The plan before: course 2 on 4 January.
            CalendarWndw* calendar = ShowCalendarFrom(1);
            const CalendarMonthCells cells = calendar->CellsOfSlot(0);
            const QImage screen = calendar->Control("Calendar1")->grab().toImage();
            const std::vector<int> before =
                DaysIn(screen, QPointF(0, 0), 1, cells, Q(gPlan.courses[1].bColor));
            ASSERT_EQ(before, (std::vector<int>{4, 5, 6, 7, 8, 11, 12, 13, 14, 15}));
        }
        StoreProstatePlan(c.implant);
        OpenStoredPlan();
        const QColor implant = Q(gPlan.courses[1].bColor);
        ASSERT_NE(implant, Q(gPlan.courses[0].bColor));

        for (int first : {1, 3}) {
            CalendarWndw* calendar = ShowCalendarFrom(first);
            QImage page(612, 792, QImage::Format_RGB32);
            page.setDotsPerMeterX(2835); // 72 per inch: a point is a dot
            page.setDotsPerMeterY(2835);
            {
                QPainter g(&page);
                calendar->DrawPage(g, 0, 0, 612, 792, 1, 1);
            }
            const CalendarPage::Placement placed = CalendarPage::LastPlacement();
            for (int slot = 0; slot < 4; ++slot) {
                const int month = first + slot;
                SCOPED_TRACE("month " + std::to_string(month));
                const CalendarMonthCells cells = calendar->CellsOfSlot(slot);
                const QImage screen =
                    calendar->Control(QStringLiteral("Calendar%1").arg(slot + 1).toUtf8())
                        ->grab()
                        .toImage();
                const std::vector<int>& expected = c.days[static_cast<std::size_t>(month - 1)];
                EXPECT_EQ(DaysIn(screen, QPointF(0, 0), 1, cells, implant), expected)
                    << "on screen";
                EXPECT_EQ(DaysIn(page, placed.months[static_cast<std::size_t>(slot)], placed.scale,
                                 cells, implant),
                          expected)
                    << "on paper";
            }
        }
        EXPECT_EQ(CourseCell(1, 7), MediumDate(MakeDate(2027, 3, 1)));
        const QDate last = QDate::fromString(QString::fromLatin1(c.lastDay), Qt::ISODate);
        EXPECT_EQ(CourseCell(1, 8), MediumDate(MakeDate(last.year(), last.month(), last.day())));
        database->MySQLExecute("delete from Patients");
    }
}

TEST_F(StoredImplantPlan, AnImplantIsListedAndLegendedAsWhatItIs) {
    for (const ImplantCase& c : kImplants) {
        SCOPED_TRACE(c.name);
        OpenExternalBeamPlan();
        StoreProstatePlan(c.implant);
        OpenStoredPlan();
        CalendarWndw* calendar = ShowCalendarFrom(3);
        EXPECT_EQ(CourseCell(1, 5), c.count);
        EXPECT_EQ(CourseCell(1, 6), c.perFraction);
        EXPECT_EQ(TotalsCell(5), c.totalFractions);
        auto* list = calendar->Control<PlanListBox>("CourseListBox");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->item(1, 5)->text(), c.count);
        EXPECT_EQ(list->item(1, 6)->text().trimmed(), c.perFraction);
        const QStringList legend = CalendarPage::LegendRows(true);
        ASSERT_EQ(legend.size(), 2);
        EXPECT_EQ(legend[0], "1. Prostate EBRT, 25 fractions in 33 days.");
        EXPECT_EQ(legend[1], c.legend);
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            const QString name = QString::fromLatin1(c.name).replace(' ', '-');
            plan->show();
            gui::Settle();
            EXPECT_TRUE(plan->grab().save(folder + "/implant-plan-" + name + ".png"));
            EXPECT_TRUE(calendar->grab().save(folder + "/implant-calendar-" + name + ".png"));
            QImage page(612, 792, QImage::Format_RGB32);
            page.setDotsPerMeterX(2835);
            page.setDotsPerMeterY(2835);
            {
                QPainter g(&page);
                calendar->DrawPage(g, 0, 0, 612, 792, 1, 1);
            }
            EXPECT_TRUE(page.save(folder + "/implant-calendar-page-" + name + ".png"));
        }
        database->MySQLExecute("delete from Patients");
    }
}

} // namespace
