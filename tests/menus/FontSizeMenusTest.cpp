// The Font and Size menus of the calendar and graphs bars: filled once per opening, marked.

#include "hub/MenuHandler.h"
#include "menus/CalendarMenuBar.h"
#include "menus/PlotMenuBar.h"
#include "state/FontSizes.h"
#include "state/Globals.h"

#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the captions in menu order, with their ampersands as stored. The name must belong to a
// menu of this bar, because the result of Child() is used without a null check.
QStringList Captions(const MenuBar& bar, const char* menu) {
    QStringList captions;
    for (const MenuItem* item : bar.Child(menu)->Children()) {
        captions << item->Text();
    }
    return captions;
}

QStringList Marked(const MenuBar& bar, const char* menu) {
    QStringList marked;
    for (const MenuItem* item : bar.Child(menu)->Children()) {
        if (item->HasCheckMark()) {
            marked << item->Text();
        }
    }
    return marked;
}

// The position in this list is the size setting: 0 is "Standard", 2 is "10" and 11 is "30". The
// check mark cases below rely on that, so a change of order shifts their expected sizes.
const QStringList kSizes = {"Standard", "9",  "10", "11", "12", "13",
                            "14",       "16", "18", "20", "24", "30"};

// Opens like the calendar window: installs the shared bar, then fills its menus.
class OpeningWindow : public QMainWindow, public MenuHandler {
public:
    OpeningWindow() {
        CalendarMenuBar::Instance().InstallOn(this);
        CalendarMenuBar::Instance().FillFontAndSizeMenus();
    }
    bool HandleMenuItem(const QString&) override { return false; }
};

TEST(FontSizeMenus, FillingGivesSystemThenTheFontsAndTheTwelveSizes) {
    PlotMenuBar bar;
    bar.Constructor();
    // Qt reads a single ampersand in a caption as the mark of an access key, so the one in a
    // font's name has to come out doubled.
    bar.FillFontAndSizeMenus({"Alpha", "Beta & Co"});
    EXPECT_EQ(Captions(bar, "FontMenu"), QStringList({"System", "Alpha", "Beta && Co"}));
    EXPECT_EQ(Captions(bar, "SizeMenu"), kSizes);
    for (int index = 0; index < 12; ++index) {
        const MenuItem* member = bar.ArrayMember("SizeFontSize", index);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->Text(), kSizes[index]);
    }
    // With no font installed the Font menu holds "System" alone.
    bar.FillFontAndSizeMenus({});
    // A second filling replaces the first: "Alpha" and "Beta && Co" must be gone, not merely
    // followed by the new list.
    EXPECT_EQ(Captions(bar, "FontMenu"), QStringList{"System"});
    EXPECT_EQ(Captions(bar, "SizeMenu"), kSizes);
}

TEST(FontSizeMenus, TheFontMenuDoesNotGrowWhenItsWindowOpensTwice) {
    const qsizetype fonts = QFontDatabase::families().size();
    ASSERT_GT(fonts, 0);
    // The shared bar outlives each window, so the second round meets menus that are already full.
    // Filling that only appended would double the counts here.
    for (int opening = 0; opening < 2; ++opening) {
        OpeningWindow window;
        EXPECT_EQ(CalendarMenuBar::Instance().Child("FontMenu")->Children().size(), fonts + 1);
        EXPECT_EQ(CalendarMenuBar::Instance().Child("SizeMenu")->Children().size(), 12);
        const auto* shown = window.menuBar()->findChild<QMenu*>("FontMenu");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->actions().size(), fonts + 1);
        EXPECT_EQ(shown->actions().first()->text(), "System");
        // "FontSize" is the caption of the lone member a newly built Size menu holds. It must not
        // survive next to the twelve sizes.
        EXPECT_FALSE(Captions(CalendarMenuBar::Instance(), "SizeMenu").contains("FontSize"));
    }
}

TEST(FontSizeMenus, CheckMarksFollowTheSettings) {
    CalendarMenuBar bar;
    bar.Constructor();
    // One font is itself named "System", so the menu holds that caption twice and the first case
    // expects both entries marked.
    bar.FillFontAndSizeMenus({"Alpha", "System", "Beta & Co"});
    const struct {
        const char* font;
        int size;
        QStringList fonts;
        QStringList sizes;
    } cases[] = {
        {"System", 0, {"System", "System"}, {"Standard"}},
        {"Alpha", 2, {"Alpha"}, {"10"}},
        {"Beta & Co", 4, {"Beta && Co"}, {"12"}},
        {"Not Installed", 11, {}, {"30"}},
        {"Alpha", 12, {"Alpha"}, {}},
        {"Alpha", -3, {"Alpha"}, {}},
    };
    // All cases run on the same bar, so each also shows that the marks of the case before are
    // cleared: "Not Installed" must leave the Font menu without the mark "Beta && Co" had.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.font + std::string(" ") + std::to_string(test.size));
        // The font is passed by its plain name, although its caption has the ampersand doubled.
        // Sizes outside 0 to 11, here 12 and -3, mark nothing.
        bar.MarkFontAndSizeMenus(test.font, test.size);
        EXPECT_EQ(Marked(bar, "FontMenu"), test.fonts);
        EXPECT_EQ(Marked(bar, "SizeMenu"), test.sizes);
    }
}

} // namespace
