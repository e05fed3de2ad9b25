// The "Plot Settings" dialog: its controls made from the layout table, the editing rule of every
// field, box and button, the stored iso-effect curves, the background picture commands and the
// colours. The settings themselves are program-wide; this file keeps only the dialog's flags and
// the copies Cancel writes back.
#include "graphs/PlotSettingsWndw.h"

#include "base/UserAlerts.h"
#include "engine/ClinicalQuantities.h"
#include "engine/CourseRules.h"
#include "engine/TissuePairs.h"
#include "graphs/GraphFileCommands.h"
#include "graphs/Picture.h"
#include "hub/PlanChanges.h"
#include "kit/AccessKeys.h"
#include "kit/ControlKey.h"
#include "kit/ModelValues.h"
#include "kit/Pictures.h"
#include "kit/PlanCanvas.h"
#include "kit/SymbolPainter.h"
#include "kit/UpDownArrows.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/IsoEffectClass.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace plotsettings;

namespace {

// The dialog that Current() returns, or null while there is none. It is set by the constructor and
// cleared by the destructor, and it owns nothing.
PlotSettingsWndw* gOpenDialog = nullptr;

// The largest value typed or pasted into a field: whole-number fields hold 32 bits, decimal
// ones are kept well inside what the graphs can step through.
constexpr double kLargestWhole = 2147483647.0;
constexpr double kLargestDecimal = 1e9;

// A colour swatch: an 18 x 18 rectangle with a light-and-shadow border, filled with its colour.
// It is a button, so that it takes the focus by Tab (a click leaves the focus where it was) and
// a screen reader hears a button that can be pressed; Space and Enter open its colour choice as
// a click does. The focus is drawn as a ring in the palette's highlight inside the border.
class ColorSwatch : public QAbstractButton {
public:
    explicit ColorSwatch(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        // The colour reaches the swatch as a dynamic property that the dialog sets; white is
        // painted until it has one.
        const QVariant fill = property("fill");
        g.fillRect(rect(), fill.isValid() ? fill.value<QColor>() : QColor(Qt::white));
        // The last pixel column and row: 18 pixels are numbered 0 to 17, so the shadow lines run
        // at 17.
        const int r = width() - 1;
        const int b = height() - 1;
        g.setPen(QColor(76, 76, 76));
        g.drawLine(0, 0, r, 0);
        g.drawLine(0, 0, 0, b);
        g.setPen(QColor(179, 179, 179));
        g.drawLine(0, b, r, b);
        g.drawLine(r, 0, r, b);
        // The 2 pixel pen lies half on each side of its rectangle. On 18 pixels the ring covers
        // 1-2 and 15-16, just inside the border at 0 and 17, and the contrasting line runs beside
        // it at 3 and 14.
        if (hasFocus()) {
            g.setPen(QPen(palette().color(QPalette::Highlight), 2));
            g.drawRect(QRectF(2, 2, width() - 4, height() - 4));
            g.setPen(palette().color(QPalette::HighlightedText));
            g.drawRect(QRect(3, 3, width() - 7, height() - 7));
        }
    }
};

// A row marked kPlatformFont keeps the application font with its own size; any other row takes the
// dialog's font at the row's pixel size. Bold is set for both kinds.
QFont RowFont(const QFont& base, const LayoutRow& row) {
    QFont font = row.fontPixels == kPlatformFont ? QApplication::font() : base;
    if (row.fontPixels != kPlatformFont) {
        font.setPixelSize(row.fontPixels);
    }
    font.setBold(row.bold);
    return font;
}

Qt::Alignment RowAlignment(const LayoutRow& row) {
    switch (row.align) {
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The result alone tells whether the text is a number of the field's kind; value may be written on
// failure too and must not be used then. Whether the number suits the field is a separate
// question, answered by InDomain.
bool ParseField(Parser parser, const QString& text, double& value) {
    const std::string s = text.toStdString();
    switch (parser) {
    case Parser::NonNegativeDouble:
        return ParseNonNegativeDouble(s, value);
    case Parser::NonNegativeInteger: {
        int64_t whole = 0;
        const bool ok = ParseNonNegativeInteger(s, whole);
        value = static_cast<double>(whole);
        return ok;
    }
    case Parser::Double:
        return ParseDouble(s, value);
    case Parser::SignedInteger: {
        double v = 0;
        if (!ParseDouble(s, v)) {
            value = 0;
            return false;
        }
        // A whole number may be written with a decimal part of zero: "-3.0" gives -3. "2.5" is
        // refused because trunc gives 2, and so is 2147483648, one above the 32 bit range.
        value = std::trunc(v);
        return v == value && v >= std::numeric_limits<int32_t>::min() &&
               v <= std::numeric_limits<int32_t>::max();
    }
    }
    return false;
}

// 0.5 is refused by AtLeastOne and taken by Positive, and 0 is refused by both. NaN fails both
// comparisons, so only Any lets it pass.
bool InDomain(Domain domain, double value) {
    switch (domain) {
    case Domain::AtLeastOne:
        return value >= 1;
    case Domain::Positive:
        return value > 0;
    case Domain::Any:
        break;
    }
    return true;
}

// The beginnings of a negative number that do not parse yet. Field_TextChange lets them stand
// while the user types, and Field_Left replaces them if nothing followed. Fields whose keys admit
// no sign have no such state.
bool IncompleteSign(const FieldRow& f, const QString& text) {
    return f.keys == NumericKeyKind::SignedDecimal &&
           (text == QLatin1String("-") || text == QLatin1String("-."));
}

// A null button is passed over. setChecked() raises toggled but not clicked, so a refresh differs
// from a press by the user.
void SetChecked(QAbstractButton* button, bool checked) {
    if (button && button->isChecked() != checked) {
        button->setChecked(checked);
    }
}

// Returns a reference into gPlan, so writing to it changes the plan itself. The cast checks
// nothing: ActiveSlot() has to be a valid index.
RegimenClass& SelectedCourse() {
    return gPlan.courses[static_cast<std::size_t>(gPlan.ActiveSlot())];
}

// The selected stored-curve slot, brought into range first; -1 when no slot exists.
int SelectedCurve() {
    // The slots in use are limited both by kCurveCount and by the curves that exist. With 5 curves
    // last is 4, and a gIsoCurveIndex of 9 is not just read as 4 but stored back as 4.
    const int last = std::min<int>(IsoEffectClass::kCurveCount, int(gIsoCurves.size())) - 1;
    if (last < 0) {
        return -1;
    }
    gIsoCurveIndex = std::clamp(gIsoCurveIndex, 0, last);
    return gIsoCurveIndex;
}

bool AllFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

// --- The instance ------------------------------------------------------------------------------

PlotSettingsWndw* PlotSettingsWndw::Current() {
    return gOpenDialog;
}

// The window flags ask for a title without a close button, so the dialog is ended by its own
// buttons or by Escape.
PlotSettingsWndw::PlotSettingsWndw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The graph settings dialog") {
    gOpenDialog = this;
    setObjectName(QStringLiteral("PlotSettingsWndw"));
    setWindowTitle(QStringLiteral("Plot Settings"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    // The flags are entered before anything is wired, so that Dirty() finds each of them and
    // Init() can clear them in one loop.
    for (const FieldRow& f : Fields()) {
        flags_[f.flag] = false;
    }
    for (const CheckRow& c : CheckBoxes()) {
        flags_[c.flag] = false;
    }
    for (const RadioRow& r : RadioButtons()) {
        flags_[r.flag] = false;
    }
    flags_["plotDataIndexDirty"] = false;
    // The order is fixed: WireControls looks up by name the controls made here, and Event_Open
    // fills those same controls.
    CreateControls();
    WireControls();
    Event_Open();
}

PlotSettingsWndw::~PlotSettingsWndw() {
    // If a later dialog has registered itself meanwhile, its entry must survive the end of this
    // one.
    if (gOpenDialog == this) {
        gOpenDialog = nullptr;
    }
}

// An unknown name reads as false and is not added to the map, unlike in Flag().
bool PlotSettingsWndw::Dirty(const std::string& flag) const {
    const auto found = flags_.find(flag);
    return found != flags_.end() && found->second;
}

// Adds a missing name. WireControls keeps the address of the result for as long as the dialog
// lives, so entries must not be erased, and flags_ must be a container that leaves its elements in
// place when it grows.
bool& PlotSettingsWndw::Flag(const char* name) {
    return flags_[name];
}

// The index is the position in Fields(), the same number that fieldOf_ and the connected actions
// carry. An index outside the table gives null.
QLineEdit* PlotSettingsWndw::FieldAt(int index) const {
    if (index < 0 || index >= int(Fields().size())) {
        return nullptr;
    }
    return qobject_cast<QLineEdit*>(
        Control(QString::fromLatin1(Fields()[std::size_t(index)].field)));
}

// --- Construction ------------------------------------------------------------------------------

void PlotSettingsWndw::CreateControls() {
    const QFont base = font();
    for (const LayoutRow& row : Layout()) {
        QWidget* parent = this;
        QPoint origin;
        // The parent is looked up among the controls already made, which is why a group box has to
        // precede its children. Layout rectangles count from the dialog while Qt places a child
        // from its parent, so the box's position is taken off below: left 120 in a box at 100
        // becomes 20. This holds for one level of nesting, since pos() is itself relative to the
        // box's parent.
        if (*row.parent) {
            parent = Control(QString::fromLatin1(row.parent));
            origin = parent->pos();
        }
        const QString text = QString::fromUtf8(row.text);
        QWidget* w = nullptr;
        switch (row.kind) {
        case Kind::GroupBox:
            w = new QGroupBox(text, parent);
            break;
        case Kind::Label: {
            auto* label = new QLabel(text, parent);
            // Keeps a caption that contains "<" from being taken for markup.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(RowAlignment(row));
            w = label;
            break;
        }
        case Kind::TextField: {
            auto* edit = new QLineEdit(parent);
            if (row.tinted) {
                QPalette p = edit->palette();
                p.setColor(QPalette::Text, ToQColor(row.ink));
                p.setColor(QPalette::Base, ToQColor(row.paper));
                edit->setPalette(p);
            }
            w = edit;
            break;
        }
        case Kind::UpDownArrows:
            w = new UpDownArrows(parent);
            w->setFocusPolicy(Qt::NoFocus);
            break;
        case Kind::CheckBox:
            w = new QCheckBox(text, parent);
            break;
        case Kind::RadioButton:
            w = new QRadioButton(text, parent);
            break;
        case Kind::PushButton: {
            auto* button = new QPushButton(text, parent);
            // Push buttons in a QDialog are auto-default otherwise, and Return would press one of
            // them.
            button->setAutoDefault(false);
            button->setDefault(false);
            w = button;
            break;
        }
        case Kind::PopupMenu: {
            auto* menu = new QComboBox(parent);
            // The items are the slot numbers from 0 up, so the menu's row is directly the value
            // that DataIndexMenu_Change stores in gIsoCurveIndex.
            for (int r = 0; r < IsoEffectClass::kCurveCount; ++r) {
                menu->addItem(QString::number(r));
            }
            menu->setCurrentIndex(0);
            w = menu;
            break;
        }
        case Kind::Rectangle:
            w = new ColorSwatch(parent);
            break;
        case Kind::Canvas: {
            auto* canvas = new PlanCanvas(parent);
            canvas->setFocusPolicy(Qt::NoFocus);
            const QString symbol = std::strcmp(row.name, "DTCanvas") == 0
                                       ? QStringLiteral("DT")
                                       : QStringLiteral("alphaBeta");
            canvas->SetBackdrop(Pictures::Get(symbol + QStringLiteral(".tif")));
            // The function is a member of the canvas it captures, so the pointer does not outlive
            // the canvas; symbol is a local and has to be captured by value.
            canvas->paint = [canvas, symbol](QPainter& g) {
                PaintParameterSymbol(g, *canvas, symbol);
            };
            w = canvas;
            break;
        }
        case Kind::Separator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            w = line;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(row.name));
        w->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
        w->setFont(RowFont(base, row));
        if (*row.tooltip) {
            w->setToolTip(QString::fromUtf8(row.tooltip));
        }
        Register(w);
    }
    if (auto* gamma = Control<QLabel>("GARatioField")) {
        gamma->setAutoFillBackground(true);
    }
    // Each swatch opens filled with its colour.
    for (const SwatchRow& row : Swatches()) {
        Control(QString::fromLatin1(row.swatch))->setProperty("fill", ToQColor(*row.setting));
    }

    // The line-style boxes stand in a grid under the colour swatches, a row for heavy and one
    // for dashed lines, a column a curve: each is named by its row and its column.
    const std::pair<const char*, QString> kLineColumns[] = {{"Acute", QStringLiteral("acute")},
                                                            {"Acute2", QStringLiteral("acute 2")},
                                                            {"Late", QStringLiteral("late")},
                                                            {"Late2", QStringLiteral("late 2")}};
    for (const auto& [style, caption] : {std::pair{"Heavy", QStringLiteral("Heavy line: ")},
                                         std::pair{"Dashed", QStringLiteral("Dashed line: ")}}) {
        // The control names are put together from the parts: Acute, Heavy and Checkbox give
        // AcuteHeavyCheckbox, spoken as "Heavy line: acute". A box renamed in the layout table has
        // to be renamed here too.
        for (const auto& [curve, column] : kLineColumns) {
            Get<QWidget>((std::string(curve) + style + "Checkbox").c_str())
                ->setAccessibleName(caption + column);
        }
        // The names count from 0 and the spoken text from 1, so BEDHeavy0 is read as "Heavy line:
        // curve 1".
        for (int n = 0; n < 10; ++n) {
            Get<QWidget>(("BED" + std::string(style) + std::to_string(n)).c_str())
                ->setAccessibleName(caption + QStringLiteral("curve %1").arg(n + 1));
        }
    }
    // The background picture's fields stand under the "Source" and "Destination" headings,
    // beside "Left,Top:" and "Width,Height:": each is named by all three; the x axis step
    // beside "by" by what it steps.
    const std::pair<const char*, const char*> kSpokenFields[] = {
        {"SrcLeft", "Source left (pixels)"},
        {"SrcTop", "Source top (pixels)"},
        {"SrcWidth", "Source width (pixels)"},
        {"SrcHeight", "Source height (pixels)"},
        {"DestLeft", "Destination left (fraction of the plot width)"},
        {"DestTop", "Destination top (fraction of the plot height)"},
        {"DestWidth", "Destination width (fraction of the plot width)"},
        {"DestHeight", "Destination height (fraction of the plot height)"},
        {"xmajorIncr", "X axis major grid step"},
    };
    for (const auto& [field, spoken] : kSpokenFields) {
        Get<QWidget>(field)->setAccessibleName(QString::fromUtf8(spoken));
    }
    // A swatch is named by the colour it holds: its prompt, a BED curve's with the curve's number.
    int bedCurve = 0;
    for (const SwatchRow& row : Swatches()) {
        QString name = QString::fromUtf8(row.prompt);
        // Compares the 8 letters of "BEDColor" only. The number spoken is the count of such rows
        // so far, starting at 1, and not the digits in the name, so it follows the order of the
        // table.
        if (std::strncmp(row.swatch, "BEDColor", 8) == 0) {
            name += QStringLiteral(" %1").arg(++bedCurve);
        }
        Control(QString::fromLatin1(row.swatch))->setAccessibleName(name);
    }
    // Beside the alpha field, its box says whether the alpha term is drawn.
    Get<QWidget>("AlphaCheckBox")->setAccessibleName(QStringLiteral("Alpha term plotted"));
    // Tab goes through the dialog in reading order, each group's controls at the group's place;
    // a field is named for screen readers by the label beside it.
    controls::ChainInReadingOrder(this);
    controls::NameByLabels(this);
    GiveButtonsAccessKeys(this);
}

// Connects the controls to their rules, handing input_ a dirty flag and capturing the row's index
// in its table. The flag is what tells a user's edit from a refresh: the actions of fields, check
// boxes, radio buttons and the curve menu apply a change only while their flag is set, and clear
// it as they do.
void PlotSettingsWndw::WireControls() {
    const std::vector<FieldRow>& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldRow& f = fields[i];
        const int index = int(i);
        QLineEdit* edit = FieldAt(index);
        bool* flag = &Flag(f.flag);
        const NumericKeyKind keys = f.keys;
        input_.TextField(edit, flag, FieldInput::Marks(*flag), FieldInput::MarksKey(*flag, keys),
                         [this, index] { Field_TextChange(index); });
        // The largest value the field takes is the quantity's own bound where one below kNoLimit
        // is declared; otherwise a whole-number field gets 2147483647 and a decimal one 1e9.
        input_.NumericField(edit, keys,
                            PlanQuantity(f) && Declared(*PlanQuantity(f)).bounds.most < kNoLimit
                                ? Declared(*PlanQuantity(f)).bounds.most
                            : f.parser == Parser::NonNegativeInteger ||
                                    f.parser == Parser::SignedInteger
                                ? kLargestWhole
                                : kLargestDecimal);
        // An event filter is given only the object, so this map leads it back from the edit to the
        // field's row.
        fieldOf_.insert(edit, index);
        edit->installEventFilter(this);
        if (f.arrows) {
            auto* arrows = Control<UpDownArrows>(f.arrows);
            // The Control key is asked for when the arrow fires, not when it is connected, so it
            // can choose between step and controlStep anew at each step.
            input_.Connect(arrows, &UpDownArrows::Up, "Up",
                           [this, index] { Arrows_Step(index, true, ControlKeyHeld()); });
            input_.Connect(arrows, &UpDownArrows::Down, "Down",
                           [this, index] { Arrows_Step(index, false, ControlKeyHeld()); });
        }
    }

    const std::vector<CheckRow>& boxes = CheckBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        bool* flag = &Flag(boxes[i].flag);
        input_.Button(Control<QCheckBox>(boxes[i].box), flag, FieldInput::Marks(*flag),
                      [this, i] { CheckBox_Action(int(i)); });
    }
    const std::vector<RadioRow>& radios = RadioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        bool* flag = &Flag(radios[i].flag);
        input_.Button(Control<QRadioButton>(radios[i].button), flag, FieldInput::Marks(*flag),
                      [this, i] { Radio_Action(int(i)); });
    }
    bool* menuFlag = &Flag("plotDataIndexDirty");
    input_.PopupMenu(Control<QComboBox>("DataIndexMenu"), menuFlag, FieldInput::Marks(*menuFlag),
                     [this] { DataIndexMenu_Change(); });

    // A swatch opens its colour choice as the mouse goes down; Space and Enter (and a screen
    // reader's press) click it.
    const std::vector<SwatchRow>& swatches = Swatches();
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        input_.Button(
            Control<QAbstractButton>(swatches[i].swatch), nullptr,
            [this, i](int x, int) {
                if (x < 0) {
                    return false; // the keyboard: the click follows
                }
                Swatch_MouseDown(int(i));
                return true;
            },
            [this, i] { Swatch_MouseDown(int(i)); });
    }
    // "Std Colors" and "Black" act as the button goes down.
    input_.Button(
        Control<QPushButton>("DefaultColors"), nullptr,
        [this](int, int) {
            // The work is done on the press, so the click action that follows is empty; otherwise
            // the colours would be reset twice.
            ResetColors();
            return false;
        },
        [] {});
    input_.Button(
        Control<QPushButton>("AllBlack"), nullptr,
        [this](int, int) {
            // Acts on the press like the button before it, again with an empty click action.
            SetAllBlack();
            return false;
        },
        [] {});

