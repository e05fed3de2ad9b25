/*
 * Fills in the standard menu layout with its own captions and adds a copy command with a shortcut
 * to the Edit menu.
 */
#include "menus/ESCMenuBar.h"

namespace {

// The separator comes first, so the copy command stands apart from the standard Edit items before
// it.
const StandardMenuBar::Entry kEditAfterClear[] = {
    {"UntitledSeparator0", "-", nullptr},
    {"EditCopyCourse", "Copy &ESC", "Ctrl+Shift+C"},
};

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print ESC Results...",
    .fileSeparators = {"UntitledSeparator1", "UntitledSeparator"},
    .clearCaption = "&Delete",
    .editAfterClear = kEditAfterClear,
    .helpSeparators = {"UntitledSeparator2", "UntitledSeparator3"}};

} // namespace

ESCMenuBar::ESCMenuBar() : StandardMenuBar(kItems) {}

ESCMenuBar& ESCMenuBar::Instance() {
    static QPointer<ESCMenuBar> shared;
    return SharedInstance(shared);
}
