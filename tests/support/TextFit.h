/*
 * Finds texts that are wider or taller than the room they have, and numbers that are not painted
 * from their first digit. CutTexts walks the visible descendants of a window and hands each to
 * CutTextsOf, which takes the first branch whose type matches and compares font metrics with the
 * room the style gives. A widget of no standard kind is instead rendered into a MeasuringDevice,
 * whose engine notes the texts that leave its width. NumbersShownWrong renders number fields into
 * a StartDevice and looks at where the painted text begins. Results are lists of readable lines,
 * and an empty list means nothing was found.
 */
#pragma once

// Whether every text a window shows fits the box it is shown in: the captions of labels,
// buttons, check boxes, radio buttons and group boxes, the texts of fields and of every row of a
// popup menu, the cells and headings of lists, and the texts painted on the window's own
// canvases. Each text is measured with the font it is drawn in, against the room the style
// leaves it in its control.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace gui {

namespace textfit {

inline QString Caption(QString text) {
    // An access key's mark is not drawn; "&&" draws one ampersand.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The pairs have to be set aside before the single marks go: "Save && &Quit" becomes "Save
    // \x01 &Quit", then "Save \x01 Quit", then "Save & Quit". Removing marks first would lose the
    // ampersand that is drawn.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    // Measured line by line, because horizontalAdvance takes its text as one line and would add
    // the widths of all lines together. Empty text gives 0.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

inline QString Where(const QWidget* widget) {
    QStringList path;
    // Climbs from the widget to just below its window, putting each name in front, so the path
    // reads from the outside in. Unnamed widgets are left out, and the path is empty when none has
    // a name.
    for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
        if (!up->objectName().isEmpty()) {
            path.prepend(up->objectName());
        }
    }
    return path.join(QLatin1Char('/'));
}

inline QString Cut(const QWidget* widget, const QString& text, int needs, int has) {
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
        .arg(Where(widget), text)
        .arg(needs)
        .arg(has);
}

// A paint engine that draws nothing but the texts its kind looks at: every other drawing call
// is dropped.
class TextOnlyEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating some of them. Text then arrives
    // untransformed, with the transform reported through updateState, so a subclass that needs
    // device positions has to map them itself.
    TextOnlyEngine() : QPaintEngine(AllFeatures) {}
    // QPainter gives up painting when this returns false, so it must succeed although there is
    // nothing to prepare.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    Type type() const override { return User; }
};

// A paint engine that measures each text drawn through it against the device's width.
class MeasuringEngine : public TextOnlyEngine {
public:
    explicit MeasuringEngine(QRect bounds) : bounds_(bounds) {}
    void updateState(const QPaintEngineState& state) override {
        // The flags name what changed since the last call. The transform is kept between calls
        // because drawTextItem needs the one in force when the text is drawn, and it may have been
        // set many calls earlier.
        if (state.state() & DirtyTransform) {
            transform_ = state.transform();
        }
        if (state.state() & DirtyFont) {
            font_ = state.font();
        }
        if (state.state() & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
            clipped_ = state.isClipEnabled();
        }
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        // Blank runs leave nothing to see, so they may reach over the edge.
        if (text.trimmed().isEmpty()) {
            return;
        }
        const QFontMetricsF metrics(item.font());
        // The point given is the start of the baseline, so the top of the run lies one ascent
        // above it. The whole box is then mapped, which brings shifts, scaling and rotation into
        // device pixels.
        const QRectF run(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                         metrics.height());
        const QRectF at = transform_.mapRect(run);
        // A pixel of the last glyph's side bearing may reach past the edge.
        if (at.left() < bounds_.left() - 1 || at.right() > bounds_.right() + 2) {
            cuts.append(QStringLiteral("\"%1\" drawn over %2..%3, the canvas is %4 px wide")
                            .arg(text)
                            .arg(qRound(at.left()))
                            .arg(qRound(at.right()))
                            .arg(bounds_.width()));
        }
    }

