// The launch window while start-up rewrites a local file whose Patients table has the earlier
// column order: each step's count of plans is shown in the window's line as it is reached, with
// the time left, and fits the line.

#include "storage/PatientDatabaseFixture.h"

#include "app/LaunchWndw.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace {

class LaunchWindowRewrite : public PatientDatabaseFixture {};

TEST_F(LaunchWindowRewrite, ShowsTheCountOfPlansMovedAndTheTimeLeftAsTheRewriteGoes) {
    {
        // Today's columns with the two large ones after the consent column, as earlier versions
        // made the table.
        std::vector<QString> columns = AppDatabase::ColumnNames("Patients");
        std::rotate(columns.begin() + 14, columns.end() - 2, columns.end());
        QStringList definitions;
        for (const QString& column : columns) {
            definitions << column;
        }
        definitions[0] += " varchar NOT NULL PRIMARY KEY";
        const QString name = QUuid::createUuid().toString();
        adminConnections.push_back(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(DefaultFile());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE Patients (" + definitions.join(", ") + ")"));
        ASSERT_TRUE(query.exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 100499) "
            "INSERT INTO Patients (Filename, Name, VelquinFileImage) SELECT 'Plan' || i || "
            "'.vqn', 'Patient ' || i, zeroblob(CASE WHEN i % 100 = 0 THEN 2000 ELSE 10 END) "
            "FROM n"))
            << query.lastError().text().toStdString();
        query.finish();
        db.close();
    }

    LaunchWndw* launch = LaunchWndw::Instance();
    SetLaunchProgressHandlers(
        {[launch] { return launch->isVisible(); },
         [launch](const std::string& text) { launch->ShowLine(QString::fromStdString(text)); }});
    launch->show();
    launch->UpdateWindow();
    QCoreApplication::processEvents();

    // What the window shows at each line, and whether the line fits.
    QStringList shown;
    QImage middle;
    const QMetaObject::Connection watch =
        QObject::connect(launch, &LaunchWndw::LineShown, [&](const QString& text) {
            shown << text;
            const QLabel* line = launch->Message();
            EXPECT_EQ(line->text(), text);
            EXPECT_LE(line->fontMetrics().horizontalAdvance(text), line->contentsRect().width())
                << text.toStdString();
            if (middle.isNull() && text.contains(" left")) {
                middle = launch->grab().toImage();
            }
        });
    gPrefs.databaseLocation = 0;
    gLocalConnected = database->ConnectToLocalDatabase();
    QObject::disconnect(watch);
    launch->hide();
    launch->Message()->clear();
    ASSERT_TRUE(gLocalConnected) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();

    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), "VelquinDatabase.sqlite found");
    EXPECT_TRUE(shown.contains("Rearranging the patients table"));
    EXPECT_TRUE(shown.contains("Rearranging plans: 100,500 of 100,500"));
    EXPECT_EQ(shown.back(), "Patients table rearranged");
    // Each count short of the whole says how long is left; so does the line of the indexes.
    const QRegularExpression counted(
        "^Rearranging plans: [0-9,]+ of 100,500, [1-9][0-9]* (s|min) left$");
    const QStringList counts = shown.filter("Rearranging plans: ");
    const qsizetype all = counts.indexOf("Rearranging plans: 100,500 of 100,500");
    ASSERT_GE(all, 1) << counts.join('\n').toStdString();
    for (qsizetype i = 0; i < all; ++i) {
        EXPECT_TRUE(counted.match(counts[i]).hasMatch()) << counts[i].toStdString();
    }
    // Then what follows the rows, counting down as it goes.
    ASSERT_LT(all + 1, counts.size()) << counts.join('\n').toStdString();
    for (qsizetype i = all + 1; i < counts.size(); ++i) {
        EXPECT_TRUE(QRegularExpression("^Rearranging plans: indexing, [1-9][0-9]* "
                                       "(s|min) left$")
                        .match(counts[i])
                        .hasMatch())
            << counts[i].toStdString();
    }
    EXPECT_FALSE(middle.isNull());
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        middle.save(folder + "/launch-rearranging.png");
    }
}

// The time left as the launch window says it: whole seconds rounded up, never "0 s", minutes
// from 100 seconds on.
TEST(LaunchTimeLeft, SaysSecondsRoundedUpThenMinutes) {
    const struct {
        double seconds;
        const char* said;
    } cases[] = {
        {0.0, "1 s left"},     {0.2, "1 s left"},     {-3.0, "1 s left"},
        {1.0, "1 s left"},     {1.01, "2 s left"},    {59.5, "60 s left"},
        {99.0, "99 s left"},   {99.2, "2 min left"},  {120.0, "2 min left"},
        {121.0, "3 min left"}, {3600.0, "60 min left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLeftText(c.seconds), c.said) << c.seconds;
    }
}

} // namespace
