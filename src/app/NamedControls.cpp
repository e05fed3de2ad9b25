/*
 * Builds a window's child widgets from a table of rows and keeps them by name. BuildControls takes
 * the rows in order, finds each parent, makes the widget by its kind or through the caller's
 * factory, dresses it and passes it to Register. Register fills the map that Control reads, and
 * parents are looked up there too, so a parent's row must come before its children's. A faulty
 * table ends in std::logic_error, with the controls of earlier rows already made.
 */
#include "app/NamedControls.h"

#include "app/WindowFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

// The System face returns early because SystemFont takes the weight itself; the other faces get it
// at the end. For Pixels, fontPoints is a pixel size and the family comes from the parent, whose
// own row font is already set by then.
QFont FontOf(const controls::Row& row, const QWidget* parent) {
    QFont font;
    switch (row.face) {
    case controls::Face::System:
        return SystemFont(row.fontPoints, row.bold);
    case controls::Face::Pixels:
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
        return new QGroupBox(text, parent);
    case controls::Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        if (row.wrap) {
            label->setWordWrap(true);
            // Wrapped text starts at the top of its box, so only the horizontal half of the
            // alignment is kept: Centre becomes AlignHCenter with AlignTop.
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
        // In a dialog Qt makes push buttons auto-default, and Enter could then press one that was
        // not meant.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case controls::Kind::PopupMenu: {
        auto* menu = new QComboBox(parent);
        // Splitting an empty text would give one empty item; the check leaves the menu without
        // items. A text of two words with a line feed between them gives two items.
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
        // The longer side gives the direction: 200 x 2 is a horizontal line, 2 x 200 a vertical
        // one, and a square counts as horizontal.
        line->setFrameShape(row.width >= row.height ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case controls::Kind::Custom:
        break;
    }
    // BuildControls turns this null into an error that names the row.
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
        // An empty parent name places the control directly in content. The pointer is read without
        // a check, so a row needs an empty string here, not null.
        if (*row.parent != '\0') {
            parent = Control(QString::fromLatin1(row.parent));
            if (!parent) {
                throw std::logic_error(std::string(owner_) + ": the parent " + row.parent +
                                       " of " + row.name + " is not made before it");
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
        control->setObjectName(QString::fromLatin1(row.name));
        // Left and top count from the parent's corner, so moving a group box's row moves the
        // controls inside it as well.
        control->setGeometry(row.left, row.top, row.width, row.height);
        if (*row.tooltip != '\0') {
            control->setToolTip(QString::fromUtf8(row.tooltip));
        }
        if (row.fontPoints != controls::kPlatformFont) {
            control->setFont(FontOf(row, parent));
        }
        Register(control);
    }
}

void NamedControls::Register(QWidget* control) {
    const QString name = control->objectName();
    // Checked before either container changes, so a refused control leaves both as they were.
    if (name.isEmpty() || byName_.contains(name)) {
        throw std::logic_error(std::string(owner_) + ": the control name \"" +
                               name.toStdString() + "\" is empty or taken");
    }
    byName_.insert(name, control);
    // Keeps the order of registration, which the map by name does not.
    order_.push_back(control);
}
