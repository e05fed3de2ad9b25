/*
 * Turns a table of rows into child widgets, records each one under its row's name, and then
 * settles how the keyboard and a screen reader go through them. BuildControls makes, places and
 * registers the controls row by row, and afterwards runs three passes over the finished tree: Tab
 * order, radio button stops, spoken names. The order and label passes work from widget geometry,
 * so they need the controls in place first. Buddies and accessible names are the state the naming
 * steps share: what one step sets, the next reads through SpokenName.
 */
#include "kit/NamedControls.h"

#include "kit/AccessibleText.h"
#include "kit/Pictures.h"
#include "kit/TitledFrame.h"
#include "kit/UpDownArrows.h"
#include "kit/WindowFonts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace controls {

const Row* RowOf(std::span<const Row> rows, const char* name) {
    for (const Row& row : rows) {
        if (std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

namespace {

bool TakesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Searches depth-first and stops at the first hit. Child windows are left out, so a dialog
// parented to a panel does not make the panel a stop.
bool HoldsStop(const QWidget* widget) {
    if (TakesTab(widget)) {
        return true;
    }
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && HoldsStop(child)) {
            return true;
        }
    }
    return false;
}

// The child widgets of parent that hold a Tab stop, themselves or below them, in reading order.
std::vector<QWidget*> StopsInReadingOrder(const QWidget* parent) {
    std::vector<QWidget*> units;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow()) {
            continue;
        }
        if (HoldsStop(child)) {
            units.push_back(child);
        }
    }
    // The line grouping below needs the topmost control first and the rest by rising top edge.
    std::stable_sort(units.begin(), units.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    std::vector<QWidget*> ordered;
    ordered.reserve(units.size());
    std::size_t first = 0;
    while (first < units.size()) {
        // One line: the topmost control left and every control whose middle it spans.
        const QRect head = units[first]->geometry();
        std::size_t end = first + 1;
        // Each candidate is measured against the head of the line, not its predecessor, so a
        // staircase of controls cannot stretch a line downwards. With a head at top 10 and height
        // 20, bottom() is 29: a middle at 29 joins, one at 30 begins the next line. The first
        // misfit ends the line.
        while (end < units.size() && units[end]->geometry().center().y() < head.bottom() + 1) {
            ++end;
        }
        std::stable_sort(units.begin() + std::ptrdiff_t(first), units.begin() + std::ptrdiff_t(end),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.insert(ordered.end(), units.begin() + std::ptrdiff_t(first),
                       units.begin() + std::ptrdiff_t(end));
        first = end;
    }
    return ordered;
}

// Positions are relative to the parent, so only siblings can be compared; each container is sorted
// by itself and its stops go in where it stands. A unit that takes Tab is not entered.
void AppendStops(const QWidget* parent, std::vector<QWidget*>& stops) {
    for (QWidget* unit : StopsInReadingOrder(parent)) {
        if (TakesTab(unit)) {
            stops.push_back(unit);
        } else {
            AppendStops(unit, stops);
        }
    }
}

} // namespace

std::vector<QWidget*> ReadingOrder(QWidget* root) {
    std::vector<QWidget*> stops;
    if (root) {
        AppendStops(root, stops);
    }
    return stops;
}

namespace {

// Looks at the accessible name, not at buddies: a field that already has a buddy label still
// counts here, while one with a name of its own is left alone. A read-only QTextEdit does not
// count, a read-only QPlainTextEdit does.
bool NeedsLabel(const QWidget* control) {
    if (!control->accessibleName().isEmpty() || control->isWindow()) {
        return false;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text().isEmpty();
    }
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QAbstractItemView*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           (qobject_cast<const QTextEdit*>(control) &&
            !static_cast<const QTextEdit*>(control)->isReadOnly());
}

// Whether another control that wants a label stands on the line between a label and a control.
bool InputBetween(const QWidget* parent, const QRect& label, const QRect& control) {
    for (QObject* object : parent->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || !NeedsLabel(other)) {
            continue;
        }
        const QRect at = other->geometry();
        // The control being named is itself among the children and is told apart by its rectangle.
        // With a label ending at 50 and a control starting at 200, a field from 60 to 120 on that
        // line blocks the label.
        if (at != control && at.left() >= label.right() && at.right() <= control.left() &&
            at.center().y() >= control.top() && at.center().y() <= control.bottom()) {
            return true;
        }
    }
    return false;
}

// A label of control's parent that names it: the nearest one ending left of it on its line, else
// the nearest one above it over its left part.
QLabel* LabelOf(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent) {
        return nullptr;
    }
    const QRect place = control->geometry();
    QLabel* beside = nullptr;
    QLabel* above = nullptr;
    for (QObject* object : parent->children()) {
        auto* label = qobject_cast<QLabel*>(object);
        // A label serves one control: NameControlsBelow makes the control its buddy, and from then
        // on the label is passed over here, so of two candidates the earlier child gets it.
        if (!label || label->buddy() || label->text().trimmed().isEmpty() ||
            label->text().contains(QLatin1Char('&'))) {
            continue;
        }
        const QRect at = label->geometry();
        const bool onLine = at.center().y() >= place.top() && at.center().y() <= place.bottom();
        // The label may run up to 4 pixels into the control: for a control at left 100, right
        // edges up to 104 pass.
        if (onLine && at.left() < place.left() && at.right() <= place.left() + 4 &&
            !InputBetween(parent, at, place)) {
            if (!beside || at.right() > beside->geometry().right()) {
                beside = label;
            }
        } else if (at.bottom() <= place.top() + 2 && place.top() - at.bottom() <= 24 &&
                   at.left() < place.left() + place.width() / 2 && at.right() > place.left()) {
            // Reached when the label's bottom is from 24 pixels above the control's top to 2 below
            // it: for a top of 100, from 76 to 102. For a left of 40 and a width of 200 the label
            // must start before 140 and end after 40.
            if (!above || at.bottom() > above->geometry().bottom()) {
                above = label;
            }
        }
    }
    return beside ? beside : above;
}

