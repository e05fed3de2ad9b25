/*
 * Supplies the table for a bar with the common menus, whose fontAndSizeMenus flag makes the base
 * class build Font and Size between Edit and Window.
 */
#include "menus/PlotMenuBar.h"

namespace {

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator0"},
    .clearCaption = "&Delete",
    .helpSeparators = {"UntitledSeparator1", "UntitledSeparator2"},
    .fontAndSizeMenus = true};

} // namespace

PlotMenuBar::PlotMenuBar() : StandardMenuBar(kItems) {}

PlotMenuBar& PlotMenuBar::Instance() {
    static QPointer<PlotMenuBar> shared;
    return SharedInstance(shared);
}
