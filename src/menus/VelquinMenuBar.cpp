/*
 * Fills a menu bar with File, Edit, Window and Help menus and renames its course commands to match
 * the current course. Each of the four overrides builds one menu by handing entries or separator
 * names to the base class's builders. Items are later found again by name, so UpdateCourseItems
 * depends on the names that Untitled1 gives its entries.
 */
#include "menus/VelquinMenuBar.h"

VelquinMenuBar::VelquinMenuBar() = default;

// The QPointer becomes null when the bar it tracks is destroyed, so this static does not keep a
// dangling pointer between calls.
VelquinMenuBar& VelquinMenuBar::Instance() {
    static QPointer<VelquinMenuBar> shared;
    return SharedInstance(shared);
}

void VelquinMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    AddTopMenu("FileMenu", "&File");
    // Each separator has a name of its own across the bar: this menu uses UntitledSeparator and 0
    // to 3, Edit adds 4, Help 5 and 6.
    AddEntries("FileMenu", {{"FileNew", "New", "Ctrl+N"},
                            Separator("UntitledSeparator2"),
                            {"FileOpen", "Open...", "Ctrl+O"},
                            Separator("UntitledSeparator1"),
                            {"FileSave", "Save", "Ctrl+S"},
                            {"FileSaveAs", "Save as..."},
                            Separator("UntitledSeparator0"),
                            {"FileExport", "Export..."},
                            Separator("UntitledSeparator"),
                            {"FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
                            {"FilePrint", "Print Velquin...", "Ctrl+P"},
                            Separator("UntitledSeparator3"),
                            {"FileAbout", "About Velquin...", "", Kind::AppleMenuItem},
                            {"FileAboutDravik", "About Dravik...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin Preferences...", "", Kind::PrefsMenuItem},
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void VelquinMenuBar::Untitled1() {
    // The standard menu comes first, because the course entries are appended to the EditMenu it
    // creates. Their captions here show until UpdateCourseItems replaces them.
    BuildStandardEditMenu("Clear");
    AddEntries("EditMenu", {Separator("UntitledSeparator4"),
                            {"EditCutCourse", "Cut Course", "Ctrl+Shift+X"},
                            {"EditCopyCourse", "Copy Course", "Ctrl+Shift+C"},
                            {"EditPasteCourse", "Paste Course", "Ctrl+Shift+V"},
                            {"EditClearCourse", "Clear Course", ""}});
}

void VelquinMenuBar::Untitled2() {
    BuildWindowMenu();
}

void VelquinMenuBar::Untitled3() {
    BuildHelpMenu("UntitledSeparator5", "UntitledSeparator6");
}

// courseIndex counts from 0 and the captions from 1: index 0 gives "Cut Course #1".
void VelquinMenuBar::UpdateCourseItems(int courseIndex, bool clipboardFull) {
    const QString label = QStringLiteral("Course #") + QString::number(courseIndex + 1);
    static const struct {
        const char* name;
        const char* verb;
    } kItems[] = {{"EditCutCourse", "Cut "},
                  {"EditCopyCourse", "Copy "},
                  {"EditPasteCourse", "Paste "},
                  {"EditClearCourse", "Clear "}};
    for (const auto& entry : kItems) {
        if (MenuItem* item = Item(QLatin1String(entry.name))) {
            item->SetText(QLatin1String(entry.verb) + label);
        }
    }
    // Of the four commands, paste alone depends on the clipboard; the enabled state of the others
    // is left as it is.
    if (MenuItem* paste = Item(QStringLiteral("EditPasteCourse"))) {
        paste->setEnabled(clipboardFull);
    }
}
