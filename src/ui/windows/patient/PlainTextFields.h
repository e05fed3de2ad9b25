#pragma once

#include <QPlainTextEdit>

class QLineEdit;

// Text fields of the patient record take plain text only: a NUL or any other control character
// in pasted or dropped text, or in text a program write puts into the field, is left out (typed
// control keys never reach the text). The field's change handlers see the text without them.

// A one-line field: every control character is left out, tabs and line breaks too.
void AcceptPlainTextOnly(QLineEdit* field);

// A text area of several lines: line breaks and tabs are kept, every other control character
// is left out of what is pasted or dropped.
class PlainTextArea : public QPlainTextEdit {
public:
    explicit PlainTextArea(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
