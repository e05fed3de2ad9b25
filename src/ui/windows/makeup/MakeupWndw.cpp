/*
 * Runs the modal makeup calculator, which proposes a course to make up the dose still owed against
 * an originally intended regimen. What the user picks is held in choices_; free functions work out
 * result_ from it and the global plan gPlan, and the controls are then written from the two. A
 * change runs from a handler into choices_, through CalculateMakeup, and ends in UpdateBtns, which
 * rewrites the menus' rows, the figures, the colours and the state of OK. The menus must be filled
 * before CalculateMakeup, because UpdateBtns selects rows in them. Dirty flags tell the user's
 * input from text the code writes itself. OK hands the proposal to the plan and Cancel drops it;
 * either way done() makes the next showing start afresh.
 */
#include "makeup/MakeupWndw.h"

#include "base/UserAlerts.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/AccessKeys.h"
#include "kit/ControlKey.h"
#include "kit/FieldInput.h"
#include "kit/ModelValues.h"
#include "kit/NamedControls.h"
#include "kit/TextColors.h"
#include "kit/UpDownArrows.h"
#include "makeup/CalendarWindow.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/DayStatus.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The one shared chooser, built on first use and returned by reference so that SetDateChooser can
// replace it. Until it is set it tests false, and ChooseDateButton_Action opens the calendar
// instead.
MakeupWndw::DateChooser& Chooser() {
    static MakeupWndw::DateChooser chooser;
    return chooser;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Font sizes of the layout, in points of a 72 dpi design, as pixels.
QFont Sized(const QFont& base, int points, bool bold = false) {
    QFont font = base;
    // Zero asks for the ordinary 12 pixels, since Qt takes no pixel size of 0. Other sizes are
    // capped at 12, so 9 stays 9 and 20 would become 12.
    font.setPixelSize(points == 0 ? 12 : std::min(points, 12));
    font.setBold(bold);
    return font;
}

// Controls are laid out in window coordinates; a child of a group or a rectangle is placed at
// its window position less its parent's.
template <typename Widget>
Widget* Place(Widget* widget, QWidget* window, const char* name, int left, int top, int width,
              int height) {
    widget->setObjectName(QString::fromLatin1(name));
    // The parent must already be placed, because mapTo reads its present position. The date label,
    // at 396, 204 in the window, sits in a rectangle at 390, 201, so its own geometry starts at 6,
    // 3.
    const QPoint origin = widget->parentWidget() == window
                              ? QPoint()
                              : widget->parentWidget()->mapTo(window, QPoint());
    widget->setGeometry(left - origin.x(), top - origin.y(), width, height);
    return widget;
}

// Changes one role in a copy of the control's palette, so colours set earlier for other roles
// stay. A plain frame shows a Window colour only when it fills its own background, as the
// rectangles made in CreateControls do.
void Fill(QWidget* control, uint32_t rgb, QPalette::ColorRole role = QPalette::Window) {
    QPalette palette = control->palette();
    palette.setColor(role, ToQColor(rgb));
    control->setPalette(palette);
}

void TextColor(QWidget* control, uint32_t rgb) {
    Fill(control, rgb, QPalette::WindowText);
}

const char* const kHelpText =
    "Prior to using this calculator, enter the originally intended single course regimen (e.g. "
    "as Integrated Multicourse Regimen (IMR) course #1) and then UNINCLUDE from the BED "
    "calculation. Click on the intended BEDn cell (acute or late) to mark it as the default "
    "intended BED. NOTE: If you have marked a regimen in the IMR, the course selection menu in "
    "step 2 will be disabled.\r\n\r\n"
    "In the IMR, enter all treatments that have thus far been delivered as subsequent course(s) "
    "(e.g. beginning with IMR course #2) and INCLUDE these courses. This will calculate the "
    "cumulative BED for whatever has thus far been delivered. All other courses including the "
    "destination course for the makeup must be unincluded (ie their \"include\" controls "
    "unchecked) before using this calculator. \r\n\r\n"
    "Adjust the number of makeup fractions in step 5 to view proposed makeup regimen solutions. "
    "The background colors will change according to the warning threshold setting. The default "
    "warning threshold can be set in the local preferences pane.\r\n\r\n"
    "Click the \u201c"
    "Accept Proposed Makeup\u201d button to install the proposed makeup regimen in the selected "
    "IMR course and exit this calculator.\r\n\r\n"
    "For more complex makeup calculations use the IMR directly.";

// Selects the row whose number is slot + 1, else the first row.
void SelectSlot(QComboBox* menu, int32_t slot) {
    // Looked up by text because the menus leave courses out, so a row is not a slot. With rows "2"
    // and "5", slot 4 is the text "5" in row 1.
    const int row = menu->findText(QString::number(slot + 1));
    // A slot that is not listed falls back to row 0; an empty menu gets -1, Qt's index for no
    // selection.
    menu->setCurrentIndex(row >= 0 ? row : (menu->count() > 0 ? 0 : -1));
}

// The way back from SelectSlot: the text "5" gives slot 4. An empty menu has empty text, which is
// no number, so the answer is -1 and the caller has to test for it.
int32_t SlotOfRow(const QComboBox* menu) {
    bool ok = false;
    const int number = menu->currentText().toInt(&ok);
    return ok ? number - 1 : -1;
}

} // namespace

