/*
 * Checks the table of BED values for 1 to 50 fractions of 20 to 1000 cGy, and its export to a
 * file. Tests of the values set up the active course and gTissue, split the text into cells,
 * compare them with the engine's own functions and pin a few to figures worked out by hand, so an
 * error shared by table and engine would still show. Tests of the export install a chooser in
 * place of the file dialog, call DoExportBEDTable, then look at the file, the course and the
 * captured alerts.
 */
#include "plan/BEDTableExport.h"

#include "base/UserAlerts.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"
#include "support/Alerts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class BEDExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        SetPrinterSetupFactory({});
        InitGlobals();
        // Active() follows this index, so it has to be set before the course is initialised
        // through it.
        gPlan.courseIndex = 2;
        Active().Init(2, CourseStart::OfProgram(2, gPrefs));
        alerts.Install();
    }
    void TearDown() override {
        // Choosers installed by the tests capture locals by reference, which are gone by now; the
        // empty one keeps a later export from calling them.
        SetBEDExportFileChooser({});
        alerts.Remove();
    }

    static RegimenClass& Active() {
        return gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    }

    // The table as rows of fields.
    static std::vector<QStringList> Table(const RegimenClass& course, bool acute) {
        // A refused table comes back as no rows at all, so the size assertions in the callers fail
        // instead of an empty optional being read.
        const std::optional<QString> text = BEDTableText(course, acute);
        std::vector<QStringList> rows;
        if (!text) {
            return rows;
        }
        EXPECT_TRUE(text->endsWith(QLatin1Char('\n')));
        QStringList lines = text->split(QLatin1Char('\n'));
        // The closing line feed makes split() return one empty item too many: "a\nb\n" gives "a",
        // "b" and "".
        lines.removeLast();
        for (const QString& line : lines) {
            rows.push_back(line.split(QLatin1Char('\t')));
        }
        return rows;
    }

    // Cell of n fractions (1 to 50) and dose per fraction d cGy (20 to 1000).
    static QString At(const std::vector<QStringList>& table, int n, int d) {
        // Row 0 and column 0 are headings, so n is the row as it stands and d / 20 the column: 180
        // cGy is column 9. The division is integral, so d has to be a multiple of 20, or a
        // neighbouring cell is read.
        return table[static_cast<std::size_t>(n)][d / 20];
    }

    // Every cell against the engine, with the course changed to n fractions of d cGy.
    static void ExpectEngineValues(const std::vector<QStringList>& table,
                                   const RegimenClass& course, bool acute) {
        ASSERT_EQ(table.size(), 51u);
        for (int n = 1; n <= 50; ++n) {
            ASSERT_EQ(table[static_cast<std::size_t>(n)].size(), 51);
            EXPECT_EQ(table[static_cast<std::size_t>(n)][0], QString::number(n));
            for (int column = 1; column <= 50; ++column) {
                RegimenClass c = course;
                c.numFractions = n;
                c.RxFrac = 20.0 * column;
                c.doseRxPct = 100;
                c.doseTxPct = 100;
                c.totalDose = n * c.RxFrac;
                const TissueSide& side = gTissue.Side(acute);
                const double ab = side.abRatio;
                double expected = 0;
                switch (c.type) {
                case CourseType::EBRT:
                    expected = CalcFractionatedBED(c, ab, gTissue, gPlan);
                    break;
                case CourseType::LDR:
                    // CalcLDRBED gives one implant's value, which the table multiplies by the row;
                    // the permanent implant below has no such factor.
                    expected = n * CalcLDRBED(c, ab, gTissue, UserRadionuclideOf(gPrefs));
                    break;
                case CourseType::Perm:
                    expected = CalcPermBED(c, ab, gTissue, UserRadionuclideOf(gPrefs));
                    break;
                case CourseType::SRS:
                case CourseType::HDR:
                case CourseType::SBRT:
                    // These three types follow the side's bedModel, so the same course gives LQ or
                    // LQL values depending on gTissue; the EBRT call above is handed no such
                    // choice.
                    expected = CalcBEDByModel(c, 0, ab, side.bedModel, side.DTInEffect(), side.DTk,
                                              side, gTissue, gPlan);
                    break;
                }
                // Compared as text, after rounding to the two decimals of the file. ASSERT leaves
                // the helper at the first cell that differs; with EXPECT one cause could print
                // 2500 failures.
                ASSERT_EQ(table[static_cast<std::size_t>(n)][column],
                          QString::fromStdString(FormatNumber(expected, "####.00")))
                    << "n " << n << " column " << column;
            }
        }
    }

    QTemporaryDir home;
    gui::Alerts alerts{gui::Alerts::Later{}};
    // Bound to a member of alerts, so it has to stay declared after it.
    std::vector<std::string>& messages = alerts.messages;
};