    // Grows over everything drawn through this engine, so a fresh engine is needed for each widget
    // measured.
    QStringList cuts;

private:
    QRect bounds_;
    QTransform transform_;
    QFont font_;
    bool clipped_ = false;
};

// The metrics of a measuring surface of size pixels at dpi and a pixel ratio of 1.
inline int SurfaceMetric(QPaintDevice::PaintDeviceMetric metric, QSize size, int dpi,
                         qreal ratioScale) {
    switch (metric) {
    case QPaintDevice::PdmWidth:
        return size.width();
    case QPaintDevice::PdmHeight:
        return size.height();
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
        // Logical and physical resolution are the same value, taken by the callers from the
        // widget, so that fonts given in points come out at the size they have on the widget.
        return dpi;
    case QPaintDevice::PdmDepth:
        return 32;
    case QPaintDevice::PdmNumColors:
        return 0x7fffffff;
    case QPaintDevice::PdmDevicePixelRatio:
        return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
        // Qt divides this metric by devicePixelRatioFScale() to get the fractional ratio, so
        // returning the scale itself stands for a ratio of exactly 1.
        return int(ratioScale);
    case QPaintDevice::PdmWidthMM:
        // An inch is 25.4 mm, written as 254 / 10 to stay in integers: 960 px at 96 dpi give 960 *
        // 254 / 960 = 254 mm. A dpi of 0 would divide by zero.
        return size.width() * 254 / (10 * dpi);
    case QPaintDevice::PdmHeightMM:
        return size.height() * 254 / (10 * dpi);
    default:
        return 0;
    }
}

// A paint device with no pixels behind it. It reports the widget's size and resolution to the
// painter, and the engine it owns is bounded by the same size, so positions and limits share one
// coordinate system starting at 0,0.
class MeasuringDevice : public QPaintDevice {
public:
    MeasuringDevice(QSize size, int dpi)
        : size_(size), dpi_(dpi), engine_(std::make_unique<MeasuringEngine>(QRect({}, size))) {}
    QPaintEngine* paintEngine() const override { return engine_.get(); }
    // Complete only once rendering into the device has returned.
    QStringList Cuts() const { return engine_->cuts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        return SurfaceMetric(metric, size_, dpi_, devicePixelRatioFScale());
    }

private:
    QSize size_;
    int dpi_;
    std::unique_ptr<MeasuringEngine> engine_;
};

// Decides which widgets CutTextsOf leaves unrendered. QFrame is in the list, so a canvas derived
// from QFrame counts as standard too and its painted texts are not measured. The classes tested by
// name also match their subclasses.
inline bool IsStandardControl(const QWidget* widget) {
    // A scroll area's viewport shows a part of what scrolls; its cells are measured as cells.
    if (qobject_cast<const QAbstractScrollArea*>(widget->parentWidget())) {
        return true;
    }
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QFrame*>(widget) || widget->inherits("QScrollBar") ||
           widget->inherits("QAbstractSpinBox") || widget->inherits("QMenuBar") ||
           widget->inherits("QTabBar") || widget->inherits("QSplitterHandle");
}

} // namespace textfit