    auto action = [this](const char* name, void (PlotSettingsWndw::*run)()) {
        input_.Button(Control<QPushButton>(name), nullptr, {}, [this, run] { (this->*run)(); });
    };
    action("DataIndexCopy", &PlotSettingsWndw::DataIndexCopy_Action);
    action("DataIndexReset", &PlotSettingsWndw::DataIndexReset_Action);
    action("DataIndexRecover", &PlotSettingsWndw::DataIndexRecover_Action);
    action("PictureButton", &PlotSettingsWndw::PictureButton_Action);
    action("InitPictureBtn", &PlotSettingsWndw::InitPictureBtn_Action);
    action("PictureSaveSettings", &PlotSettingsWndw::PictureSaveSettings_Action);
    action("PictureLoadSettings", &PlotSettingsWndw::PictureLoadSettings_Action);
    action("DataButton", &PlotSettingsWndw::DataButton_Action);
    action("OKButton", &PlotSettingsWndw::OKButton_Action);
    action("CancelButton", &PlotSettingsWndw::CancelButton_Action);
    action("DefaultButton", &PlotSettingsWndw::DefaultButton_Action);
}

// A filter sees the event before the edit does, so Field_Left judges the text first. The event is
// then passed on and not consumed, because the edit has to end its own focus state.
bool PlotSettingsWndw::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && fieldOf_.contains(watched)) {
        const int index = fieldOf_.value(watched);
        input_.Guarded("FocusOut", [this, index] { Field_Left(index); });
    }
    return QDialog::eventFilter(watched, event);
}

