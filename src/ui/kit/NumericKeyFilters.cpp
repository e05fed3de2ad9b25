/*
 * Decides which key presses and which texts a numeric field accepts. A key event goes through
 * NumericKeyRefused, which turns it into a code with KeyCode and hands that to the filter of the
 * field's kind; the three filters end in Refused, which beeps when it says no. NumericTextRefused
 * applies the same character rule to a whole text and adds an upper limit. TypeCommaAsPoint stands
 * apart from the key test and replaces a typed comma by a point.
 */
#include "kit/NumericKeyFilters.h"

#include "base/UserAlerts.h"
#include "state/NumericParsers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <string>

namespace {

// Whether a character may stand in the text of a field of kind.
bool Accepted(int c, NumericKeyKind kind) {
    // Judges one character without its place or count, so "1-2" passes character by character in a
    // SignedDecimal field.
    if (c >= '0' && c <= '9') {
        return true;
    }
    if (kind == NumericKeyKind::SignedDecimal && c == '-') {
        return true;
    }
    return kind != NumericKeyKind::Integer && c == '.';
}

bool Refused(const QString& key, NumericKeyKind kind) {
    // Only the first character counts; an empty key becomes 0, which no kind accepts.
    const int c = key.isEmpty() ? 0 : key.at(0).unicode();
    if (c >= 28 && c <= 31) {
        return false;
    }
    if (c == 8 || c == 9) {
        return false;
    }
    if (Accepted(c, kind)) {
        return false;
    }
    Beep();
    return true;
}

// The code a key event stands for in the filters, or an empty text for keys that pass untested.
QString KeyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        return {};
    default:
        break;
    }
    for (const QKeySequence::StandardKey command :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (event.matches(command)) {
            return {};
        }
    }
    return event.text();
}

} // namespace

bool FilterDecimalKey(const QString& key) {
    return Refused(key, NumericKeyKind::Decimal);
}

bool FilterSignedDecimalKey(const QString& key) {
    return Refused(key, NumericKeyKind::SignedDecimal);
}

bool FilterIntegerKey(const QString& key) {
    return Refused(key, NumericKeyKind::Integer);
}

bool NumericTextRefused(const QString& text, NumericKeyKind kind, double largest) {
    for (const QChar c : text) {
        if (!Accepted(c.unicode(), kind)) {
            return true;
        }
    }
    const std::string spelled = text.toStdString();
    // Allowed characters that do not form a number are not refused here. The limit below is an
    // upper one only: with largest 100, 100.5 is refused and -500 is not.
    if (!IsNumericText(spelled)) {
        return false;
    }
    double value = 0;
    // Numeric text that does not read as a double is too large to be finite.
    return !ParseDouble(spelled, value) || value > largest;
}

bool TypeCommaAsPoint(QObject* field, const QKeyEvent& event, NumericKeyKind kind) {
    // An Integer field has no point to type, so its comma is left to the key test, which refuses
    // it; a comma with Ctrl, Alt or Meta is left as a command.
    if (kind == NumericKeyKind::Integer || event.type() != QEvent::KeyPress ||
        event.text() != QStringLiteral(",") ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    // The keypad's decimal key of a decimal-comma layout keeps its keypad modifier.
    QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, event.modifiers(), QStringLiteral("."),
                    event.isAutoRepeat(), static_cast<quint16>(event.count()));
    // sendEvent returns after delivery, so the event may live on the stack.
    QCoreApplication::sendEvent(field, &point);
    return true;
}

bool NumericKeyRefused(const QKeyEvent& event, NumericKeyKind kind) {
    const QString code = KeyCode(event);
    if (code.isEmpty()) {
        return false;
    }
    switch (kind) {
    case NumericKeyKind::Decimal:
        return FilterDecimalKey(code);
    case NumericKeyKind::SignedDecimal:
        return FilterSignedDecimalKey(code);
    case NumericKeyKind::Integer:
        return FilterIntegerKey(code);
    }
    return true;
}