// The texts of control that do not fit their box, one line each; control's children are not
// looked at.
inline QStringList CutTextsOf(QWidget* control) {
    using namespace textfit;
    // Every branch returns by itself, so a control is measured in one way only, and the canvas
    // case at the end is reached just by what matched none of the types above.
    QStringList cuts;
    const QFontMetrics metrics(control->font());
    QStyle* style = control->style();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QString text = label->text();
        // Rich text is left out because plain metrics would count its tags as visible characters.
        // A label set to PlainText is measured even if its text looks like markup, since it shows
        // the tags as they are.
        if (text.trimmed().isEmpty() || !label->pixmap().isNull() ||
            (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text))) {
            return cuts;
        }
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (label->wordWrap()) {
            // A wrapped label adapts its lines to its width, so height is what can run out. The
            // label itself says how tall it would be at its present width: if that is 48 px and it
            // has 32, the last lines are cut.
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height()) {
                cuts.append(QStringLiteral("%1 \"%2\" wraps to %3 px, has %4 px of height")
                                .arg(Where(label), text)
                                .arg(needs)
                                .arg(label->height()));
            }
            return cuts;
        }
        // An indent that was not set is -1, which must not make the text seem a pixel narrower.
        const int indent = std::max(label->indent(), 0);
        // A label treats "&" as an access key's mark only when it has a buddy; without one the
        // character is drawn and has to be measured.
        const int needs = WidestLine(metrics, label->buddy() ? Caption(text) : text) + indent;
        if (needs > room.width()) {
            cuts.append(Cut(label, text, needs, room.width()));
        }
        return cuts;
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        // The style takes the indicator and its spacing off the widget's rectangle, so what
        // remains is the caption's room alone.
        const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        const int needs = WidestLine(metrics, Caption(check->text()));
        if (!check->text().isEmpty() && needs > room.width()) {
            cuts.append(Cut(check, check->text(), needs, room.width()));
        }
        return cuts;
    }
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        // As for check boxes, but with the radio button's own element, because a style may give
        // the two indicators different sizes.
        const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        const int needs = WidestLine(metrics, Caption(radio->text()));
        if (!radio->text().isEmpty() && needs > room.width()) {
            cuts.append(Cut(radio, radio->text(), needs, room.width()));
        }
        return cuts;
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (button->text().isEmpty()) {
            return cuts;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needs = WidestLine(metrics, Caption(button->text()));
        if (!button->icon().isNull()) {
            // The icon shares the contents rectangle with the caption, so its width and a 4 px gap
            // are added: a 60 px caption with a 16 px icon needs 80.
            needs += button->iconSize().width() + 4;
        }
        if (needs > room.width()) {
            cuts.append(Cut(button, button->text(), needs, room.width()));
        }
        return cuts;
    }
    if (auto* tool = qobject_cast<QToolButton*>(control)) {
        // An icon-only button keeps a text that it does not draw, so there is nothing to be cut.
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            return cuts;
        }
        // The style's own measure of a tool button: its caption, its picture and its margins.
        const int needs = tool->sizeHint().width();
        if (needs > tool->width()) {
            cuts.append(Cut(tool, tool->text(), needs, tool->width()));
        }
        return cuts;
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        // The other echo modes show no text or masking characters, whose width is not that of
        // text().
        if (field->text().isEmpty() || field->echoMode() != QLineEdit::Normal) {
            return cuts;
        }
        QStyleOptionFrame option;
        option.initFrom(field);
        // initFrom copies only what any QWidget has. The frame width must be filled in by hand, or
        // the style would work out the contents without it.
        option.lineWidth = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                   &option, field)
                                             : 0;
        QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, field);
        const QMargins margins = field->textMargins();
        room = room.marginsRemoved(margins);
        // With 100 px left after the text margins the text has 96, so one of 97 px is reported.
        const int has = room.width() - 2 * 2; // the field's own margin on each side
        const int needs = metrics.horizontalAdvance(field->text());
        if (needs > has) {
            cuts.append(Cut(field, field->text(), needs, has));
        }
        return cuts;
    }
    if (auto* menu = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(menu);
        // The style uses these two to place the edit field, so they have to match the real control
        // before the rectangle is asked for.
        option.editable = menu->isEditable();
        option.frame = menu->hasFrame();
        const QRect room =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, menu);
        const int has = room.width() - 2;
        // All rows are measured and not just the current one, since each may be chosen later and
        // must then fit the closed box. One control can therefore give several lines.
        for (int row = 0; row < menu->count(); ++row) {
            const QString text = menu->itemText(row);
            int needs = metrics.horizontalAdvance(text);
            if (!menu->itemIcon(row).isNull()) {
                needs += menu->iconSize().width() + 4;
            }
            if (needs > has) {
                cuts.append(Cut(menu, text, needs, has));
            }
        }
        return cuts;
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        if (group->title().isEmpty()) {
            return cuts;
        }
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const int needs = WidestLine(metrics, Caption(group->title()));
        // The label's rectangle can reach past the group, so its width alone may promise too much.
        // A label 120 px wide starting at 10 in a group 100 px wide has min(120, 90) = 90 px.
        const int has = std::min(label.width(), group->width() - std::max(label.left(), 0));
        if (needs > has) {
            cuts.append(Cut(group, group->title(), needs, has));
        }
        return cuts;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        const QAbstractItemModel* model = view->model();
        if (!model) {
            return cuts;
        }
        const int margin = (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // At most 200 rows are measured, which bounds the time for a long list; rows after them go
        // unchecked. Only rows directly below the view's root index are counted, so the children
        // of tree items are not visited.
        const int rows = std::min(model->rowCount(view->rootIndex()), 200);
        const int columns = model->columnCount(view->rootIndex());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect cell = view->visualRect(index);
                // An empty rectangle means the view gives the cell no place to show, so its text
                // cannot be called cut.
                if (text.trimmed().isEmpty() || cell.isEmpty()) {
                    continue;
                }
                QFont font = view->font();
                if (const QVariant role = index.data(Qt::FontRole); role.canConvert<QFont>()) {
                    // Resolving keeps what the item's font sets itself and takes the rest from the
                    // view, so an item that only asks for bold is measured in bold at the view's
                    // size.
                    font = qvariant_cast<QFont>(role).resolve(font);
                }
                int needs = WidestLine(QFontMetrics(font), text) + margin;
                // A valid check state means a check box is drawn beside the text. With an 80 px
                // text, a margin of 3 and a 16 px indicator the cell needs 80 + 3 + 16 + 3 = 102
                // px.
                if (index.data(Qt::CheckStateRole).isValid()) {
                    needs += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + margin;
                }
                if (needs > cell.width()) {
                    cuts.append(QStringLiteral("%1 row %2 column %3 \"%4\" needs %5 px, has %6")
                                    .arg(Where(view))
                                    .arg(row)
                                    .arg(column)
                                    .arg(text)
                                    .arg(needs)
                                    .arg(cell.width()));
                }
            }
        }
        return cuts;
    }
    if (auto* header = qobject_cast<QHeaderView*>(control)) {
        if (header->orientation() != Qt::Horizontal || !header->model()) {
            return cuts;
        }
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0) {
                continue;
            }
            const QString text =
                header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) {
                continue;
            }
            QFont font = header->font();
            if (const QVariant role =
                    header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
                role.canConvert<QFont>()) {
                font = qvariant_cast<QFont>(role).resolve(font);
            }
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const int needs = WidestLine(QFontMetrics(font), text) + 2 * margin;
            if (needs > header->sectionSize(section)) {
                cuts.append(QStringLiteral("%1 heading %2 \"%3\" needs %4 px, has %5")
                                .arg(Where(header->parentWidget()))
                                .arg(section)
                                .arg(text)
                                .arg(needs)
                                .arg(header->sectionSize(section)));
            }
        }
        return cuts;
    }
    // This attribute is set only while the widget is really shown, which is stricter than the
    // isVisibleTo test in CutTexts. In a window that has not been shown the standard controls are
    // still measured, but canvases are passed over.
    if (!IsStandardControl(control) && control->testAttribute(Qt::WA_WState_Visible) &&
        !control->size().isEmpty()) {
        // A canvas of the program's own: its painted texts, measured as it paints them.
        MeasuringDevice device(control->size(), control->logicalDpiX());
        // The empty flags leave DrawChildren out, so only the canvas's own painting is measured.
        // Its children would otherwise be reported under the canvas's name, and again when
        // CutTexts comes to them.
        control->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        for (const QString& cut : device.Cuts()) {
            cuts.append(Where(control) + QLatin1Char(' ') + cut);
        }
    }
    return cuts;
}

