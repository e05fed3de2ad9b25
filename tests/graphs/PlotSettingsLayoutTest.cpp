// The "Plot Settings" window and its 161 controls: kinds, places, texts, tooltips, tab order,
// and that nothing is cut off or stands outside its group.
#include "PlotSettingsTestSupport.h"

#include "graphs/PlotSettingsTables.h"
#include "kit/PictureArtist.h"
#include "kit/Pictures.h"
#include "kit/PlanCanvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>

using namespace plotsettings;

namespace {

using LayoutTest = PlotSettingsTest;

// A control inside a group box has a position relative to that box, so it is mapped to the dialog
// before it can be compared with the layout table. mapTo needs w to be a descendant of dialog.
QRect DialogRect(const QWidget* dialog, const QWidget* w) {
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// The casts also accept subclasses. QLabel is itself a QFrame, so the separator case has to
// exclude labels, or a label would pass for a separator.
bool IsKind(const QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::GroupBox:
        return qobject_cast<const QGroupBox*>(w);
    case Kind::Label:
        return qobject_cast<const QLabel*>(w);
    case Kind::TextField:
        return qobject_cast<const QLineEdit*>(w);
    case Kind::UpDownArrows:
        return qobject_cast<const UpDownArrows*>(w);
    case Kind::CheckBox:
        return qobject_cast<const QCheckBox*>(w);
    case Kind::RadioButton:
        return qobject_cast<const QRadioButton*>(w);
    case Kind::PushButton:
        return qobject_cast<const QPushButton*>(w);
    case Kind::PopupMenu:
        return qobject_cast<const QComboBox*>(w);
    case Kind::Canvas:
        return qobject_cast<const PlanCanvas*>(w);
    case Kind::Separator:
        return qobject_cast<const QFrame*>(w) && !qobject_cast<const QLabel*>(w);
    // A class declared without Q_OBJECT reports the meta object of its base. QAbstractButton
    // cannot be instantiated itself, so an exact match means such a subclass, while QCheckBox and
    // QPushButton report their own meta objects and fail.
    case Kind::Rectangle:
        // A swatch: a button of its own drawing, no check box or push button.
        return w->metaObject() == &QAbstractButton::staticMetaObject;
    }
    return false;
}

// The width a control needs to show its whole caption.
int NeededWidth(const QWidget* w, const QString& text) {
    const QFontMetrics m(w->font());
    if (auto* box = qobject_cast<const QAbstractButton*>(w);
        box && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        const bool radio = qobject_cast<const QRadioButton*>(w);
        const int indicator = w->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w);
        if (text.isEmpty()) {
            return indicator;
        }
        const int spacing = w->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                                          : QStyle::PM_CheckBoxLabelSpacing,
                                                    nullptr, w);
        return indicator + spacing + m.horizontalAdvance(text);
    }
    if (qobject_cast<const QPushButton*>(w)) {
        return m.horizontalAdvance(text) + 8;
    }
    if (qobject_cast<const QGroupBox*>(w)) {
        return m.horizontalAdvance(text) + 20;
    }
    return m.horizontalAdvance(text);
}

// Returns an empty text for kinds without a caption, such as fields and arrows, and the caption
// test skips those.
QString TextOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        return l->text();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // The caption as shown: a button's access-key mark is no part of it.
        QString shown = b->text();
        // Drops the mark and keeps the character behind it: "&Copy" becomes "Copy", and a doubled
        // "&&" becomes the single "&" that is shown.
        shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        return shown;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        return g->title();
    }
    return {};
}

// Equal minimum and maximum sizes are what keeps the user from resizing the window. With
// CustomizeWindowHint the window gets just the title bar parts asked for, so the missing close,
// minimize and maximize hints take effect.
TEST_F(LayoutTest, TheWindowIsAFixedModalDialogWithoutACloseBox) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Plot Settings"));
    EXPECT_EQ(dialog->size(), QSize(801, 661));
    EXPECT_EQ(dialog->minimumSize(), QSize(801, 661));
    EXPECT_EQ(dialog->maximumSize(), QSize(801, 661));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A push button in a QDialog is an auto-default button unless told otherwise, and Return would
    // then press one. Both properties have to be off on each button for Return to do nothing.
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
}

