// The frame of the plan window and the building of its controls from their layout records.
#include "plan/VelquinWndw.h"

#include "app/NamedControls.h"
#include "app/Pictures.h"
#include "app/WindowFonts.h"
#include "menus/VelquinMenuBar.h"
#include "plan/PlanCanvas.h"
#include "plan/PlanFont.h"
#include "plan/PlanListBox.h"
#include "plan/PopupArrow.h"
#include "plan/UpDownArrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

#include <stdexcept>

namespace {

// Layout positions count from the top left corner of a content area of this fixed size. The staff
// group, for example, starts at 710 and is 270 wide, so it ends at 980 and leaves the 20 pixels
// that the patient group also leaves on the left.
constexpr int kContentWidth = 1000;
constexpr int kContentHeight = 680;
// Tooltips longer than this wrap to the tooltip's width instead of one long line.
constexpr int kLongTooltip = 60;

// Exactly 60 characters still count as short; the 61st switches to the wrapped form. An empty text
// leaves the control's tooltip as it was.
void SetTooltip(QWidget* control, const QString& tooltip) {
    if (tooltip.isEmpty()) {
        return;
    }
    if (tooltip.size() > kLongTooltip) {
        // The qt tag makes Qt read the tooltip as rich text, which is what lets it wrap. The text
        // is escaped first, or a "<" or "&" in it would be taken for markup.
        control->setToolTip(QStringLiteral("<qt>") + tooltip.toHtmlEscaped() +
                            QStringLiteral("</qt>"));
    } else {
        control->setToolTip(tooltip);
    }
}

// The colours of an enabled field; a disabled one keeps the desktop's disabled look.
void SetFieldColors(QWidget* field) {
    // The palette is a copy, so the new colours take effect only through setPalette below. Active
    // and Inactive are both set so that the field looks the same when its window loses activation.
    QPalette colors = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Text, QColor(0x18, 0x18, 0x18));
        colors.setColor(group, QPalette::Base, Qt::white);
    }
    field->setPalette(colors);
}

} // namespace

// Has to run before CreateControls, because each control without a parent of its own is placed on
// content_, and positions are measured against it.
void VelquinWndw::Layout() {
    VelquinMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Velquin Planner for Radiation Therapy"));
    // With CustomizeWindowHint the title bar gets just the parts listed here. There is no maximize
    // button, which suits a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));
    // The controls' font, set once here before any control exists: each control takes it from
    // its parent as it is made, rather than through a change of font of its own (a popup menu
    // builds its whole list at every change of font).
    content_->setFont(PlanFont(12));
    content_->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(content_);
    // The window takes its size from its layout, menu bar and content together, and the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Without a screen the window keeps the position it has. The available area leaves out
    // taskbars and docks, so the window is centred in the space that is really free.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The five steps fill controls_ and byName_ through the Add methods. What follows relies on the
// finished set: the open events need their list boxes, and the Tab chain and the accessible names
// need all the controls.
void VelquinWndw::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
    // The lists' own open events, before the window's.
    Guarded("CourseListBox_Open", [this] { CourseListBox_Open(CourseListBox()); });
    Guarded("TotalsListBox_Open", [this] { TotalsListBox_Open(TotalsListBox()); });
    controls::ChainInReadingOrder(content_);
    NameInputControls();
}

void VelquinWndw::NameInputControls() {
    // The first column must match the object name given to an Add method. A row without a matching
    // control is skipped silently, so renaming a control there without changing it here loses its
    // accessible name.
    static const struct {
        const char* control;
        const char* name;
    } kNames[] = {
        {"CourseTDLock", "Lock total dose"},
        {"CourseNumFLock", "Lock number of fractions"},
        {"CourseRxFLock", "Lock dose per fraction"},
        {"CourseTimeLock", "Lock time per fraction"},
        {"CourseDRLock", "Lock dose rate"},
        {"AlphaBetaField", "alpha/beta (Gy)"},
        {"DTField", "DT (Gy)"},
        {"GARatioField", "gamma/alpha"},
        {"Use2ABCheckBox", "DT = 2 x alpha/beta"},
        {"CourseListBox", "Courses"},
        {"TotalsListBox", "Totals"},
        {"InclText", "Course inclusion"},
    };
    for (const auto& entry : kNames) {
        if (QWidget* control = byName_.value(QLatin1String(entry.control))) {
            control->setAccessibleName(QString::fromUtf8(entry.name));
        }
    }
    controls::NameByLabels(content_);
}