void PlotSettingsWndw::keyPressEvent(QKeyEvent* event) {
    // No button is the default button: Return does nothing. Escape ends the dialog as Cancel.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Escape arrives here and is turned into Cancel, which writes the settings back and then calls
// QDialog::reject() itself. Once OK or Cancel has set closing_, a further call only closes and
// must not restore the settings.
void PlotSettingsWndw::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    input_.Guarded("Close", [this] { CancelButton_Action(); });
}

// --- Opening and the settings transaction ------------------------------------------------------

void PlotSettingsWndw::Event_Open() {
    // The copies for Cancel are taken before the controls are filled and can be used, so they hold
    // the state from before the first edit.
    Init();
    PushSettings();
    UpdateAll();
    // The curve menu shows the slot the curve commands act on.
    if (auto* menu = Control<QComboBox>("DataIndexMenu")) {
        const int slot = SelectedCurve();
        // With no stored curve SelectedCurve() gives -1, which would leave the menu blank; it
        // shows row 0 instead.
        menu->setCurrentIndex(std::max(slot, 0));
    }
}

void PlotSettingsWndw::Init() {
    for (auto& [name, flag] : flags_) {
        flag = false;
    }
    UpdateXaxisLabel();
}

void PlotSettingsWndw::PushSettings() {
    saved_ = TakeSettings();
}

