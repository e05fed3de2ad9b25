// How the plan window looks: every text fits its control, controls do not overlap, and a
// screenshot of the window for review.
#include "PlanWindowFixture.h"

#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolButton>

#include <set>
#include <string>
#include <utility>

namespace {

// Text that later fills the fields and lists, at its widest.
const std::pair<const char*, const char*> kWidestFieldTexts[] = {
    {"CourseTD", "10000.0"},      {"CourseNumF", "999"},        {"CourseRxF", "1800.00"},
    {"CourseDoseRate", "999.99"}, {"CourseTime", "999.99"},     {"CourseRBE", "1.000"},
    {"CourseDoseRxPct", "100.0"}, {"CourseDoseTxPct", "105.0"}, {"AlphaBetaField", "10.0"},
    {"DTField", "20.0"},          {"GARatioField", "5.00"},
};

} // namespace

TEST_F(PlanWindowTest, EveryTextFitsItsControl) {
    for (QWidget* control : window_->Controls()) {
        const std::string name = control->objectName().toStdString();
        SCOPED_TRACE(name);
        const QFontMetrics metrics(control->font());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_LE(metrics.height(), label->contentsRect().height());
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            const QStyle* style = button->style();
            int needed = metrics.horizontalAdvance(button->text());
            if (qobject_cast<QCheckBox*>(button)) {
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            } else if (qobject_cast<QRadioButton*>(button)) {
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            } else if (qobject_cast<QPushButton*>(button)) {
                needed += 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
            } else {
                // A bevel button: the style's own size of its icon and caption.
                needed = button->sizeHint().width();
            }
            EXPECT_LE(needed, button->width());
            EXPECT_LE(metrics.height(), button->height() - 4);
        } else if (auto* menu = qobject_cast<QComboBox*>(control)) {
            for (int row = 0; row < menu->count(); ++row) {
                // Room for the arrow on the right.
                EXPECT_LE(metrics.horizontalAdvance(menu->itemText(row)) + 30, menu->width())
                    << menu->itemText(row).toStdString();
            }
            EXPECT_LE(metrics.height(), menu->height() - 4);
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            EXPECT_LE(metrics.height(), field->height() - 4);
        }
    }
    for (const auto& [name, text] : kWidestFieldTexts) {
        auto* field = Find<QLineEdit>(name);
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(QString::fromLatin1(text)) + 8,
                  field->width())
            << name;
    }
}

TEST_F(PlanWindowTest, ListHeadersAndCellsAreReadable) {
    PlanListBox* courses = window_->Control<PlanListBox>("CourseListBox");
    QHeaderView* header = courses->horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    for (int column = 0; column < courses->columnCount(); ++column) {
        const QString text = courses->horizontalHeaderItem(column)->text();
        EXPECT_LE(headerMetrics.horizontalAdvance(text) + 4, header->sectionSize(column))
            << text.toStdString();
    }
    EXPECT_LE(headerMetrics.height(), header->height());
    // A row of cell text in its 15 pixels.
    EXPECT_LE(QFontMetrics(courses->font()).height(), 15);
    // Widest cells of the BED and date columns.
    const QFontMetrics cells(courses->font());
    EXPECT_LE(cells.horizontalAdvance(QStringLiteral("-150.00  LQ-L")) + 6,
              header->sectionSize(10));
    EXPECT_LE(cells.horizontalAdvance(QStringLiteral("Sep 30, 2025")) + 6, header->sectionSize(7));
}

TEST_F(PlanWindowTest, NoTwoControlsOverlap) {
    // The totals row overlaps the course list's bottom border by design.
    const std::set<std::pair<std::string, std::string>> allowed = {
        {"CourseListBox", "TotalsListBox"}};
    const auto& controls = window_->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget() || a->isAncestorOf(b) ||
                b->isAncestorOf(a)) {
                continue;
            }
            const std::pair<std::string, std::string> pair{a->objectName().toStdString(),
                                                           b->objectName().toStdString()};
            EXPECT_EQ(a->geometry().intersects(b->geometry()), allowed.count(pair) == 1)
                << pair.first << " and " << pair.second;
        }
    }
}

// Writes the window's picture into VELQUIN_SCREENSHOT_DIR when it is set, for review.
TEST_F(PlanWindowTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    // The window as a user first sees it: the active course shown and the plan computed.
    window_->SetActiveCourse(0);
    window_->HandleTRChanged();
    EXPECT_TRUE(window_->grab().save(folder + "/plan-window.png"));

    // The header's menus as they open: the site list with one body system open, a staff list.
    QMenu sites;
    window_->Control<PopupArrow>("PatientSitePopup")->constructMenu(sites, 0, 0);
    sites.popup(window_->Control<PopupArrow>("PatientSitePopup")->mapToGlobal(QPoint(0, 10)));
    QMenu* digestive = sites.actions()[1]->menu();
    digestive->popup(sites.mapToGlobal(QPoint(sites.width(), 0)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sites.grab().save(folder + "/site-menu.png"));
    EXPECT_TRUE(digestive->grab().save(folder + "/site-submenu.png"));
    digestive->close();
    sites.close();
    gPatient.name = "Doe, Jane";
    gPatient.ID = "MRN-004217";
    gPatient.site = "Prostate";
    gPatient.gender = "M";
    gDoctorName = "Dr. A. Ward";
    gPlannerName = "K. Moss";
    window_->UpdateAllTreatment();
    EXPECT_TRUE(window_->grab(QRect(0, 0, window_->width(), 130)).save(folder + "/header.png"));
}
