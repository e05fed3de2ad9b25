/*
 * Checks that reading a plan file into a FileScan record takes its values from that document
 * alone, leaves the open plan's globals as they were, and ends with an empty record when the read
 * fails. The tests put sample values into the globals, serialize them with WriteDocument and read
 * the bytes back with LoadFileScan, from the stream itself or from a file in a temporary folder.
 * Building a document overwrites the open plan, so a test that compares the open plan must set it
 * after the build.
 */
#include "plan/PlanFileScan.h"

#include "base/BinaryStream.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/PlanDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

class PlanFileScan : public ::testing::Test {
protected:
    // The environment has to point into the temporary folder before InitGlobals runs, so that
    // paths resolved through these variables stay out of the user's own folders. A failed
    // assertion here also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        SetPrinterSetupFactory({});
        InitGlobals();
    }

    // A plan document of the open plan for patient, with courses titled by slot.
    static BinaryStream Document(const std::string& patient, const std::string& id,
                                 const std::string& doctor, bool withHoliday) {
        gPatient.name = patient;
        gPatient.ID = id;
        gDoctorName = doctor;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
            course.name = patient + " course " + std::to_string(slot);
            // Slots 0, 2, 4 and 6 are included and the odd ones are not, so flags that are lost or
            // shifted by one slot show up.
            course.include = slot % 2 == 0;
        }
        // Clears the date an earlier call left in the global list; otherwise a document built
        // without a holiday would still carry one.
        gPlanHolidays.Init();
        if (withHoliday) {
            MyDateClass closed;
            closed.schedule = 8;
            closed.month = 12;
            closed.day = 24;
            closed.year = 2031;
            gPlanHolidays.dateList.push_back(closed);
            gPlanHolidays.numDays = 1;
        }
        BinaryStream stream;
        WriteDocument(stream);
        return stream;
    }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller opens
    // the path. The check is an EXPECT because ASSERT needs a function returning void.
    QString WriteFile(const QString& name, const BinaryStream& stream) {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(stream.Bytes().data()),
                   static_cast<qint64>(stream.Bytes().size()));
        return path;
    }

    // Empty does not mean all zero: each course keeps its slot as courseNum.
    static void ExpectCleanRecord(const FileScan& scan) {
        EXPECT_EQ(scan.doctorName, "");
        EXPECT_EQ(scan.patientID, "");
        EXPECT_EQ(scan.patientName, "");
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_FALSE(scan.courses[static_cast<std::size_t>(slot)].include) << slot;
            EXPECT_EQ(scan.courses[static_cast<std::size_t>(slot)].courseNum, slot);
        }
        EXPECT_TRUE(scan.holidays.dateList.empty());
    }

    QTemporaryDir home;
    FileScan scan_;
};

TEST_F(PlanFileScan, CurrentDocumentFillsTheScanAndLeavesTheOpenPlan) {
    BinaryStream stream = Document("Doe, Jane", "A-17", "Dr. Arden", true);
    // The open plan changes after the file was written; the scan must not touch it.
    gPatient.name = "Open patient";
    gDoctorName = "Open doctor";
    gPlan.courses[0].name = "Open course";
    gPlanHolidays.Init();

    ASSERT_EQ(LoadFileScan(stream, scan_), DocumentReadResult::kRead);
    EXPECT_EQ(scan_.patientName, "Doe, Jane");
    EXPECT_EQ(scan_.doctorName, "Dr. Arden");
    EXPECT_EQ(scan_.patientID, "A-17");
    for (int slot = 0; slot < 8; ++slot) {
        const RegimenClass& course = scan_.courses[static_cast<std::size_t>(slot)];
        EXPECT_EQ(course.name, "Doe, Jane course " + std::to_string(slot));
        EXPECT_EQ(course.courseNum, slot);
        EXPECT_EQ(course.include, slot % 2 == 0);
    }
    ASSERT_EQ(scan_.holidays.dateList.size(), 1u);
    EXPECT_EQ(scan_.holidays.dateList[0].day, 24);

    EXPECT_EQ(gPatient.name, "Open patient");
    EXPECT_EQ(gDoctorName, "Open doctor");
    EXPECT_EQ(gPlan.courses[0].name, "Open course");
    EXPECT_TRUE(gPlanHolidays.dateList.empty());
}

// Every scan starts clean, so nothing of the file scanned before shows through.
TEST_F(PlanFileScan, UnreadableFilesNeverShowThePreviousScan) {
    const QString first =
        WriteFile(QStringLiteral("first.vqn"), Document("Doe, Jane", "A-17", "Dr. Arden", true));
    // The stream holds only this number, yet kTooOld is expected rather than kDamaged, so the
    // number must be judged before the missing rest matters.
    BinaryStream tooOld;
    tooOld.WriteInt32(101);
    BinaryStream cut = Document("Cut, Short", "B-2", "Dr. Bell", false);
    std::string bytes = cut.BytesAsString();
    // The first half still starts like a good document, so values read before the break must not
    // stay in the record.
    bytes.resize(bytes.size() / 2);
    struct Case {
        const char* name;
        QString path;
        DocumentReadResult result;
    };
    for (const Case& c :
         {Case{"too old", WriteFile(QStringLiteral("old.vqn"), tooOld),
               DocumentReadResult::kTooOld},
          Case{"cut short", WriteFile(QStringLiteral("cut.vqn"), BinaryStream(bytes)),
               DocumentReadResult::kDamaged},
          Case{"missing", home.filePath(QStringLiteral("none.vqn")), DocumentReadResult::kNotRead},
          Case{"folder", home.path(), DocumentReadResult::kNotRead}}) {
        // Refills the record for each case; after the first failure it would already be empty and
        // the check below would prove nothing.
        ASSERT_EQ(LoadFileScan(first, scan_), DocumentReadResult::kRead);
        ASSERT_EQ(scan_.patientName, "Doe, Jane");
        EXPECT_EQ(LoadFileScan(c.path, scan_), c.result) << c.name;
        ExpectCleanRecord(scan_);
    }
}

// The second document has an empty ID and doctor as well as no holidays, so leftovers from the
// first would be visible.
TEST_F(PlanFileScan, SecondFileWithoutHolidaysShowsNone) {
    ASSERT_EQ(
        LoadFileScan(WriteFile(QStringLiteral("a.vqn"), Document("A", "1", "D", true)), scan_),
        DocumentReadResult::kRead);
    ASSERT_EQ(scan_.holidays.dateList.size(), 1u);
    ASSERT_EQ(LoadFileScan(WriteFile(QStringLiteral("b.vqn"), Document("B", "", "", false)), scan_),
              DocumentReadResult::kRead);
    EXPECT_EQ(scan_.patientName, "B");
    EXPECT_EQ(scan_.patientID, "");
    EXPECT_TRUE(scan_.holidays.dateList.empty());
}

} // namespace