void PlotSettingsWndw::PopSettings() {
    // The settings are back in either case. The rest of the program is told only if the plan's
    // radiobiology had changed, so cancelling edits of the graph alone does not have the plan
    // recomputed.
    if (!RestoreSettings(saved_)) {
        return;
    }
    TissueParametersChanged(TissueShown::TissueMenu | TissueShown::AlphaBeta | TissueShown::Repair |
                            TissueShown::RBE);
}

// Shows the current settings in the boxes and in all 23 fields. The fields are named in the two
// lists and not taken from Fields(), so a field added to the table has to be added here as well.
// The swatches are not included; UpdateColors fills those.
void PlotSettingsWndw::UpdateAll() {
    UpdateBtns();
    static const char* const first[] = {"FirstF", "NumF", "LateF", "AlphaField", "AlphaBetaField"};
    for (const char* name : first) {
        UpdateField(name);
    }
    UpdateDTState();
    static const char* const rest[] = {
        "DTField",  "DTkField",   "LowBED",     "HiBED",       "PlotDivisions", "NumXLogs",
        "NumYLogs", "xmajorIncr", "YaxisTDmax", "XaxisDpFmax", "SrcWidth",      "SrcHeight",
        "SrcLeft",  "SrcTop",     "DestWidth",  "DestHeight",  "DestLeft",      "DestTop"};
    for (const char* name : rest) {
        UpdateField(name);
    }
    UpdateGamma();
}

