// The picture, picture settings and data points commands with their dialogs answered.

#include "GraphsTestSupport.h"

#include "graphs/GraphFileCommands.h"
#include "graphs/Picture.h"
#include "state/GraphFiles.h"
#include "storage/PlanFileHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

namespace {

// Drives the graph window's file commands without showing a dialog: the two hooks answer with
// whatever the test last put in nextOpen or nextSave and keep the request in lastOpen or lastSave.
// A test sets up gGraph, chooses the answer, calls the command, then checks gGraph, the files on
// disk and the alerts gathered in messages. An empty optional plays the cancelled dialog. Messages
// pile up until a test clears them, so a count of one also shows that the earlier commands since
// the last clear were silent.
class GraphFileCommandsTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        // A failure here leaves SetUp before the hooks are installed, and GoogleTest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(dir.isValid());
        PlanFileHooks hooks;
        // The lambda reads nextOpen when the dialog is asked for, not when the hook is installed,
        // so a test can change the answer between two commands.
        hooks.chooseOpenFile = [this](const PlanFileHooks::OpenFileRequest& r) {
            lastOpen = r;
            return nextOpen;
        };
        hooks.chooseSaveFile = [this](const PlanFileHooks::SaveFileRequest& r) {
            lastSave = r;
            return nextSave;
        };
        SetPlanFileHooks(hooks);
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, which is destroyed after the test; left
        // installed, they would reach a dead object.
        SetPlanFileHooks({});
        GraphsTest::TearDown();
    }
    // Replaces an existing file of that name. The QFile closes on return, which flushes the bytes
    // before a command reads them. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    std::optional<QString> nextOpen;
    std::optional<QString> nextSave;
    PlanFileHooks::OpenFileRequest lastOpen;
    PlanFileHooks::SaveFileRequest lastSave;
};

TEST_F(GraphFileCommandsTest, PictureOpensAndACancelChangesNothing) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("fig3.png"));
    ASSERT_TRUE(image.save(path));
    nextOpen = path;
    LoadPicture();
    ASSERT_TRUE(gGraph.bkgPicture);
    EXPECT_EQ(gGraph.bkgPicture->Image().size(), QSize(40, 30));
    EXPECT_FALSE(lastOpen.filter.contains(QLatin1String("pict")));
    EXPECT_TRUE(lastOpen.filter.contains(QLatin1String("png")));
    // Had the command taken the source width from the image, this would be 40.
    EXPECT_EQ(gGraph.picture.srcWidth, 500); // the placement is not changed

    nextOpen.reset();
    LoadPicture();
    EXPECT_TRUE(gGraph.bkgPicture);
    EXPECT_EQ(QString::fromStdString(gGraph.bkgPictureFile.string()), path);

    // A file that is no picture: a message, the old picture stays.
    nextOpen = Write(QStringLiteral("broken.png"), "not a picture");
    LoadPicture();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "broken.png an IO exception occurred in LoadPicture");
    EXPECT_EQ(gGraph.bkgPicture->Image().size(), QSize(40, 30));
}

