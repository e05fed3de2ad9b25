#pragma once

// Access keys (mnemonics) of dialog buttons: one letter of a caption underlined, Alt+letter
// presses the button. The captions keep their texts; only the mark before the letter is added.
#include <QString>
#include <QStringList>

class QWidget;

// The captions with one letter of each marked as its access key, none two alike (letters
// compare without case) and none among taken. The first letter of a word is preferred, then
// any letter or digit, going through the captions shortest first (so that "OK", "Yes" and
// "Cancel" keep their first letters beside a longer caption that begins alike). A caption that
// already marks a key keeps it; an ampersand before no letter or digit is doubled, so it is
// still shown. A caption with no free letter is left without one.
QStringList MarkAccessKeys(const QStringList& captions, const QString& taken = {});

// Gives every push button of dialog (not of other windows under it) whose caption marks no access
// key one, as MarkAccessKeys does, beside the access keys the dialog already has (its buttons,
// check boxes and labels).
void GiveButtonsAccessKeys(QWidget* dialog);