void PlotSettingsWndw::UpdateBtns() {
    for (const CheckRow& row : CheckBoxes()) {
        // The DrawCurve row has a null setting pointer, since its box follows the selected curve,
        // so it has to be sorted out before the pointer is read.
        if (row.role == BoxRole::DrawCurve) {
            UpdateDataIndexEnableCheckBox();
        } else {
            SetChecked(Control<QCheckBox>(row.box), *row.setting);
        }
    }
    // One button of each pair is on: checking it turns its partner off.
    for (const RadioRow& row : RadioButtons()) {
        if (*row.setting == row.value) {
            SetChecked(Control<QRadioButton>(row.button), true);
        }
    }
}

void PlotSettingsWndw::UpdateField(int index) {
    QLineEdit* edit = FieldAt(index);
    if (!edit) {
        return;
    }
    const FieldRow& f = Fields()[std::size_t(index)];
    const QString text = QString::fromStdString(FormatNumber(f.get(), f.mask));
    // setText() clears the selection and the undo history and moves the cursor to the end, so a
    // field that already shows the right text is left alone. The comparison is between texts: a
    // setting that differs only beyond its mask's digits counts as shown.
    if (edit->text() != text) {
        edit->setText(text);
    }
}

void PlotSettingsWndw::UpdateGamma() {
    // Alpha belongs to the selected course and the other values to the tissue side shown, so this
    // has to be called again after a change to either.
    const TissueSide& side = gTissue.Side(gAcute);
    const double gamma =
        CalcGamma(side, SelectedCourse().biology.Alpha, side.abRatio, side.DTInEffect(), side.DTk);
    Control<QLabel>("GARatioField")
        ->setText(QString::fromStdString(FormatNumber(gamma, "##.00000")));
}

void PlotSettingsWndw::UpdateDTState() {
    // While the side sets its DT automatically there is nothing to edit, so symbol, field and
    // arrows are disabled together.
    const bool enabled = !gTissue.Side(gAcute).autoDT;
    for (const char* name : {"DTCanvas", "DTField", "DTArrows"}) {
        Control(QString::fromLatin1(name))->setEnabled(enabled);
    }
}

void PlotSettingsWndw::UpdateXaxisLabel() {
    if (const char* caption = XAxisCaption(gGraph.plotType, gGraph.xAxisBED)) {
        Control<QLabel>("XAxisLabel")->setText(QString::fromLatin1(caption));
    }
}

void PlotSettingsWndw::UpdateWindow() {
    if (isVisible()) {
        update();
    }
}

void PlotSettingsWndw::OKButton_Action() {
    // The edits took effect as they were made, so nothing is left to store. closing_ is set before
    // accept(), so that a reject() arriving from then on is not taken for Cancel.
    closing_ = true;
    accept();
}

void PlotSettingsWndw::CancelButton_Action() {
    // The copies go back first, so that the fields and the graph refreshed below show restored
    // values. SavedSettings holds no colours and no stored curves, so changes to those outlast
    // Cancel.
    PopSettings();
    UpdateBtns();
    for (const char* name : {"FirstF", "NumF", "LateF", "LowBED", "HiBED"}) {
        UpdateField(name);
    }
    GraphDrawingChanged();
    closing_ = true;
    // Names the base class to go past the override, whose task has just been done.
    QDialog::reject();
}

void PlotSettingsWndw::DefaultButton_Action() {
    // saved_ is not renewed, so Cancel afterwards still returns to the state at opening and not to
    // the defaults.
    ApplyDefaults();
    UpdateAll();
    GraphDrawingChanged();
}

// --- Fields and arrows -------------------------------------------------------------------------