// What a screen reader calls control: its own name, else its label's text, without the access
// key's mark or a closing colon.
QString SpokenName(const QWidget* control) {
    QString name = control->accessibleName();
    if (name.isEmpty() && control->parentWidget()) {
        for (QObject* object : control->parentWidget()->children()) {
            auto* label = qobject_cast<QLabel*>(object);
            if (label && label->buddy() == control) {
                name = label->text();
                break;
            }
        }
    }
    // "&Minor :" becomes "Minor": the colon is found only after the first trim, and cutting it can
    // bare a space, hence the second.
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

// Step arrows are named after the field they step: the nearest field ending left of them on
// their line.
void NameStepArrows(UpDownArrows* arrows) {
    const QWidget* parent = arrows->parentWidget();
    if (!parent) {
        return;
    }
    const QRect place = arrows->geometry();
    const QWidget* field = nullptr;
    for (QObject* object : parent->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || !(qobject_cast<QLineEdit*>(other) || qobject_cast<QAbstractSpinBox*>(other) ||
                        qobject_cast<QComboBox*>(other))) {
            continue;
        }
        const QRect at = other->geometry();
        if (at.right() <= place.left() + 4 && place.center().y() >= at.top() &&
            place.center().y() <= at.bottom() + 2 &&
            (!field || at.right() > field->geometry().right())) {
            field = other;
        }
    }
    const QString name = field ? SpokenName(field) : QString();
    if (!name.isEmpty()) {
        arrows->UpButton()->setAccessibleName(QStringLiteral("Step up ") + name);
        arrows->DownButton()->setAccessibleName(QStringLiteral("Step down ") + name);
    }
}

// Inputs of one window that would share a name (a "Minor" box on each axis) are told apart by
// the titles of the groups they stand in: "X axis: Minor".
void QualifyRepeatedNames(QWidget* root) {
    // The key is what would be spoken, folded for case, so "Minor" and "minor" count as a repeat.
    // Grouping is finished before the first rename, so new names cannot disturb the comparison.
    QHash<QString, std::vector<QWidget*>> byName;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        // Buttons are taken even without a Tab stop: when BuildControls is the caller, the
        // unchecked radio buttons of a set with a checked one have lost theirs by now.
        if (control->isWindow() || qobject_cast<QLabel*>(control) ||
            !(control->focusPolicy() & Qt::TabFocus || qobject_cast<QAbstractButton*>(control))) {
            continue;
        }
        QString name = SpokenName(control);
        if (name.isEmpty()) {
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                name = button->text().remove(QLatin1Char('&')).trimmed();
            }
        }
        if (!name.isEmpty()) {
            byName[name.toCaseFolded()].push_back(control);
        }
    }
    for (const std::vector<QWidget*>& repeated : byName) {
        if (repeated.size() < 2) {
            continue;
        }
        for (QWidget* control : repeated) {
            const QGroupBox* group = nullptr;
            // Climbs to the nearest group box with a title and stops short of root; an untitled
            // box is reset to null so that the climb goes on.
            for (QWidget* up = control->parentWidget(); up && up != root && !group;
                 up = up->parentWidget()) {
                group = qobject_cast<QGroupBox*>(up);
                if (group && group->title().isEmpty()) {
                    group = nullptr;
                }
            }
            if (!group) {
                continue;
            }
            QString name = SpokenName(control);
            if (name.isEmpty()) {
                // Only buttons enter the map by their caption, so a control with no spoken name
                // here is a button and the cast holds.
                name = static_cast<QAbstractButton*>(control)->text().remove(QLatin1Char('&'));
            }
            control->setAccessibleName(group->title() + QStringLiteral(": ") + name.trimmed());
        }
    }
}