// Gives null when no control has this name, and also when the control of that name is not a group
// box.
QGroupBox* VelquinWndw::Group(const char* name) const {
    return qobject_cast<QGroupBox*>(byName_.value(QLatin1String(name)));
}

// Makes a control of type T, which needs a constructor taking just the parent. The parent widget
// owns the control; controls_ and byName_ hold plain pointers to it. A null parent stands for
// content_.
template <class T>
T* VelquinWndw::Add(const char* name, QWidget* parent, int left, int top, int width, int height) {
    const QString key = QLatin1String(name);
    // Checked before anything is made, so a refused name leaves no half-registered control behind.
    if (byName_.contains(key)) {
        throw std::logic_error(std::string("The plan window has two controls named ") + name);
    }
    QWidget* holder = parent ? parent : content_;
    // Layout positions are window coordinates, also inside group boxes.
    const QPoint origin = holder->mapTo(content_, QPoint(0, 0));
    auto* control = new T(holder);
    control->setObjectName(key);
    // Converts to the parent's coordinates. In the patient group at 20, 8 the label laid out at
    // 32, 19 lands at 12, 11. The parent must already be in its final place, as moving it later
    // carries its children along.
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
    GiveFont(control, PlanFont(12));
    controls_.push_back(control);
    byName_.insert(key, control);
    return control;
}

QLabel* VelquinWndw::AddLabel(const char* name, QWidget* parent, int left, int top, int width,
                              int height, const QString& text, Qt::Alignment alignment) {
    auto* label = Add<QLabel>(name, parent, left, top, width, height);
    // Set before the text, so that characters such as "<" are shown as they are and not read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Callers pass the horizontal part only; the vertical centring is added here.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QLineEdit* VelquinWndw::AddField(const char* name, QWidget* parent, int left, int top, int width,
                                 int height, const QString& tooltip) {
    auto* field = Add<QLineEdit>(name, parent, left, top, width, height);
    SetFieldColors(field);
    // The layout's heights are small for the style's frame; a thin margin keeps the text whole.
    field->setTextMargins(0, 0, 0, 0);
    SetTooltip(field, tooltip);
    return field;
}

QCheckBox* VelquinWndw::AddCheckBox(const char* name, QWidget* parent, int left, int top, int width,
                                    int height, const QString& caption, const QString& tooltip) {
    auto* box = Add<QCheckBox>(name, parent, left, top, width, height);
    box->setText(caption);
    SetTooltip(box, tooltip);
    return box;
}

// A second, independent set of alternatives needs a parent of its own. Male and Female exclude
// each other because both sit in the patient group.
QRadioButton* VelquinWndw::AddRadio(const char* name, QWidget* parent, int left, int top, int width,
                                    int height, const QString& caption, const QString& tooltip) {
    auto* button = Add<QRadioButton>(name, parent, left, top, width, height);
    button->setText(caption);
    // Radio buttons of one parent form one set of alternatives.
    button->setAutoExclusive(true);
    SetTooltip(button, tooltip);
    return button;
}

QPushButton* VelquinWndw::AddPushButton(const char* name, QWidget* parent, int left, int top,
                                        int width, int height, const QString& caption,
                                        const QString& tooltip) {
    auto* button = Add<QPushButton>(name, parent, left, top, width, height);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setDefault(false);
    SetTooltip(button, tooltip);
    return button;
}

