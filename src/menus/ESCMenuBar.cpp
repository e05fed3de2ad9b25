/*
 * Sets up a standard menu bar with its own Print and Delete captions and a copy command at the end
 * of the Edit menu, and shares one instance.
 */
#include "menus/ESCMenuBar.h"

namespace {

const StandardMenuBar::Entry kEditAfterClear[] = {
    {"UntitledSeparator0", "-", nullptr},
    {"EditCopyCourse", "Copy &ESC", "Ctrl+Shift+C"},
};

// Values are matched to the fields by position, so their order matters.
const StandardMenuBar::Items kItems = {"&Print ESC Results...",
                                       {"UntitledSeparator1", "UntitledSeparator"},
                                       "&Delete",
                                       kEditAfterClear,
                                       {"UntitledSeparator2", "UntitledSeparator3"}};

} // namespace

ESCMenuBar::ESCMenuBar() : StandardMenuBar(kItems) {}

ESCMenuBar& ESCMenuBar::Instance() {
    static QPointer<ESCMenuBar> shared;
    return SharedInstance(shared);
}
