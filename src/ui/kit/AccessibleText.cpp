/*
 * Replaces what the toolkit tells screen readers about popups and some buttons, and keeps
 * plain-text descriptions for rich tooltips. An event filter on the application, installed as it
 * starts, reacts to two events: a tooltip change rederives the description, and a popup's polish
 * swaps in its own interface. Buttons are switched only on request, by ReadAsRadioButton or
 * ReadAsChoice. Selection and derived descriptions are kept as dynamic properties on the widgets
 * themselves, and selection changes are announced through TellScreenReaders.
 */
#include "kit/AccessibleText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace controls {

namespace {

// A popup menu as a screen reader sees it: named as any input is (its own name, else its label),
// its current choice its value; its list and, when it is editable, its field are its children.
class PopupAccessible : public QAccessibleWidget {
public:
    explicit PopupAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    // The list is child 0 and the field, present only when editable, child 1; childCount and
    // indexOfChild must keep to the same order.
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(Box()->view());
        }
        if (index == 1 && Box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) {
            return -1;
        }
        if (child->object() == Box()->view()) {
            return 0;
        }
        if (Box()->isEditable() && child->object() == Box()->lineEdit()) {
            return 1;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (Box()->isEditable() && Box()->lineEdit()->rect().contains(x, y)) {
            return child(1);
        }
        return nullptr;
    }
    // An editable popup gives its focus to its field.
    QAccessibleInterface* focusChild() const override {
        return Box()->isEditable() ? child(1) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
            // Typed text need not match an item of the list, so an editable popup reports its
            // field and not its current item.
            return Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            // The name is left to the base class, which is what keeps the current choice from
            // being read as the name.
            return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            // Both actions toggle: the list's visibility decides whether the popup is closed or
            // opened.
            if (Box()->view()->isVisible()) {
                Box()->hidePopup();
            } else {
                Box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction()) {
            return {QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// A button read by its caption (without its access key's mark) unless it was named, and
// pressed by the actions the kind below it names.
class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            // text() returns a copy, so the button keeps its mark: "&Close" is read as "Close" and
            // still shown with its key.
            return Button()->text().remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    void doAction(const QString& action) override {
        // actionNames is virtual, so the list of the derived class decides which actions click;
        // other names are ignored.
        if (actionNames().contains(action)) {
            Button()->click();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A radio button the window keeps exclusive itself: its role, and a press as a click.
class RadioAccessible : public ButtonAccessible {
public:
    explicit RadioAccessible(QAbstractButton* button)
        : ButtonAccessible(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        // The base state brings focus, enabling and visibility; only the check flags are set here,
        // because the toolkit would not treat such a button as a radio button.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }
    // Press and toggle both end in one click, leaving the window's own click handling to keep the
    // buttons exclusive.
    QStringList actionNames() const override { return QStringList{pressAction(), toggleAction()}; }
};

// Dynamic property written by SetReadAsSelected and read by ChoiceAccessible. It lives on the
// button, so it outlasts a replaced interface; while unset it reads as false.
constexpr const char* kReadAsSelected = "velquinReadAsSelected";

// A button that is one choice of a set: selectable, selected while its window says so.
class ChoiceAccessible : public ButtonAccessible {
public:
    explicit ChoiceAccessible(QAbstractButton* button)
        : ButtonAccessible(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = Button()->property(kReadAsSelected).toBool();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()}; }
};

// Gives box the popup's interface in place of the one the widgets bring.
void UsePopupInterface(QComboBox* box) {
    // The query creates the toolkit's interface if there is none yet. That one must be deleted
    // before ours is registered, since an object has one registered interface; afterwards the
    // accessibility cache owns the new one. A popup already converted is left alone, so repeated
    // polishing does not replace an interface a reader may be using.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(box);
    if (dynamic_cast<PopupAccessible*>(current)) {
        return;
    }
    if (current) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
    QAccessible::registerAccessibleInterface(new PopupAccessible(box));
}

// The description the rule gave a widget, so that a later tooltip replaces it and a description
// the window set itself is kept.
constexpr const char* kDerivedDescription = "velquinDescriptionFromToolTip";

void DescribeByToolTip(QWidget* widget) {
    const QString current = widget->accessibleDescription();
    const QVariant derived = widget->property(kDerivedDescription);
    // A description that differs from the one recorded here came from the window and is kept. If
    // "<qt>Print</qt>" gave "Print" and the window then sets "Prints the day", the two differ and
    // later tooltips change nothing. An empty description is open to being derived again.
    if (!current.isEmpty() && (!derived.isValid() || derived.toString() != current)) {
        return;
    }
    const QString tip = widget->toolTip();
    // A list tells a reader only the description it is given, never its tooltip.
    const bool list = qobject_cast<QAbstractItemView*>(widget) != nullptr;
    // A plain tooltip on anything but a list gives an empty description, which also clears one
    // derived from an earlier rich tooltip; the toolkit falls back to the tooltip itself.
    const QString plain = (list || Qt::mightBeRichText(tip)) ? PlainTextOf(tip) : QString();
    if (plain != current) {
        widget->setAccessibleDescription(plain);
    }
    // Recorded even when empty, so that a description the window sets later is recognised as its
    // own.
    widget->setProperty(kDerivedDescription, plain);
}

class PlainDescriptions : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every widget in the main thread. It
    // only observes: returning false lets each event go on to its receiver. By the time
    // ToolTipChange arrives, toolTip() already gives the new text.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            DescribeByToolTip(static_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::Polish) {
            // Before a popup is first shown, and so before a reader meets it.
            if (auto* box = qobject_cast<QComboBox*>(watched)) {
                UsePopupInterface(box);
            }
        }
        return false;
    }
};

} // namespace

void NamePopupsByLabels(QWidget* root) {
    if (!root) {
        return;
    }
    // findChildren looks below root only, so a root that is itself a popup is not converted here.
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        UsePopupInterface(box);
    }
}

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// are initialised.
std::function<void(QAccessibleEvent&)>& ScreenReaderListener() {
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

} // namespace

void TellScreenReaders(QAccessibleEvent& event) {
    if (ScreenReaderListener()) {
        ScreenReaderListener()(event);
    }
    QAccessible::updateAccessibility(&event);
}

void SetScreenReaderListener(std::function<void(QAccessibleEvent&)> listener) {
    ScreenReaderListener() = std::move(listener);
}

void ReadAsRadioButton(QAbstractButton* button) {
    if (!button) {
        return;
    }
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(button);
    // Neither button interface derives from the other, so a button earlier passed to ReadAsChoice
    // fails this test and is switched to a radio button; ReadAsChoice does the reverse.
    if (dynamic_cast<RadioAccessible*>(current)) {
        return;
    }
    if (current) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
    QAccessible::registerAccessibleInterface(new RadioAccessible(button));
}

void ReadAsChoice(QAbstractButton* button) {
    if (!button) {
        return;
    }
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(button);
    if (dynamic_cast<ChoiceAccessible*>(current)) {
        return;
    }
    if (current) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
    QAccessible::registerAccessibleInterface(new ChoiceAccessible(button));
}

void SetReadAsSelected(QAbstractButton* button, bool selected) {
    // An unset property counts as false, so a first call with false stores nothing and announces
    // nothing.
    if (!button || button->property(kReadAsSelected).toBool() == selected) {
        return;
    }
    // Stored before the event goes out, because a reader may ask for the state as soon as it hears
    // of the change.
    button->setProperty(kReadAsSelected, selected);
    QAccessible::State changed;
    // This names the flag that changed, not its new value, so it is true for deselection too; the
    // new value comes from ChoiceAccessible's state.
    changed.selected = true;
    QAccessibleStateChangeEvent event(button, changed);
    TellScreenReaders(event);
}

QString PlainTextOf(const QString& tooltip) {
    if (!Qt::mightBeRichText(tooltip)) {
        return tooltip;
    }
    // For example "<qt>Print<br>the day</qt>" becomes "Print" and "the day" on two lines. Any
    // separator characters left are turned into ordinary newlines and spaces, and the ends are
    // trimmed; plain tooltips return earlier, untrimmed.
    QString plain = QTextDocumentFragment::fromHtml(tooltip).toPlainText();
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain.trimmed();
}

void InstallAccessibleText() {
    // The application owns the filter, so this pointer becomes null when the application is
    // destroyed, and a later application object gets a filter of its own.
    static QPointer<QObject> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || installed) {
        return;
    }
    installed = new PlainDescriptions(application);
    application->installEventFilter(installed);
}

} // namespace controls

namespace {

void InstallAccessibleTextOnStart() {
    controls::InstallAccessibleText();
}

} // namespace

// Qt runs the function while the application object is constructed; called earlier,
// InstallAccessibleText would find no instance and do nothing.
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleTextOnStart)