QToolButton* VelquinWndw::AddBevelButton(const char* name, QWidget* parent, int left, int top,
                                         int width, int height, const QString& caption,
                                         const QString& tooltip, const QString& picture) {
    auto* button = Add<QToolButton>(name, parent, left, top, width, height);
    // An empty picture name gives a button with text only; otherwise a 16 by 16 icon stands beside
    // the caption.
    if (!picture.isEmpty()) {
        button->setIcon(Pictures::Icon(picture));
        button->setIconSize(QSize(16, 16));
    }
    button->setText(caption);
    button->setToolButtonStyle(picture.isEmpty() ? Qt::ToolButtonTextOnly
                                                 : Qt::ToolButtonTextBesideIcon);
    // A click leaves the keyboard focus in the field being edited, and Tab passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    SetTooltip(button, tooltip);
    return button;
}

QComboBox* VelquinWndw::AddPopupMenu(const char* name, QWidget* parent, int left, int top,
                                     int width, int height, const QStringList& rows,
                                     const QString& tooltip) {
    auto* menu = Add<QComboBox>(name, parent, left, top, width, height);
    menu->addItems(rows);
    // The first row is chosen before the menu is returned, so handlers connected by the caller do
    // not hear of this choice. An empty menu has no current row, which Qt writes as -1.
    menu->setCurrentIndex(rows.isEmpty() ? -1 : 0);
    SetTooltip(menu, tooltip);
    return menu;
}

PopupArrow* VelquinWndw::AddPopupArrow(const char* name, QWidget* parent, int left, int top,
                                       const QString& tooltip) {
    auto* arrow = Add<PopupArrow>(name, parent, left, top, 10, 10);
    SetTooltip(arrow, tooltip);
    return arrow;
}

UpDownArrows* VelquinWndw::AddArrows(const char* name, QWidget* parent, int left, int top) {
    return Add<UpDownArrows>(name, parent, left, top, 13, 23);
}

PlanCanvas* VelquinWndw::AddCanvas(const char* name, QWidget* parent, int left, int top, int width,
                                   int height, const QString& picture) {
    auto* canvas = Add<PlanCanvas>(name, parent, left, top, width, height);
    if (!picture.isEmpty()) {
        canvas->SetBackdrop(Pictures::Get(picture));
    }
    return canvas;
}

QGroupBox* VelquinWndw::AddGroupBox(const char* name, QWidget* parent, int left, int top, int width,
                                    int height, const QString& caption) {
    auto* group = Add<QGroupBox>(name, parent, left, top, width, height);
    group->setTitle(caption);
    group->setFocusPolicy(Qt::NoFocus);
    return group;
}

QFrame* VelquinWndw::AddSeparator(const char* name, QWidget* parent, int left, int top, int width,
                                  int height) {
    auto* line = Add<QFrame>(name, parent, left, top, width, height);
    // The longer side gives the direction; a square counts as horizontal.
    line->setFrameShape(width >= height ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Repeats the steps of Add, since PlanListBox takes another argument before its parent and Add
// cannot construct it. A change to the name check, the coordinates or the registration in Add has
// to be made here too.
PlanListBox* VelquinWndw::AddListBox(const char* name, QWidget* parent, int left, int top,
                                     int width, int height) {
    const QString key = QLatin1String(name);
    if (byName_.contains(key)) {
        throw std::logic_error(std::string("The plan window has two controls named ") + name);
    }
    QWidget* holder = parent ? parent : content_;
    const QPoint origin = holder->mapTo(content_, QPoint(0, 0));
    auto* list = new PlanListBox(14, holder);
    list->setObjectName(key);
    list->setGeometry(left - origin.x(), top - origin.y(), width, height);
    list->setFont(PlanFont(10));
    controls_.push_back(list);
    byName_.insert(key, list);
    return list;
}

QTextEdit* VelquinWndw::AddTextArea(const char* name, QWidget* parent, int left, int top, int width,
                                    int height) {
    auto* area = Add<QTextEdit>(name, parent, left, top, width, height);
    area->setReadOnly(true);
    area->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, text that does not fit is cut from view, so the area must be laid
    // out large enough for its content.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAcceptRichText(true);
    area->setTabChangesFocus(true);
    area->setFocusPolicy(Qt::NoFocus);
    // Replaces the 12 point font that Add has just given.
    area->setFont(PlanFont(10));
    area->document()->setDocumentMargin(2);
    SetFieldColors(area);
    return area;
}
