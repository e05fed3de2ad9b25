/*
 * Loads guide pages, pulls out their marked values and compares them as text with those a test
 * recorded, and saves pictures of windows. A comparison either cuts the example sections out of
 * the page or picks one of them, then looks up each mark's key in the recorded values. Failures go
 * to the running test without stopping it, so a page that cannot be opened carries on as empty
 * text with no marks.
 */
#include "GuideSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace guide {

QString GuideFolder() {
    return QStringLiteral(VELQUIN_SOURCE_DATA_DIR) + QStringLiteral("/VelquinUserGuide");
}

QStringList Pages() {
    QStringList pages = QDir(GuideFolder()).entryList({QStringLiteral("*.htm")}, QDir::Files);
    pages.sort();
    return pages;
}

namespace {

QString PageHtml(const QString& page) {
    QFile file(GuideFolder() + QLatin1Char('/') + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(file.readAll());
}

std::vector<std::pair<QString, QString>> MarksIn(const QString& html) {
    // The text group ends at the next tag, so a marked value must be plain text without nested
    // markup.
    static const QRegularExpression mark(
        QString::fromLatin1(R"re(<span class="value" data-check="([^"]+)">([^<]*)</span>)re"));
    std::vector<std::pair<QString, QString>> marks;
    for (auto it = mark.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        marks.emplace_back(m.captured(1), m.captured(2));
    }
    return marks;
}

// Group 1 is the id and group 2 the body, which may span lines. The lazy match ends at the first
// closing tag, so example sections must not nest.
const QRegularExpression& ExampleSection() {
    static const QRegularExpression section(QString::fromLatin1(
        R"re(<section class="example" id="([^"]+)">(.*?)</section>)re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return section;
}

void ExpectMarksMatch(const QString& page, const std::vector<std::pair<QString, QString>>& marks,
                      const Values& values) {
    for (const auto& [key, text] : marks) {
        const auto found = values.find(key);
        if (found == values.end()) {
            ADD_FAILURE() << page.toStdString() << ": the example gives no value for "
                          << key.toStdString();
            continue;
        }
        // The match is exact text, not numeric: a page showing 83.3 fails against a recorded
        // 83.30.
        EXPECT_EQ(text.toStdString(), found->second.toStdString())
            << page.toStdString() << ": " << key.toStdString();
    }
}

} // namespace

std::vector<std::pair<QString, QString>> MarkedValues(const QString& page) {
    return MarksIn(PageHtml(page));
}

QString PictureFolder() {
    // Created on first need and kept until the program ends, so all pictures of a run without the
    // variable share one folder, which is then removed.
    static std::unique_ptr<QTemporaryDir> scratch;
    const QString chosen = qEnvironmentVariable("VELQUIN_GUIDE_IMAGES");
    if (!chosen.isEmpty()) {
        return chosen;
    }
    if (!scratch) {
        scratch = std::make_unique<QTemporaryDir>();
    }
    return scratch->path();
}

bool SavePicture(QWidget* widget, const QString& name) {
    const QString folder = PictureFolder();
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool SavePicture(QWidget* widget, const QRect& area, const QString& name) {
    const QString folder = PictureFolder();
    QDir().mkpath(folder);
    return widget->grab(area).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QRect AreaOf(QWidget* window, const std::vector<QWidget*>& controls, int margin) {
    QRect area;
    for (QWidget* control : controls) {
        if (control) {
            // mapTo needs window to be an ancestor of the control. With margin 8, a control at
            // (20,30) sized 100x20 gives (12,22) sized 116x36.
            area |= QRect(control->mapTo(window, QPoint(0, 0)), control->size());
        }
    }
    return area.adjusted(-margin, -margin, margin, margin) & window->rect();
}

void ExpectPageMatches(const QString& page, const Values& values) {
    QString html = PageHtml(page);
    // The sections go before the marks are collected; otherwise their keys would be looked up in
    // values recorded for the rest of the page.
    html.remove(ExampleSection());
    ExpectMarksMatch(page, MarksIn(html), values);
}

void ExpectSectionMatches(const QString& page, const QString& id, const Values& values) {
    const QString html = PageHtml(page);
    for (auto it = ExampleSection().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch section = it.next();
        if (section.captured(1) == id) {
            ExpectMarksMatch(page, MarksIn(section.captured(2)), values);
            return;
        }
    }
    ADD_FAILURE() << page.toStdString() << " has no example section " << id.toStdString();
}

// A dot counts only when digits follow, so "12." gives "12"; text without digits gives an empty
// string.
QString FirstNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(-?\d+(\.\d+)?)"));
    return number.match(text).captured(0);
}

} // namespace guide
