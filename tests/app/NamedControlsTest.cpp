// The named-controls layer on a tiny window of its own: a table builds its controls in order,
// each under its row's name, in its parent, with its caption, tooltip and place; the window's
// factory makes the kinds the table cannot; a faulty table is refused by name; what a screen
// reader is told of the controls: their labels' names and plain descriptions.
#include "GuiInput.h"

#include "kit/AccessibleText.h"
#include "kit/NamedControls.h"
#include "kit/UpDownArrows.h"
#include "kit/WindowFonts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using controls::Kind;
using controls::Row;

class TinyWindow : public QWidget, public NamedControls {
public:
    TinyWindow() : NamedControls("The tiny window") {}
    using NamedControls::BuildControls;
    using NamedControls::Get;
    using NamedControls::Register;
};

constexpr std::array<Row, 5> kRows{{
    {.name = "Box",
     .kind = Kind::GroupBox,
     .left = 10,
     .top = 10,
     .width = 200,
     .height = 100,
     .text = "Dose"},
    {.name = "DoseLabel",
     .kind = Kind::Label,
     .parent = "Box",
     .left = 5,
     .top = 20,
     .width = 60,
     .height = 20,
     .text = "Dose:"},
    {.name = "DoseField",
     .kind = Kind::TextField,
     .parent = "Box",
     .left = 70,
     .top = 20,
     .width = 80,
     .height = 20,
     .text = "200",
     .tooltip = "The dose per fraction, cGy.",
     .align = controls::Align::Right},
    {.name = "Modality",
     .kind = Kind::PopupMenu,
     .left = 10,
     .top = 120,
     .width = 120,
     .height = 20,
     .text = "EBRT\nHDR\nLDR"},
    {.name = "Canvas", .kind = Kind::Custom, .left = 10, .top = 150, .width = 50, .height = 50},
}};

TEST(NamedControlsTest, TheTableBuildsEachControlUnderItsNameInItsParent) {
    TinyWindow window;
    const QWidget* made = nullptr;
    window.BuildControls(&window, kRows, [&](const Row& row, QWidget* parent) {
        EXPECT_STREQ(row.name, "Canvas");
        auto* canvas = new QWidget(parent);
        made = canvas;
        return canvas;
    });

    ASSERT_EQ(window.ControlCount(), 5);
    EXPECT_EQ(window.Controls().front()->objectName(), "Box");
    auto* field = window.Control<QLineEdit>("DoseField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parentWidget(), window.Control<QGroupBox>("Box"));
    EXPECT_EQ(field->geometry(), QRect(70, 20, 80, 20));
    EXPECT_EQ(field->text(), "200");
    EXPECT_EQ(field->toolTip(), "The dose per fraction, cGy.");
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_EQ(window.Control<QLabel>("DoseLabel")->text(), "Dose:");
    auto* menu = window.Control<QComboBox>("Modality");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->itemText(2), "LDR");
    EXPECT_EQ(window.Control("Canvas"), made);
    // The name is the object name, so the tests' finder and the window's lookup agree.
    EXPECT_EQ(gui::Find<QLineEdit>("DoseField", &window), field);
    // The wrong kind, or no such control.
    EXPECT_EQ(window.Control<QPushButton>("DoseField"), nullptr);
    EXPECT_EQ(window.Control("Nothing"), nullptr);
    EXPECT_THROW(window.Get<QPushButton>("DoseField"), std::logic_error);
}

