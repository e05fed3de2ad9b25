// Crafted and mangled plan documents opened in the real plan window: whatever the reader
// accepts opens and computes quickly, holds only what the course editor could have made, and
// never trips the sanitizers (signed overflow aborts the test build).
#include "PlanWindowFixture.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "engine/FractionDates.h"
#include "settings/PrefsClass.h"
#include "state/HolidayClass.h"
#include "state/PlanDocument.h"
#include "storage/PlanFiles.h"
#include "support/Alerts.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

class CraftedDocumentsTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        folder_ = home_->filePath("crafted");
        ASSERT_TRUE(QDir().mkpath(folder_));
        alerts_.Install();
        window_->show();
    }
    void TearDown() override {
        alerts_.Remove();
        PlanWindowTest::TearDown();
    }

    QString Put(const std::string& name, const std::string& bytes) {
        const QString path = QDir(folder_).filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // A crafted plan at the extremes: eight courses of two billion twice-daily fractions
    // starting far beyond any calendar, and ten thousand closed dates.
    static std::string HostilePlan() {
        InitGlobals();
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
            course.include = true;
            course.numFractions = 2'000'000'000;
            course.savenumFractions = INT32_MIN;
            course.BID = true;
            course.numDays = INT32_MIN;
            course.startDate = DateTime(1.0e300);
            course.endDate = DateTime(-1.0e300);
        }
        gESCCourse.numFractions = 2'000'000'000;
        gESCCourse.startDate = DateTime(1.0e18);
        gPlanHolidays.dateList.clear();
        for (int i = 0; i < 10000; ++i) {
            MyDateClass closed;
            closed.schedule = MyDateClass::kSpecificDate;
            closed.enabled = MyDateClass::kClosed;
            closed.year = 2025 + i / 365;
            closed.month = 1 + (i / 28) % 12;
            closed.day = 1 + i % 28;
            gPlanHolidays.dateList.push_back(closed);
        }
        BinaryStream stream;
        EXPECT_TRUE(WriteDocument(stream));
        InitGlobals();
        return stream.BytesAsString();
    }

    QString folder_;
    gui::Alerts alerts_{gui::Alerts::Later{}};
    std::vector<std::string>& messages_ = alerts_.messages;
};

TEST_F(CraftedDocumentsTest, HostilePlanOpensBoundedAndQuickly) {
    const QString path = Put("Hostile.vqn", HostilePlan());
    const auto started = Clock::now();
    ASSERT_TRUE(window_->OpenFile(path)) << (messages_.empty() ? "" : messages_[0]);
    const auto took = Clock::now() - started;

    // Before the bounds this took minutes; the bounds make it a moment even in the sanitizer
    // build on a busy machine.
    EXPECT_LT(took, std::chrono::seconds(60));

    const double firstYear = DateTime::FromLocal(1904, 1, 1).SecondsFrom1970();
    const double pastLastYear = DateTime::FromLocal(9900, 1, 1).SecondsFrom1970();
    for (int slot = 0; slot < 8; ++slot) {
        const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(slot);
        EXPECT_EQ(course.numFractions, 999);
        EXPECT_EQ(course.savenumFractions, 0);
        EXPECT_GE(course.startDate.SecondsFrom1970(), firstYear);
        EXPECT_LT(course.startDate.SecondsFrom1970(), pastLastYear);
        EXPECT_GE(course.numDays, 1);
    }
    EXPECT_EQ(gESCCourse.numFractions, 999);
    EXPECT_LT(gESCCourse.startDate.SecondsFrom1970(), pastLastYear);
    // 8 included courses of 999 fractions each.
    EXPECT_EQ(gPlan.fractions, 8 * 999);
}

// A pipe under a plan's name (from the command line, Open or the recent plans) opens nothing and
// says so at once; the window stays with its plan.
TEST_F(CraftedDocumentsTest, APipeNamedLikeAPlanIsRefusedAtOnce) {
    const QString pipe = QDir(folder_).filePath(QStringLiteral("Waiting.vqn"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    gPatient.name = "kept";
    // A pipe with no writer would block the read for good: the refusal comes before any read.
    EXPECT_FALSE(window_->OpenFile(pipe));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Waiting.vqn"), std::string::npos) << messages_[0];
    EXPECT_EQ(gPatient.name, "kept");
}

// A course starting so late that a day added to its time no longer changes it: the fraction
// dates loop must still end.
TEST_F(CraftedDocumentsTest, FractionDatesAlwaysAdvance) {
    RegimenClass course;
    course.Init(0, CourseStart::OfProgram(0, gPrefs));
    course.numFractions = 999;
    course.startDate = DateTime(1.0e300);
    // The loop gives up at the first date that does not advance: one day, and no dates kept.
    EXPECT_EQ(CalcFractionDates(course), 1);
    const RegimenClass& laid = course;
    for (const double date : laid.fractionDate) {
        ASSERT_EQ(date, 0);
    }
}

// Seeded mutations of a real document, each opened through the window: a read either changes
// nothing (the plan as it was) or gives a plan the editor could hold; nothing crashes, nothing
// overflows, nothing takes long.
TEST_F(CraftedDocumentsTest, MangledDocumentsOpenOrAreRefusedQuickly) {
    InitGlobals();
    for (int slot = 0; slot < 8; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].include = true;
    }
    BinaryStream stream;
    ASSERT_TRUE(WriteDocument(stream));
    const std::string original = stream.BytesAsString();
    const std::string hostile = HostilePlan();

    std::mt19937 random(20261216);
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = round % 3 == 0 ? hostile : original;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: // one byte
                bytes[at] = static_cast<char>(random());
                break;
            case 1: // a 32-bit word set to an extreme
                for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) {
                    bytes[at + k] = static_cast<char>(random() % 2 ? 0x7F : 0x80);
                }
                break;
            case 2: // cut short
                bytes.resize(at + 1);
                break;
            default: // a double set to a huge value
                for (std::size_t k = 0; k < 8 && at + k < bytes.size(); ++k) {
                    bytes[at + k] = static_cast<char>(k == 0 ? 0x7E : 0xFF);
                }
                break;
            }
        }
        const QString path = Put("Mangled.vqn", bytes);
        messages_.clear();
        const auto started = Clock::now();
        if (window_->OpenFile(path)) {
            ++opened;
            for (int slot = 0; slot < 8; ++slot) {
                const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
                ASSERT_GE(course.numFractions, 0) << round;
                ASSERT_LE(course.numFractions, 999) << round;
            }
        } else {
            EXPECT_EQ(messages_.size(), 1u) << round;
        }
        // Bounded: before the bounds a document took minutes.
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(60)) << round;
    }
    // The mutations leave many documents readable, so the bounds were exercised.
    EXPECT_GT(opened, 20);
}

} // namespace