void NameArrowsBelow(QWidget* parent) {
    for (QObject* object : parent->children()) {
        if (auto* arrows = qobject_cast<UpDownArrows*>(object)) {
            NameStepArrows(arrows);
        } else if (auto* child = qobject_cast<QWidget*>(object);
                   child && !child->isWindow() && !qobject_cast<QAbstractScrollArea*>(child)) {
            NameArrowsBelow(child);
        }
    }
}

void NameControlsBelow(QWidget* parent) {
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow()) {
            continue;
        }
        if (NeedsLabel(child)) {
            if (QLabel* label = LabelOf(child)) {
                // The buddy link does two jobs: SpokenName reads the field's name through it, and
                // LabelOf sees the label as taken.
                label->setBuddy(child);
                // A list is named only by the name it is given, never by the label that is its
                // buddy.
                if (qobject_cast<QAbstractItemView*>(child)) {
                    child->setAccessibleName(label->text().remove(QLatin1Char('&')).trimmed());
                }
            } else if (!child->toolTip().isEmpty() && !Qt::mightBeRichText(child->toolTip())) {
                // No label stands by it: its tooltip says what it is.
                child->setAccessibleName(child->toolTip());
            }
        }
        // These are composites: the line edit inside a spin box or an editable popup would
        // otherwise look like a nameless input of its own.
        if (!qobject_cast<QAbstractScrollArea*>(child) && !qobject_cast<QComboBox*>(child) &&
            !qobject_cast<QAbstractSpinBox*>(child) && !qobject_cast<UpDownArrows*>(child)) {
            NameControlsBelow(child);
        }
    }
}

} // namespace

void NameByLabels(QWidget* root) {
    InstallAccessibleText();
    if (root) {
        NameControlsBelow(root);
        // Repeats are qualified before the arrows are named, so arrows beside such a field read
        // "Step up X axis: Minor".
        QualifyRepeatedNames(root);
        // Once every field has its name.
        NameArrowsBelow(root);
        NamePopupsByLabels(root);
    }
}