// Builds the words spoken after a date in the picker. Each part brings its own leading comma, so
// the parts join in any combination and an ordinary day gives an empty string. A closed holiday
// named Labor Day that is also a skip day gives ", holiday Labor Day, skip day".
QString MakeupDayWords(const RegimenClass& course, const DateTime& day) {
    QString words;
    const LocalDay local = LocalDay::Of(day.SecondsFrom1970());
    for (const MyDateClass& entry : gHolidays.dateList) {
        if (entry.enabled == MyDateClass::kClosed && MatchesHolidayRule(entry, local)) {
            // Trimmed first, so a name made of spaces counts as no name and the day is called just
            // "holiday".
            const QString name = QString::fromStdString(entry.name).trimmed();
            words +=
                name.isEmpty() ? QStringLiteral(", holiday") : QStringLiteral(", holiday ") + name;
            // The first closed entry that matches names the day; later ones falling on the same
            // day are not added.
            break;
        }
    }
    if (IsPlanHoliday(day)) {
        words += QStringLiteral(", skip day");
    }
    if (GetDayStatus(course, day) == 1) {
        words += QStringLiteral(", not a treatment day");
    }
    return words;
}

// The cast drops any fraction of a second, and QDateTime turns the count into local time, so the
// text names the local day. The dates chosen in this window are kept at noon, well away from
// either midnight.
QString MakeupDateText(double secondsFrom1970) {
    const QDate date = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsFrom1970)).date();
    return MediumDate(date);
}

// Only registers the maker: no window is built here. The constructor reads the plan, so a window
// shows the plan as it stands when the registry calls the lambda.
void MakeupWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::Makeup, [] { return new MakeupWndw(); });
}

// Puts another way of asking for the date in place of the calendar, for all makeup windows, as the
// chooser is shared. One that tests false brings the calendar back.
void MakeupWndw::SetDateChooser(DateChooser chooser) {
    Chooser() = std::move(chooser);
}

// The order of the last three calls matters: wiring needs the controls to exist, and OpenOnPlan
// writes to them. The window hints leave a title bar without a close button.
MakeupWndw::MakeupWndw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      input_(new FieldInput(this, "The makeup window")) {
    setObjectName(QStringLiteral("MakeupWndw"));
    setWindowTitle(QStringLiteral("Makeup"));
    setModal(true);
    // Controls stand at fixed window coordinates with no layout to move them, so the window cannot
    // be resized.
    setFixedSize(758, 469);
    setFont(Sized(font(), 12));
    CreateControls();
    WireControls();
    OpenOnPlan();
}

// The window's open, at its making and again at each later showing: closing hides the window,
// and the next showing starts afresh from the plan as it is then.
void MakeupWndw::OpenOnPlan() {
    // Init has to come first: UpdateFields shows the fraction count that Init puts in choices_.
    Init();
    UpdateFields();
    NumFractions_->setFocus();
    // Tells showEvent that the window is already set up, so the first showing after construction
    // does not do it twice.
    opened_ = true;
}

void MakeupWndw::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not throw away the user's choices. Otherwise opened_ is false only once done() has
    // closed the window, and the plan is then read again.
    if (!event->spontaneous() && !opened_) {
        OpenOnPlan();
    }
    QDialog::showEvent(event);
}

MakeupWndw::~MakeupWndw() {
    // A window deleted while one of its fields has the focus moves the focus out of it as it
    // goes: the field's end-of-editing handler must not reach a half-destroyed window. Deleting
    // the input component first takes every handler away.
    delete input_;
    input_ = nullptr;
}

