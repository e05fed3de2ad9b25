#pragma once

// The one way a window exposes its controls: by the names of its layout table.
//
// A window lays its controls out from one table (one row per control: name, kind, parent,
// rectangle, caption, tooltip, font), the form of the "Plot Settings" and preferences dialogs.
// Building the table registers every control under its row's name; the window's own code and
// its tests reach a control through that name (`Control<QLineEdit>("AltTitle")`), so a control
// has one name and one place where it is made. Controls of kinds the table cannot build (a
// canvas, a list box of the program's own) are made by the window's factory and registered the
// same way.
#include <QHash>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace controls {

enum class Kind : uint8_t {
    GroupBox,
    Label,
    TextField,
    PushButton,
    PopupMenu, // the rows of `text`, separated by '\n'
    CheckBox,
    RadioButton,
    Separator, // a sunken line: across the row when it is wider than tall, else upright
    Custom,    // made by the window's factory
};

enum class Align : uint8_t { Left, Centre, Right };

// The font a row's size is of.
enum class Face : uint8_t {
    General, // the layout font (LayoutFont in kit/WindowFonts.h) at fontPoints points
    System,  // the fixed layouts' "System" font (SystemFont in app/WindowFonts.h), drawn a size
             // smaller on Linux
    Pixels,  // the parent's font at fontPoints pixels (a dialog laid out in pixels)
};

// Font size meaning "the platform's default font".
inline constexpr int kPlatformFont = 0;

struct Row {
    const char* name = "";
    Kind kind = Kind::Label;
    const char* parent = ""; // "" for the window's content; else an earlier row's name
    int left = 0;            // pixels, in the parent's coordinates
    int top = 0;
    int width = 0;
    int height = 0;
    const char* text = ""; // caption, text, or a popup's rows separated by '\n' (UTF-8)
    const char* tooltip = "";
    int fontPoints = 12; // the face's font at this size; kPlatformFont: untouched
    Align align = Align::Left;
    bool bold = false;
    Face face = Face::General;
    bool wrap = false; // a label's text wraps at its width and starts at the top
    // The control's name for screen readers, where neither a label beside it nor its tooltip
    // says what it is (a list); "" leaves it to NameByLabels.
    const char* accessibleName = "";
};

// The row of name in rows, or nullptr.
const Row* RowOf(std::span<const Row> rows, const char* name);

// Chains the Tab key through every control under root that takes the focus by Tab, in reading
// order: line by line from the top, left to right along a line. A control is on the line of the
// topmost control whose height spans its middle. A container (a group box, a panel) is read
// whole at its own place, so its controls follow one another. A control that takes the focus
// itself is one stop: its own parts (a list's header, a popup's field) are left to it, and a
// list is left by Tab rather than gone through cell by cell. Other windows under root are not
// entered.
void ChainInReadingOrder(QWidget* root);
// The controls ChainInReadingOrder chains, in that order.
std::vector<QWidget*> ReadingOrder(QWidget* root);

// Makes the checked button of each set of radio buttons under root (the auto-exclusive buttons
// of one parent, or a button group) the set's one Tab stop, now and whenever the user or the
// program checks another; the arrow keys move within the set. In a set with no button checked
// the stop is the button that last had the focus, as the toolkit has it.
void TabToCheckedRadioButtons(QWidget* root);

// Gives every input control under root that has no name of its own for screen readers (a text
// field, popup menu, list, or a button without a caption) its label as buddy: the nearest label
// of its parent to its left on its line, else the one just above it. A label that already has a
// buddy, has no text or marks an access key is not taken. A list, which a reader knows only by
// the name it is given, is given its label's text. A control with no such label is named by its
// tooltip, where it has a plain one. Step arrows (UpDownArrows) are named after the field on
// their left ("Step up Total dose (cGy)"). The popups' names and the plain descriptions are the
// rules of AccessibleText.h.
void NameByLabels(QWidget* root);

// The control of a Custom row that is a command button with a picture (a resource of Pictures)
// beside its caption, row.text, or its caption alone when picture is empty. It is a Tab stop
// that acts on Space, and on Enter once FieldInput::Button wires it; a click leaves the focus
// where it was.
QToolButton* MakePictureButton(const Row& row, const QString& picture, QWidget* parent);

} // namespace controls

class NamedControls {
public:
    // Makes a control of a Custom row, parented to parent; it must return a new widget.
    using Factory = std::function<QWidget*(const controls::Row& row, QWidget* parent)>;

    explicit NamedControls(const char* owner) : owner_(owner) {}
    NamedControls(const NamedControls&) = delete;
    NamedControls& operator=(const NamedControls&) = delete;

    // The control registered under name, or nullptr.
    QWidget* Control(const QString& name) const;
    template <class T> T* Control(const char* name) const {
        return qobject_cast<T*>(Control(QString::fromLatin1(name)));
    }
    // Every registered control, in the order it was made.
    const std::vector<QWidget*>& Controls() const { return order_; }
    int ControlCount() const { return static_cast<int>(order_.size()); }

protected:
    // Makes every row's control in table order under content (a row's parent row must come
    // before it), names it, places it, gives it its caption, tooltip and font, and registers it.
    // Labels show their text as plain text; push buttons are never default buttons; Tab reaches
    // a set of radio buttons at its checked button (controls::TabToCheckedRadioButtons). Throws
    // std::logic_error for a duplicate name, an unknown parent or a Custom row without a factory.
    void BuildControls(QWidget* content, std::span<const controls::Row> rows,
                       const Factory& custom = {});
    // Registers a control made by hand under its object name.
    void Register(QWidget* control);
    // The control of that name and kind; throws std::logic_error naming the window and the
    // control when there is none, which is a fault of the table, never of the user.
    template <class T> T* Get(const char* name) const {
        T* control = Control<T>(name);
        if (!control) {
            throw std::logic_error(std::string(owner_) + " has no control " + name +
                                   " of the expected kind");
        }
        return control;
    }

private:
    const char* owner_;
    QHash<QString, QWidget*> byName_;
    std::vector<QWidget*> order_;
};
