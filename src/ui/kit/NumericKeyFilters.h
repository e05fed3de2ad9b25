#pragma once

#include <QString>

class QKeyEvent;
class QObject;

// Key filters of the numeric fields. A filter sees one typed key as a one-character text (the
// four arrow keys as the codes 28 to 31, backspace 8, tab 9) and answers true when the key is
// refused, that is consumed before it reaches the field. They never look at the field's text:
// a second point gets through, and the field's parser refuses the text. Every filter beeps once
// when it refuses a key, so that a key that never reached the field (the "e" of "1e3") is heard
// rather than silently leaving a different number. A comma never reaches a filter from a decimal
// field: it is typed there as the point (TypeCommaAsPoint).

// Digits, the point, backspace, tab and the arrows; refuses anything else with a beep.
bool FilterDecimalKey(const QString& key);
// As FilterDecimalKey, and the minus sign.
bool FilterSignedDecimalKey(const QString& key);
// Digits, backspace, tab and the arrows; refuses anything else with a beep.
bool FilterIntegerKey(const QString& key);

enum class NumericKeyKind { Decimal, SignedDecimal, Integer };

// A typed comma is the decimal point of every decimal field, in every locale (no field takes a
// thousands separator), so that "180,5" typed on a decimal-comma keyboard is 180.5 and never
// 1805. When event is a comma typed into field and kind is a decimal kind, the point is typed
// into field in its place (a key press of its own, which passes the field's filters as a typed
// point does) and the answer is true: the comma's event is to be consumed. False for any other
// key and for whole-number fields, where the comma is refused as any other character is.
bool TypeCommaAsPoint(QObject* field, const QKeyEvent& event, NumericKeyKind kind);

// The filter of kind applied to a key event of a line edit. Keys that cannot change the text by
// themselves pass untested: the standard editing commands (select all, copy, paste, cut, undo,
// redo), Delete, Home, End, modifier and function keys, and return, enter and escape, which the
// window needs for its default and cancel buttons. What a paste or a deletion leaves in the field
// is judged by the field's parser.
bool NumericKeyRefused(const QKeyEvent& event, NumericKeyKind kind);

// Whether a whole text that the user typed, pasted or dropped into a field of kind can never be
// its number: it holds a character the kind's filter refuses, or it is numeric and above largest
// or too large to be finite. Text on its way to a number ("", ".", "1.2.") is not refused here;
// the field's parser judges it. Never beeps.
bool NumericTextRefused(const QString& text, NumericKeyKind kind, double largest);
