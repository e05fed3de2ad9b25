/*
 * Builds the calendar window's menus, one top menu in each Untitled method, and keeps the Open
 * Holidays caption in step with the holiday set. The File menu is spelt out here, while the others
 * come from the base class's builders.
 */
#include "menus/CalendarMenuBar.h"

CalendarMenuBar::CalendarMenuBar() = default;

CalendarMenuBar& CalendarMenuBar::Instance() {
    // A QPointer becomes null when its bar is destroyed, so it cannot be left dangling.
    static QPointer<CalendarMenuBar> shared;
    return SharedInstance(shared);
}

void CalendarMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    // The menu must exist before AddEntries, which finds it by this name.
    AddTopMenu("FileMenu", "&File");
    AddEntries("FileMenu", {{"FileOpenHolidays", "&Open Holidays..."},
                            {"FileSaveHolidays", "&Save Holidays..."},
                            Separator("UntitledSeparator0"),
                            {"FilePageSetup", "Page Set&up...", "Ctrl+Shift+P"},
                            {"FilePrint", "&Print Calendar...", "Ctrl+P"},
                            Separator("UntitledSeparator"),
                            {"FileAbout", "A&bout Velquin...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin P&references...", "", Kind::PrefsMenuItem},
                            Separator("UntitledSeparator1"),
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void CalendarMenuBar::Untitled1() {
    BuildStandardEditMenu("&Delete");
}

void CalendarMenuBar::Untitled2() {
    BuildFontMenu();
}

void CalendarMenuBar::Untitled3() {
    BuildSizeMenu();
}

void CalendarMenuBar::Untitled4() {
    BuildWindowMenu();
}

void CalendarMenuBar::Untitled5() {
    BuildHelpMenu("UntitledSeparator2", "UntitledSeparator3");
}

void CalendarMenuBar::UpdateOpenHolidaysCaption(const std::string& holidaySet) {
    MenuItem* file = Child(QStringLiteral("FileMenu"));
    MenuItem* open = file ? file->Child(QStringLiteral("FileOpenHolidays")) : nullptr;
    // Without the File menu or its item there is no caption to change, so the call does nothing.
    if (!open) {
        return;
    }
    // The set's name comes from a file name: an ampersand in it is shown, not an access key.
    QString name = QString::fromStdString(holidaySet);
    // A set named A&B gives the caption "&Open Holidays 'A&&B.txt' ...", in which only the O is an
    // access key.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    open->SetText(QStringLiteral("&Open Holidays '") + name + QStringLiteral(".txt' ..."));
}