TEST_F(GraphFileCommandsTest, PictureSettingsSaveBesideThePictureAndLoadBackWhole) {
    // No picture is loaded here: the path alone gives the save dialog its folder and its suggested
    // name, the picture's file name with a suffix.
    gGraph.bkgPictureFile = dir.filePath(QStringLiteral("fig3.png")).toStdString();
    ApplyPictureSettings({3, 4, 300, 200, 0.5, 0, 0.5, 1});
    nextSave = dir.filePath(QStringLiteral("fig3.png_VelquinPictureSettings.txt"));
    SavePictureSettings();
    EXPECT_EQ(lastSave.title, QStringLiteral("Save Picture Settings File"));
    EXPECT_EQ(lastSave.prompt, QStringLiteral("Save plot background picture settings as..."));
    EXPECT_EQ(lastSave.suggestedName, QStringLiteral("fig3.png_VelquinPictureSettings.txt"));
    // Compared as QDir, so that a different spelling of the same folder does not fail the test.
    EXPECT_EQ(QDir(lastSave.initialFolder), QDir(dir.path()));
    ASSERT_TRUE(QFile::exists(*nextSave));

    // Overwrites the values in memory, so that the equality below has to come from the file.
    ApplyPictureSettings({});
    nextOpen = nextSave;
    LoadPictureSettings();
    EXPECT_EQ(CurrentPictureSettings(), (PictureSettings{3, 4, 300, 200, 0.5, 0, 0.5, 1}));

    // A cancelled dialog changes nothing.
    ApplyPictureSettings({9, 9, 9, 9, 0.9, 0.9, 0.9, 0.9});
    nextOpen.reset();
    LoadPictureSettings();
    // The saved file holds 3 here, so 9 shows that it was not read again.
    EXPECT_EQ(gGraph.picture.srcLeft, 9);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphFileCommandsTest, SavingIntoAMissingFolderReportsAndLeavesTheStateAlone) {
    gGraph.bkgPictureFile = dir.filePath(QStringLiteral("fig3.png")).toStdString();
    const PictureSettings before = CurrentPictureSettings();
    // None of the parent folders exist, and the save is expected to fail rather than create them.
    nextSave = dir.filePath(QStringLiteral("no/such/folder/settings.txt"));
    SavePictureSettings();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(CurrentPictureSettings(), before);
}

TEST_F(GraphFileCommandsTest, DataPointsReplaceTheOldOnlyWhenTheFileHasSome) {
    const std::vector<double> before = gGraph.dataDoses;
    // The pair is separated by a space, where cells.txt below uses tabs, so it does not count as
    // data and the file is treated as empty.
    nextOpen = Write(QStringLiteral("empty.txt"), "// nothing\n100 0.5\n");
    LoadDataPoints();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "this data file is empty or badly formated");
    EXPECT_EQ(gGraph.dataDoses, before);
    EXPECT_EQ(lastOpen.title, QStringLiteral("Select a data points file"));

    messages.clear();
    // Four lines give three pairs: the heading is skipped, and the CR before each line feed does
    // not spoil the second number.
    nextOpen = Write(QStringLiteral("cells.txt"), "Dose\tSF\r\n0\t1\r\n200\t0.5\r\n400\t0.1\r\n");
    // Loading points must not switch their display on or off, whichever way it was set.
    const bool shown = gGraph.plotData;
    LoadDataPoints();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3 (x,y) data pairs were loaded");
    EXPECT_EQ(gGraph.dataDoses, (std::vector<double>{0, 200, 400}));
    EXPECT_EQ(gGraph.dataSF, (std::vector<double>{1, 0.5, 0.1}));
    EXPECT_EQ(gGraph.plotData, shown);
}

