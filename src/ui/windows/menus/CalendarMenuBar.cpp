/*
 * Fills in the standard menu layout with a File menu that opens with the holiday commands, and
 * later rewrites one of those captions to name the holiday set in use.
 */
#include "menus/CalendarMenuBar.h"

namespace {

const StandardMenuBar::Entry kFileFirst[] = {
    {"FileOpenHolidays", "&Open Holidays..."},
    {"FileSaveHolidays", "&Save Holidays..."},
    {"UntitledSeparator0", "-", nullptr},
};

const StandardMenuBar::Items kItems = {
    .printCaption = "&Print Calendar...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator1"},
    .clearCaption = "&Delete",
    .helpSeparators = {"UntitledSeparator2", "UntitledSeparator3"},
    .fileFirst = kFileFirst,
    .fontAndSizeMenus = true};

} // namespace

CalendarMenuBar::CalendarMenuBar() : StandardMenuBar(kItems) {}

CalendarMenuBar& CalendarMenuBar::Instance() {
    static QPointer<CalendarMenuBar> shared;
    return SharedInstance(shared);
}

void CalendarMenuBar::UpdateOpenHolidaysCaption(const std::string& holidaySet) {
    MenuItem* file = Child(QStringLiteral("FileMenu"));
    MenuItem* open = file ? file->Child(QStringLiteral("FileOpenHolidays")) : nullptr;
    // A bar whose File menu or holiday item is not built yet is left as it is.
    if (!open) {
        return;
    }
    // The set's name comes from a file name: an ampersand in it is shown, not an access key.
    QString name = QString::fromStdString(holidaySet);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The set "A&B" gives the caption "&Open Holidays 'A&&B.txt' ...", shown as "Open Holidays
    // 'A&B.txt' ...", with O still the access key.
    open->SetText(QStringLiteral("&Open Holidays '") + name + QStringLiteral(".txt' ..."));
}