TEST_F(BEDExport, HeaderNamesTheDosesPerFraction) {
    const auto table = Table(Active(), true);
    ASSERT_EQ(table.size(), 51u);
    ASSERT_EQ(table[0].size(), 51);
    EXPECT_EQ(table[0][0], QStringLiteral("NumF|DpF"));
    EXPECT_EQ(table[0][1], QStringLiteral("20.00"));
    EXPECT_EQ(table[0][2], QStringLiteral("40.00"));
    EXPECT_EQ(table[0][50], QStringLiteral("1000.00"));
}

TEST_F(BEDExport, ExternalBeamUnderLQ) {
    Active().type = CourseType::EBRT;
    Active().doseRxPct = 95; // the table is computed at 100 %, whatever the course says
    const auto table = Table(Active(), true);
    ExpectEngineValues(table, Active(), true);
    // n d (1 + d / (a/b)), d in Gy, a/b 10:
    EXPECT_EQ(At(table, 1, 20), QStringLiteral("0.20"));       // 0.2 x 1.02 = 0.204
    EXPECT_EQ(At(table, 30, 200), QStringLiteral("72.00"));    // 60 x 1.2
    EXPECT_EQ(At(table, 50, 1000), QStringLiteral("1000.00")); // 500 x 2
}

TEST_F(BEDExport, LateTissueShownGivesLateValues) {
    Active().type = CourseType::EBRT;
    gAcute = false;
    const auto table = Table(Active(), false);
    ExpectEngineValues(table, Active(), false);
    // a/b 3: 25 x 1.8 x (1 + 1.8 / 3) = 45 x 1.6 = 72.
    EXPECT_EQ(At(table, 25, 180), QStringLiteral("72.00"));
}

TEST_F(BEDExport, StereotacticUnderLQLFollowsTheTissueModel) {
    Active().type = CourseType::SBRT;
    // LQL is switched on for the acute side only, with autoDT off and a fixed DT of 6 Gy. The
    // cells picked below lie above, at and below it: 1000, 600 and 400 cGy.
    gTissue.acute.bedModel = 1;
    gTissue.acute.autoDT = false;
    gTissue.acute.DT = 6;
    const auto table = Table(Active(), true);
    ExpectEngineValues(table, Active(), true);
    // gamma/alpha = 1 x (1 + 2 x 6 / 10) = 2.2.
    // 3 x 10 Gy: 3 x [6 x (1 + 0.6) + (10 - 6) x 2.2] = 3 x 18.4 = 55.2.
    EXPECT_EQ(At(table, 3, 1000), QStringLiteral("55.20"));
    // At d = DT: 6 x 1.6 = 9.6.
    EXPECT_EQ(At(table, 1, 600), QStringLiteral("9.60"));
    // Below DT the LQ branch: 2 x 4 x 1.4 = 11.2.
    EXPECT_EQ(At(table, 2, 400), QStringLiteral("11.20"));
}

TEST_F(BEDExport, HDRAndSRSUnderLQ) {
    for (CourseType type : {CourseType::SRS, CourseType::HDR}) {
        Active().type = type;
        const auto table = Table(Active(), true);
        ExpectEngineValues(table, Active(), true);
        // 5 x 7 x (1 + 0.7) = 59.5.
        EXPECT_EQ(At(table, 5, 700), QStringLiteral("59.50")) << static_cast<int>(type);
    }
}

TEST_F(BEDExport, LowDoseRateImplantsTimesTheirNumber) {
    Active().type = CourseType::LDR;
    Active().biology.Thalf = 0.693; // repair rate 1 per hour
    Active().time = 2;
    const auto table = Table(Active(), true);
    ExpectEngineValues(table, Active(), true);
    // G = (2 / 2)(1 - (1 - e^-2) / 2) = 0.567668; one implant of 10 Gy: 10 x (1 + 0.567668)
    // = 15.67668; two implants 31.35.
    EXPECT_EQ(At(table, 2, 1000), QStringLiteral("31.35"));
}

TEST_F(BEDExport, PermanentImplantGivesOneValueEverywhere) {
    Active().type = CourseType::Perm;
    // Isotope 125 enters the sum below with a half-life of 59.4 days x 24 = 1425.6 h; the rate of
    // 7 is in cGy per hour, hence 0.07 Gy.
    Active().isotope = 125;
    Active().doseRate = 7;
    Active().biology.Thalf = 0.693;
    gAcute = false;
    const auto table = Table(Active(), false);
    ExpectEngineValues(table, Active(), false);
    // lambda = 0.693 / 1425.6 h; R0 / lambda = 0.07 x 1425.6 / 0.693 = 144 Gy;
    // 144 x (1 + 0.07 / ((1 + 0.000486111) x 3)) = 144 x 1.023322 = 147.36.
    for (int n = 1; n <= 50; ++n) {
        for (int column = 1; column <= 50; ++column) {
            ASSERT_EQ(table[static_cast<std::size_t>(n)][column], QStringLiteral("147.36"));
        }
    }
}