// Walks the layout table and compares each row with the live control of that name. The tally by
// kind at the end catches a row whose kind was changed together with its control, which the
// comparison row by row would accept.
TEST_F(LayoutTest, EveryControlHasItsKindPlaceTextsAndGroup) {
    std::map<Kind, int> kinds;
    ASSERT_EQ(Layout().size(), 161u);
    EXPECT_EQ(dialog->ControlCount(), 161);
    for (const LayoutRow& row : Layout()) {
        SCOPED_TRACE(row.name);
        QWidget* w = dialog->Control(QString::fromLatin1(row.name));
        // Ends the test here, since the checks below dereference the control.
        ASSERT_NE(w, nullptr);
        ++kinds[row.kind];
        EXPECT_TRUE(IsKind(w, row.kind));
        EXPECT_EQ(DialogRect(dialog.get(), w), QRect(row.left, row.top, row.width, row.height));
        // An empty parent in the table stands for the dialog itself, which is found under its own
        // object name.
        const QString parent =
            *row.parent ? QString::fromLatin1(row.parent) : QStringLiteral("PlotSettingsWndw");
        EXPECT_EQ(w->parentWidget()->objectName(), parent);
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.tooltip));
        EXPECT_TRUE(w->isVisible());
        // Fields and canvases have no caption to compare. The two labels named here are filled at
        // run time, one with gamma and the other by graph type, so the table's text does not apply
        // to them.
        if (row.kind != Kind::TextField && row.kind != Kind::Canvas &&
            std::string_view(row.name) != "GARatioField" &&
            std::string_view(row.name) != "XAxisLabel") {
            EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
        }
        // Nothing stands outside its group box or the dialog.
        const QRect outer = *row.parent ? DialogRect(dialog.get(), w->parentWidget())
                                        : QRect(QPoint(0, 0), dialog->size());
        EXPECT_TRUE(outer.contains(DialogRect(dialog.get(), w))) << "outside its parent";
    }
    // The counts add up to the 161 controls checked above, so adding a control means changing its
    // kind's count and both totals.
    EXPECT_EQ(kinds[Kind::CheckBox], 47);
    EXPECT_EQ(kinds[Kind::Label], 23);
    EXPECT_EQ(kinds[Kind::TextField], 23);
    EXPECT_EQ(kinds[Kind::UpDownArrows], 21);
    EXPECT_EQ(kinds[Kind::Rectangle], 16);
    EXPECT_EQ(kinds[Kind::PushButton], 13);
    EXPECT_EQ(kinds[Kind::GroupBox], 8);
    EXPECT_EQ(kinds[Kind::RadioButton], 4);
    EXPECT_EQ(kinds[Kind::Separator], 3);
    EXPECT_EQ(kinds[Kind::Canvas], 2);
    EXPECT_EQ(kinds[Kind::PopupMenu], 1);
}

// Captions are measured against the width of their control, then the field texts twice: with the
// opening values and with large ones. The x axis label is tried with each caption listed, because
// the dialog shows just one of them at a time.
TEST_F(LayoutTest, NoCaptionIsCutOff) {
    // Captions a graph type can give the x axis, beside the layout's own texts.
    for (const char* caption :
         {"Fractions:", "Dose (Gy):", "Dose/Fraction (Gy):", "BED Gy(a/b):"}) {
        auto* label = dialog->Control<QLabel>("XAxisLabel");
        EXPECT_LE(NeededWidth(label, QString::fromLatin1(caption)), label->width()) << caption;
    }
    for (const LayoutRow& row : Layout()) {
        SCOPED_TRACE(row.name);
        QWidget* w = dialog->Control(QString::fromLatin1(row.name));
        const QString text = TextOf(w);
        if (text.isEmpty() || row.kind == Kind::GroupBox) {
            continue;
        }
        EXPECT_LE(NeededWidth(w, text), w->width());
        // The line height of the font may exceed the control by at most 2 pixels.
        EXPECT_LE(QFontMetrics(w->font()).height(), w->height() + 2);
    }
    // Every field shows its values whole: those of opening, and those at the top of its
    // arrows' range (the BED range up to 999, beyond which its fields scroll).
    auto fitsWhole = [this](const char* when) {
        for (const FieldRow& f : Fields()) {
            QLineEdit* e = Field(f.field);
            // The text has to leave 6 pixels of the field's width free: a field 50 pixels wide may
            // show a text of up to 44.
            const int inner = e->width() - 6;
            EXPECT_LE(QFontMetrics(e->font()).horizontalAdvance(e->text()), inner)
                << f.field << " " << when;
        }
    };
    fitsWhole("at opening");
    for (const FieldRow& f : Fields()) {
        if (f.arrows) {
            // Fields without arrows keep their opening value. Names ending in BED get 999 in place
            // of their upper bound, which for HiBED is 10000.
            f.set(std::string_view(f.field).ends_with("BED") ? 999.0 : f.upper);
        }
    }
    // The values were set behind the dialog's back, so without this the second round would measure
    // the old texts again.
    dialog->UpdateAll();
    fitsWhole("at the top of the arrows");
}

