/*
 * Strips control characters from text entering the patient fields: a validator does it for
 * one-line fields, an override of the paste and drop hook for the text area.
 */
#include "patient/PlainTextFields.h"

#include "storage/PlainText.h"

#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

namespace {

class PlainTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        QString plain;
        plain.reserve(input.size());
        int cursor = position;
        for (int i = 0; i < input.size(); ++i) {
            if (IsControlCharacter(input[i], false)) {
                if (i < position) {
                    // Each character dropped before the cursor pulls it back by one: "a", tab, "b"
                    // with the cursor at 3 becomes "ab" with the cursor at 2.
                    --cursor;
                }
                continue;
            }
            plain += input[i];
        }
        if (plain.size() != input.size()) {
            input = plain;
            position = cursor;
        }
        // The input is repaired, never refused; Invalid would make the field reject the whole
        // edit.
        return Acceptable;
    }
};

} // namespace

void AcceptPlainTextOnly(QLineEdit* field) {
    // The field is the validator's parent and deletes it.
    field->setValidator(new PlainTextValidator(field));
}

PlainTextArea::PlainTextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void PlainTextArea::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(WithoutControlCharacters(source->text(), true));
    QPlainTextEdit::insertFromMimeData(&plain);
}
