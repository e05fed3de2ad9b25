#include "kit/TextColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double Luminance(const QColor& color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::Text,
                                              QPalette::ButtonText};

// The colour groups an enabled control shows: a disabled one keeps the desktop's dimmed text.
constexpr QPalette::ColorGroup kEnabledGroups[] = {QPalette::Active, QPalette::Inactive};

// Set on a control whose background ShowTextInColor filled, so that it is given back.
const char* const kOwnBackground = "velquinOwnTextBackground";

// The palette of control without the roles in drop, which it inherits again, nor those it
// holds as its parent (or the application) gives them: only the colours set on the control
// itself and not dropped stay its own.
QPalette Without(const QWidget* control, std::initializer_list<QPalette::ColorRole> drop) {
    const QPalette old = control->palette();
    const QPalette inherited = control->parentWidget() ? control->parentWidget()->palette()
                                                       : QApplication::palette(control);
    QPalette fresh;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (std::find(drop.begin(), drop.end(), r) == drop.end() && old.isBrushSet(g, r) &&
                old.brush(g, r) != inherited.brush(g, r)) {
                fresh.setBrush(g, r, old.brush(g, r));
            }
        }
    }
    return fresh;
}

bool IsButton(const QWidget* control) {
    return qobject_cast<const QAbstractButton*>(control);
}

// The role of the background a control's text stands on: a button's face, else the control's
// own fill.
QPalette::ColorRole OwnBackgroundRole(const QWidget* control) {
    return IsButton(control) ? QPalette::Button : QPalette::Window;
}

// The contrast a colour that says something needs against what it stands on: 4.5:1, as for all
// text; on a light background 3:1, where the program's message colours have always shown as
// they are (their light look is kept).
double LeastContrastOn(const QColor& behind) {
    return Luminance(behind) > 0.5 ? 3.0 : 4.5;
}

// A background of its own for a colour: a pale tint of it, else white, else black, whichever
// first carries it at 4.5:1.
QColor OwnBackgroundFor(const QColor& color) {
    const QColor tint =
        QColor::fromRgbF(float(0.9 + 0.1 * color.redF()), float(0.9 + 0.1 * color.greenF()),
                         float(0.9 + 0.1 * color.blueF()));
    for (const QColor& candidate : {tint, QColor(255, 255, 255), QColor(0, 0, 0)}) {
        if (ContrastRatio(color, candidate) >= 4.5) {
            return candidate;
        }
    }
    return TextColorOn(color);
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColorOn(const QColor& background) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void UsePaletteText(QWidget* control) {
    bool fixed = false;
    for (QPalette::ColorRole role : kTextRoles) {
        for (QPalette::ColorGroup group : kEnabledGroups) {
            fixed = fixed || control->palette().isBrushSet(group, role);
        }
    }
    const bool filled = control->property(kOwnBackground).toBool();
    if (!fixed && !filled) {
        return; // unchanged: a new palette would restyle and repaint the control
    }
    if (filled) {
        if (!IsButton(control)) {
            control->setAutoFillBackground(false);
        }
        control->setProperty(kOwnBackground, false);
        control->setPalette(Without(control, {QPalette::WindowText, QPalette::Text,
                                              QPalette::ButtonText, OwnBackgroundRole(control)}));
    } else {
        control->setPalette(
            Without(control, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}));
    }
}

void ShowTextInColor(QWidget* control, const QColor& color) {
    const bool filled = control->property(kOwnBackground).toBool();
    const QPalette::ColorRole backgroundRole = OwnBackgroundRole(control);
    // What the text stands on without a background of its own.
    QColor behind;
    if (IsButton(control)) {
        behind = filled && control->parentWidget()
                     ? control->parentWidget()->palette().color(QPalette::Button)
                     : control->palette().color(QPalette::Button);
    } else if (control->autoFillBackground() && !filled) {
        behind = control->palette().color(control->backgroundRole());
    } else if (const QWidget* parent = control->parentWidget()) {
        behind = parent->palette().color(parent->backgroundRole());
    } else {
        behind = control->palette().color(QPalette::Window);
    }
    const bool needsOwn = ContrastRatio(color, behind) < LeastContrastOn(behind);
    const QColor own = needsOwn ? OwnBackgroundFor(color) : QColor();

    QPalette palette = control->palette();
    bool same = filled == needsOwn && (!needsOwn || palette.color(backgroundRole) == own);
    for (QPalette::ColorGroup group : kEnabledGroups) {
        for (QPalette::ColorRole role : kTextRoles) {
            same = same && palette.isBrushSet(group, role) && palette.color(group, role) == color;
        }
    }
    if (same) {
        return; // unchanged
    }
    if (filled && !needsOwn) {
        palette = Without(control, {backgroundRole});
        if (!IsButton(control)) {
            control->setAutoFillBackground(false);
        }
    }
    for (QPalette::ColorGroup group : kEnabledGroups) {
        for (QPalette::ColorRole role : kTextRoles) {
            palette.setColor(group, role, color);
        }
    }
    if (needsOwn) {
        palette.setColor(backgroundRole, own);
        if (!IsButton(control)) {
            control->setAutoFillBackground(true);
        }
    }
    control->setProperty(kOwnBackground, needsOwn);
    control->setPalette(palette);
}

void SetFieldBackground(QWidget* field, const QColor& background, QColor text) {
    if (!text.isValid()) {
        text = TextColorOn(background);
    }
    QPalette palette = field->palette();
    if (palette.isBrushSet(QPalette::Active, QPalette::Base) &&
        palette.isBrushSet(QPalette::Active, QPalette::Text) &&
        palette.color(QPalette::Base) == background && palette.color(QPalette::Text) == text) {
        return; // unchanged
    }
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    field->setPalette(palette);
}

void UsePaletteField(QWidget* field) {
    const QPalette palette = field->palette();
    bool fixed = false;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::Base}) {
        for (QPalette::ColorGroup group : kEnabledGroups) {
            fixed = fixed || palette.isBrushSet(group, role);
        }
    }
    if (fixed) {
        field->setPalette(Without(field, {QPalette::Text, QPalette::WindowText, QPalette::Base}));
    }
}

void ShowModelTextColor(QWidget* control, const QColor& color) {
    if (color.rgb() == QColor(0, 0, 0).rgb()) {
        UsePaletteText(control);
    } else {
        ShowTextInColor(control, color);
    }
}