TEST_F(BEDExport, TDFModelWritesTDFFactors) {
    Active().type = CourseType::EBRT;
    // One fraction in one day makes the time ratio 1, so its power drops out and the value rests
    // on the dose alone: 100^1.538 = 10^3.076.
    Active().numDays = 1;
    gTissue.bioModel = 1;
    const auto table = Table(Active(), true);
    ExpectEngineValues(table, Active(), true);
    EXPECT_EQ(table[0][1], QStringLiteral("20.00"));
    // 0.001 x 1 x 100^1.538 x (1 / 1)^-0.169 = 10^0.076 = 1.191.
    EXPECT_EQ(At(table, 1, 100), QStringLiteral("1.19"));
}

TEST_F(BEDExport, UnknownModalityIsRefused) {
    Active().type = CourseType{9};
    EXPECT_FALSE(BEDTableText(Active(), true).has_value());
    const QString path = home.filePath(QStringLiteral("VelquinBED.txt"));
    // A usable path is on offer, so the missing file can only come from the refusal and not from a
    // cancelled chooser.
    SetBEDExportFileChooser([&](const QString&) { return std::optional<QString>(path); });
    EXPECT_FALSE(DoExportBEDTable());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(messages.size(), 1u);
}

TEST_F(BEDExport, WritesTheFileAndLeavesTheCourseAsItWas) {
    Active().type = CourseType::EBRT;
    Active().totalDose = 5040;
    Active().numFractions = 28;
    Active().RxFrac = 180;
    // Percentages other than 100 and a total of 28 x 180 = 5040 make it visible if the table's own
    // 100 % or a cell's n and d were left in the course.
    Active().doseRxPct = 95;
    Active().doseTxPct = 90;
    const RegimenClass before = Active();
    QString suggested;
    const QString path = home.filePath(QStringLiteral("out/table.txt"));
    QDir().mkpath(home.filePath(QStringLiteral("out")));
    SetBEDExportFileChooser([&](const QString& name) {
        suggested = name;
        return std::optional<QString>(path);
    });
    ASSERT_TRUE(DoExportBEDTable());
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/VelquinBED.txt")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected text is built from the copy made beforehand, so a change the export made to the
    // course could not slip into both sides.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), *BEDTableText(before, true));
    file.close();
    EXPECT_EQ(Active().totalDose, before.totalDose);
    EXPECT_EQ(Active().numFractions, before.numFractions);
    EXPECT_EQ(Active().RxFrac, before.RxFrac);
    EXPECT_EQ(Active().doseRxPct, before.doseRxPct);
    EXPECT_EQ(Active().doseTxPct, before.doseTxPct);
    EXPECT_EQ(Active().name, before.name);

    // A second export replaces the file whole.
    Active().type = CourseType::Perm;
    ASSERT_TRUE(DoExportBEDTable());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), *BEDTableText(Active(), true));
    EXPECT_TRUE(messages.empty());
}

TEST_F(BEDExport, CancelWritesNothing) {
    int asked = 0;
    SetBEDExportFileChooser([&](const QString&) {
        // Counting the calls proves that the chooser was asked, and that the false result came
        // with its empty answer.
        ++asked;
        return std::optional<QString>();
    });
    EXPECT_FALSE(DoExportBEDTable());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
}

// Sets or clears the immutable attribute of a folder: not even the superuser can then add,
// rename or remove its entries. False where the file system or the rights refuse it.
bool SetImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // FS_IOC_SETFLAGS replaces the whole set of flags, so the present ones are read first and just
    // the immutable bit is changed.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST_F(BEDExport, FailedWriteIsReportedAndKeepsTheOldFile) {
    const QString missingFolder = home.filePath(QStringLiteral("no/such/folder/VelquinBED.txt"));
    SetBEDExportFileChooser([&](const QString&) { return std::optional<QString>(missingFolder); });
    EXPECT_FALSE(DoExportBEDTable());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], missingFolder.toStdString() + " an IO exception occurred in DoExport");

    // A folder that cannot be written keeps the file it holds.
    const QString locked = home.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    const QString old = QDir(locked).filePath(QStringLiteral("VelquinBED.txt"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old table\n");
    }
    // Without write permission on the folder; with rights that ignore permissions the folder is
    // made immutable instead, where the file system allows it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The attribute is tried only as the superuser, whom the permissions above do not stop.
    const bool immutable = ::geteuid() == 0 && SetImmutable(locked, true);
    SetBEDExportFileChooser([&](const QString&) { return std::optional<QString>(old); });
    // Kept for later rather than checked here: the folder has to be unlocked first, or the
    // temporary home could not be removed after a failure.
    const bool written = DoExportBEDTable();
    if (immutable) {
        // The attribute goes first, as the permissions of an immutable folder cannot be changed.
        SetImmutable(locked, false);
    }
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // With rights that ignore permissions and no immutable attribute the write really succeeds,
    // and there is no failure to look at.
    if (written && !immutable) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(messages.size(), 2u);
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old table\n"));
}

} // namespace
