// Automatic deletion of old stored plans on a real local file and on the test server, with the
// clocks set by the test: the computer's through SetClock, the server's through a now() of the
// scratch database's own that reads a session setting (its schema comes first in the search
// path, before pg_catalog). A plan goes only when the last fraction of its last course lies more
// than the set days in the past by the clock of the database that holds it.

#include "PatientDatabaseFixture.h"

#include "base/BinaryStream.h"
#include "base/Clock.h"
#include "state/NoonDates.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "storage/PatientList.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace {

struct PlannedCourse {
    QDate start;
    QDate end; // the day of the last fraction
};

double NoonSeconds(const QDate& day) {
    return MakeDate(day.year(), day.month(), day.day()).SecondsFrom1970();
}

class OldPlans : public PatientDatabaseFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        if (GetParam() == Where::LocalFile) {
            ConnectLocal();
            return;
        }
        std::string why;
        ASSERT_TRUE(testservers::loadPg(pg, &why)) << "PostgreSQL test server unavailable: " << why;
        const std::string scratch = CreateScratchDatabase();
        {
            QSqlDatabase admin = OpenServerConnection(scratch);
            QSqlQuery query(admin);
            for (const char* statement :
                 {"CREATE SCHEMA velquin_clock",
                  "CREATE FUNCTION velquin_clock.now() RETURNS timestamptz LANGUAGE sql STABLE AS "
                  "$$ SELECT to_timestamp(current_setting('velquin.now')::double precision) $$"}) {
                ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
            }
            ASSERT_TRUE(query.exec(
                QString::fromStdString("ALTER DATABASE " + scratch +
                                       " SET search_path = velquin_clock, pg_catalog, public")))
                << query.lastError().text().toStdString();
        }
        ASSERT_TRUE(UseTestServer(scratch, &why)) << why;
        gRemoteConnected = database->ConnectToRemoteDatabase();
        ASSERT_TRUE(gRemoteConnected) << Messages();
        messages.clear();
    }

    void TearDown() override {
        SetClock({});
        PatientDatabaseFixture::TearDown();
    }

    // The computer's clock, and the server's when there is one, at noon of their days.
    void SetClocks(const QDate& computer, const QDate& server) {
        const double seconds = NoonSeconds(computer);
        SetClock([seconds] { return seconds; });
        if (GetParam() == Where::Server) {
            std::optional<SqlRowSet> rows;
            ASSERT_TRUE(database->MySQLSelect("test", "SELECT set_config('velquin.now', ?, false)",
                                              rows, {QString::number(NoonSeconds(server), 'f', 0)}))
                << Messages();
        }
    }
    // The clock of the database that holds the plans.
    void SetToday(const QDate& today) { SetClocks(today, today); }

    // Stores a plan as saving it does: its document, each included course's start in its slot
    // and storedOn in the slots of courses not included.
    void StorePlan(const QString& name, const std::vector<PlannedCourse>& courses,
                   const QDate& storedOn) {
        PlanState plan = PlanState::Capture();
        for (std::size_t n = 0; n < plan.courses.size(); ++n) {
            RegimenClass& course = plan.courses[n];
            course.include = n < courses.size();
            if (course.include) {
                course.numFractions = 40;
                course.startDate = DateTime(NoonSeconds(courses[n].start));
                course.endDate = DateTime(NoonSeconds(courses[n].end));
            }
        }
        BinaryStream image;
        WritePlanDocument(image, plan);
        const std::vector<std::uint8_t>& bytes = image.Bytes();
        SqlInsertRow row = {
            {"Filename", name + ".vqn"},
            {"Name", name},
            {"VelquinFileImage", QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()))}};
        for (int n = 1; n <= 8; ++n) {
            const bool included = n <= static_cast<int>(courses.size());
            const QString slot = QStringLiteral("Course%1").arg(n);
            row.emplace_back(slot + "Name", included ? "C" : "not included");
            row.emplace_back(slot + "Date",
                             DatabaseDateText(included ? courses[n - 1].start : storedOn));
            row.emplace_back(slot + "Plan", false);
        }
        ASSERT_TRUE(database->MyInsertRecord("Patients", row)) << Messages();
    }

    // A row as another tool may leave it: the given date text in every slot, no document.
    void StoreRaw(const QString& name, const QVariant& date, const QByteArray& image) {
        SqlInsertRow row = {{"Filename", name + ".vqn"}, {"Name", name}};
        if (!image.isNull()) {
            row.emplace_back("VelquinFileImage", image);
        }
        for (int n = 1; n <= 8; ++n) {
            const QString slot = QStringLiteral("Course%1").arg(n);
            row.emplace_back(slot + "Name", "not included");
            row.emplace_back(slot + "Date", date);
        }
        ASSERT_TRUE(database->MyInsertRecord("Patients", row)) << Messages();
    }

    QStringList Left() {
        std::optional<SqlRowSet> rows;
        EXPECT_TRUE(database->MySQLSelect("test", "SELECT Name FROM Patients ORDER BY Name", rows))
            << Messages();
        QStringList names;
        for (const QSqlRecord& row : rows.value_or(SqlRowSet{})) {
            names << row.value(0).toString();
        }
        return names;
    }

    std::optional<OldPlanDeletion> Run(int days, bool answer = false) {
        questions.clear();
        asked.clear();
        return DeleteOldStoredPlans(days, [this, answer](const OldPlanDeletion& found) {
            questions.push_back({found.due, found.stored});
            asked.push_back(found);
            return answer;
        });
    }

    std::vector<std::pair<int, int>> questions;
    std::vector<OldPlanDeletion> asked;
};

