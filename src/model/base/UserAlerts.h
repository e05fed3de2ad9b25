#pragma once

#include "base/Color.h"

#include <functional>
#include <optional>
#include <string>

// The model cannot show a message box or sound the beep itself: the user interface installs
// handlers at start-up, tests install fakes. Without a handler both do nothing.
// A message dialog with an action (default), a cancel and an alternate button.
enum class DialogIcon { Note, Caution, Stop, Question };
enum class DialogButton { Action, Cancel, Alternate };
struct MessageDialogRequest {
    DialogIcon icon = DialogIcon::Note;
    std::string message;
    std::string explanation;
    std::string actionCaption;
    // An empty cancel caption is the dialog's standard one.
    std::string cancelCaption;
    bool cancelVisible = true;
    std::string alternateCaption;
    bool alternateVisible = false;
};

struct UserAlertHandlers {
    std::function<void(const std::string&)> showMessage;
    std::function<void()> beep;
};
void SetUserAlertHandlers(UserAlertHandlers handlers);
// The installed handlers, so that work which must not open a dialog can route messages
// elsewhere for a while and put them back.
UserAlertHandlers GetUserAlertHandlers();
// Installs the message dialog; an empty handler removes it.
void SetMessageDialogHandler(std::function<DialogButton(const MessageDialogRequest&)> handler);

// The modal colour dialog: preset to a colour, with a prompt.
struct ColorDialogRequest {
    Color initial;
    std::string prompt;
};
// Installs the colour dialog: it answers the chosen colour, or nullopt when the user cancelled.
// An empty handler removes it.
void SetColorDialogHandler(std::function<std::optional<Color>(const ColorDialogRequest&)> handler);

// Shows text to the user in a message box.
void ShowMessage(const std::string& text);
// Sounds the system beep.
void Beep();
// Shows the dialog modal and gives the pressed button; without a handler, Cancel.
DialogButton AskDialog(const MessageDialogRequest& request);
// Shows the colour dialog preset to color with prompt. True when the user accepted a colour,
// which is then written into color; false (color untouched) when the user cancelled, or without
// a handler.
bool ChooseColor(Color& color, const std::string& prompt);