TEST(NamedControlsTest, ASeparatorRunsAlongTheLongerSideOfItsRow) {
    TinyWindow window;
    const std::array<Row, 2> rows{{
        {.name = "Across",
         .kind = Kind::Separator,
         .left = 20,
         .top = 619,
         .width = 958,
         .height = 5},
        {.name = "Upright",
         .kind = Kind::Separator,
         .left = 815,
         .top = 7,
         .width = 5,
         .height = 20},
    }};
    window.BuildControls(&window, rows, {});
    const auto* across = window.Control<QFrame>("Across");
    const auto* upright = window.Control<QFrame>("Upright");
    ASSERT_NE(across, nullptr);
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(across->frameShape(), QFrame::HLine);
    EXPECT_EQ(upright->frameShape(), QFrame::VLine);
    EXPECT_EQ(across->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(upright->geometry(), QRect(815, 7, 5, 20));
}

TEST(NamedControlsTest, APixelRowTakesTheContentsFontAndALabelShowsPlainText) {
    TinyWindow window;
    QFont dialogFont = window.font();
    dialogFont.setPixelSize(12);
    dialogFont.setFamily(QStringLiteral("Velquin Test Family"));
    window.setFont(dialogFont);
    constexpr std::array<Row, 2> rows{{
        {.name = "Caption",
         .kind = Kind::Label,
         .width = 100,
         .height = 20,
         .text = "<b>Dose</b>",
         .fontPoints = 11,
         .bold = true,
         .face = controls::Face::Pixels},
        {.name = "Field",
         .kind = Kind::TextField,
         .width = 100,
         .height = 20,
         .fontPoints = controls::kPlatformFont},
    }};
    window.BuildControls(&window, rows);

    auto* caption = window.Control<QLabel>("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->font().family(), QStringLiteral("Velquin Test Family"));
    EXPECT_EQ(caption->font().pixelSize(), 11);
    EXPECT_TRUE(caption->font().bold());
    // A caption is never read as markup.
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    // A row of the platform font inherits the dialog's.
    EXPECT_EQ(window.Control<QLineEdit>("Field")->font().pixelSize(), 12);
}

// A row's size applies to its face: the general font, or the layouts' "System" font (drawn a size
// smaller); a row of the platform's font sets none and takes its parent's.
TEST(NamedControlsTest, ARowsFontIsItsFaceAtItsSize) {
    const Row rows[] = {
        {.name = "Box",
         .kind = Kind::GroupBox,
         .width = 200,
         .height = 100,
         .fontPoints = 12,
         .face = controls::Face::System},
        {.name = "Plain", .kind = Kind::Label, .parent = "Box", .fontPoints = 10},
        {.name = "Small",
         .kind = Kind::Label,
         .parent = "Box",
         .fontPoints = 10,
         .bold = true,
         .face = controls::Face::System},
        {.name = "Inherits",
         .kind = Kind::CheckBox,
         .parent = "Box",
         .fontPoints = controls::kPlatformFont},
    };
    TinyWindow window;
    window.BuildControls(&window, rows);

    struct Expected {
        const char* name;
        QFont font;
        bool bold;
    };
    const Expected expected[] = {
        {"Box", SystemFont(12), false},
        {"Plain", GeneralFont(10), false},
        {"Small", SystemFont(10), true},
        {"Inherits", SystemFont(12), false},
    };
    for (const Expected& e : expected) {
        const QFont font = window.Control(QString::fromLatin1(e.name))->font();
        EXPECT_EQ(font.family(), e.font.family()) << e.name;
        EXPECT_EQ(font.pointSize(), e.font.pointSize()) << e.name;
        EXPECT_EQ(font.bold(), e.bold) << e.name;
    }
    // Sizes that tell the faces apart: the "System" sizes are drawn a size smaller.
    EXPECT_NE(SystemFont(10).pointSize(), GeneralFont(10).pointSize());
    EXPECT_NE(SystemFont(12).pointSize(), GeneralFont(12).pointSize());
    const QWidget* inherits = window.Control<QCheckBox>("Inherits");
    ASSERT_NE(inherits, nullptr);
    EXPECT_FALSE(inherits->testAttribute(Qt::WA_SetFont));
}

TEST(NamedControlsTest, ARowsFontIsOfItsFamilyAndAWrappedLabelStartsAtTheTop) {
    TinyWindow window;
    QFont windowFont = window.font();
    windowFont.setPixelSize(12);
    window.setFont(windowFont);
    // clang-format off
    constexpr std::array<Row, 5> rows{{
        {.name = "General", .kind = Kind::Label, .fontPoints = 11},
        {.name = "System", .kind = Kind::Label, .fontPoints = 12, .bold = true,
         .face = controls::Face::System},
        {.name = "Pixels", .kind = Kind::Label, .fontPoints = 10, .face = controls::Face::Pixels},
        {.name = "Untouched", .kind = Kind::Label, .fontPoints = controls::kPlatformFont},
        {.name = "Wrapped", .kind = Kind::Label, .width = 40, .height = 30,
         .text = "a text of more than one line", .align = controls::Align::Centre,
         .wrap = true},
    }};
    // clang-format on
    window.BuildControls(&window, rows);

    // What the text is drawn in: the family, the size and the weight.
    const auto look = [](const QFont& font) {
        return font.family() + QStringLiteral(" %1pt %2px %3")
                                   .arg(font.pointSize())
                                   .arg(font.pixelSize())
                                   .arg(font.weight());
    };
    EXPECT_EQ(look(window.Control<QLabel>("General")->font()), look(GeneralFont(11)));
    EXPECT_EQ(look(window.Control<QLabel>("System")->font()), look(SystemFont(12, true)));
    const QFont pixels = window.Control<QLabel>("Pixels")->font();
    EXPECT_EQ(pixels.pixelSize(), 10);
    EXPECT_EQ(pixels.family(), windowFont.family());
    EXPECT_EQ(look(window.Control<QLabel>("Untouched")->font()), look(windowFont));
    EXPECT_FALSE(window.Control<QLabel>("General")->wordWrap());
    auto* wrapped = window.Control<QLabel>("Wrapped");
    EXPECT_TRUE(wrapped->wordWrap());
    EXPECT_EQ(wrapped->alignment(), Qt::AlignHCenter | Qt::AlignTop);
}

// Tab reaches a set of radio buttons at its checked button, whoever checked it, and then leaves
// the set; in a set with none checked the stop is the button Tab first came to.
TEST(NamedControlsTest, TabReachesARadioSetAtItsCheckedButton) {
    constexpr std::array<Row, 5> rows{{
        {.name = "Before", .kind = Kind::TextField, .left = 10, .top = 10, .width = 80, .height = 20},
        {.name = "One", .kind = Kind::RadioButton, .left = 10, .top = 40, .width = 60, .height = 20,
         .text = "One"},
        {.name = "Two", .kind = Kind::RadioButton, .left = 80, .top = 40, .width = 60, .height = 20,
         .text = "Two"},
        {.name = "Three", .kind = Kind::RadioButton, .left = 150, .top = 40, .width = 60,
         .height = 20, .text = "Three"},
        {.name = "After", .kind = Kind::TextField, .left = 10, .top = 70, .width = 80, .height = 20},
    }};
    TinyWindow window;
    window.BuildControls(&window, rows);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(gui::WaitActive(&window));
    const auto walk = [&] {
        window.Control<QWidget>("Before")->setFocus();
        QStringList names;
        for (int press = 0; press < 6; ++press) {
            gui::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(walk(), "One After Before One After Before");
    // Checked by the program, then by the user's arrow key from the checked one.
    window.Control<QRadioButton>("Three")->setChecked(true);
    EXPECT_EQ(walk(), "Three After Before Three After Before");
    window.Control<QRadioButton>("Two")->setChecked(true);
    EXPECT_EQ(walk(), "Two After Before Two After Before");
    window.Control<QWidget>("Two")->setFocus();
    gui::KeyClick(window.Control<QWidget>("Two"), Qt::Key_Left);
    ASSERT_TRUE(window.Control<QRadioButton>("One")->isChecked());
    EXPECT_EQ(walk(), "One After Before One After Before");
}

TEST(NamedControlsTest, AFaultyTableIsRefusedByName) {
    struct Case {
        const char* what;
        std::array<Row, 2> rows;
    };
    const Case cases[] = {
        {"a duplicate name",
         {{{.name = "A", .kind = Kind::Label}, {.name = "A", .kind = Kind::Label}}}},
        {"a parent made after its child",
         {{{.name = "A", .kind = Kind::Label, .parent = "B"},
           {.name = "B", .kind = Kind::GroupBox}}}},
        {"a custom row without a factory",
         {{{.name = "A", .kind = Kind::Label}, {.name = "B", .kind = Kind::Custom}}}},
    };
    for (const Case& c : cases) {
        TinyWindow window;
        EXPECT_THROW(window.BuildControls(&window, c.rows), std::logic_error) << c.what;
    }
    TinyWindow window;
    auto* unnamed = new QLabel(&window);
    EXPECT_THROW(window.Register(unnamed), std::logic_error);
}

// --- What a screen reader is told ---------------------------------------------------------

QString Spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name) {
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(widget);
    return item ? item->text(text) : QStringLiteral("(no interface)");
}

QLabel* LabelAt(QWidget* parent, const char* text, QRect at) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(at);
    return label;
}

// A popup says what it chooses, by its label or its own name, and what it holds as its value;
// a list is named by the label above it, as a field is.
TEST(AccessibleText, PopupsAndListsAreNamedByTheirLabels) {
    QWidget window;
    LabelAt(&window, "Server:", {10, 10, 80, 20});
    auto* menu = new QComboBox(&window);
    menu->setGeometry(100, 10, 120, 20);
    menu->addItems({"Local", "Remote"});
    menu->setCurrentIndex(1);
    auto* named = new QComboBox(&window);
    named->setGeometry(100, 40, 120, 20);
    named->addItem(QStringLiteral("1"));
    named->setAccessibleName(QStringLiteral("Intended course"));
    LabelAt(&window, "Doctors:", {10, 70, 80, 20});
    auto* list = new QListWidget(&window);
    list->setGeometry(10, 95, 200, 100);
    controls::NameByLabels(&window);

    EXPECT_EQ(Spoken(menu), "Server:");
    EXPECT_EQ(Spoken(menu, QAccessible::Value), "Remote");
    EXPECT_EQ(Spoken(named), "Intended course");
    EXPECT_EQ(Spoken(named, QAccessible::Value), "1");
    EXPECT_EQ(Spoken(list), "Doctors:");
    // The popup's list is still its child, as the reader goes through the choices.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu);
    ASSERT_GE(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->object(), menu->view());
}

// A tooltip given as rich text describes its widget in plain text, and again after it changes;
// a description the window gives itself is kept over any tooltip.
TEST(AccessibleText, ADescriptionIsThePlainTextOfTheTooltip) {
    controls::InstallAccessibleText();
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setToolTip(QStringLiteral("<qt>Select between <b>LQ</b> &amp; LQ-L.<br>Then press "
                                     "Enter.</qt>"));
    EXPECT_EQ(Spoken(field, QAccessible::Description),
              "Select between LQ & LQ-L.\nThen press Enter.");
    field->setToolTip(QStringLiteral("<qt>The dose rate.</qt>"));
    EXPECT_EQ(Spoken(field, QAccessible::Description), "The dose rate.");
    field->setToolTip(QStringLiteral("A plain tip"));
    EXPECT_EQ(Spoken(field, QAccessible::Description), "A plain tip");

    auto* box = new QCheckBox(&window);
    box->setAccessibleDescription(QStringLiteral("Sunday is a treatment day when checked."));
    box->setToolTip(QStringLiteral("<qt>Scheduled email will be sent.</qt>"));
    EXPECT_EQ(Spoken(box, QAccessible::Description), "Sunday is a treatment day when checked.");

    // A list reads no tooltip of its own: it is given it as its description.
    auto* list = new QListWidget(&window);
    list->setToolTip(QStringLiteral("List of physicians."));
    EXPECT_EQ(Spoken(list, QAccessible::Description), "List of physicians.");
}

// Step arrows are named after the field each pair steps, so that two pairs are told apart.
TEST(AccessibleText, StepArrowsAreNamedAfterTheirField) {
    QWidget window;
    LabelAt(&window, "Total dose (cGy):", {10, 10, 120, 20});
    auto* dose = new QLineEdit(&window);
    dose->setGeometry(140, 10, 60, 20);
    auto* doseArrows = new UpDownArrows(&window);
    doseArrows->setGeometry(206, 9, 13, 23);
    auto* fractions = new QLineEdit(&window);
    fractions->setGeometry(140, 40, 60, 20);
    fractions->setAccessibleName(QStringLiteral("# Fractions"));
    auto* fractionArrows = new UpDownArrows(&window);
    fractionArrows->setGeometry(206, 39, 13, 23);
    controls::NameByLabels(&window);

    EXPECT_EQ(Spoken(doseArrows->UpButton()), "Step up Total dose (cGy)");
    EXPECT_EQ(Spoken(doseArrows->DownButton()), "Step down Total dose (cGy)");
    EXPECT_EQ(Spoken(fractionArrows->UpButton()), "Step up # Fractions");
}

} // namespace