// The case: a 40-fraction course from 2024-01-26 to 2024-03-21, kept 30 days after its
// final course. 2024-03-21 + 30 days = 2024-04-20 (10 days to the end of March, 20 in April).
TEST_P(OldPlans, APlanGoesOnlyWhenItsLastFractionIsMoreThanTheDaysPast) {
    StorePlan("Running", {{QDate(2024, 1, 26), QDate(2024, 3, 21)}}, QDate(2024, 1, 20));
    // An old first course does not let a later one go with it.
    StorePlan("Future",
              {{QDate(2023, 1, 2), QDate(2023, 2, 10)}, {QDate(2024, 6, 3), QDate(2024, 7, 1)}},
              QDate(2023, 1, 1));
    // Padding, so that one plan is well within the share deleted without asking.
    for (int n = 0; n < 10; ++n) {
        StorePlan(QStringLiteral("Recent%1").arg(n), {{QDate(2024, 4, 1), QDate(2024, 5, 1)}},
                  QDate(2024, 3, 1));
    }
    const QStringList all = Left();

    // 30 days after the start, while it runs: the starts were all past the limit, not its end.
    // From the day the plans were stored on, the run comes every day, as the hourly timer of a
    // clinic's computer runs it.
    std::vector<QDate> days = {QDate(2024, 2, 26)};
    for (QDate day(2024, 3, 1); day <= QDate(2024, 4, 20); day = day.addDays(1)) {
        days.push_back(day);
    }
    for (const QDate& today : days) {
        SetToday(today);
        const std::optional<OldPlanDeletion> run = Run(30);
        ASSERT_TRUE(run) << Messages();
        EXPECT_EQ(run->due, 0) << today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(run->stored, 12);
        EXPECT_EQ(run->today, today);
        EXPECT_EQ(Left(), all);
    }
    SetToday(QDate(2024, 4, 21));
    std::optional<OldPlanDeletion> run = Run(30);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->deleted, 1);
    EXPECT_FALSE(run->heldBack);
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(Left().contains("Running"));
    EXPECT_TRUE(Left().contains("Future"));
    EXPECT_TRUE(messages.empty()) << Messages();
}

// Age 60 on 2024-05-01: the limit is 2024-03-02 (60 calendar days back over 29 February). A plan
// stored again recently keeps the day it was stored in its slots that are not included, and
// stays until that day too is past the limit.
TEST_P(OldPlans, TheLimitCountsCalendarDaysAndAPlanStoredAgainStays) {
    for (int n = 0; n < 10; ++n) {
        StorePlan(QStringLiteral("Recent%1").arg(n), {{QDate(2024, 4, 1), QDate(2024, 5, 1)}},
                  QDate(2024, 3, 1));
    }
    StorePlan("Gone", {{QDate(2024, 1, 10), QDate(2024, 3, 1)}}, QDate(2024, 1, 1));
    StorePlan("OnTheLimit", {{QDate(2024, 1, 10), QDate(2024, 3, 2)}}, QDate(2024, 1, 1));
    StorePlan("StoredAgain", {{QDate(2024, 1, 1), QDate(2024, 2, 1)}}, QDate(2024, 4, 30));
    SetToday(QDate(2024, 5, 1));
    const std::optional<OldPlanDeletion> run = Run(60);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->deleted, 1) << run->due << " of " << run->stored << " held " << run->heldBack;
    const QStringList left = Left();
    EXPECT_FALSE(left.contains("Gone"));
    EXPECT_TRUE(left.contains("OnTheLimit"));
    EXPECT_TRUE(left.contains("StoredAgain"));
    ASSERT_TRUE(Run(60));
    EXPECT_EQ(Run(60)->due, 0);
}

