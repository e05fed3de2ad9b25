/*
 * Builds the menus from the Items table given at construction, through the builders of MenuBar.
 * The File, Edit, Window and Help builders are final, so bars vary them only through the table;
 * the two between Edit and Window can be overridden.
 */
#include "menus/StandardMenuBar.h"

void StandardMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    AddTopMenu("FileMenu", "&File");
    // An empty span adds nothing, so the menu then starts with Page Setup.
    for (const Entry& entry : items_.fileFirst) {
        AddEntry("FileMenu", entry);
    }
    AddEntries("FileMenu", {{"FilePageSetup", "Page Set&up...", "Ctrl+Shift+P"},
                            {"FilePrint", items_.printCaption, "Ctrl+P"},
                            Separator(items_.fileSeparators[0]),
                            {"FileAbout", "A&bout Velquin...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin P&references...", "", Kind::PrefsMenuItem},
                            Separator(items_.fileSeparators[1]),
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void StandardMenuBar::Untitled1() {
    BuildStandardEditMenu(items_.clearCaption);
    for (const Entry& entry : items_.editAfterClear) {
        AddEntry("EditMenu", entry);
    }
}

void StandardMenuBar::Untitled2() {
    // Without the flag no top menu is added at all, so Window directly follows Edit unless a
    // subclass overrides these two builders.
    if (items_.fontAndSizeMenus) {
        BuildFontMenu();
    }
}

void StandardMenuBar::Untitled3() {
    if (items_.fontAndSizeMenus) {
        BuildSizeMenu();
    }
}

void StandardMenuBar::Untitled4() {
    BuildWindowMenu();
}

void StandardMenuBar::Untitled5() {
    BuildHelpMenu(items_.helpSeparators[0], items_.helpSeparators[1]);
}
