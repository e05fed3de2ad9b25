#include "menus/AppMenuBar.h"

AppMenuBar::AppMenuBar() {
    SetNumbersItems(true);
}

AppMenuBar& AppMenuBar::Instance() {
    static QPointer<AppMenuBar> shared;
    return SharedInstance(shared);
}

void AppMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    AddTopMenu("FileMenu", "&File");
    AddEntries("FileMenu", {{"FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
                            {"FilePrint", "Print...", "Ctrl+P"},
                            Separator("UntitledSeparator"),
                            {"FileAbout", "About Velquin...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin Preferences...", "", Kind::PrefsMenuItem},
                            Separator("UntitledSeparator0"),
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void AppMenuBar::Untitled1() {
    BuildStandardEditMenu("Clear");
}

void AppMenuBar::Untitled2() {
    BuildWindowMenu();
}

void AppMenuBar::Untitled3() {
    BuildHelpMenu("UntitledSeparator2", "UntitledSeparator1");
}