// Rows whose dates or document cannot be read stay, whatever their text compares as.
TEST_P(OldPlans, ARowThatCannotBeReadIsNeverDeleted) {
    for (int n = 0; n < 10; ++n) {
        StorePlan(QStringLiteral("Recent%1").arg(n), {{QDate(2024, 5, 1), QDate(2024, 6, 30)}},
                  QDate(2024, 5, 31));
    }
    StorePlan("Old", {{QDate(2023, 1, 2), QDate(2023, 2, 10)}}, QDate(2023, 1, 1));
    // Old start dates, but no document, or one that is not a plan.
    StoreRaw("NoImage", QDate(2023, 1, 1), QByteArray());
    StoreRaw("Garbage", QDate(2023, 1, 1), QByteArray("not a plan document"));
    if (GetParam() == Where::LocalFile) {
        // Date texts written by other tools: each compares below '2024-...' as text.
        StoreRaw("US", QStringLiteral("12/31/2099"), QByteArray("x"));
        StoreRaw("Space", QStringLiteral(" 2099-12-31"), QByteArray("x"));
        StoreRaw("Empty", QStringLiteral(""), QByteArray("x"));
    } else {
        StoreRaw("Null", QVariant(QMetaType(QMetaType::QDate)), QByteArray("x"));
    }
    SetToday(QDate(2024, 6, 1));
    const std::optional<OldPlanDeletion> run = Run(30);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->deleted, 1) << run->due << " of " << run->stored << " held " << run->heldBack;
    const QStringList left = Left();
    EXPECT_FALSE(left.contains("Old"));
    for (const char* kept : {"NoImage", "Garbage"}) {
        EXPECT_TRUE(left.contains(kept)) << kept;
    }
    EXPECT_EQ(left.size(), GetParam() == Where::LocalFile ? 15 : 13);
}

// On the server the server's clock counts; a workstation clock 20 days or a year ahead deletes
// nothing more. On the local file the computer's clock is the only one there is: a year ahead
// would take 10 of 12 plans at once, which is asked for first.
TEST_P(OldPlans, AClockAheadDeletesNothingMoreOnTheServerAndAsksOnTheLocalFile) {
    const QDate today(2024, 3, 1);
    // Final fractions 29 and 30 days before today: both within 30 days, neither goes.
    // 2024 is a leap year: 1 February is 29 days before 1 March, 31 January 30 days.
    StorePlan("Day29", {{QDate(2024, 1, 2), QDate(2024, 2, 1)}}, QDate(2024, 1, 1));
    StorePlan("Day30", {{QDate(2024, 1, 2), QDate(2024, 1, 31)}}, QDate(2024, 1, 1));
    for (int n = 0; n < 7; ++n) {
        StorePlan(QStringLiteral("Month%1").arg(n), {{QDate(2024, 2, 1), QDate(2024, 2, 20 + n)}},
                  QDate(2024, 1, 1));
    }
    StorePlan("Tomorrow", {{QDate(2024, 3, 2), QDate(2024, 4, 1)}}, QDate(2024, 2, 28));
    StorePlan("Later", {{QDate(2025, 1, 15), QDate(2025, 2, 28)}}, QDate(2024, 2, 28));
    StorePlan("NextYear", {{QDate(2025, 2, 10), QDate(2025, 3, 20)}}, QDate(2024, 2, 28));
    const QStringList all = Left();

    // 20 days ahead the limit is 2024-02-20: Day29 and Day30 (2 of 12) would go; a year ahead
    // it is 2025-01-30: all but Later and NextYear (10 of 12).
    const struct {
        QDate computer;
        int dueOnTheLocalFile;
    } clocks[] = {{today.addDays(20), 2}, {today.addYears(1), 10}};
    for (const auto& clock : clocks) {
        SetClocks(clock.computer, today);
        const std::optional<OldPlanDeletion> run = Run(30);
        ASSERT_TRUE(run) << Messages();
        if (GetParam() == Where::Server) {
            EXPECT_EQ(run->today, today);
            EXPECT_EQ(run->due, 0);
            EXPECT_TRUE(questions.empty());
        } else {
            EXPECT_EQ(run->due, clock.dueOnTheLocalFile);
            EXPECT_TRUE(run->heldBack);
            EXPECT_EQ(questions, (std::vector<std::pair<int, int>>{{clock.dueOnTheLocalFile, 12}}));
        }
        EXPECT_EQ(run->deleted, 0);
        EXPECT_EQ(Left(), all) << clock.computer.toString(Qt::ISODate).toStdString();
    }

    // Confirmed, the same run deletes every plan the question counted.
    SetToday(today.addYears(1));
    const std::optional<OldPlanDeletion> run = Run(30, true);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(questions, (std::vector<std::pair<int, int>>{{10, 12}}));
    EXPECT_EQ(run->deleted, 10);
    EXPECT_EQ(Left(), (QStringList{"Later", "NextYear"}));
}

