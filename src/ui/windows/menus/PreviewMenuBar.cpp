/*
 * Supplies the table for a bar with only the common menus, and renames its print item to suit the
 * document being previewed.
 */
#include "menus/PreviewMenuBar.h"

namespace {

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator0"},
    .clearCaption = "&Delete",
    .helpSeparators = {"UntitledSeparator1", "UntitledSeparator2"}};

} // namespace

PreviewMenuBar::PreviewMenuBar() : StandardMenuBar(kItems) {}

PreviewMenuBar& PreviewMenuBar::Instance() {
    static QPointer<PreviewMenuBar> shared;
    return SharedInstance(shared);
}

void PreviewMenuBar::UpdatePrintCaption(int previewSource) {
    MenuItem* file = Child(QStringLiteral("FileMenu"));
    // Looks only among the File menu's direct children; if either step finds nothing, the call
    // changes nothing.
    MenuItem* print = file ? file->Child(QStringLiteral("FilePrint")) : nullptr;
    if (!print) {
        return;
    }
    static const char* const kCaptions[] = {"&Print Velquin...", "&Print ESC Results...",
                                            "&Print Calendar...", "&Print Database Query..."};
    // The bound must match the length of kCaptions. Source 2 gives "&Print Calendar...", while -1
    // or 4 falls back to the caption the bar was built with.
    if (previewSource >= 0 && previewSource < 4) {
        print->SetText(QString::fromLatin1(kCaptions[previewSource]));
    } else {
        print->SetText(QStringLiteral("&Print..."));
    }
}
