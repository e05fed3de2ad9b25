/*
 * Sets up a standard menu bar from a table of captions and separator names, with its items
 * numbered and without Font and Size menus, and shares one instance.
 */
#include "menus/AppMenuBar.h"

namespace {

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator0"},
    .clearCaption = "C&lear",
    .editAfterClear = {},
    .helpSeparators = {"UntitledSeparator2", "UntitledSeparator1"},
    .fileFirst = {},
    .fontAndSizeMenus = false};

} // namespace

AppMenuBar::AppMenuBar() : StandardMenuBar(kItems) {
    SetNumbersItems(true);
}

AppMenuBar& AppMenuBar::Instance() {
    static QPointer<AppMenuBar> shared;
    return SharedInstance(shared);
}
