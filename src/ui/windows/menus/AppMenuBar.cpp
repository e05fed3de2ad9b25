/*
 * Supplies the captions and separator names for the standard menu layout and turns item numbering
 * on; the one shared bar is handed out by Instance.
 */
#include "menus/AppMenuBar.h"

namespace {

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator0"},
    .clearCaption = "C&lear",
    .helpSeparators = {"UntitledSeparator2", "UntitledSeparator1"}};

} // namespace

AppMenuBar::AppMenuBar() : StandardMenuBar(kItems) {
    SetNumbersItems(true);
}

AppMenuBar& AppMenuBar::Instance() {
    static QPointer<AppMenuBar> shared;
    return SharedInstance(shared);
}
