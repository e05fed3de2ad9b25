/*
 * Chooses access keys for captions so that no chosen letter repeats one already in use, and
 * applies them to a dialog's push buttons. The dialog is scanned once, sorting its controls into
 * buttons that need a key and keys already taken; the captions are then marked together and
 * written back. A growing string of lower-case letters carries the taken keys through the whole
 * choice.
 */
#include "kit/AccessKeys.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The letter a caption marks as its access key, lower case; empty when it marks none.
QString MarkedKey(const QString& caption) {
    // Stopping one short of the end means a trailing ampersand marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            continue;
        }
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" shows an ampersand
            continue;
        }
        if (caption[i + 1].isLetterOrNumber()) {
            return caption[i + 1].toLower();
        }
    }
    return {};
}

// caption with the mark put before the letter at index, its other ampersands doubled.
QString MarkedAt(const QString& caption, qsizetype index) {
    QString marked;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == index) {
            marked += QLatin1Char('&');
        }
        marked += caption[i];
        if (caption[i] == QLatin1Char('&')) {
            marked += QLatin1Char('&');
        }
    }
    return marked;
}

// Takes the first free letter and adds it to taken, so later captions avoid it. For "Save as" with
// "s" taken, the word start "a" is tried before the letters inside "Save", giving "Save &as".
QString Marked(const QString& caption, QString& taken) {
    std::vector<qsizetype> wordStarts;
    std::vector<qsizetype> others;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (!caption[i].isLetterOrNumber()) {
            continue;
        }
        if (i == 0 || !caption[i - 1].isLetterOrNumber()) {
            wordStarts.push_back(i);
        } else {
            others.push_back(i);
        }
    }
    wordStarts.insert(wordStarts.end(), others.begin(), others.end());
    for (qsizetype index : wordStarts) {
        const QChar key = caption[index].toLower();
        if (!taken.contains(key)) {
            taken += key;
            return MarkedAt(caption, index);
        }
    }
    // No position equals -1, so no mark is put in and only the ampersands are doubled.
    return MarkedAt(caption, -1);
}

} // namespace

QStringList MarkAccessKeys(const QStringList& captions, const QString& taken) {
    QString used = taken.toLower();
    // Keys already marked are reserved before any is chosen, so a short unmarked caption cannot
    // take the key of a longer marked one.
    for (const QString& caption : captions) {
        used += MarkedKey(caption);
    }
    std::vector<qsizetype> order(static_cast<std::size_t>(captions.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Indices are sorted, not captions, so results keep the caller's order. "Cancel", "OK",
    // "Close" are handled as "OK", "Close", "Cancel" and become "C&ancel", "&OK", "&Close".
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return captions[a].size() < captions[b].size();
    });
    QStringList marked = captions;
    for (qsizetype i : order) {
        if (MarkedKey(captions[i]).isEmpty()) {
            marked[i] = Marked(captions[i], used);
        }
    }
    return marked;
}

void GiveButtonsAccessKeys(QWidget* dialog) {
    if (!dialog) {
        return;
    }
    QString taken;
    QList<QPushButton*> buttons;
    QStringList captions;
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (control->window() != dialog) {
            continue;
        }
        if (auto* button = qobject_cast<QPushButton*>(control);
            button && !button->text().isEmpty() && MarkedKey(button->text()).isEmpty()) {
            buttons << button;
            captions << button->text();
        } else if (auto* other = qobject_cast<QAbstractButton*>(control)) {
            // Push buttons that already mark a key also land here, as do those with no text, which
            // add nothing.
            taken += MarkedKey(other->text());
        } else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
            taken += MarkedKey(label->text());
        }
    }
    const QStringList marked = MarkAccessKeys(captions, taken);
    // buttons and captions were filled in step, so one index serves both.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(marked[i]);
    }
}
