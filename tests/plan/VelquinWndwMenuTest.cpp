// The plan window's menu items and menu commands.
#include "PlanWindowFixture.h"
#include "VelquinWndwProbe.h"

#include "menus/MenuItem.h"
#include "menus/VelquinMenuBar.h"

namespace {

// An item of the plan window's menu bar by its name.
MenuItem* Item(const char* name) {
    return VelquinMenuBar::Instance().Item(QLatin1String(name));
}

} // namespace

TEST_F(PlanWindowTest, MenuItemAccessorsFindEveryItemOfTheBar) {
    using Kind = MenuItem::Kind;
    ASSERT_NE(Item("FileNew"), nullptr);
    EXPECT_EQ(Item("FileNew")->Name(), "FileNew");
    EXPECT_EQ(Item("FileQuit")->ItemKind(), Kind::QuitMenuItem);
    EXPECT_EQ(Item("FilePreferences")->ItemKind(), Kind::PrefsMenuItem);
    EXPECT_EQ(Item("FileAbout")->ItemKind(), Kind::AppleMenuItem);
    EXPECT_EQ(Item("FileAboutDravik")->ItemKind(), Kind::AppleMenuItem);
    EXPECT_EQ(Item("EditPasteCourse")->ItemKind(), Kind::MenuItem);
    for (MenuItem* separator :
         {Item("UntitledMenu0"), Item("UntitledMenu1"), Item("UntitledSeparator"),
          Item("UntitledSeparator0"), Item("UntitledSeparator1"), Item("UntitledSeparator2"),
          Item("UntitledSeparator3"), Item("UntitledSeparator4"), Item("UntitledSeparator5"),
          Item("UntitledSeparator6")}) {
        ASSERT_NE(separator, nullptr);
        EXPECT_TRUE(separator->IsSeparator()) << separator->Name().toStdString();
    }
    EXPECT_EQ(Item("HelpReadMe")->ParentItem(), Item("HelpMenu"));
    EXPECT_EQ(Item("HelpMenu")->Child(QStringLiteral("HelpUpdates")), Item("HelpUpdates"));

    // The same item on every call: a text set through one call is read through the next.
    Item("EditCopyCourse")->SetText(QStringLiteral("Copy Course 3"));
    EXPECT_EQ(Item("EditCopyCourse")->Text(), "Copy Course 3");
}

TEST_F(PlanWindowTest, CourseClipboardCommands) {
    gPlan.courseIndex = 2;
    gPlan.courses[2].name = "Boost";
    gPlan.courses[2].numFractions = 5; // 5 x 200
    gPlan.courses[2].totalDose = 1000;
    // Paste with an empty clipboard changes nothing and is not handled.
    EXPECT_FALSE(window_->HandleMenuItem(QStringLiteral("EditPasteCourse")));
    EXPECT_EQ(gPlan.courses[2].name, "Boost");

    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("EditCutCourse")));
    EXPECT_TRUE(gCourseClipboardFull);
    EXPECT_NE(gPlan.courses[2].name, "Boost");
    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("EditPasteCourse")));
    EXPECT_EQ(gPlan.courses[2].name, "Boost");
    EXPECT_EQ(gPlan.courses[2].totalDose, 1000);

    // Items the window does not answer go on to the application.
    EXPECT_FALSE(window_->HandleMenuItem(QStringLiteral("FilePageSetup")));
    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("FileNew")));
}

TEST_F(PlanWindowTest, IsotopeMenuRowOfACode) {
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 60), 0);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 192), 6);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 226), 9);
    // Codes the menu does not list, and the user-defined one, are "Other".
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 999), 10);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, 0), 10);
    EXPECT_EQ(VelquinWndwProbe::IsotopeMenuRow(*window_, -5), 10);
}
