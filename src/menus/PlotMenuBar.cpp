/*
 * Builds the graph window's menus, one top menu in each Untitled method. The File menu is listed
 * here and the rest come from the base class's builders, including the Font and Size menus that
 * PlotWndw fills and marks through the shared instance.
 */
#include "menus/PlotMenuBar.h"

PlotMenuBar::PlotMenuBar() = default;

PlotMenuBar& PlotMenuBar::Instance() {
    static QPointer<PlotMenuBar> shared;
    return SharedInstance(shared);
}

void PlotMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    // Comes first because AddEntries refers to the menu by name.
    AddTopMenu("FileMenu", "&File");
    AddEntries("FileMenu", {{"FilePageSetup", "Page Set&up...", "Ctrl+Shift+P"},
                            {"FilePrint", "&Print...", "Ctrl+P"},
                            Separator("UntitledSeparator"),
                            {"FileAbout", "A&bout Velquin...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin P&references...", "", Kind::PrefsMenuItem},
                            Separator("UntitledSeparator0"),
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void PlotMenuBar::Untitled1() {
    BuildStandardEditMenu("&Delete");
}

void PlotMenuBar::Untitled2() {
    BuildFontMenu();
}

void PlotMenuBar::Untitled3() {
    BuildSizeMenu();
}

void PlotMenuBar::Untitled4() {
    BuildWindowMenu();
}

void PlotMenuBar::Untitled5() {
    BuildHelpMenu("UntitledSeparator1", "UntitledSeparator2");
}