TEST_F(LayoutTest, LooksThatDifferFromTheDefaults) {
    EXPECT_EQ(Field("SrcLeft")->palette().color(QPalette::Text), QColor(7, 63, 128));
    EXPECT_EQ(Field("SrcHeight")->palette().color(QPalette::Base), QColor(224, 255, 255));
    EXPECT_EQ(Field("DestTop")->palette().color(QPalette::Text), QColor(127, 0, 2));
    EXPECT_EQ(Field("DestWidth")->palette().color(QPalette::Base), QColor(255, 255, 224));
    // Compared with a fresh QLineEdit instead of a fixed colour, so the check holds under whatever
    // palette the application runs with.
    EXPECT_EQ(Field("HiBED")->palette().color(QPalette::Base),
              QLineEdit().palette().color(QPalette::Base));
    EXPECT_TRUE(dialog->Control<QLabel>("XAxisLabel12")->font().bold());
    EXPECT_EQ(dialog->Control<QLabel>("StaticText1")->font().pixelSize(), 10);
    // An alignment also carries a vertical part, which the mask removes so that the horizontal one
    // can be compared alone.
    EXPECT_EQ(dialog->Control<QLabel>("StaticText2")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(dialog->Control<QLabel>("XAxisLabel1411")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    auto* menu = dialog->Control<QComboBox>("DataIndexMenu");
    // Stops on a wrong count before entries are read by index.
    ASSERT_EQ(menu->count(), 16);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(menu->itemText(15), QStringLiteral("15"));
    for (const char* name : {"NumFArrows", "DTkArrows", "AlphaBetaCanvas"}) {
        EXPECT_EQ(dialog->Control(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus) << name;
    }
    // A colour swatch is a Tab stop that a click does not take the focus to.
    EXPECT_EQ(dialog->Control("AcuteColor")->focusPolicy(), Qt::TabFocus);
}

// The focusable controls in the order Tab visits them, starting at first.
std::vector<std::string> TabChain(QWidget* first, int count) {
    std::vector<std::string> names;
    QWidget* w = first;
    // The limit on steps ends the walk even if the ring holds too few Tab stops; without it a ring
    // with none would be followed forever.
    for (int i = 0; i < 400 && int(names.size()) < count; ++i) {
        if (w->focusPolicy() & Qt::TabFocus) {
            names.push_back(w->objectName().toStdString());
        }
        w = w->nextInFocusChain();
    }
    return names;
}

// Tab reads the dialog as it is laid out: the groups line by line, each group's controls line by
// line from the left, the tall stored-curves group after the groups its top and middle stand
// beside, the buttons last.
TEST_F(LayoutTest, TabFollowsTheGroupsAndTheirRows) {
    EXPECT_EQ(TabChain(Field("FirstF"), 4),
              (std::vector<std::string>{"FirstF", "NumF", "xmajorIncr", "AcuteCheckBox"}));
    EXPECT_EQ(
        TabChain(Field("LowBED"), 5),
        (std::vector<std::string>{"LowBED", "HiBED", "PlotDivisions", "DRFCheckBox", "LateF"}));
    // DTField is part of this list although it is disabled while DT is automatic, since TabChain
    // goes by the focus policy.
    EXPECT_EQ(TabChain(Field("AlphaField"), 14),
              (std::vector<std::string>{"AlphaField", "DTkField", "AlphaBetaField", "AlphaCheckBox",
                                        "BetaCheckBox", "nCheckBox", "DTField", "LQCheckBox",
                                        "LQLCheckBox", "LQLXCheckBox", "NumYLogs", "DataCheckBox",
                                        "DataButton", "SrcLeft"}));
    EXPECT_EQ(TabChain(Field("SrcLeft"), 14),
              (std::vector<std::string>{"SrcLeft", "SrcTop", "DestLeft", "DestTop", "SrcWidth",
                                        "SrcHeight", "DestWidth", "DestHeight", "picCheckBox",
                                        "PictureButton", "PictureSaveSettings",
                                        "PictureLoadSettings", "InitPictureBtn", "DataIndexMenu"}));
    EXPECT_EQ(
        TabChain(dialog->Control("DataIndexMenu"), 11),
        (std::vector<std::string>{"DataIndexMenu", "DataIndexEnableCheckBox", "DataIndexCopy",
                                  "DataIndexRecover", "DataIndexReset", "YaxisTDmax", "XaxisDpFmax",
                                  "NumXLogs", "DefaultButton", "CancelButton", "OKButton"}));
}

// Writes the dialog's picture into VELQUIN_SCREENSHOT_DIR when it is set, for review.
TEST_F(LayoutTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        // GTEST_SKIP leaves the test, so without the variable no folder is made and no picture is
        // written.
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + "/plot-settings.png"));
    // A colour swatch with the keyboard's focus.
    dialog->activateWindow();
    // A widget has the keyboard focus only while its window is active, so the swatch would be
    // grabbed without its focus mark if this were left out.
    EXPECT_TRUE(gui::WaitActive(dialog.get()));
    dialog->Control("LateColor")->setFocus(Qt::TabFocusReason);
    // Styles commonly draw a focus frame just for focus reached by keyboard, and this attribute on
    // the window is how Qt tells them so.
    dialog->setAttribute(Qt::WA_KeyboardFocusChange);
    EXPECT_TRUE(dialog->grab().save(folder + "/plot-settings-swatch-focus.png"));
}

} // namespace