// A clock that looks wrong deletes nothing: on the server, the computer's clock and the
// server's more than a day apart (either way); on either database, a plan stored on a day after
// today. One day apart, the server's clock counts as before.
TEST_P(OldPlans, AClockThatLooksWrongDeletesNothing) {
    const QDate today(2024, 3, 1);
    // Its last fraction five days from today: by a clock 40 days ahead, 35 days past, and due
    // at the age 30; by today's, still to come.
    StorePlan("UnderTreatment", {{QDate(2024, 1, 25), today.addDays(5)}}, QDate(2024, 1, 20));
    StorePlan("Ended", {{QDate(2023, 9, 1), QDate(2023, 10, 12)}}, QDate(2023, 8, 30));
    for (int n = 0; n < 20; ++n) {
        StorePlan(QStringLiteral("Later%1").arg(n), {{QDate(2024, 6, 3), QDate(2024, 7, 1)}},
                  QDate(2024, 2, 20));
    }
    const QStringList all = Left();

    if (GetParam() == Where::Server) {
        const struct {
            QDate computer, server;
        } apart[] = {
            {today, today.addDays(40)}, {today.addDays(40), today}, {today, today.addDays(2)}};
        for (const auto& clocks : apart) {
            SetClocks(clocks.computer, clocks.server);
            const std::optional<OldPlanDeletion> run = Run(30, true);
            ASSERT_TRUE(run) << Messages();
            EXPECT_EQ(run->doubt, ClockDoubt::ClocksDisagree);
            EXPECT_EQ(run->deleted, 0);
            EXPECT_TRUE(questions.empty());
            EXPECT_EQ(Left(), all) << clocks.server.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(ClockDoubtText(*run),
                      QStringLiteral("Old plans kept: this computer's clock reads %1, the "
                                     "server's %2.")
                          .arg(DatabaseDateText(clocks.computer), DatabaseDateText(clocks.server)));
        }
        // One day apart: the server's clock counts. By 2024-03-02, only Ended (last fraction
        // 2023-10-12) lies more than 30 days back.
        SetClocks(today, today.addDays(1));
        const std::optional<OldPlanDeletion> run = Run(30);
        ASSERT_TRUE(run) << Messages();
        EXPECT_EQ(run->doubt, ClockDoubt::None);
        EXPECT_EQ(run->today, today.addDays(1));
        EXPECT_EQ(run->deleted, 1);
        EXPECT_FALSE(Left().contains("Ended"));
        StorePlan("Ended", {{QDate(2023, 9, 1), QDate(2023, 10, 12)}}, QDate(2023, 8, 30));
    }

    // A plan stored on 2024-03-10 while the clocks read 2024-03-01: the clock that counts is
    // behind the day the plans were stored on.
    StorePlan("StoredAhead", {{QDate(2024, 6, 3), QDate(2024, 7, 1)}}, QDate(2024, 3, 10));
    SetToday(today);
    std::optional<OldPlanDeletion> run = Run(30, true);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->doubt, ClockDoubt::StoredLater);
    EXPECT_EQ(run->newestStored, QDate(2024, 3, 10));
    EXPECT_EQ(run->deleted, 0);
    EXPECT_TRUE(Left().contains("Ended"));
    EXPECT_EQ(ClockDoubtText(*run), "Old plans kept: a plan was stored on 2024-03-10, after "
                                    "this computer's date, 2024-03-01.");
    // From that day on, the plan that ended goes.
    SetToday(QDate(2024, 3, 10));
    run = Run(30, true);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->doubt, ClockDoubt::None);
    EXPECT_EQ(run->deleted, 1);
    EXPECT_FALSE(Left().contains("Ended"));
    EXPECT_TRUE(messages.empty()) << Messages();
}