// Hostile choices of file: each command refuses them at once with a message naming the file,
// reads nothing and changes nothing.
TEST_F(GraphFileCommandsTest, FoldersPipesDevicesAndBadLinksAreRefusedNamingTheFile) {
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // command that simply opened it would hang the test.
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Reading /dev/zero never reaches an end; the link has to be judged by what it leads to.
    const QString zero = dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    // A link to itself can never be resolved to a file.
    const QString loop = dir.filePath(QStringLiteral("loop.txt"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));

    // Three commands against five choices make 15 rounds.
    const struct {
        const char* name;
        void (*command)();
    } commands[] = {
        {"LoadPicture", LoadPicture},
        {"LoadPictureSettings", LoadPictureSettings},
        {"LoadDataPoints", LoadDataPoints},
    };
    const PictureSettings placement{3, 4, 300, 200, 0.5, 0, 0.5, 1};
    for (const auto& command : commands) {
        for (const QString& chosen : {fifo, zero, dangling, loop, folder}) {
            SCOPED_TRACE(std::string(command.name) + " " + chosen.toStdString());
            // Each round starts from the same known state, so a change made by one command cannot
            // pass unnoticed or spill into the next.
            ApplyPictureSettings(placement);
            gGraph.dataDoses = {100};
            gGraph.dataSF = {0.5};
            gGraph.bkgPicture.reset();
            gGraph.bkgPictureFile.clear();
            messages.clear();
            nextOpen = chosen;
            command.command();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(QFileInfo(chosen).fileName().toStdString()),
                      std::string::npos)
                << messages[0];
            EXPECT_EQ(CurrentPictureSettings(), placement);
            EXPECT_EQ(gGraph.dataDoses, std::vector<double>{100});
            EXPECT_FALSE(gGraph.bkgPicture);
            EXPECT_TRUE(gGraph.bkgPictureFile.empty());
        }
    }

    // Saving over a folder or a pipe is refused; over a link, the link is replaced by the file
    // and its target is left alone.
    gGraph.bkgPictureFile = dir.filePath(QStringLiteral("fig3.png")).toStdString();
    for (const QString& chosen : {fifo, folder}) {
        SCOPED_TRACE(chosen.toStdString());
        messages.clear();
        nextSave = chosen;
        SavePictureSettings();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(QFileInfo(chosen).fileName().toStdString()), std::string::npos)
            << messages[0];
    }
    const QString target = Write(QStringLiteral("target.txt"), "keep me");
    const QString planted = dir.filePath(QStringLiteral("planted.txt"));
    // Writing through this link would overwrite "keep me" in the target.
    ASSERT_TRUE(QFile::link(target, planted));
    messages.clear();
    nextSave = planted;
    SavePictureSettings();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFileInfo(planted).isSymLink());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    QFile written(planted);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("VelquinPictureSettings"));
}

// Values a field of the dialog would refuse are refused from a file too: nothing is applied.
TEST_F(GraphFileCommandsTest, OutOfDomainValuesInTheFilesAreRefusedWhole) {
    const PictureSettings placement{3, 4, 300, 200, 0.5, 0, 0.5, 1};
    // Each row spoils one value and keeps the others acceptable, so the message must name that
    // field: in the first row the third value, the source width, is 0. Since 1e308 still fits in a
    // double, it has to be refused by its range, not as an unreadable number.
    const struct {
        const char* lines; // the eight values
        const char* named;
    } settings[] = {
        {"0\r\n0\r\n0\r\n200\r\n1\r\n1\r\n0\r\n0", "source width"},
        {"0\r\n0\r\n300\r\n-5\r\n1\r\n1\r\n0\r\n0", "source height"},
        {"0\r\n0\r\n300\r\n200\r\n0\r\n1\r\n0\r\n0", "destination width"},
        {"0\r\n0\r\n300\r\n200\r\n1\r\n1e308\r\n0\r\n0", "destination height"},
        {"0\r\n0\r\n300\r\n200\r\n1\r\n1\r\n-1e300\r\n0", "destination left"},
    };
    for (const auto& c : settings) {
        SCOPED_TRACE(c.named);
        ApplyPictureSettings(placement);
        messages.clear();
        // The file is a heading, a picture name and the eight values, one to a line; each round
        // overwrites the last.
        nextOpen = Write(QStringLiteral("s.txt"),
                         QByteArray("VelquinPictureSettings\r\nfig.png\r\n") + c.lines + "\r\n");
        LoadPictureSettings();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("s.txt"), std::string::npos) << messages[0];
        EXPECT_EQ(CurrentPictureSettings(), placement);
    }

    for (const char* pair : {"100\t1e308\r\n", "1e308\t0.5\r\n", "-200\t0.5\r\n"}) {
        SCOPED_TRACE(pair);
        gGraph.dataDoses = {100};
        gGraph.dataSF = {0.5};
        messages.clear();
        // A good pair comes first: a loader that kept the pairs before the bad one would leave a
        // dose of 0 in place of 100.
        nextOpen = Write(QStringLiteral("points.txt"), QByteArray("0\t1\r\n") + pair);
        LoadDataPoints();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("points.txt"), std::string::npos) << messages[0];
        EXPECT_EQ(gGraph.dataDoses, std::vector<double>{100});
        EXPECT_EQ(gGraph.dataSF, std::vector<double>{0.5});
    }
}

} // namespace