namespace {

// The buttons that one check of button unchecks, button among them.
QList<QAbstractButton*> SetOf(QAbstractButton* button) {
    // Membership in a QButtonGroup overrides autoExclusive, as in Qt. A group that is not
    // exclusive unchecks nothing, so the button forms a set alone.
    if (QButtonGroup* group = button->group()) {
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{button};
    }
    QList<QAbstractButton*> set;
    if (!button->autoExclusive() || !button->parentWidget()) {
        return {button};
    }
    for (QObject* object : button->parentWidget()->children()) {
        auto* other = qobject_cast<QRadioButton*>(object);
        if (other && other->autoExclusive() && !other->group()) {
            set.append(other);
        }
    }
    return set;
}

void StopAtChecked(QAbstractButton* checked) {
    for (QAbstractButton* button : SetOf(checked)) {
        // Only the Tab bit changes: a StrongFocus button that loses it still takes the focus by
        // click.
        const Qt::FocusPolicy policy = button->focusPolicy();
        button->setFocusPolicy(button == checked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                 : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

} // namespace

void TabToCheckedRadioButtons(QWidget* root) {
    if (!root) {
        return;
    }
    for (QRadioButton* button : root->findChildren<QRadioButton*>()) {
        // The property marks a button already wired, so a second call for the same root adds no
        // second connection.
        if (button->property("velquinTabToChecked").toBool()) {
            continue;
        }
        button->setProperty("velquinTabToChecked", true);
        QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) {
            // The button that goes off needs no work: the one that goes on redoes the whole set.
            if (on) {
                StopAtChecked(button);
            }
        });
        // A button checked before the connection was made sends no toggled signal for it, so its
        // set is settled here.
        if (button->isChecked()) {
            StopAtChecked(button);
        }
    }
}

QToolButton* MakePictureButton(const Row& row, const QString& picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    if (!picture.isEmpty()) {
        button->setIcon(Pictures::Icon(picture));
        button->setIconSize(QSize(16, 16));
    }
    button->setText(QString::fromUtf8(row.text));
    button->setToolButtonStyle(picture.isEmpty() ? Qt::ToolButtonTextOnly
                                                 : Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoRaise(false);
    return button;
}

void ChainInReadingOrder(QWidget* root) {
    const std::vector<QWidget*> stops = ReadingOrder(root);
    for (QWidget* stop : stops) {
        // A list's rows and cells are gone through with the arrow keys; Tab leaves it.
        if (auto* view = qobject_cast<QAbstractItemView*>(stop)) {
            view->setTabKeyNavigation(false);
        }
    }
    // setTabOrder places the second widget right after the first, so the pairs must run front to
    // back: for A, B, C first A-B, then B-C. Fewer than two stops give no pair.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

} // namespace controls

namespace {

Qt::Alignment AlignmentOf(controls::Align align) {
    switch (align) {
    case controls::Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case controls::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case controls::Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QFont FontOf(const controls::Row& row, const QWidget* parent) {
    QFont font;
    switch (row.face) {
    case controls::Face::System:
        return SystemFont(row.fontPoints, row.bold);
    case controls::Face::Pixels:
        // Starts from the parent's font, so a parent made from a row must have its font already;
        // BuildControls sees to that by finishing each row before the next. setPixelSize needs a
        // size above zero.
        font = parent->font();
        font.setPixelSize(row.fontPoints);
        break;
    case controls::Face::General:
        font = GeneralFont(row.fontPoints);
        break;
    }
    font.setBold(row.bold);
    return font;
}

QWidget* MakeStandard(const controls::Row& row, QWidget* parent) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case controls::Kind::GroupBox:
        return new TitledFrame(text, parent);
    case controls::Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        if (row.wrap) {
            label->setWordWrap(true);
            // The mask drops the vertical centring that AlignmentOf adds, leaving the first line
            // of wrapped text at the top.
            label->setAlignment((AlignmentOf(row.align) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        } else {
            label->setAlignment(AlignmentOf(row.align));
        }
        return label;
    }
    case controls::Kind::TextField: {
        auto* field = new QLineEdit(text, parent);
        field->setAlignment(AlignmentOf(row.align));
        return field;
    }
    case controls::Kind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field
        // could press it.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case controls::Kind::PopupMenu: {
        auto* menu = new QComboBox(parent);
        // Splitting an empty string gives one empty part, which would put a blank row in the
        // popup.
        if (!text.isEmpty()) {
            menu->addItems(text.split(QLatin1Char('\n')));
        }
        return menu;
    }
    case controls::Kind::CheckBox:
        return new QCheckBox(text, parent);
    case controls::Kind::RadioButton:
        return new QRadioButton(text, parent);
    case controls::Kind::Separator: {
        auto* line = new QFrame(parent);
        line->setFrameShape(row.width >= row.height ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case controls::Kind::Custom:
        break;
    }
    return nullptr;
}

} // namespace

QWidget* NamedControls::Control(const QString& name) const {
    return byName_.value(name, nullptr);
}

void NamedControls::BuildControls(QWidget* content, std::span<const controls::Row> rows,
                                  const Factory& custom) {
    for (const controls::Row& row : rows) {
        QWidget* parent = content;
        if (*row.parent != '\0') {
            // Names are read as Latin-1 here, in setObjectName and in the Control template alike,
            // so that lookups match; captions, tooltips and spoken names are UTF-8.
            parent = Control(QString::fromLatin1(row.parent));
            if (!parent) {
                throw std::logic_error(std::string(owner_) + ": the parent " + row.parent + " of " +
                                       row.name + " is not made before it");
            }
        }
        QWidget* control = nullptr;
        if (row.kind == controls::Kind::Custom) {
            if (!custom) {
                throw std::logic_error(std::string(owner_) + ": no factory makes " + row.name);
            }
            control = custom(row, parent);
        } else {
            control = MakeStandard(row, parent);
        }
        if (!control) {
            throw std::logic_error(std::string(owner_) + ": nothing made " + row.name);
        }
        // Must come before Register, which takes the key from the object name.
        control->setObjectName(QString::fromLatin1(row.name));
        control->setGeometry(row.left, row.top, row.width, row.height);
        if (*row.tooltip != '\0') {
            control->setToolTip(QString::fromUtf8(row.tooltip));
        }
        if (row.fontPoints != controls::kPlatformFont) {
            control->setFont(FontOf(row, parent));
        }
        if (*row.accessibleName != '\0') {
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
        }
        Register(control);
    }
    // Chaining comes first because the radio pass takes the Tab bit off unchecked buttons, and
    // ReadingOrder skips widgets without it. Chained beforehand, each button has its place when a
    // later check gives it the bit back.
    controls::ChainInReadingOrder(content);
    controls::TabToCheckedRadioButtons(content);
    controls::NameByLabels(content);
}

void NamedControls::Register(QWidget* control) {
    // A control made by hand needs its object name set before this call. Chaining and naming are
    // not rerun for it.
    const QString name = control->objectName();
    if (name.isEmpty() || byName_.contains(name)) {
        throw std::logic_error(std::string(owner_) + ": the control name \"" + name.toStdString() +
                               "\" is empty or taken");
    }
    byName_.insert(name, control);
    order_.push_back(control);
}
