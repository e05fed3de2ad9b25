#pragma once

// What a screen reader is told about the program's controls, beyond the names the layout tables
// give them.
//
// Two rules hold for every widget of the program, from the moment the application object exists
// (the kit installs them as the application starts, and NameByLabels makes sure of it;
// InstallAccessibleText is idempotent):
//
// - A popup menu (QComboBox) is named by its own name or its label, like every other input; its
//   current choice is its value. Left to themselves, popups on this platform give their current
//   choice as their name ("1", "All Doctors"), so a reader never says what a popup chooses.
// - A description is plain text. A widget whose tooltip is rich text (a long tooltip is given as
//   "<qt>…</qt>" so that it wraps) is described by that tooltip's plain text, kept up to date as
//   the tooltip changes; an accessible description the window sets itself is left alone.
#include <QString>

#include <functional>

class QAbstractButton;
class QAccessibleEvent;
class QWidget;

namespace controls {

void InstallAccessibleText();

// Gives every popup under root its named interface now, for a window asked before it is shown
// (the rule otherwise takes hold as each popup is first polished).
void NamePopupsByLabels(QWidget* root);

// A radio button that its window keeps apart from its partner itself (not auto-exclusive, so
// that neither unchecks the other on its own) is still read as a radio button, not as a check
// box as the toolkit reads a non-exclusive one.
void ReadAsRadioButton(QAbstractButton* button);

// A button that stands for one choice of a set shown together (a day of a month's grid): read
// as selectable, and as selected while SetReadAsSelected says so; pressing it clicks it. Its
// name is its accessible name, else its caption.
void ReadAsChoice(QAbstractButton* button);
// Sets what a reader hears of button's selected state, telling it of a change.
void SetReadAsSelected(QAbstractButton* button, bool selected);

// Tells screen readers of a change the toolkit does not see itself (a focus or a name within a
// control the program draws). A listener, when installed (tests), hears each event first,
// whether or not a reader is running; an empty one removes it.
void TellScreenReaders(QAccessibleEvent& event);
void SetScreenReaderListener(std::function<void(QAccessibleEvent&)> listener);

// The plain text of a tooltip: rich text with its markup taken out and its line breaks kept;
// plain text as it is.
QString PlainTextOf(const QString& tooltip);

} // namespace controls