void PlotSettingsWndw::Field_TextChange(int index) {
    QLineEdit* edit = FieldAt(index);
    const FieldRow& f = Fields()[std::size_t(index)];
    double value = 0;
    // Text that is no number is tested before the flag, so it is replaced by the setting at once
    // whether or not it is marked as an edit.
    if (!ParseField(f.parser, edit->text(), value)) {
        // A minus sign alone is where every negative number starts: it waits for its digits
        // (and is judged when the field is left).
        if (IncompleteSign(f, edit->text())) {
            return;
        }
        Beep();
        UpdateField(index);
        return;
    }
    bool& flag = Flag(f.flag);
    if (!flag) {
        return;
    }
    // Cleared before the value is applied, so that a change of this field's text raised meanwhile
    // is not taken for another edit.
    flag = false;
    // A value outside the field's domain stays as typed and is applied to nothing; leaving the
    // field gives it back to the setting.
    if (!InDomain(f.domain, value)) {
        return;
    }
    Apply(index, value, QuantityInput::Typed);
}

void PlotSettingsWndw::Field_Left(int index) {
    QLineEdit* edit = FieldAt(index);
    const FieldRow& f = Fields()[std::size_t(index)];
    double value = 0;
    const bool parsed = ParseField(f.parser, edit->text(), value);
    // Two kinds of text can be left over from Field_TextChange: a number outside the domain, such
    // as 0 where at least 1 is needed, and a sign without digits. Neither was applied, so only the
    // text has to be put right.
    if ((parsed && !InDomain(f.domain, value)) || (!parsed && IncompleteSign(f, edit->text()))) {
        Beep();
        UpdateField(index);
    }
}

void PlotSettingsWndw::Apply(int index, double value, QuantityInput input) {
    const FieldRow& f = Fields()[std::size_t(index)];
    if (const std::optional<Quantity> quantity = PlanQuantity(f)) {
        // The plan's quantity takes its route: its rule, the plan window and the hub.
        const unsigned changed = *quantity == Quantity::Alpha
                                     ? CourseQuantityEdited(*quantity, SelectedCourse(), value,
                                                            EditingWindow::PlotSettings, input)
                                     : TissueQuantityEdited(*quantity, gAcute, value,
                                                            EditingWindow::PlotSettings, input);
        // After a refusal gamma and the graph are left as they are.
        if (changed & QuantityChange::Refused) {
            return;
        }
        // A DT that follows 2 x alpha/beta is shown again.
        if (*quantity != Quantity::TransitionDose &&
            (changed & QuantityChange::Of(Quantity::TransitionDose))) {
            UpdateField("DTField");
        }
        UpdateGamma();
        GraphDrawingChanged();
        return;
    }
    // The graph's own settings have no rule of their own beyond the field's domain, which the
    // caller has checked for typed text and the arrow's bound for a step.
    f.set(value);
    if (f.redraw == Redraw::BEDGraph) {
        GraphSettingsChanged();
    } else {
        GraphDrawingChanged();
    }
}

void PlotSettingsWndw::Arrows_Step(int index, bool up, bool control) {
    if (index < 0 || index >= int(Fields().size())) {
        return;
    }
    const FieldRow& f = Fields()[std::size_t(index)];
    double step = control ? f.controlStep : f.step;
    const double current = f.get();
    // The current value, not the result, picks the step. With a step of 1 it moves by 1 from 10
    // upwards, by 0.1 below 10 and, going down only, by 0.01 below 1: from 0.5 up leads to 0.6 and
    // down to 0.49.
    if (f.refinedSteps) {
        if (current < 1 && !up) {
            step /= 100;
        } else if (current < 10) {
            step /= 10;
        }
    }
    double value = up ? current + step : current - step;
    // Each direction is held at its own end only, so a setting that lies beyond the other end
    // comes back step by step and does not jump to the bound.
    if (up && value > f.upper) {
        value = f.upper;
    }
    if (!up && value < f.lower) {
        value = f.lower;
    }
    if (PlanQuantity(f)) {
        // Stored only through the quantity's route, below.
        FieldAt(index)->setText(QString::fromStdString(FormatNumber(value, f.mask)));
    } else {
        // The setting has to be written first, because UpdateField shows what f.get() returns.
        f.set(value);
        UpdateField(index);
    }
    // The value stored is the one the field shows, read back through its mask.
    double shown = 0;
    // If a mask shows 1.23 for a computed 1.2345, then 1.23 is what gets stored, and the next step
    // starts from there. Apply is called directly because a text set by the program carries no
    // dirty flag and would not be applied by Field_TextChange.
    if (ParseField(f.parser, FieldAt(index)->text(), shown)) {
        Apply(index, shown, QuantityInput::Stepped);
    }
    UpdateWindow();
}

// --- Check boxes, radio buttons, the curve menu --------------------------------------------------

void PlotSettingsWndw::CheckBox_Action(int index) {
    // The setting is inverted and the box is then set from it, so the setting decides and not the
    // state the click left in the box. A call without the flag set changes nothing.
    const CheckRow& row = CheckBoxes()[std::size_t(index)];
    bool& flag = Flag(row.flag);
    if (!flag) {
        return;
    }
    flag = false;
    switch (row.role) {
    case BoxRole::DrawCurve: {
        const int slot = SelectedCurve();
        if (slot >= 0) {
            gIsoCurves[std::size_t(slot)].enable = !gIsoCurves[std::size_t(slot)].enable;
        }
        // Also needed when there is no slot: nothing was inverted, and the refresh unchecks the
        // box that the click had checked.
        UpdateDataIndexEnableCheckBox();
        GraphSettingsChanged();
        return;
    }
    case BoxRole::XAxisBED:
        *row.setting = !*row.setting;
        UpdateXaxisLabel();
        break;
    case BoxRole::Setting:
        *row.setting = !*row.setting;
        break;
    }
    UpdateBtns();
    GraphSettingsChanged();
}

