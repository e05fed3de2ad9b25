#pragma once

// The layout test of a window built from a table of controls::Row: every row's control exists
// under its name, in its parent, at its place, with its caption, tooltip and font, registered in
// table order; and the keyboard focus meets the controls in the order the window gives. Header
// only; a window test calls it once its window is made and not yet resized.
#include "kit/NamedControls.h"
#include "kit/WindowFonts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace gui {

// The caption a row's control shows: a label's, field's or button's text, a group box's title,
// a popup's rows separated by '\n'; nothing for a custom control.
inline QString CaptionOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        // The caption as shown: a dialog button's access-key mark is no part of it.
        QString shown = button->text();
        shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        return shown;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    if (const auto* menu = qobject_cast<const QComboBox*>(control)) {
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i) {
            rows << menu->itemText(i);
        }
        return rows.join(QLatin1Char('\n'));
    }
    return {};
}

// Whether control is of the kind a row names (any widget for a custom row).
inline bool IsKind(const QWidget* control, controls::Kind kind) {
    switch (kind) {
    case controls::Kind::GroupBox:
        return qobject_cast<const QGroupBox*>(control);
    case controls::Kind::Label:
        return qobject_cast<const QLabel*>(control);
    case controls::Kind::TextField:
        return qobject_cast<const QLineEdit*>(control);
    case controls::Kind::PushButton:
        return qobject_cast<const QPushButton*>(control);
    case controls::Kind::PopupMenu:
        return qobject_cast<const QComboBox*>(control);
    case controls::Kind::CheckBox:
        return qobject_cast<const QCheckBox*>(control);
    case controls::Kind::RadioButton:
        return qobject_cast<const QRadioButton*>(control);
    case controls::Kind::Separator: {
        const auto* line = qobject_cast<const QFrame*>(control);
        return line && line->frameShadow() == QFrame::Sunken &&
               line->frameShape() ==
                   (control->width() >= control->height() ? QFrame::HLine : QFrame::VLine);
    }
    case controls::Kind::Custom:
        return true;
    }
    return false;
}

// content: the widget the rows without a parent are placed in. written: the controls whose text
// or type size the window sets from the program's state (a field's value, a label of the
// estimate, a caption shrunk to fit), whose caption and font are therefore not the row's.
inline void ExpectControlsOfRows(const NamedControls& window, const QWidget* content,
                                 std::span<const controls::Row> rows,
                                 std::initializer_list<const char*> written = {}) {
    ASSERT_EQ(window.ControlCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const controls::Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const QWidget* control = window.Control(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(window.Controls()[i], control);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(row.name));
        EXPECT_TRUE(IsKind(control, row.kind));
        const QWidget* parent =
            *row.parent != '\0' ? window.Control(QString::fromLatin1(row.parent)) : content;
        EXPECT_EQ(control->parentWidget(), parent);
        EXPECT_EQ(control->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.tooltip));
        const bool shown = std::none_of(written.begin(), written.end(), [&](const char* name) {
            return std::strcmp(name, row.name) == 0;
        });
        // A popup without rows and a field without text in the table are filled by the window.
        const bool filled =
            (row.kind == controls::Kind::PopupMenu || row.kind == controls::Kind::TextField) &&
            *row.text == '\0';
        const bool captioned = row.kind != controls::Kind::Custom && !filled;
        if (shown && captioned) {
            EXPECT_EQ(CaptionOf(control), QString::fromUtf8(row.text));
        }
        if (row.kind == controls::Kind::Label) {
            EXPECT_EQ(qobject_cast<const QLabel*>(control)->textFormat(), Qt::PlainText);
        }
        if (shown && row.fontPoints != controls::kPlatformFont) {
            switch (row.face) {
            case controls::Face::Pixels:
                EXPECT_EQ(control->font().pixelSize(), row.fontPoints);
                EXPECT_EQ(control->font().family(), parent->font().family());
                break;
            case controls::Face::System:
                EXPECT_EQ(control->font().pointSize(), SystemFont(row.fontPoints).pointSize());
                EXPECT_EQ(control->font().family(), SystemFont(row.fontPoints).family());
                break;
            case controls::Face::General:
                EXPECT_EQ(control->font().pointSize(), row.fontPoints);
                EXPECT_EQ(control->font().family(), GeneralFont(row.fontPoints).family());
                break;
            }
            EXPECT_EQ(control->font().bold(), row.bold);
        }
    }
}

// The names of order in the order the keyboard focus chain of window meets them, from the
// first name of order on.
inline std::vector<std::string> FocusOrder(const QWidget* window,
                                           std::span<const char* const> order) {
    std::vector<std::string> met;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        const std::string name = w->objectName().toStdString();
        if (std::find(order.begin(), order.end(), name) != order.end() &&
            std::find(met.begin(), met.end(), name) == met.end()) {
            met.push_back(name);
        }
    }
    if (!order.empty()) {
        const auto first = std::find(met.begin(), met.end(), std::string(order.front()));
        std::rotate(met.begin(), first, met.end());
    }
    return met;
}

} // namespace gui
