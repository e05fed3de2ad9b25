// The launch window while start-up rewrites a local file whose Patients table has the earlier
// column order: each step's count of plans is shown in the window's line as it is reached, and
// fits the line.

#include "../PatientDatabaseFixture.h"

#include "app/LaunchWndw.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QSqlQuery>

#include <algorithm>

namespace {

class LaunchWindowRewrite : public PatientDatabaseFixture {};

TEST_F(LaunchWindowRewrite, ShowsTheCountOfPlansMovedAsTheRewriteGoes) {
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
            if (text.contains("100,500 of")) {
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
    EXPECT_TRUE(shown.contains("Rearranging the patients table: 100,500 of 100,500"));
    EXPECT_EQ(shown.back(), "Patients table rearranged");
    EXPECT_FALSE(middle.isNull());
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        middle.save(folder + "/launch-rearranging.png");
    }
}

} // namespace