void PlotSettingsWndw::Radio_Action(int index) {
    // The row's fixed value is assigned, not inverted, so pressing the button that is already on
    // leaves the setting as it is.
    const RadioRow& row = RadioButtons()[std::size_t(index)];
    bool& flag = Flag(row.flag);
    if (!flag) {
        return;
    }
    flag = false;
    *row.setting = row.value;
    UpdateBtns();
    GraphDrawingChanged();
}

void PlotSettingsWndw::DataIndexMenu_Change() {
    bool& flag = Flag("plotDataIndexDirty");
    if (!flag) {
        return;
    }
    flag = false;
    const int row = Control<QComboBox>("DataIndexMenu")->currentIndex();
    // The menu gives -1 when no row is selected, which must not become the index. A row beyond the
    // stored curves is accepted for the moment; SelectedCurve() brings it into range in the
    // refresh that follows.
    if (row >= 0) {
        gIsoCurveIndex = row;
    }
    UpdateDataIndexEnableCheckBox();
    GraphSettingsChanged();
}

// With no slot the box is shown unchecked; the test for it comes first, because -1 must not be
// used as an index.
void PlotSettingsWndw::UpdateDataIndexEnableCheckBox() {
    const int slot = SelectedCurve();
    SetChecked(Control<QCheckBox>("DataIndexEnableCheckBox"),
               slot >= 0 && gIsoCurves[std::size_t(slot)].enable);
}

// --- Stored iso-effect curves ------------------------------------------------------------------

bool PlotSettingsWndw::SavePlotData() {
    const int slot = SelectedCurve();
    if (slot < 0) {
        return false;
    }
    // Everything is worked out on a copy that replaces the slot only after the test below, so a
    // failed calculation cannot leave it half changed. Members not set here, enable among them,
    // keep the slot's values.
    IsoEffectClass c = gIsoCurves[std::size_t(slot)];
    const RegimenClass& course = SelectedCourse();
    c.courseNum = gPlan.ActiveSlot();
    c.BED = GetTotalBED(gPlan, gAcute);
    c.alpha = course.biology.Alpha;
    const TissueSide& side = gTissue.Side(gAcute);
    c.abRatio = side.abRatio;
    // Alpha 0.3 and alpha/beta 10 give a beta of 0.03. A ratio of 0 gives no finite result here or
    // in RE1 and is caught by the test below.
    c.beta = c.alpha / c.abRatio;
    c.DT = side.DTInEffect();
    c.DTk = side.DTk;
    c.gamma = CalcGamma(side, c.alpha, c.abRatio, c.DT, c.DTk);
    c.gaRatio = CalcGammaAlpha(side, c.abRatio, c.DT, c.DTk);
    double n = 0;
    // CalcD0 returns D0 and hands back n through its last argument, so the local has to be copied
    // into the curve after the call.
    c.D0 = CalcD0(side, c.alpha, c.abRatio, c.DT, c.DTk, n);
    c.n = n;
    c.RBE = course.RBE;
    // With DT 20, alpha/beta 10 and RBE 1 this gives 20 / 10 + 1 = 3.
    c.RE1 = c.DT / c.abRatio + c.RBE;
    // Written as a negated comparison so that a NaN ratio is refused too, which "<= 0" would let
    // through.
    if (!(c.abRatio > 0) || !AllFinite({c.BED, c.alpha, c.abRatio, c.beta, c.DT, c.DTk, c.gamma,
                                        c.gaRatio, c.D0, c.n, c.RBE, c.RE1})) {
        ShowMessage("Curve " + std::to_string(slot) +
                    " was not stored: the current alpha, alpha/beta, DT and k give no finite "
                    "survival curve. The curve keeps what it held.");
        return false;
    }
    c.TakeStylesFrom(gGraph);
    gIsoCurves[std::size_t(slot)] = c;
    GraphSettingsChanged();
    return true;
}

bool PlotSettingsWndw::RecoverPlotData() {
    const int slot = SelectedCurve();
    if (slot < 0) {
        return false;
    }
    const IsoEffectClass& c = gIsoCurves[std::size_t(slot)];
    // The curve's values become the plan's through the quantities' rules, all or none: a curve
    // from a graph file may hold any.
    const bool takesDT = !gTissue.Side(gAcute).autoDT;
    // All tests come before the first assignment, so a refused curve leaves the plan whole. Its DT
    // is held against the bounds only if the side takes a DT from outside; with an automatic DT an
    // odd value in the curve is no reason to refuse the rest.
    const bool usable = AllFinite({c.alpha, c.abRatio, c.DT, c.DTk, c.RBE}) &&
                        Declared(Quantity::AlphaBeta).bounds.Accepts(c.abRatio) &&
                        (!takesDT || Declared(Quantity::TransitionDose).bounds.Accepts(c.DT)) &&
                        Declared(Quantity::DTk).bounds.Accepts(c.DTk) &&
                        Declared(Quantity::Alpha).bounds.Accepts(c.alpha) &&
                        Declared(Quantity::RBE).bounds.Accepts(c.RBE);
    if (!usable) {
        ShowMessage("Curve " + std::to_string(slot) +
                    " holds no usable alpha/beta, DT, k and alpha: nothing was recovered.");
        return false;
    }
    RegimenClass& course = SelectedCourse();
    ApplyCourseQuantity(Quantity::Alpha, course, c.alpha);
    ApplyTissueQuantity(Quantity::AlphaBeta, gTissue, gAcute, c.abRatio);
    // Applied after alpha/beta, so that a DT tied to the ratio is dealt with first and the curve's
    // own DT comes after it.
    ApplyTissueQuantity(Quantity::TransitionDose, gTissue, gAcute, c.DT);
    ApplyTissueQuantity(Quantity::DTk, gTissue, gAcute, c.DTk);
    ApplyCourseQuantity(Quantity::RBE, course, c.RBE);
    c.PutStylesInto(gGraph);
    // Both refreshes are needed: the curve brought line styles and colours along with its numbers,
    // and UpdateAll does not touch the swatches.
    UpdateAll();
    UpdateColors();
    // Announced once, after all five quantities are in place, so that nothing is recomputed from a
    // mixture of old and new values.
    TissueParametersChanged(TissueShown::CheckAlphaBeta | TissueShown::AlphaBeta |
                            TissueShown::Repair | TissueShown::RBE);
    return true;
}

