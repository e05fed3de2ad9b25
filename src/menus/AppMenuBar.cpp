#include "menus/AppMenuBar.h"

namespace {

const StandardMenuBar::Items kItems = {"&Print...",
                                       {"UntitledSeparator", "UntitledSeparator0"},
                                       "C&lear",
                                       {},
                                       {"UntitledSeparator2", "UntitledSeparator1"}};

} // namespace

AppMenuBar::AppMenuBar() : StandardMenuBar(kItems) {
    SetNumbersItems(true);
}

AppMenuBar& AppMenuBar::Instance() {
    static QPointer<AppMenuBar> shared;
    return SharedInstance(shared);
}
