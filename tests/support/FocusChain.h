#pragma once

// What a walk of the Tab key through a window found wrong: a control met twice, a control that
// takes the focus by Tab and was never met, Shift+Tab not going back the same way, and a step
// that goes back up the window or leftwards along a line (reading order is line by line from the
// top, left to right; the controls of a group follow one another at the group's place). Header
// only; a window's test walks it with gui::TabChain and expects no problem.
#include "GuiInput.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace gui {

inline QString NameOf(const QWidget* control) {
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

inline QStringList NamesOf(const std::vector<QWidget*>& chain) {
    QStringList names;
    for (const QWidget* control : chain) {
        names << NameOf(control);
    }
    return names;
}

// The ancestor of control (or control itself) whose parent is ancestor.
inline const QWidget* ChildTowards(const QWidget* ancestor, const QWidget* control) {
    while (control && control->parentWidget() != ancestor) {
        control = control->parentWidget();
    }
    return control;
}

// Whether reading reaches b before a: b lies wholly above a, or beside it on its line and wholly
// to its left. Both are compared at the level where their parents part.
inline bool ReadBefore(const QWidget* a, const QWidget* b) {
    const QWidget* common = a->parentWidget();
    while (common && !common->isAncestorOf(b)) {
        common = common->parentWidget();
    }
    if (!common) {
        return false;
    }
    const QRect ra = ChildTowards(common, a)->geometry();
    const QRect rb = ChildTowards(common, b)->geometry();
    if (rb.bottom() < ra.top()) {
        return true;
    }
    const bool sameLine = rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom() &&
                          ra.center().y() >= rb.top() && ra.center().y() <= rb.bottom();
    return sameLine && rb.right() < ra.left();
}

// Every control of window that Tab can reach now: shown, enabled, taking the focus by Tab.
inline std::vector<QWidget*> TabStops(const QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() == window && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy()) {
            stops.push_back(control);
        }
    }
    return stops;
}

// The problems of the Tab walk forward and the Shift+Tab walk back from the same control.
inline QStringList FocusChainProblems(QWidget* window, const std::vector<QWidget*>& forward,
                                      const std::vector<QWidget*>& backward) {
    QStringList problems;
    // Going round, the focus goes back up once: from the window's last control to its first.
    QStringList backwards;
    for (std::size_t i = 0; i < forward.size(); ++i) {
        if (std::count(forward.begin(), forward.end(), forward[i]) > 1) {
            problems << "met twice: " + NameOf(forward[i]);
            break;
        }
        QWidget* next = forward[(i + 1) % forward.size()];
        if (forward.size() > 1 && ReadBefore(forward[i], next)) {
            backwards << "out of reading order: " + NameOf(forward[i]) + " -> " + NameOf(next);
        }
    }
    if (backwards.size() > 1) {
        problems << backwards;
    }
    for (QWidget* stop : TabStops(window)) {
        if (std::find(forward.begin(), forward.end(), stop) == forward.end()) {
            problems << "never met: " + NameOf(stop);
        }
    }
    std::vector<QWidget*> back(forward.begin(), forward.end());
    if (!back.empty()) {
        std::reverse(back.begin() + 1, back.end());
    }
    if (back != backward) {
        problems << "Shift+Tab goes another way: " + NamesOf(backward).join(QLatin1Char(' '));
    }
    return problems;
}

// Walks window forward with Tab from its first control, then back with Shift+Tab, and returns
// the forward walk; problems receives what was wrong.
inline std::vector<QWidget*> WalkFocusChain(QWidget* window, QStringList& problems) {
    std::vector<QWidget*> forward = TabChain(window);
    std::vector<QWidget*> backward = TabChain(window, true);
    problems = FocusChainProblems(window, forward, backward);
    return forward;
}

} // namespace gui
