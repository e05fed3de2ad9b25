// A plan list's date cell keeps the texts it was written with while its day and the locale stay,
// and is written again, medium and short text both, as soon as either changes or the cell's
// text was written some other way.
#include "base/DateTime.h"
#include "kit/ModelValues.h"
#include "kit/PlanListBox.h"
#include "kit/PlanListDelegate.h"

#include <QDate>
#include <QLocale>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

namespace {

class PlanListBoxDates : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        list_.setRowCount(2);
    }
    void TearDown() override { QLocale::setDefault(saved_); }

    QString Medium(int row, int column) { return list_.item(row, column)->text(); }
    QString Short(int row, int column) {
        return list_.item(row, column)->data(PlanListDelegate::kShortTextRole).toString();
    }
    // What a cell written afresh for day shows, under the locale now in effect.
    static std::pair<QString, QString> Fresh(const DateTime& day) {
        return {MediumDate(day), ShortDate(day)};
    }
    void ExpectShows(int row, int column, const DateTime& day) {
        const auto [medium, shortText] = Fresh(day);
        EXPECT_EQ(Medium(row, column), medium);
        EXPECT_EQ(Short(row, column), shortText);
    }

    QLocale saved_;
    PlanListBox list_{3};
};

TEST_F(PlanListBoxDates, ACellFollowsItsDayTheLocaleAndWritesOfItsText) {
    const DateTime first = DateTime::FromLocal(2026, 12, 17, 12);
    const DateTime second = DateTime::FromLocal(2027, 2, 3, 12);
    struct Step {
        const char* what;
        QLocale::Language language;
        QLocale::Territory territory;
        const DateTime* day;
        bool overwrite; // the cell's texts written some other way before the rebuild
    };
    const Step steps[] = {
        {"first write", QLocale::English, QLocale::UnitedStates, &first, false},
        {"same day again", QLocale::English, QLocale::UnitedStates, &first, false},
        {"another day", QLocale::English, QLocale::UnitedStates, &second, false},
        {"another locale, same day", QLocale::German, QLocale::Germany, &second, false},
        {"a third locale", QLocale::French, QLocale::France, &second, false},
        {"the text written otherwise", QLocale::French, QLocale::France, &second, true},
        {"back to the first day", QLocale::English, QLocale::UnitedStates, &first, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QLocale::setDefault(QLocale(step.language, step.territory));
        if (step.overwrite) {
            list_.item(0, 1)->setText(QStringLiteral("stale"));
            list_.item(1, 2)->setData(PlanListDelegate::kShortTextRole, QStringLiteral("stale"));
        }
        list_.SetCellDate(0, 1, *step.day);
        list_.SetCellDate(1, 2, *step.day);
        ExpectShows(0, 1, *step.day);
        ExpectShows(1, 2, *step.day);
    }
}

// A cell deleted and made anew (a list emptied and filled again) is written, though a new cell
// may stand where the old one stood.
TEST_F(PlanListBoxDates, ACellMadeAnewIsWritten) {
    const DateTime day = DateTime::FromLocal(2026, 12, 17, 12);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        list_.SetCellDate(0, 0, day);
        ExpectShows(0, 0, day);
        list_.setRowCount(0);
        list_.setRowCount(2);
    }
}

// Rows the list orders carry their cells with them: each keeps its own day's texts.
TEST_F(PlanListBoxDates, SortedRowsKeepTheirOwnDates) {
    const DateTime early = DateTime::FromLocal(2026, 1, 5, 12);
    const DateTime late = DateTime::FromLocal(2026, 11, 20, 12);
    list_.SetCellDate(0, 1, late);
    list_.SetCellText(0, 0, QStringLiteral("b"));
    list_.SetCellDate(1, 1, early);
    list_.SetCellText(1, 0, QStringLiteral("a"));
    list_.SortRows(0);
    ASSERT_EQ(list_.item(0, 0)->text(), QStringLiteral("a"));
    ExpectShows(0, 1, early);
    ExpectShows(1, 1, late);
    // Written again in the new order: row 0 now takes the late day, row 1 the early one.
    list_.SetCellDate(0, 1, late);
    list_.SetCellDate(1, 1, early);
    ExpectShows(0, 1, late);
    ExpectShows(1, 1, early);
}

} // namespace
