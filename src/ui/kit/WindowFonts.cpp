#include "kit/WindowFonts.h"

#include <QWidget>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The kinds of control a platform theme gives a font of their own (its menu, button, label,
// list, heading, tab, tip and title fonts); any of them other than the layout font is undone.
constexpr const char* kThemedKinds[] = {
    "QAbstractButton",
    "QPushButton",
    "QCheckBox",
    "QRadioButton",
    "QToolButton",
    "QLabel",
    "QMenu",
    "QMenuBar",
    "QComboBox",
    "QComboMenuItem",
    "QComboLineEdit",
    "QLineEdit",
    "QAbstractSpinBox",
    "QAbstractItemView",
    "QListView",
    "QTreeView",
    "QTableView",
    "QHeaderView",
    "QTabBar",
    "QGroupBox",
    "QTipLabel",
    "QMessageBox",
    "QMessageBoxLabel",
    "QDockWidgetTitle",
    "QTextEdit",
    "QPlainTextEdit",
    "QStatusBar",
    "QToolBox",
    "QSmallFont",
    "QMiniFont",
    "QMdiSubWindowTitleBar",
    "QWorkspaceTitleBar",
    "QListWidget",
    "QTableWidget",
    "QTreeWidget",
};

bool ApplicationKeepsLayoutFont() {
    const QFont layout = LayoutFont();
    if (QApplication::font() != layout) {
        return false;
    }
    for (const char* kind : kThemedKinds) {
        if (QApplication::font(kind) != layout) {
            return false;
        }
    }
    return true;
}

// A font declaration of a style sheet: font, font-family, font-size, font-style, font-weight.
const QRegularExpression& FontDeclaration() {
    static const QRegularExpression declaration(
        QStringLiteral("\\bfont(-family|-size|-style|-weight)?\\s*:[^;}]*;?"),
        QRegularExpression::CaseInsensitiveOption);
    return declaration;
}

// Puts the layout font back whenever the application's font is changed from elsewhere: by the
// platform theme after the start-up (a desktop's font setting, applied once the event loop
// runs, or again when the user changes it), by fonts the theme gives kinds of control, or by
// the font declarations of an application style sheet. The application's font is put back at
// once, within the change that altered it, so no window is ever made or laid out with another.
class LayoutFontKeeper : public QObject {
public:
    explicit LayoutFontKeeper(QObject* parent) : QObject(parent) {}

    void Keep() {
        if (keeping_ || ApplicationKeepsLayoutFont()) {
            return;
        }
        keeping_ = true;
        // Without a kind, the font replaces every kind's font as well.
        QApplication::setFont(LayoutFont());
        keeping_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ApplicationFontChange:
        case QEvent::ThemeChange:
            Keep();
            break;
        case QEvent::ChildAdded:
        case QEvent::Polish:
            // A kind's font given while no control of that kind existed to be told of it: undone
            // as a window is being filled, before its controls take their fonts.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                Keep();
            }
            break;
        case QEvent::StyleChange:
            if (watched->isWidgetType()) {
                SheetChanged();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A new application style sheet restyles every widget; its font declarations are taken out
    // once the restyling is over (a style sheet cannot be set again while it is being applied),
    // its other rules kept.
    void SheetChanged() {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!application || application->styleSheet() == checkedSheet_ || sheetCheckQueued_) {
            return;
        }
        sheetCheckQueued_ = true;
        QTimer::singleShot(0, this, [this, application] {
            sheetCheckQueued_ = false;
            QString sheet = application->styleSheet();
            if (sheet.contains(FontDeclaration())) {
                sheet.remove(FontDeclaration());
                checkedSheet_ = sheet;
                application->setStyleSheet(sheet);
            } else {
                checkedSheet_ = sheet;
            }
        });
    }

    bool keeping_ = false;
    bool sheetCheckQueued_ = false;
    QString checkedSheet_;
};

} // namespace

QFont LayoutFont() {
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void KeepLayoutFont() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) {
        return;
    }
    static QPointer<LayoutFontKeeper> keeper;
    if (!keeper) {
        keeper = new LayoutFontKeeper(application);
        // Sees every object's events: the application's own font change and a kind's, which
        // goes to the windows alone.
        application->installEventFilter(keeper);
    }
    QApplication::setFont(LayoutFont());
}

QFont SystemFont(int points, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSize(points >= 12 ? 10 : 9);
    font.setBold(bold);
    return font;
}

QFont GeneralFont(int points) {
    QFont font = LayoutFont();
    font.setPointSize(points);
    return font;
}

void GiveFont(QWidget* control, const QFont& font) {
    if (control->font() != font) {
        control->setFont(font);
    }
}
