/*
 * Builds the preview window's menus, one top menu in each Untitled method, without Font or Size
 * menus. UpdatePrintCaption later rewords the Print item to name what is being previewed.
 */
#include "menus/PreviewMenuBar.h"

PreviewMenuBar::PreviewMenuBar() = default;

PreviewMenuBar& PreviewMenuBar::Instance() {
    static QPointer<PreviewMenuBar> shared;
    return SharedInstance(shared);
}

void PreviewMenuBar::Untitled0() {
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

void PreviewMenuBar::Untitled1() {
    BuildStandardEditMenu("&Delete");
}

void PreviewMenuBar::Untitled2() {
    BuildWindowMenu();
}

void PreviewMenuBar::Untitled3() {
    BuildHelpMenu("UntitledSeparator1", "UntitledSeparator2");
}

void PreviewMenuBar::UpdatePrintCaption(int previewSource) {
    MenuItem* file = Child(QStringLiteral("FileMenu"));
    // Found by the names given in Untitled0, so renaming either entry there would make this method
    // do nothing.
    MenuItem* print = file ? file->Child(QStringLiteral("FilePrint")) : nullptr;
    if (!print) {
        return;
    }
    // The position in this list is the previewSource number, so new captions belong at the end and
    // the bound below must grow with them.
    static const char* const kCaptions[] = {"Print Velquin...", "Print ESC Results...",
                                            "Print Calendar...", "Print Database Query..."};
    // Source 2 gives "Print Calendar..."; a value such as -1 or 4 falls back to the plain caption.
    if (previewSource >= 0 && previewSource < 4) {
        print->SetText(QString::fromLatin1(kCaptions[previewSource]));
    } else {
        print->SetText(QStringLiteral("Print..."));
    }
}
