#include "menus/ESCMenuBar.h"

ESCMenuBar::ESCMenuBar() = default;

ESCMenuBar& ESCMenuBar::Instance() {
    static QPointer<ESCMenuBar> shared;
    return SharedInstance(shared);
}

void ESCMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    AddTopMenu("FileMenu", "&File");
    AddEntries("FileMenu", {{"FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
                            {"FilePrint", "Print ESC Results...", "Ctrl+P"},
                            Separator("UntitledSeparator1"),
                            {"FileAbout", "About Velquin...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin Preferences...", "", Kind::PrefsMenuItem},
                            Separator("UntitledSeparator"),
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void ESCMenuBar::Untitled1() {
    BuildStandardEditMenu("&Delete");
    AddEntries("EditMenu",
               {Separator("UntitledSeparator0"), {"EditCopyCourse", "Copy ESC", "Ctrl+Shift+C"}});
}

void ESCMenuBar::Untitled2() {
    BuildWindowMenu();
}

void ESCMenuBar::Untitled3() {
    BuildHelpMenu("UntitledSeparator2", "UntitledSeparator3");
}
