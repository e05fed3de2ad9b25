#pragma once

#include <QString>

class QKeyEvent;

// Key filters of the numeric fields. A filter sees one typed key as a one-character text (the
// four arrow keys as the codes 28 to 31, backspace 8, tab 9) and answers true when the key is
// refused, that is consumed before it reaches the field. They never look at the field's text:
// a second point gets through, and the field's parser refuses the text.

// Digits, the point, backspace, tab and the arrows; refuses anything else silently.
bool FilterDecimalKey(const QString& key);
// As FilterDecimalKey, and the minus sign; beeps when it refuses a key.
bool FilterSignedDecimalKey(const QString& key);
// Digits, backspace, tab and the arrows; refuses anything else silently.
bool FilterIntegerKey(const QString& key);

enum class NumericKeyKind { Decimal, SignedDecimal, Integer };

// The filter of kind applied to a key event of a line edit. Keys that cannot change the text by
// themselves pass untested: the standard editing commands (select all, copy, paste, cut, undo,
// redo), Delete, Home, End, modifier and function keys, and return, enter and escape, which the
// window needs for its default and cancel buttons. What a paste or a deletion leaves in the field
// is judged by the field's parser.
bool NumericKeyRefused(const QKeyEvent& event, NumericKeyKind kind);
