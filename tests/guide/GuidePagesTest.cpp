// The guide's pages as a browser takes them: plain HTML without scripts, relative links that
// reach a page or picture of the guide, every picture used, and every page that quotes the
// program's numbers checked by one of the examples.
#include "GuideSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString PageText(const QString& page) {
    QFile file(guide::GuideFolder() + QLatin1Char('/') + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The pages whose numbers GuideExamplesTest compares with the program.
const QSet<QString> kCheckedPages = {
    QStringLiteral("CourseWithBoost.htm"),
    QStringLiteral("MissedFractions.htm"),
    QStringLiteral("Calendar.htm"),
    QStringLiteral("Tolerance.htm"),
    QStringLiteral("Graphs.htm"),
    QStringLiteral("PatientDatabase.htm"),
    QStringLiteral("Locks.htm"),
    QStringLiteral("LdrImplant.htm"),
    QStringLiteral("PermanentImplant.htm"),
    QStringLiteral("TdfExample.htm"),
    QStringLiteral("EscPresets.htm"),
    QStringLiteral("Printing.htm"),
    QStringLiteral("Keyboard.htm"),
    QStringLiteral("Troubleshooting.htm"),
    QStringLiteral("EmailSchedules.htm"),
    QStringLiteral("Preferences.htm"),
};

TEST(GuidePages, LinksReachTheGuideAndEveryPictureIsUsed) {
    const QStringList pages = guide::Pages();
    ASSERT_TRUE(pages.contains(QStringLiteral("Index.htm")));
    static const QRegularExpression reference(QString::fromLatin1(R"re((?:href|src)="([^"]*)")re"));
    QSet<QString> pictures;
    QSet<QString> linked;
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = PageText(page);
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_FALSE(target.contains(QStringLiteral("://")) || target.startsWith('/'))
                << target.toStdString() << " is not relative";
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            if (file.isEmpty()) {
                continue;
            }
            EXPECT_TRUE(QFileInfo::exists(guide::GuideFolder() + QLatin1Char('/') + file))
                << target.toStdString();
            (file.startsWith(QStringLiteral("images/")) ? pictures : linked).insert(file);
        }
    }
    // Every page is reached from another, and every picture of the folder is shown.
    for (const QString& page : pages) {
        EXPECT_TRUE(page == QStringLiteral("Index.htm") || linked.contains(page))
            << page.toStdString() << " is reached from no page";
    }
    const QStringList files =
        QDir(guide::GuideFolder() + QStringLiteral("/images")).entryList(QDir::Files);
    for (const QString& file : files) {
        EXPECT_TRUE(pictures.contains(QStringLiteral("images/") + file))
            << file.toStdString() << " is shown on no page";
    }
}

TEST(GuidePages, EveryPageThatQuotesNumbersIsChecked) {
    for (const QString& page : guide::Pages()) {
        if (!guide::MarkedValues(page).empty()) {
            EXPECT_TRUE(kCheckedPages.contains(page))
                << page.toStdString() << " quotes numbers no example checks";
        }
    }
}

} // namespace
