// The picture, picture settings and data points commands with their dialogs answered.

#include "GraphsTestSupport.h"

#include "graphs/GraphFileCommands.h"
#include "graphs/Picture.h"
#include "state/GraphFiles.h"
#include "storage/PlanFileHooks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

namespace {

class GraphFileCommandsTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        PlanFileHooks hooks;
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
        SetPlanFileHooks({});
        GraphsTest::TearDown();
    }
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
    ASSERT_TRUE(gBkgPicture);
    EXPECT_EQ(gBkgPicture->Image().size(), QSize(40, 30));
    EXPECT_FALSE(lastOpen.filter.contains(QLatin1String("pict")));
    EXPECT_TRUE(lastOpen.filter.contains(QLatin1String("png")));
    EXPECT_EQ(gPicSrcWidth, 500); // the placement is not changed

    nextOpen.reset();
    LoadPicture();
    EXPECT_TRUE(gBkgPicture);
    EXPECT_EQ(QString::fromStdString(gBkgPictureFile.string()), path);

    // A file that is no picture: a message, the old picture stays.
    nextOpen = Write(QStringLiteral("broken.png"), "not a picture");
    LoadPicture();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "broken.png an IO exception occurred in LoadPicture");
    EXPECT_EQ(gBkgPicture->Image().size(), QSize(40, 30));
}

TEST_F(GraphFileCommandsTest, PictureSettingsSaveBesideThePictureAndLoadBackWhole) {
    gBkgPictureFile = dir.filePath(QStringLiteral("fig3.png")).toStdString();
    ApplyPictureSettings({3, 4, 300, 200, 0.5, 0, 0.5, 1});
    nextSave = dir.filePath(QStringLiteral("fig3.png_VelquinPictureSettings.txt"));
    SavePictureSettings();
    EXPECT_EQ(lastSave.title, QStringLiteral("Save Picture Settings File"));
    EXPECT_EQ(lastSave.prompt, QStringLiteral("Save plot background picture settings as..."));
    EXPECT_EQ(lastSave.suggestedName, QStringLiteral("fig3.png_VelquinPictureSettings.txt"));
    EXPECT_EQ(QDir(lastSave.initialFolder), QDir(dir.path()));
    ASSERT_TRUE(QFile::exists(*nextSave));

    ApplyPictureSettings({});
    nextOpen = nextSave;
    LoadPictureSettings();
    EXPECT_EQ(CurrentPictureSettings(), (PictureSettings{3, 4, 300, 200, 0.5, 0, 0.5, 1}));

    // A cancelled dialog changes nothing.
    ApplyPictureSettings({9, 9, 9, 9, 0.9, 0.9, 0.9, 0.9});
    nextOpen.reset();
    LoadPictureSettings();
    EXPECT_EQ(gPicSrcLeft, 9);
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphFileCommandsTest, SavingIntoAMissingFolderReportsAndLeavesTheStateAlone) {
    gBkgPictureFile = dir.filePath(QStringLiteral("fig3.png")).toStdString();
    const PictureSettings before = CurrentPictureSettings();
    nextSave = dir.filePath(QStringLiteral("no/such/folder/settings.txt"));
    SavePictureSettings();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(CurrentPictureSettings(), before);
}

TEST_F(GraphFileCommandsTest, DataPointsReplaceTheOldOnlyWhenTheFileHasSome) {
    const std::vector<double> before = gDataDoses;
    nextOpen = Write(QStringLiteral("empty.txt"), "// nothing\n100 0.5\n");
    LoadDataPoints();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "this data file is empty or badly formated");
    EXPECT_EQ(gDataDoses, before);
    EXPECT_EQ(lastOpen.title, QStringLiteral("Select a data points file"));

    messages.clear();
    nextOpen = Write(QStringLiteral("cells.txt"), "Dose\tSF\r\n0\t1\r\n200\t0.5\r\n400\t0.1\r\n");
    const bool shown = gPlotData;
    LoadDataPoints();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3 (x,y) data pairs were loaded");
    EXPECT_EQ(gDataDoses, (std::vector<double>{0, 200, 400}));
    EXPECT_EQ(gDataSF, (std::vector<double>{1, 0.5, 0.1}));
    EXPECT_EQ(gPlotData, shown);
}

} // namespace