// The question names what it counted: the day, and the first and last of the plans' last
// fractions.
TEST_P(OldPlans, TheQuestionIsGivenTheDayAndTheLastFractions) {
    StorePlan("A", {{QDate(2023, 1, 2), QDate(2023, 2, 10)}}, QDate(2023, 1, 1));
    StorePlan("B",
              {{QDate(2023, 3, 1), QDate(2023, 4, 28)}, {QDate(2023, 5, 1), QDate(2023, 5, 12)}},
              QDate(2023, 2, 1));
    StorePlan("C", {{QDate(2024, 4, 1), QDate(2024, 5, 1)}}, QDate(2024, 2, 1));
    SetToday(QDate(2024, 3, 1));
    const std::optional<OldPlanDeletion> run = Run(30);
    ASSERT_TRUE(run) << Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].due, 2);
    EXPECT_EQ(asked[0].stored, 3);
    EXPECT_EQ(asked[0].today, QDate(2024, 3, 1));
    EXPECT_EQ(asked[0].onServer, GetParam() == Where::Server);
    EXPECT_EQ(asked[0].oldestLastFraction, QDate(2023, 2, 10));
    EXPECT_EQ(asked[0].newestLastFraction, QDate(2023, 5, 12));
    EXPECT_TRUE(run->heldBack);
    EXPECT_EQ(Left().size(), 3);
}