namespace {

// What a symbol canvas shows: the symbol in the ink given over the canvas's own background.
QImage Expected(QWidget* canvas, const char* symbol, const QColor& ink) {
    QImage image(canvas->size() * canvas->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(canvas->devicePixelRatio());
    image.fill(canvas->palette().color(canvas->backgroundRole()));
    QPainter g(&image);
    g.drawImage(0, 0, PictureArtist::DrawSymbol(QString::fromLatin1(symbol), ink));
    return image;
}

// Converted to the format Expected uses, so that the two images are compared pixel by pixel in the
// same format.
QImage Shown(QWidget* canvas) {
    return canvas->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The symbols take the colour the canvas's palette gives its text, on light and dark palettes
// alike; the DT symbol, disabled while DT is automatic, is drawn as when enabled.
TEST_F(LayoutTest, TheSymbolsFollowTheCanvassPalette) {
    QWidget* ab = dialog->Control("AlphaBetaCanvas");
    QWidget* dt = dialog->Control("DTCanvas");
    // The DT checks below are about a disabled canvas and would prove nothing if it were enabled.
    ASSERT_FALSE(dt->isEnabled());
    // Read from the Active group on purpose: the disabled DT canvas is expected in this ink too,
    // not in the greyed colour of its Disabled group.
    const QColor text = ab->palette().color(QPalette::Active, QPalette::WindowText);
    EXPECT_EQ(Shown(ab), Expected(ab, "alphaBeta", text));
    EXPECT_EQ(Shown(dt), Expected(dt, "DT", text));
    QPalette dark = ab->palette();
    const QColor light(0xee, 0xee, 0xee);
    // All three groups get the same colours, so the expected ink does not depend on whether the
    // window is active or the canvas enabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(30, 30, 30));
        dark.setColor(group, QPalette::WindowText, light);
    }
    ab->setPalette(dark);
    dt->setPalette(dark);
    // Makes sure that the ink changes the expected picture at all. Otherwise the two checks below
    // could pass with the symbols still in the old colour.
    EXPECT_NE(Expected(ab, "alphaBeta", text), Expected(ab, "alphaBeta", light));
    EXPECT_EQ(Shown(ab), Expected(ab, "alphaBeta", light));
    EXPECT_EQ(Shown(dt), Expected(dt, "DT", light));
}

} // namespace