// Builds the controls at their window coordinates through small helpers. Each group or rectangle
// is made and placed before its children, as Place needs the parent's position. Tab order, access
// keys and spoken names come last, when all the controls exist.
void MakeupWndw::CreateControls() {
    const auto button = [this](QWidget* parent, const char* name, const char* caption, int left,
                               int top, int width, int height, int points) {
        auto* b = Place(new QPushButton(QString::fromUtf8(caption), parent), this, name, left, top,
                        width, height);
        // QDialog makes its push buttons auto-default, and Enter in a field would then click one
        // of them. With both settings off, Enter in a number field does not install or cancel
        // anything.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFont(Sized(font(), points));
        return b;
    };
    const auto group = [this](const char* name, const char* caption, int left, int top, int width,
                              int height) {
        auto* g = Place(new QGroupBox(QString::fromUtf8(caption), this), this, name, left, top,
                        width, height);
        g->setFont(Sized(font(), 0));
        return g;
    };
    const auto label = [this](QWidget* parent, const char* name, const char* text, int left,
                              int top, int width, int height, int points, bool bold = false) {
        auto* l = Place(new QLabel(QString::fromUtf8(text), parent), this, name, left, top, width,
                        height);
        l->setFont(Sized(font(), points, bold));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // In the palette's text colour: it stands on the window's background.
        return l;
    };
    const auto rectangle = [this](QWidget* parent, const char* name, int left, int top, int width,
                                  int height) {
        auto* r = Place(new QFrame(parent), this, name, left, top, width, height);
        r->setFrameShape(QFrame::NoFrame);
        // Without this the frame would not paint its own Window colour, and the date and warning
        // colours set later by Fill would not show.
        r->setAutoFillBackground(true);
        Fill(r, 0xD8FFF6);
        return r;
    };
    const auto popup = [this](QWidget* parent, const char* name, int left, int top) {
        auto* menu = Place(new QComboBox(parent), this, name, left, top, 50, 20);
        // Rows 1 to 8 are there only until Init, at the end of construction, clears both menus and
        // fills them from the plan.
        for (int i = 1; i <= 8; ++i) {
            menu->addItem(QString::number(i));
        }
        menu->setCurrentIndex(0);
        menu->setFont(Sized(font(), 12));
        return menu;
    };
    const auto field = [this](QWidget* parent, const char* name, int left, int top) {
        auto* f = Place(new QLineEdit(parent), this, name, left, top, 50, 22);
        f->setFont(Sized(font(), 12));
        return f;
    };

    OKBtn_ = button(this, "OKBtn", "Accept Proposed Makeup", 550, 429, 184, 20, 12);
    OKBtn_->setToolTip(QStringLiteral("Installs the proposed makeup course and then exits."));
    CancelBtn_ = button(this, "CancelBtn", "Cancel", 458, 429, 80, 20, 12);
    CancelBtn_->setToolTip(QStringLiteral("Exits without calculating."));
    DefaultBtn_ = button(this, "DefaultBtn", "Default", 20, 429, 80, 20, 12);
    DefaultBtn_->setToolTip(QStringLiteral(
        "Resets the calculator to the initial defaults determined from the IMR table."));

    TextArea1_ = Place(new QPlainTextEdit(this), this, "TextArea1", 20, 26, 352, 270);
    TextArea1_->setReadOnly(true);
    // Read as UTF-8 for the curly quotes, with the line ends brought to the single newline that
    // the text box uses.
    TextArea1_->setPlainText(
        QString::fromUtf8(kHelpText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    TextArea1_->setFont(Sized(font(), 10));
    TextArea1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1_->setTabChangesFocus(true);
    // Has to follow setReadOnly, which replaces the interaction flags with its own. Keyboard
    // selection lets the help be read and copied without a mouse.
    TextArea1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    GroupBox1_ = group("GroupBox1", "1. Calculate a makeup regimen for:", 384, 10, 350, 55);
    AcuteBtn_ = Place(new QRadioButton(QStringLiteral("Acute reactions"), GroupBox1_), this,
                      "AcuteBtn", 398, 36, 118, 20);
    AcuteBtn_->setToolTip(QStringLiteral(
        "Calculate the makeup course to match the intended BED for acute reactions."));
    LateBtn_ = Place(new QRadioButton(QStringLiteral("Late reactions"), GroupBox1_), this,
                     "LateBtn", 534, 36, 132, 20);
    LateBtn_->setToolTip(QStringLiteral(
        "Calculate the makeup course to match the intended BED for late reactions."));
    for (QRadioButton* radio : {AcuteBtn_, LateBtn_}) {
        radio->setFont(Sized(font(), 12));
    }

    GroupBox2_ =
        group("GroupBox2", "2. The originally intended regimen was IMR course:", 384, 71, 350, 102);
    IntendedCourseMenu_ = popup(GroupBox2_, "IntendedCourseMenu", 398, 99);
    IntendedCourseMenu_->setToolTip(
        QStringLiteral("A list of currently unenabled courses. Select the course which "
                       "represents the originally intended regimen."));
    IntendedCourseInfo_ =
        label(GroupBox2_, "IntendedCourseInfo", "30 x 200.0 cGy", 398, 131, 110, 20, 10);
    // The captions and figures of this group are rewritten by UpdateBtns, whose first run comes
    // before the window is shown.
    IntendedBEDLabel_ =
        label(GroupBox2_, "IntendedBEDLabel", "Acute intended BED:", 512, 100, 160, 15, 10);
    DeliveredBEDLabel_ = label(GroupBox2_, "DeliveredBEDLabel", "Acute BED already delivered:", 512,
                               122, 160, 15, 10);
    MakeupBEDLabel_ =
        label(GroupBox2_, "MakeupBEDLabel", "Acute BED to makeup:", 512, 144, 160, 15, 10, true);
    IntendedBEDText_ = label(GroupBox2_, "IntendedBEDText", "0000", 672, 100, 58, 15, 10);
    DeliveredBEDText_ = label(GroupBox2_, "DeliveredBEDText", "0000", 672, 122, 58, 15, 10);
    MakeupBEDText_ = label(GroupBox2_, "MakeupBEDText", "0000", 672, 144, 58, 15, 10, true);

    GroupBox3_ =
        group("GroupBox3", "4. Install the makeup regimen as IMR course:", 384, 241, 350, 55);
    MakeupCourseMenu_ = popup(GroupBox3_, "MakeupCourseMenu", 398, 267);
    MakeupCourseMenu_->setToolTip(
        QStringLiteral("A list of currently unincluded courses. Select the course in which to "
                       "install the makeup regimen."));

    // Step 3 is built after step 4; the order of creation does not settle the Tab order, which
    // ChainInReadingOrder sets below.
    GroupBox4_ = group("GroupBox4", "3. Start makeup regimen on:", 384, 180, 350, 55);
    ChooseDateButton_ =
        button(GroupBox4_, "ChooseDateButton", "Choose Makeup Start Date", 544, 203, 180, 22, 0);
    SelectedDateRectangle_ = rectangle(GroupBox4_, "SelectedDateRectangle", 390, 201, 145, 28);
    SelectedDateLabel_ =
        label(SelectedDateRectangle_, "SelectedDateLabel", "Sep 11 2016", 396, 204, 133, 20, 0);
    SelectedDateLabel_->setAlignment(Qt::AlignCenter);
    // A fixed dark text, because the rectangle behind it is painted in fixed colours and not in
    // those of the user's palette.
    TextColor(SelectedDateLabel_, 0x181818);

    GroupBox5_ = group("GroupBox5", "5. Fractions in makeup regimen:", 384, 302, 350, 55);
    NumFractions_ = field(GroupBox5_, "NumFractions", 398, 327);
    SetFieldBackground(NumFractions_, ToQColor(0xE0FFFF));
    NumFractions_->setToolTip(
        QStringLiteral("The number of fractions to be used in the makeup course."));
    NumFracArrows_ = Place(new UpDownArrows(GroupBox5_), this, "NumFracArrows", 455, 327, 13, 23);

    GroupBox6_ = group("GroupBox6", "Proposed makeup regimen result:", 381, 362, 353, 55);
    MakeupRectangle_ = rectangle(GroupBox6_, "MakeupRectangle", 387, 384, 341, 28);
    MakeupCourseInfo_ =
        label(MakeupRectangle_, "MakeupCourseInfo", "Course #1: Gap", 392, 388, 333, 20, 10, true);
    TextColor(MakeupCourseInfo_, 0x181818);

    // What the makeup is evaluated with: the intended course's parameters, not the slot's.
    GroupBox8_ =
        group("GroupBox8", "Makeup course biology (from the intended course):", 17, 302, 352, 55);
    MakeupBiologyInfo_ = label(GroupBox8_, "MakeupBiologyInfo", "", 28, 324, 334, 30, 10);
    MakeupBiologyInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeupBiologyInfo_->setToolTip(QStringLiteral(
        "The makeup course is installed with the intended course's repopulation, late repair and "
        "RBE, whatever the receiving course held before."));

    GroupBox7_ = group("GroupBox7", "Warning color threshold:", 17, 362, 352, 55);
    Label1_ = label(GroupBox7_, "Label1",
                    "Warn if makeup dose per fraction varies by more than this % from the "
                    "originally intended dose per fraction.",
                    102, 384, 258, 30, 9);
    Label1_->setWordWrap(true);
    Label2_ = label(GroupBox7_, "Label2", "%", 83, 386, 15, 20, 0);
    makeupThresholdField_ = field(GroupBox7_, "makeupThresholdField", 28, 386);
    makeupThresholdField_->setText(QStringLiteral("15.0"));
    makeupThresholdField_->setToolTip(QString::fromUtf8(
        "If the makeup regimen\u2019s dose per fraction varies by more than this percentage from "
        "the originally intended regimen dose per fraction warn by changing the background color "
        "of the result field."));

    // Tab goes through the window in reading order. Each step's control is named for screen
    // readers by its group's caption, the label the window shows for it.
    controls::ChainInReadingOrder(this);
    GiveButtonsAccessKeys(this);
    // Pairs each step's control with the group whose title names it. The fraction field has to be
    // named here before the arrows below can borrow its name.
    const std::pair<QWidget*, QGroupBox*> steps[] = {
        {IntendedCourseMenu_, GroupBox2_},
        {MakeupCourseMenu_, GroupBox3_},
        {NumFractions_, GroupBox5_},
        {makeupThresholdField_, GroupBox7_},
    };
    for (const auto& [control, caption] : steps) {
        control->setAccessibleName(caption->title());
    }
    TextArea1_->setAccessibleName(QStringLiteral("How to use the makeup calculator"));
    // The arrows are named after the field they step, as every window's arrows are.
    QString fractions = NumFractions_->accessibleName();
    // The colon ends a caption but would be out of place in a button's name: "5. Fractions in
    // makeup regimen:" becomes "Step up 5. Fractions in makeup regimen".
    if (fractions.endsWith(QLatin1Char(':'))) {
        fractions.chop(1);
    }
    NumFracArrows_->UpButton()->setAccessibleName(QStringLiteral("Step up ") + fractions);
    NumFracArrows_->DownButton()->setAccessibleName(QStringLiteral("Step down ") + fractions);
    // Each figure's caption is its label for a reader (labelled-by).
    IntendedBEDLabel_->setBuddy(IntendedBEDText_);
    DeliveredBEDLabel_->setBuddy(DeliveredBEDText_);
    MakeupBEDLabel_->setBuddy(MakeupBEDText_);
}

// Connects the controls to their handlers through input_. The radio buttons, menus and fields each
// have a flag that marks the user's input; their handlers do nothing while it is clear and clear
// it before acting. Text and rows written by the code, as in UpdateNF or SelectSlot, are so not
// taken for a choice.
void MakeupWndw::WireControls() {
    const auto press = &FieldInput::Marks;
    // The plain push buttons have no flag: nothing in the code presses them, so their handlers act
    // on each call.
    input_->Button(OKBtn_, nullptr, {}, [this] { OKBtn_Action(); });
    input_->Button(CancelBtn_, nullptr, {}, [this] { CancelBtn_Action(); });
    input_->Button(DefaultBtn_, nullptr, {}, [this] { DefaultBtn_Action(); });
    input_->Button(AcuteBtn_, &acuteDirty, press(acuteDirty), [this] { AcuteBtn_Action(); });
    input_->Button(LateBtn_, &lateDirty, press(lateDirty), [this] { LateBtn_Action(); });
    input_->PopupMenu(IntendedCourseMenu_, &intendedCourseDirty, press(intendedCourseDirty),
                      [this] { IntendedCourseMenu_Change(); });
    input_->PopupMenu(MakeupCourseMenu_, &makeupCourseDirty, press(makeupCourseDirty),
                      [this] { MakeupCourseMenu_Change(); });
    input_->Button(ChooseDateButton_, nullptr, {}, [this] { ChooseDateButton_Action(); });

    input_->TextField(NumFractions_, &NFDirty, press(NFDirty), FieldInput::MarksKey(NFDirty),
                      [this] { NumFractions_TextChange(); });
    input_->NumericField(NumFractions_, NumericKeyKind::Integer, 1e9);
    input_->TextField(makeupThresholdField_, &makeupThresholdDirty, press(makeupThresholdDirty),
                      FieldInput::MarksKey(makeupThresholdDirty),
                      [this] { makeupThresholdField_TextChange(); });
    input_->NumericField(makeupThresholdField_, NumericKeyKind::Decimal, 1e9);
    // Once editing ends a field shows the value in use.
    input_->Connect(NumFractions_, &QLineEdit::editingFinished, "NumFractions_EditingFinished",
                    [this] { UpdateNF(); });
    input_->Connect(makeupThresholdField_, &QLineEdit::editingFinished,
                    "makeupThresholdField_EditingFinished", [this] { UpdateMakeupThreshold(); });
    // The arrows share the field's flag, since they change the same count. NumFracArrows_Step
    // clears it again before it writes the field.
    input_->Watch(NumFracArrows_->UpButton(), {&NFDirty}, {}, nullptr, false);
    input_->Watch(NumFracArrows_->DownButton(), {&NFDirty}, {}, nullptr, false);
    input_->Connect(NumFracArrows_, &UpDownArrows::Up, "NumFracArrows_Up",
                    [this] { NumFracArrows_Step(true); });
    input_->Connect(NumFracArrows_, &UpDownArrows::Down, "NumFracArrows_Down",
                    [this] { NumFracArrows_Step(false); });
}

// --- Set-up ------------------------------------------------------------------------------------

void MakeupWndw::Init() {
    // Leftover flags are cleared first, so that refilling the menus and fields below cannot pass
    // for the user's input.
    acuteDirty = lateDirty = NFDirty = makeupCourseDirty = intendedCourseDirty =
        makeupThresholdDirty = false;
    // Replaces all the choices at once, the start date included, and takes the warning threshold
    // from the preferences again. The menus are built from these choices, so this comes before
    // them.
    choices_ = InitMakeupChoices(gAcute, gPlan, gPrefs.makeupThreshold);
    UpdateIntendedCourseMenu();
    UpdateMakeupCourseMenu();
    CalculateMakeup();
}

// A different intended course brings its own default receiving course and fraction count, so an
// earlier pick of either is replaced. Reaction, start date and threshold stay. The receiving menu
// is rebuilt before calculating because its rows depend on the intended course.
void MakeupWndw::HandleIntendedChanged() {
    choices_.makeupCourseNum = InitMakeupCourse(choices_.intendedCourseNum, gPlan);
    choices_.makeupFractions = InitNumFractions(choices_.intendedCourseNum, gPlan);
    UpdateMakeupCourseMenu();
    CalculateMakeup();
    UpdateFields();
    UpdateWindow();
}

// The plan may mark one course for acute and another for late reactions, so the intended course is
// found again for the new reaction. Unlike HandleIntendedChanged, this keeps the fraction count.
void MakeupWndw::HandleReactionsChanged() {
    choices_.intendedCourseNum = InitIntendedCourse(choices_.makeupAcute, gPlan);
    UpdateIntendedCourseMenu();
    // The receiving slot stays, unless it is the course now intended.
    if (!IsFreeMakeupSlot(choices_.makeupCourseNum, choices_.intendedCourseNum, gPlan)) {
        choices_.makeupCourseNum = InitMakeupCourse(choices_.intendedCourseNum, gPlan);
    }
    UpdateMakeupCourseMenu();
    CalculateMakeup();
    UpdateFields();
    UpdateWindow();
}

void MakeupWndw::CalculateMakeup() {
    // The leading :: calls the free function; without it the name would mean this method, which
    // takes no arguments.
    result_ = ::CalculateMakeup(choices_, gTissue, UserRadionuclideOf(gPrefs), gPlan);
    // The whole line in the rectangle: a long one is set in smaller type, never cut.
    const QString proposal = Text(result_.proposal);
    QFont font = Sized(this->font(), 10, true);
    // Tries 11, 10, 9 and then 8 pixels and stops at the first that fits. In the 333 pixel label,
    // a line measuring 350 at size 11 and 325 at size 10 is set at 10. If even 8 is too wide it
    // stays at 8, and the tooltip still holds the whole line.
    for (int pixels = 11; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(proposal) <= MakeupCourseInfo_->width()) {
            break;
        }
    }
    MakeupCourseInfo_->setFont(font);
    MakeupCourseInfo_->setText(proposal);
    MakeupCourseInfo_->setToolTip(Text(result_.proposal));
    MakeupBiologyInfo_->setText(Text(result_.biology));
    // The field's background is the warning: its text is set to read on it.
    SetFieldBackground(NumFractions_, ToQColor(result_.color));
    Fill(MakeupRectangle_, result_.color);
    // Last, because the figures and the state of OK are read from the result_ just stored.
    UpdateBtns();
}

void MakeupWndw::InstallMakeup() {
    const int32_t slot = choices_.makeupCourseNum;
    // A refused install returns before SelectActiveCourse, so no course is selected and no change
    // is announced.
    if (!::InstallMakeup(choices_, result_, UserRadionuclideOf(gPrefs), gPlan)) {
        return;
    }
    // Selects the slot, has an existing plan window show it and runs the change hub.
    SelectActiveCourse(slot);
}

// --- Display -----------------------------------------------------------------------------------

void MakeupWndw::UpdateIntendedCourseMenu() {
    IntendedCourseMenu_->clear();
    // Slots run from 0 to 7 and are shown as 1 to 8. With courses 1 and 2 included and course 1
    // intended, the menu lists 1 and 3 to 8.
    for (int32_t i = 0; i < 8; ++i) {
        // The courses left out of the plan, and the course in use when it is a marked one.
        if (!gPlan.courses[static_cast<std::size_t>(i)].include ||
            i == choices_.intendedCourseNum) {
            IntendedCourseMenu_->addItem(QString::number(i + 1));
        }
    }
    SelectSlot(IntendedCourseMenu_, choices_.intendedCourseNum);
}

void MakeupWndw::UpdateMakeupCourseMenu() {
    MakeupCourseMenu_->clear();
    for (int32_t i = 0; i < 8; ++i) {
        // The same test that MakeupCourseMenu_Change applies to the row picked, so menu and
        // handler agree on which courses may receive the makeup.
        if (IsFreeMakeupSlot(i, choices_.intendedCourseNum, gPlan)) {
            MakeupCourseMenu_->addItem(QString::number(i + 1));
        }
    }
    SelectSlot(MakeupCourseMenu_, choices_.makeupCourseNum);
    // With no free course SelectSlot has left the menu without a selection, and there is nothing
    // to choose from.
    MakeupCourseMenu_->setEnabled(MakeupCourseMenu_->count() > 0);
}

// Writes choices_ and result_ to the controls and changes neither. It runs at the end of each
// CalculateMakeup, so a handler need not update single labels itself.
void MakeupWndw::UpdateBtns() {
    const bool acute = choices_.makeupAcute;
    AcuteBtn_->setChecked(acute);
    LateBtn_->setChecked(!acute);
    SelectSlot(IntendedCourseMenu_, choices_.intendedCourseNum);
    // A course marked in the plan for this reaction settles the intended course, so the menu shows
    // it but cannot change it.
    IntendedCourseMenu_->setEnabled(!HasIntendedCourse(acute, gPlan));
    SelectSlot(MakeupCourseMenu_, choices_.makeupCourseNum);

    // Both numbers index the courses directly, so the choices and the result must hold slots from
    // 0 to 7 by the time this runs.
    const RegimenClass& I = gPlan.courses[static_cast<std::size_t>(choices_.intendedCourseNum)];
    const RegimenClass& L = gPlan.courses[static_cast<std::size_t>(result_.lastIncludedCourse)];
    SelectedDateLabel_->setText(MakeupDateText(choices_.selectedDate));
    // Compares the start with the end of the last included course. The start must be strictly
    // later to get the "after" colour; an equal time gets the "before" one.
    Fill(SelectedDateRectangle_, choices_.selectedDate > L.endDate.SecondsFrom1970()
                                     ? kMakeupDateAfterColor
                                     : kMakeupDateBeforeColor);
    UpdateMakeupThreshold();

    // Thirty fractions of 200 cGy read "30 x 200.0 cGy".
    IntendedCourseInfo_->setText(QString::number(GetNumFractions(I)) + QStringLiteral(" x ") +
                                 Text(FormatNumber(GetTxDpF(I), "###.0")) + QStringLiteral(" cGy"));
    const double delivered = acute ? gPlan.totalAcuteBED : gPlan.totalLateBED;
    const QString tissue = acute ? QStringLiteral("Acute") : QStringLiteral("Late");
    IntendedBEDLabel_->setText(tissue + QStringLiteral(" intended BED:"));
    IntendedBEDText_->setText(Text(FormatNumber(acute ? I.AcuteBED : I.LateBED, "-####.00")));
    MakeupBEDLabel_->setText(tissue + QStringLiteral(" BED to makeup:"));
    MakeupBEDText_->setText(Text(FormatNumber(result_.makeupBED, "-####.00")));
    DeliveredBEDLabel_->setText(tissue + QStringLiteral(" BED already delivered:"));
    DeliveredBEDText_->setText(Text(FormatNumber(delivered, "-####.00")));
    // A figure is read with the caption it stands beside, never as a bare number.
    for (auto [caption, figure] : {std::pair{IntendedBEDLabel_, IntendedBEDText_},
                                   std::pair{DeliveredBEDLabel_, DeliveredBEDText_},
                                   std::pair{MakeupBEDLabel_, MakeupBEDText_}}) {
        const QString name = caption->text() + QLatin1Char(' ') + figure->text();
        // Set only when it differs, so recalculating to the same figures does not announce a new
        // name to a screen reader.
        if (figure->accessibleName() != name) {
            figure->setAccessibleName(name);
        }
    }

    // Both conditions are needed: some BED left to make up and a result that can be installed. A
    // makeup BED of exactly 0, or below, turns OK off.
    OKBtn_->setEnabled(result_.makeupBED > 0 && result_.CanInstall());
}

void MakeupWndw::UpdateFields() {
    UpdateNF();
}

void MakeupWndw::UpdateNF() {
    const QString text = QString::number(choices_.makeupFractions);
    // setText moves the cursor to the end and drops the selection, so a field that already shows
    // the count is left alone.
    if (NumFractions_->text() != text) {
        NumFractions_->setText(text);
    }
}

void MakeupWndw::UpdateMakeupThreshold() {
    const QString text = Text(FormatNumber(choices_.makeupThreshold, "###.0"));
    // While a threshold is being typed the field is not touched: a typed "2" would otherwise turn
    // into "2.0" under the user's cursor. Once editing ends the flag is down and the formatted
    // value goes in.
    if (makeupThresholdField_->text() != text && !typingThreshold_) {
        makeupThresholdField_->setText(text);
    }
}

void MakeupWndw::UpdateWindow() {
    update();
}

// --- Handlers ----------------------------------------------------------------------------------

void MakeupWndw::OKBtn_Action() {
    // Installs before accept(), whose call to done() closes the window and marks the choices as
    // finished with.
    InstallMakeup();
    accept();
}

void MakeupWndw::CancelBtn_Action() {
    reject();
}

// Starts again from the plan and the preferences as they are now, so a chosen date, count or
// threshold is lost. Unlike OpenOnPlan, it leaves the focus where it is.
void MakeupWndw::DefaultBtn_Action() {
    Init();
    UpdateFields();
    UpdateMakeupThreshold();
    UpdateWindow();
}

void MakeupWndw::AcuteBtn_Action() {
    if (!acuteDirty) {
        return;
    }
    acuteDirty = false;
    // Not compared with the present reaction: choosing acute again still takes the intended course
    // back to the plan's default for it. LateBtn_Action does the same for late.
    choices_.makeupAcute = true;
    HandleReactionsChanged();
}

void MakeupWndw::LateBtn_Action() {
    if (!lateDirty) {
        return;
    }
    lateDirty = false;
    choices_.makeupAcute = false;
    HandleReactionsChanged();
}

void MakeupWndw::IntendedCourseMenu_Change() {
    if (!intendedCourseDirty) {
        return;
    }
    intendedCourseDirty = false;
    const int32_t slot = SlotOfRow(IntendedCourseMenu_);
    // SlotOfRow gives -1 when no row is selected, and the slot goes on to index the plan's
    // courses, so anything outside 0 to 7 stops here.
    if (slot < 0 || slot > 7) {
        return;
    }
    choices_.intendedCourseNum = slot;
    HandleIntendedChanged();
}

void MakeupWndw::MakeupCourseMenu_Change() {
    if (!makeupCourseDirty) {
        return;
    }
    makeupCourseDirty = false;
    const int32_t slot = SlotOfRow(MakeupCourseMenu_);
    // A slot that may not receive the makeup leaves the earlier choice in place. A good one
    // changes only the destination; the fraction count stays, unlike after a new intended course.
    if (!IsFreeMakeupSlot(slot, choices_.intendedCourseNum, gPlan)) {
        return;
    }
    choices_.makeupCourseNum = slot;
    CalculateMakeup();
    UpdateWindow();
}

void MakeupWndw::ChooseDateButton_Action() {
    double chosen = choices_.selectedDate;
    // A chooser that has been set answers in place of the calendar and gets the present date and
    // this window.
    if (const DateChooser& chooser = Chooser()) {
        chosen = chooser(choices_.selectedDate, this);
    } else {
        CalendarWindow picker(this);
        const int64_t year = DateTime(choices_.selectedDate).Year();
        // Ten years either way of the date shown: a date in 2016 offers 2006 to 2026.
        picker.startYear = year - 10;
        picker.endYear = year + 10;
        picker.callingWndw = this;
        const RegimenClass& intended =
            gPlan.courses[static_cast<std::size_t>(std::clamp(choices_.intendedCourseNum, 0, 7))];
        // Captures the course by reference, which holds because GetDate is modal and returns
        // before this block ends.
        picker.dayWords = [&intended](const DateTime& day) {
            return MakeupDayWords(intended, day);
        };
        chosen = picker.GetDate(DateTime(choices_.selectedDate));
    }
    // Brings the answer to noon of its day, whatever time a chooser returns, so the stored date
    // keeps one time of day. A cancelled calendar returns the date it was given, and the
    // calculation then simply runs again.
    choices_.selectedDate = GetNoonOf(chosen).SecondsFrom1970();
    CalculateMakeup();
    UpdateWindow();
}

void MakeupWndw::NumFractions_TextChange() {
    int64_t value = 0;
    // Parsed before the flag is looked at, so unreadable text is refused however it got there: a
    // beep, and the last good count comes back. The flag is cleared first, so that the text
    // UpdateNF writes is not taken for typing.
    if (!ParseNonNegativeInteger(NumFractions_->text().toStdString(), value)) {
        NFDirty = false;
        Beep();
        UpdateNF();
        return;
    }
    if (!NFDirty) {
        return;
    }
    NFDirty = false;
    // The count in use is held within its bounds at once, but the field keeps the typed text until
    // editing ends and UpdateNF shows the value used.
    choices_.makeupFractions = ClampMakeupFractions(value);
    CalculateMakeup();
    UpdateWindow();
}

void MakeupWndw::NumFracArrows_Step(bool up) {
    // With Control held a step is 5: from 10 the arrows go to 15 or 5, before the bounds apply.
    // The sum is made in 64 bits, so it cannot overflow before it is clamped.
    const int step = ControlKeyHeld() ? 5 : 1;
    choices_.makeupFractions =
        ClampMakeupFractions(static_cast<int64_t>(choices_.makeupFractions) + (up ? step : -step));
    // The field's own change handler recomputes; a count held at its bound recomputes too.
    NFDirty = false;
    UpdateNF();
    CalculateMakeup();
    UpdateWindow();
}

void MakeupWndw::makeupThresholdField_TextChange() {
    double value = 0;
    // Works as in NumFractions_TextChange: unreadable text is refused before the flag is tested,
    // and the threshold in use is written back.
    if (!ParseNonNegativeDouble(makeupThresholdField_->text().toStdString(), value)) {
        makeupThresholdDirty = false;
        Beep();
        const QString text = Text(FormatNumber(choices_.makeupThreshold, "###.0"));
        makeupThresholdField_->setText(text);
        return;
    }
    if (!makeupThresholdDirty) {
        return;
    }
    makeupThresholdDirty = false;
    choices_.makeupThreshold = ClampMakeupThreshold(value);
    // The field keeps the text as typed until editing ends.
    typingThreshold_ = true;
    // This call reaches UpdateMakeupThreshold by way of UpdateBtns, and the flag around it holds
    // back the rewrite. It must drop straight afterwards, or the field would not be tidied when
    // editing ends.
    CalculateMakeup();
    typingThreshold_ = false;
    UpdateWindow();
}

// In QDialog both accept() and reject() come through here, so OK, Cancel and Escape all leave the
// window ready to reopen on the plan.
void MakeupWndw::done(int result) {
    QDialog::done(result);
    // Kept hidden for the next showing, which opens it again on the plan.
    opened_ = false;
}