void PlotSettingsWndw::DataIndexCopy_Action() {
    if (!SavePlotData()) {
        return;
    }
    // SavePlotData leaves enable alone, so copying into a slot has to switch the curve on here.
    // Its success also means that a slot exists, so the index cannot be -1.
    gIsoCurves[std::size_t(SelectedCurve())].enable = true;
    UpdateDataIndexEnableCheckBox();
    GraphSettingsChanged();
}

void PlotSettingsWndw::DataIndexRecover_Action() {
    RecoverPlotData();
}

void PlotSettingsWndw::DataIndexReset_Action() {
    // Only the drawing is switched off. The stored values stay, and a curve can be shown again
    // with its box or recovered into the plan.
    for (IsoEffectClass& c : gIsoCurves) {
        c.enable = false;
    }
    UpdateDataIndexEnableCheckBox();
    GraphSettingsChanged();
}

void PlotSettingsWndw::DataButton_Action() {
    // The command does not report whether points were loaded, so the graph is notified after a
    // cancelled dialog as well.
    LoadDataPoints();
    GraphSettingsChanged();
}

// --- Background picture ------------------------------------------------------------------------

void PlotSettingsWndw::InitBkgPicture() {
    // The whole picture over the whole plot rectangle.
    gGraph.picture = PictureSettings{};
    // Without a usable picture the source size keeps the default of PictureSettings.
    if (gGraph.bkgPicture && !gGraph.bkgPicture->Image().isNull()) {
        gGraph.picture.srcWidth = gGraph.bkgPicture->Image().width();
        gGraph.picture.srcHeight = gGraph.bkgPicture->Image().height();
    }
}

void PlotSettingsWndw::PictureButton_Action() {
    // Loads the picture only. Its placement stays as it was set for the former one until it is
    // initialised, edited or loaded from a settings file.
    LoadPicture();
    GraphSettingsChanged();
}

void PlotSettingsWndw::InitPictureBtn_Action() {
    InitBkgPicture();
    UpdateAll();
    GraphDrawingChanged();
}

void PlotSettingsWndw::PictureSaveSettings_Action() {
    SavePictureSettings();
}

void PlotSettingsWndw::PictureLoadSettings_Action() {
    // The outcome is not reported back, so the eight placement fields are refreshed in any case;
    // after a cancelled or refused load they show the unchanged settings.
    LoadPictureSettings();
    for (const char* name : {"SrcLeft", "SrcTop", "SrcWidth", "SrcHeight", "DestLeft", "DestTop",
                             "DestWidth", "DestHeight"}) {
        UpdateField(name);
    }
    GraphSettingsChanged();
}

// --- Colours -----------------------------------------------------------------------------------

void PlotSettingsWndw::UpdateColors() {
    for (const SwatchRow& row : Swatches()) {
        QWidget* swatch = Control(QString::fromLatin1(row.swatch));
        swatch->setProperty("fill", ToQColor(*row.setting));
        // Qt does not repaint a widget for a change of a dynamic property, so the swatch has to be
        // asked to.
        swatch->update();
    }
    GraphDrawingChanged();
}

void PlotSettingsWndw::ResetColors() {
    InitDefaultColors();
    UpdateColors();
}

void PlotSettingsWndw::SetAllBlack() {
    const Color black{0, 0, 0};
    const Color gray{128, 128, 128};
    // The second acute and late curves get grey so that they can still be told from the first
    // ones, and the minor grid a lighter grey than the major one. The colours are written over the
    // settings, with no copy kept here.
    gGraph.acute.colour = black;
    gGraph.acute2.colour = gray;
    gGraph.late.colour = black;
    gGraph.late2.colour = gray;
    gGraph.gridColour = gray;
    gGraph.minorGridColour = Color{176, 176, 176};
    for (std::size_t i = 0; i < 16; ++i) {
        gGraph.bed[i].colour = black;
    }
    UpdateColors();
}

void PlotSettingsWndw::Swatch_MouseDown(int index) {
    const SwatchRow& row = Swatches()[std::size_t(index)];
    // The choice is made on a copy, so a declined dialog leaves the setting, the swatch and the
    // graph untouched.
    Color chosen = *row.setting;
    if (!ChooseColor(chosen, row.prompt)) {
        return;
    }
    *row.setting = chosen;
    QWidget* swatch = Control(QString::fromLatin1(row.swatch));
    swatch->setProperty("fill", ToQColor(*row.setting));
    swatch->update();
    GraphSettingsChanged();
}