namespace textfit {

// A paint engine that keeps where each text drawn through it starts, before any clipping.
class StartEngine : public TextOnlyEngine {
public:
    void updateState(const QPaintEngineState& state) override {
        // Kept for the same reason as in MeasuringEngine: a field may shift the painter before it
        // draws, and the start has to be known in the field's pixels.
        if (state.state() & DirtyTransform) {
            transform_ = state.transform();
        }
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        if (!item.text().trimmed().isEmpty()) {
            runs.push_back({item.text(), transform_.map(p).x()});
        }
    }

    // One drawn text and the x at which it starts, in device pixels; it is negative when the text
    // begins left of the widget.
    struct Run {
        QString text;
        qreal left;
    };
    std::vector<Run> runs;

private:
    QTransform transform_;
};

class StartDevice : public QPaintDevice {
public:
    StartDevice(QSize size, int dpi) : size_(size), dpi_(dpi) {}
    // paintEngine() is const but has to hand out an engine that painting can change, which is why
    // the member is mutable.
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable StartEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        return SurfaceMetric(metric, size_, dpi_, devicePixelRatioFScale());
    }

private:
    QSize size_;
    int dpi_;
};

inline bool IsNumber(const QString& text) {
    // After an optional sign the first character must be a digit, and then only digits, points,
    // commas and spaces may follow. "-12,5" and "1 234.5" match; "12 mm", ".5" and an empty text
    // do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9][0-9.,\\s]*$"));
    return number.match(text).hasMatch();
}

} // namespace textfit