TEST_P(OldPlans, NoConnectionDeletesNothingAndSaysNothing) {
    StorePlan("Old", {{QDate(2023, 1, 2), QDate(2023, 2, 10)}}, QDate(2023, 1, 1));
    gLocalConnected = false;
    gRemoteConnected = false;
    EXPECT_EQ(Run(30), std::nullopt);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST(OldPlanRules, ManyAtOnceOrMoreThanATenthIsAskedFirst) {
    struct Case {
        int due, stored;
        bool asks;
    } cases[] = {{1, 1, false},    {1, 12, false},  {2, 12, true},     {1, 5, false},
                 {10, 100, false}, {11, 100, true}, {20, 1000, false}, {21, 1000, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeletionNeedsConfirmation(c.due, c.stored), c.asks)
            << c.due << " of " << c.stored;
    }
    EXPECT_EQ(LastFractionDay(QByteArray()), std::nullopt);
    EXPECT_EQ(LastFractionDay(QByteArray("damaged")), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Database, OldPlans, ::testing::Values(Where::LocalFile, Where::Server),
                         WhereName);

// The local file has only the computer's clock: a clock that jumped ahead is caught by the day of
// the last deletion run and the latest day a plan was stored on.
class OldPlansOnTheLocalFile : public OldPlans {};

// 57 plans stored with the right clock on 2024-03-01, then the clock 20 days ahead. The limit is
// then 2024-02-20 (2024-03-21 less 30 days: 21 days back to the end of February, 9 more into it):
// five plans would go, 5 of 57 being too few to be asked about by their number, among them two
// that ended 29 and 30 days before the true day.
TEST_P(OldPlansOnTheLocalFile, AClockTwentyDaysAheadAsksFirstNamingTheDayItCountsFrom) {
    const QDate today(2024, 3, 1);
    for (int n = 0; n < 52; ++n) {
        StorePlan(QStringLiteral("Running%1").arg(n, 2, 10, QLatin1Char('0')),
                  {{QDate(2024, 2, 15), QDate(2024, 4, 10)}}, today);
    }
    // Leap year: 1 February is 29 days before 1 March, 31 January 30 days.
    for (const auto& [name, last] : {std::pair{"Day30", QDate(2024, 1, 31)},
                                     {"Day29", QDate(2024, 2, 1)},
                                     {"Feb05", QDate(2024, 2, 5)},
                                     {"Feb10", QDate(2024, 2, 10)},
                                     {"Feb19", QDate(2024, 2, 19)}}) {
        StorePlan(name, {{QDate(2024, 1, 2), last}}, QDate(2024, 1, 1));
    }
    const QStringList all = Left();
    ASSERT_EQ(all.size(), 57);

    // The run of the true day deletes nothing and counts as the last run.
    SetToday(today);
    std::optional<OldPlanDeletion> run = Run(30);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->due, 0);
    EXPECT_FALSE(run->jumpedFrom.isValid());

    // 20 days ahead: asked, and kept when the answer is Keep; declined, the run does not count,
    // so the next run asks again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetToday(today.addDays(20));
        run = Run(30, false);
        ASSERT_TRUE(run) << Messages();
        ASSERT_EQ(asked.size(), 1u) << attempt;
        EXPECT_EQ(asked[0].due, 5);
        EXPECT_EQ(asked[0].stored, 57);
        EXPECT_EQ(asked[0].today, today.addDays(20));
        EXPECT_EQ(asked[0].lastRun, today);
        EXPECT_EQ(asked[0].newestStored, today);
        EXPECT_EQ(asked[0].jumpedFrom, today);
        EXPECT_EQ(asked[0].newestLastFraction, QDate(2024, 2, 19));
        EXPECT_TRUE(run->heldBack);
        EXPECT_EQ(run->deleted, 0);
        EXPECT_EQ(Left(), all);
    }

    // The clock set right again: nothing is due, nothing is asked.
    SetToday(today);
    run = Run(30, false);
    ASSERT_TRUE(run) << Messages();
    EXPECT_EQ(run->due, 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(run->lastRun, today);
    // A week on is no jump: the plans that ended more than 30 days before 2024-03-08 (limit
    // 2024-02-07: Day30, Day29 and Feb05) go, three of 57 without a question.
    SetToday(today.addDays(7));
    run = Run(30, false);
    ASSERT_TRUE(run) << Messages();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(run->jumpedFrom.isValid());
    EXPECT_EQ(run->deleted, 3);
    EXPECT_EQ(Left().size(), 54);
    EXPECT_TRUE(messages.empty()) << Messages();
}

// A clinic closed for a fortnight: the first run after it is asked about once, even for one plan;
// confirmed, that run counts, and the runs after it delete as usual without asking.
TEST_P(OldPlansOnTheLocalFile, AClinicClosedForAFortnightIsAskedOnce) {
    for (int n = 0; n < 10; ++n) {
        StorePlan(QStringLiteral("Later%1").arg(n), {{QDate(2024, 4, 1), QDate(2024, 5, 10)}},
                  QDate(2024, 3, 1));
    }
    StorePlan("EndsEarly", {{QDate(2024, 1, 2), QDate(2024, 2, 15)}}, QDate(2024, 1, 1));
    StorePlan("EndsLater", {{QDate(2024, 1, 2), QDate(2024, 2, 22)}}, QDate(2024, 1, 1));

    // Open every day of the first week of March: each run counts, none asks.
    std::optional<OldPlanDeletion> run;
    for (QDate day(2024, 3, 1); day <= QDate(2024, 3, 8); day = day.addDays(1)) {
        SetToday(day);
        run = Run(30, true);
        ASSERT_TRUE(run) << Messages();
        EXPECT_FALSE(run->jumpedFrom.isValid()) << day.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(questions.empty());
    }
    EXPECT_EQ(run->lastRun, QDate(2024, 3, 7));

    // Closed from 2024-03-09, open again on 2024-03-23: 15 days after the last run. The limit is
    // 2024-02-22 (23 days back to 29 February, then 7): EndsEarly is due, one of 12.
    SetToday(QDate(2024, 3, 23));
    run = Run(30, true);
    ASSERT_TRUE(run) << Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].jumpedFrom, QDate(2024, 3, 8));
    EXPECT_EQ(asked[0].lastRun, QDate(2024, 3, 8));
    EXPECT_EQ(asked[0].due, 1);
    EXPECT_EQ(run->deleted, 1);
    EXPECT_FALSE(Left().contains("EndsEarly"));
    // The hourly runs of that day and the next ask nothing; on 2024-03-24 (limit 2024-02-23)
    // EndsLater goes without a question.
    for (const QDate& day : {QDate(2024, 3, 23), QDate(2024, 3, 24)}) {
        SetToday(day);
        run = Run(30, false);
        ASSERT_TRUE(run) << Messages();
        EXPECT_TRUE(questions.empty()) << day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(run->deleted, 1);
    EXPECT_EQ(Left().size(), 10);
    EXPECT_TRUE(messages.empty()) << Messages();
}

INSTANTIATE_TEST_SUITE_P(Database, OldPlansOnTheLocalFile, ::testing::Values(Where::LocalFile),
                         WhereName);

} // namespace
