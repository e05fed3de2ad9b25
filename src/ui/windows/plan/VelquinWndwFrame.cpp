// The frame of the plan window and the building of its controls from its layout table.
#include "plan/VelquinWndw.h"

#include "kit/NamedControls.h"
#include "kit/Pictures.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanFont.h"
#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "kit/WindowFonts.h"
#include "menus/VelquinMenuBar.h"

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

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kContentWidth = 1000;
constexpr int kContentHeight = 680;
// The colours of an enabled field; a disabled one keeps the desktop's disabled look.
void SetFieldColors(QWidget* field) {
    QPalette colors = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Text, QColor(0x18, 0x18, 0x18));
        colors.setColor(group, QPalette::Base, Qt::white);
    }
    field->setPalette(colors);
}

QWidget* MakeControl(const controls::Row& row, QWidget* parent);

} // namespace

void VelquinWndw::Layout() {
    VelquinMenuBar::Instance().InstallOn(this);
    setWindowTitle(kUntitledPlanTitle + QStringLiteral("[*]"));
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
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void VelquinWndw::CreateControls() {
    BuildControls(content_, VelquinWndwLayout(), [](const controls::Row& row, QWidget* parent) {
        return MakeControl(row, parent);
    });
    DressControls();
    WireHeader();
    WireBiologyPanel();
    WireCoursePanel();
    WireButtons();
    // The lists' own open events, before the window's.
    Guarded("CourseListBox_Open",
            [this] { CourseListBox_Open(Get<PlanListBox>("CourseListBox")); });
    Guarded("TotalsListBox_Open",
            [this] { TotalsListBox_Open(Get<PlanListBox>("TotalsListBox")); });
    controls::ChainInReadingOrder(content_);
    NameInputControls();
}

namespace {

// The pictures of the canvases and bevel buttons that show one.
struct ControlPicture {
    const char* control;
    const char* picture;
};
constexpr ControlPicture kPictures[] = {
    // The symbol canvases paint their symbol in the palette's colours (SymbolPainter).
    {"BEDCanvas", "BeveledBlue426x84.tif"},
    {"ESCBtn", "CalculatorIcon_16x16.tif"},
    {"GraphBtn", "PlotIcon_16x16.tif"},
    {"MakeupBtn", "CalculatorIcon_16x16.tif"},
    {"CalendarBtn", "ICal logo_16x16.tif"},
    {"PreviewBtn", "PageIcon_16x16.tif"},
    {"PatientDatabaseBtn", "DatabaseIcon_16x16.tif"},
};

QString PictureOf(const char* control) {
    for (const ControlPicture& entry : kPictures) {
        if (std::strcmp(entry.control, control) == 0) {
            return QString::fromLatin1(entry.picture);
        }
    }
    return {};
}

bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* other) { return std::strcmp(name, other) == 0; });
}

// A read-only, borderless text area for styled text.
QTextEdit* MakeTextArea(QWidget* parent) {
    auto* area = new QTextEdit(parent);
    area->setReadOnly(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAcceptRichText(true);
    area->setTabChangesFocus(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->document()->setDocumentMargin(2);
    SetFieldColors(area);
    return area;
}

// Makes the controls of the table's Custom rows: the popup arrows, the up/down arrows, the
// canvases, the two lists, the inclusion text and the bevel buttons.
QWidget* MakeControl(const controls::Row& row, QWidget* parent) {
    const char* name = row.name;
    if (IsOneOf(name, {"PatientPopupArrow", "PatientSitePopup", "DoctorPopupArrow",
                       "UserPopupArrow", "ResidentPopupArrow", "CourseTitlePopupArrow"})) {
        return new PopupArrow(parent);
    }
    if (IsOneOf(name, {"CourseListBox", "TotalsListBox"})) {
        auto* list = new PlanListBox(14, parent);
        list->setFont(PlanFont(10));
        // The course list is a Tab stop; the totals under it are not. Said before the table's
        // build chains Tab through the window.
        list->setFocusPolicy(std::strcmp(name, "CourseListBox") == 0 ? Qt::StrongFocus
                                                                     : Qt::NoFocus);
        return list;
    }
    if (std::strcmp(name, "InclText") == 0) {
        return MakeTextArea(parent);
    }
    if (std::strstr(name, "Arrows") != nullptr) {
        return new UpDownArrows(parent);
    }
    if (std::strstr(name, "Canvas") != nullptr || std::strcmp(name, "StdFormula") == 0) {
        auto* canvas = new PlanCanvas(parent);
        const QString picture = PictureOf(name);
        if (!picture.isEmpty()) {
            canvas->SetBackdrop(Pictures::Get(picture));
        }
        return canvas;
    }
    if (std::strstr(name, "Btn") != nullptr) {
        return controls::MakePictureButton(row, PictureOf(row.name), parent);
    }
    return nullptr;
}

} // namespace

void VelquinWndw::DressControls() {
    for (const controls::Row& row : VelquinWndwLayout()) {
        QWidget* control = Control(QString::fromLatin1(row.name));
        // Every control takes the window's font from its parent; the small ones are a step
        // smaller.
        if (IsOneOf(row.name, {"CourseListBox", "TotalsListBox", "InclText", "CourseThalfLabel",
                               "CourseRxF2Label"})) {
            control->setFont(PlanFont(10));
        } else {
            GiveFont(control, PlanFont(12));
        }
        if (row.kind == controls::Kind::TextField) {
            SetFieldColors(control);
            // The layout's heights are small for the style's frame; a thin margin keeps the text
            // whole.
            static_cast<QLineEdit*>(control)->setTextMargins(0, 0, 0, 0);
        }
    }
    Get<QCheckBox>("Use2ABCheckBox")->setAutoFillBackground(true);
    auto* halfLife = Get<QLabel>("CourseThalfLabel");
    halfLife->setAlignment(Qt::AlignVCenter);
    halfLife->setAutoFillBackground(true);
    halfLife->hide();
    SetUpLists();
}

void VelquinWndw::NameInputControls() {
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
        {"LQModeMenu", "LQ mode"},
        {"ProlifCheckBox", "Include repopulation"},
        {"CourseIncludeCheckBox", "Include course"},
        {"Use2ABCheckBox", "DT = 2 x alpha/beta"},
        {"CourseListBox", "Courses"},
        {"TotalsListBox", "Totals"},
        {"InclText", "Course inclusion"},
        {"PatientPopupArrow", "Choose a recent patient"},
        {"PatientSitePopup", "Choose a treatment site"},
        {"DoctorPopupArrow", "Choose a doctor"},
        {"ResidentPopupArrow", "Choose a resident"},
        {"UserPopupArrow", "Choose a planner"},
        {"CourseTitlePopupArrow", "Choose a course title"},
    };
    // The table's build named the controls by their labels before the controls above had names
    // of their own; that naming is undone and made again once they have them, so that no label
    // goes to a control that has its own name.
    for (QLabel* label : content_->findChildren<QLabel*>()) {
        label->setBuddy(nullptr);
    }
    for (QWidget* control : Controls()) {
        if (!control->toolTip().isEmpty() && control->accessibleName() == control->toolTip()) {
            control->setAccessibleName(QString());
        }
    }
    for (const auto& entry : kNames) {
        Get<QWidget>(entry.control)->setAccessibleName(QString::fromUtf8(entry.name));
    }
    controls::NameByLabels(content_);
}
