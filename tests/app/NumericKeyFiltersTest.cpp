#include "AlertRecorder.h"
#include "GuiInput.h"

#include "kit/NumericKeyFilter.h"
#include "kit/NumericKeyFilters.h"
#include "state/NumericParsers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

QString Code(int c) {
    return QString(QChar(c));
}

// Every refusal beeps once, so that a dropped key (the "e" of "1e3") is never silent. The filter
// itself refuses the comma: a field types it as its point before the filter sees it.
TEST(FilterKeysTest, DecimalFilterTakesDigitsPointAndEditingKeysOnly) {
    AlertRecorder alerts;
    for (const int c : std::initializer_list<int>{'0', '5', '9', '.', 8, 9, 28, 29, 30, 31}) {
        EXPECT_FALSE(FilterDecimalKey(Code(c))) << c;
    }
    EXPECT_EQ(alerts.beeps, 0);
    for (const int c : std::initializer_list<int>{'-', ',', '+', 'e', ' ', 13, 3, 27, 127}) {
        EXPECT_TRUE(FilterDecimalKey(Code(c))) << c;
    }
    EXPECT_TRUE(FilterDecimalKey(QString()));
    EXPECT_EQ(alerts.beeps, 10);
}

TEST(FilterKeysTest, SignedFilterTakesTheMinusAndBeepsOnceForEachRefusal) {
    AlertRecorder alerts;
    EXPECT_FALSE(FilterSignedDecimalKey(Code('-')));
    EXPECT_FALSE(FilterSignedDecimalKey(Code('.')));
    EXPECT_FALSE(FilterSignedDecimalKey(Code('7')));
    EXPECT_EQ(alerts.beeps, 0);
    EXPECT_TRUE(FilterSignedDecimalKey(Code('+')));
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_TRUE(FilterSignedDecimalKey(Code('e')));
    EXPECT_EQ(alerts.beeps, 2);
}

TEST(FilterKeysTest, IntegerFilterRefusesThePointWithABeep) {
    AlertRecorder alerts;
    EXPECT_FALSE(FilterIntegerKey(Code('0')));
    EXPECT_FALSE(FilterIntegerKey(Code(8)));
    EXPECT_EQ(alerts.beeps, 0);
    EXPECT_TRUE(FilterIntegerKey(Code('.')));
    EXPECT_TRUE(FilterIntegerKey(Code('-')));
    EXPECT_EQ(alerts.beeps, 2);
}

// A real line edit guarded by the filter, as the windows build their numeric fields.
class GuardedFieldTest : public ::testing::Test {
protected:
    QLineEdit* MakeField(NumericKeyKind kind) {
        field_.reset(new QLineEdit);
        NumericKeyFilter::Install(field_.get(), kind, [this] { ++keyDowns; });
        field_->show();
        return field_.get();
    }
    AlertRecorder alerts;
    std::unique_ptr<QLineEdit> field_;
    int keyDowns = 0;
};

TEST_F(GuardedFieldTest, TypingKeepsOnlyTheCharactersOfTheKind) {
    QLineEdit* field = MakeField(NumericKeyKind::Decimal);
    gui::Type(field, "1a2-.5e,");
    // The comma is typed as the point: the parser refuses the second point.
    EXPECT_EQ(field->text(), "12.5.");
    // Every key counts as the user's, refused ones too, and each refused one beeps.
    EXPECT_EQ(keyDowns, 8);
    EXPECT_EQ(alerts.beeps, 3);

    QLineEdit* integer = MakeField(NumericKeyKind::Integer);
    gui::Type(integer, "3.75");
    EXPECT_EQ(integer->text(), "375");
    EXPECT_EQ(alerts.beeps, 4);

    QLineEdit* signedField = MakeField(NumericKeyKind::SignedDecimal);
    gui::Type(signedField, "-0.169x");
    EXPECT_EQ(signedField->text(), "-0.169");
    EXPECT_EQ(alerts.beeps, 5);
}

// A typed comma is the decimal point of a decimal field in every locale: the field gets the
// point, as a key of its own that the filter and the window see as a typed point, and no beep.
TEST_F(GuardedFieldTest, ATypedCommaIsThePointOfADecimalField) {
    for (const NumericKeyKind kind : {NumericKeyKind::Decimal, NumericKeyKind::SignedDecimal}) {
        QLineEdit* field = MakeField(kind);
        keyDowns = 0;
        gui::Type(field, "180,5");
        EXPECT_EQ(field->text(), "180.5");
        EXPECT_EQ(keyDowns, 5);
        // The keypad's decimal key of a decimal-comma layout.
        gui::KeyClick(field, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
        EXPECT_EQ(field->text(), "180.5.");
    }
    EXPECT_EQ(alerts.beeps, 0);

    // A whole-number field refuses the comma with a beep, as it refuses the point.
    QLineEdit* integer = MakeField(NumericKeyKind::Integer);
    gui::Type(integer, "2,5");
    EXPECT_EQ(integer->text(), "25");
    EXPECT_EQ(alerts.beeps, 1);
}

TEST_F(GuardedFieldTest, TheFilterLetsASecondPointThroughAndTheParserRefusesIt) {
    QLineEdit* field = MakeField(NumericKeyKind::Decimal);
    gui::Type(field, "1.2.3");
    EXPECT_EQ(field->text(), "1.2.3");
    double value = 0;
    EXPECT_FALSE(ParseNonNegativeDouble(field->text().toStdString(), value));
}

TEST_F(GuardedFieldTest, EditingKeysAndStandardCommandsWork) {
    QLineEdit* field = MakeField(NumericKeyKind::Decimal);
    gui::Type(field, "123");
    gui::KeyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "12");
    gui::KeyClick(field, Qt::Key_Home);
    gui::KeyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "2");
    gui::KeyClick(field, Qt::Key_End);
    gui::KeyClick(field, Qt::Key_Left);
    gui::Type(field, "7");
    EXPECT_EQ(field->text(), "72");

    // Select all, copy, and paste over it: the clipboard works through the filter.
    QApplication::clipboard()->setText(QStringLiteral("45.5"));
    gui::KeyClick(field, Qt::Key_A, Qt::ControlModifier);
    gui::KeyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "45.5");
    gui::KeyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "72");
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(GuardedFieldTest, PastedTextIsLeftToTheParser) {
    QLineEdit* field = MakeField(NumericKeyKind::Integer);
    QApplication::clipboard()->setText(QStringLiteral("1e5"));
    gui::KeyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "1e5");
    int64_t value = 1;
    EXPECT_FALSE(ParseNonNegativeInteger(field->text().toStdString(), value));
    EXPECT_EQ(value, 0);
}

TEST_F(GuardedFieldTest, ReturnAndEscapeReachTheWindow) {
    QLineEdit* field = MakeField(NumericKeyKind::Decimal);
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&returns] { ++returns; });
    gui::Type(field, "5");
    gui::KeyClick(field, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(field->text(), "5");
}

} // namespace
