// Text from outside the program in the patient database window's tooltips: a server's reply in
// the e-mail status line and a patient's name and course title in the outlook are shown as the
// text they are, never as markup whose pictures the tooltip would load. The tooltips are raised
// through the real widgets, as hovering raises them, and the tooltip that appears is read.

#include "DatabaseWindowFixture.h"

#include "database/mail/MailCenter.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>

namespace {

// The text the tooltip on screen shows: its label's own text when plain, the text of the
// document it renders when rich; and whether that document holds a picture.
struct ShownTip {
    QString text;
    bool picture = false;
};

std::optional<ShownTip> VisibleToolTip(const QString& screenshot) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr || label->objectName() != QLatin1String("qtooltip_label") ||
            !label->isVisible()) {
            continue;
        }
        const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            label->grab().save(folder + QLatin1Char('/') + screenshot);
        }
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!rich) {
            return ShownTip{label->text(), false};
        }
        QTextDocument document;
        document.setHtml(label->text());
        return ShownTip{document.toPlainText(), document.toHtml().contains(QLatin1String("<img"))};
    }
    return std::nullopt;
}

// Hovers at point of widget, as the mouse resting there does.
std::optional<ShownTip> Hover(QWidget* widget, const QPoint& point, const QString& screenshot) {
    QToolTip::hideText();
    QCoreApplication::processEvents();
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QCoreApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
    std::optional<ShownTip> shown = VisibleToolTip(screenshot);
    QToolTip::hideText();
    return shown;
}

// A picture nobody has: were the markup taken, the tooltip would try to load it.
const QString kMarkup = QStringLiteral("<img src=\"/nonexistent/velquin-tip.png\"><b>bold</b>");

TEST_F(DatabaseWindowTest, ServerReplyInTheMailStatusTooltipIsPlainText) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    const QString reply = QStringLiteral("Error: 550 5.7.1 ") + kMarkup +
                          QStringLiteral(" & more (to doctor@clinic.test)");
    MailCenter::Instance().Report(reply);
    EXPECT_EQ(window->Control<QLabel>("emailStatus")->text(), reply);
    const std::optional<ShownTip> shown =
        Hover(window->Control<QLabel>("emailStatus"),
              window->Control<QLabel>("emailStatus")->rect().center(), "tooltip-mail-status.png");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, reply);
    EXPECT_FALSE(shown->picture);
}

TEST_F(DatabaseWindowTest, PatientNameAndCourseTitleInTheOutlookTooltipArePlainText) {
    const QString name = kMarkup + QStringLiteral(" Ann");
    Store(name, {{"<i>Lung</i>", "2024-02-27"}});
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    QTableWidget* day = DayList(window, 1);
    ASSERT_EQ(day->rowCount(), 1);
    const QString entry = day->item(0, 0)->text();
    EXPECT_EQ(entry, name + QStringLiteral(" <i>Lung</i>"));
    const QRect cell = day->visualItemRect(day->item(0, 0));
    const std::optional<ShownTip> shown =
        Hover(day->viewport(), cell.center(), "tooltip-outlook.png");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, entry);
    EXPECT_FALSE(shown->picture);
}

} // namespace