// How a field that holds a number paints it: empty when the painted text is the field's whole
// text, begun inside the field's box (its leading digits shown); otherwise what was painted.
inline QString NumberShownWrong(QLineEdit* field) {
    using namespace textfit;
    // The field is really rendered because its scroll position is not to be had from its text or
    // its size; it shows only in where the text is drawn.
    StartDevice device(field->size(), field->logicalDpiX());
    field->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    // The field's own text, and any the program paints over it (a kept copy of the same text).
    QString painted;
    // One run has to equal the complete text. Pieces that only add up to it do not count, though
    // they are joined in painted for the message. A field that paints nothing is reported as well.
    bool whole = false;
    // Starts at the field's right edge and moves to the leftmost run, so that any copy painted too
    // far left decides the result.
    qreal left = field->width();
    for (const StartEngine::Run& run : device.engine.runs) {
        painted += run.text;
        whole = whole || run.text == field->text();
        left = std::min(left, run.left);
    }
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect room = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    if (!whole) {
        return QStringLiteral("%1 holds \"%2\" and paints \"%3\"")
            .arg(Where(field), field->text(), painted);
    }
    // A line edit scrolls to keep its cursor in view, which can push the start of a long number
    // out on the left. With the box at x 3, a text starting at -20 is reported, while one starting
    // at 2 passes.
    if (left < room.left() - 1) {
        return QStringLiteral("%1 \"%2\" is painted from x %3, left of its box at %4: its "
                              "leading digits are scrolled out")
            .arg(Where(field), field->text())
            .arg(qRound(left))
            .arg(room.left());
    }
    return {};
}

// The visible fields of window holding a number that do not paint it from its start.
inline QStringList NumbersShownWrong(QWidget* window) {
    QStringList wrong;
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        // findChildren goes through all levels and also returns fields inside dialogs that are
        // children of the window. Comparing window() leaves those to a call for the dialog itself.
        // IsNumber also keeps empty fields out, which NumberShownWrong would report as not
        // painted.
        if (!field->isVisibleTo(window) || field->window() != window ||
            field->echoMode() != QLineEdit::Normal || !textfit::IsNumber(field->text())) {
            continue;
        }
        if (const QString shown = NumberShownWrong(field); !shown.isEmpty()) {
            wrong.append(shown);
        }
    }
    return wrong;
}

// The texts of every visible control of window that do not fit their boxes.
inline QStringList CutTexts(QWidget* window) {
    QStringList cuts;
    // Parts inside compound controls, such as the line edit of a spin box, are found here too and
    // measured as controls of their own. The window itself is not among its children, so text
    // painted directly on it is not looked at.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so pages that are
        // hidden at the moment are passed over and need a call of their own once they are shown.
        if (!control->isVisibleTo(window) || control->window() != window) {
            continue;
        }
        cuts += CutTextsOf(control);
    }
    return cuts;
}

} // namespace gui
