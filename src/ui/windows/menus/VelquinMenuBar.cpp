/*
 * Fills the File, Edit, Window and Help menus through the helpers of the base class and later
 * rewrites the course entries of Edit. The four overrides only declare what goes into each menu.
 * UpdateCourseItems finds its entries by name, so the names in its own table must match those
 * given to the Edit menu.
 */
#include "menus/VelquinMenuBar.h"

VelquinMenuBar::VelquinMenuBar() = default;

VelquinMenuBar& VelquinMenuBar::Instance() {
    static QPointer<VelquinMenuBar> shared;
    return SharedInstance(shared);
}

void VelquinMenuBar::Untitled0() {
    using Kind = MenuItem::Kind;
    AddTopMenu("FileMenu", "&File");
    // The fields of an entry go by position, which is why Save As spells out the ordinary kind
    // before it can give its standard key. Separator names differ from one another across the
    // whole bar.
    AddEntries("FileMenu", {{"FileNew", "&New", "Ctrl+N"},
                            Separator("UntitledSeparator2"),
                            {"FileOpen", "&Open...", "Ctrl+O"},
                            Separator("UntitledSeparator1"),
                            {"FileSave", "&Save", "Ctrl+S"},
                            {"FileSaveAs", "Save &As...", "Ctrl+Shift+S", Kind::MenuItem,
                             QKeySequence::SaveAs},
                            Separator("UntitledSeparator0"),
                            {"FileExport", "&Export..."},
                            Separator("UntitledSeparator"),
                            {"FilePageSetup", "Page Set&up...", "Ctrl+Shift+P"},
                            {"FilePrint", "&Print Velquin...", "Ctrl+P"},
                            Separator("UntitledSeparator3"),
                            {"FileAbout", "A&bout Velquin...", "", Kind::AppleMenuItem},
                            {"FileAboutDravik", "About &Dravik...", "", Kind::AppleMenuItem},
                            {"FilePreferences", "Velquin P&references...", "", Kind::PrefsMenuItem},
                            {"FileQuit", "&Quit", "Ctrl+Q", Kind::QuitMenuItem}});
}

void VelquinMenuBar::Untitled1() {
    BuildStandardEditMenu("C&lear");
    // Added after the standard entries, so the course commands stand below them.
    AddEntries("EditMenu", {Separator("UntitledSeparator4"),
                            {"EditCutCourse", "Cut C&ourse", "Ctrl+Shift+X"},
                            {"EditCopyCourse", "Cop&y Course", "Ctrl+Shift+C"},
                            {"EditPasteCourse", "Pa&ste Course", "Ctrl+Shift+V"},
                            {"EditClearCourse", "Clea&r Course", ""}});
}

void VelquinMenuBar::Untitled2() {
    BuildWindowMenu();
}

void VelquinMenuBar::Untitled3() {
    BuildHelpMenu("UntitledSeparator5", "UntitledSeparator6");
}

void VelquinMenuBar::UpdateCourseItems(int courseIndex, bool clipboardFull) {
    // The index counts from 0 and the caption from 1: index 0 gives "Cut Course #1", index 7 gives
    // "Cut Course #8".
    const QString number = QStringLiteral(" #") + QString::number(courseIndex + 1);
    // Each keeps the access key of its caption as built.
    static const struct {
        const char* name;
        const char* caption;
    } kItems[] = {{"EditCutCourse", "Cut C&ourse"},
                  {"EditCopyCourse", "Cop&y Course"},
                  {"EditPasteCourse", "Pa&ste Course"},
                  {"EditClearCourse", "Clea&r Course"}};
    // The text is rebuilt from the fixed caption rather than added to the current one, so repeated
    // calls never pile up numbers.
    for (const auto& entry : kItems) {
        if (MenuItem* item = Item(QLatin1String(entry.name))) {
            item->SetText(QLatin1String(entry.caption) + number);
        }
    }
    // Only Paste depends on the clipboard; the enabled state of the other three is left as it is.
    if (MenuItem* paste = Item(QStringLiteral("EditPasteCourse"))) {
        paste->setEnabled(clipboardFull);
    }
}
