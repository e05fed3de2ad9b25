#pragma once

// A window built from a table of controls::Row, checked against that table: every row's control
// is there under its name, in its parent, at its place, with its caption and tooltip; and the
// keyboard focus meets the controls in the order the window gives.
#include "app/NamedControls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace gui {

// Checks each row against the control of its name. content is the parent of the rows without
// one. Captions are compared for group boxes, buttons and labels, but for the labels named in
// written, whose text the window writes (a status line, a count).
inline void ExpectLayout(const NamedControls& window, const QWidget* content,
                         std::span<const controls::Row> rows,
                         std::initializer_list<const char*> written = {}) {
    for (const controls::Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* control = window.Control(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(row.name));
        const QWidget* parent =
            *row.parent == '\0' ? content : window.Control(QString::fromLatin1(row.parent));
        EXPECT_EQ(control->parentWidget(), parent);
        EXPECT_EQ(control->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.tooltip));
        const QString caption = QString::fromUtf8(row.text);
        if (auto* box = qobject_cast<QGroupBox*>(control)) {
            EXPECT_EQ(box->title(), caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), caption);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            const bool writes = std::any_of(written.begin(), written.end(), [&](const char* name) {
                return QLatin1String(name) == QLatin1String(row.name);
            });
            if (!writes) {
                EXPECT_EQ(label->text(), caption);
            }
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
