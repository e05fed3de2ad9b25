// The plan window's menu items and menu commands.
#include "PlanWindowFixture.h"

#include "menus/MenuItem.h"

TEST_F(PlanWindowTest, MenuItemAccessorsFindEveryItemOfTheBar) {
    using Kind = MenuItem::Kind;
    ASSERT_NE(window_->FileNew(), nullptr);
    EXPECT_EQ(window_->FileNew()->Name(), "FileNew");
    EXPECT_EQ(window_->FileQuit()->ItemKind(), Kind::QuitMenuItem);
    EXPECT_EQ(window_->FilePreferences()->ItemKind(), Kind::PrefsMenuItem);
    EXPECT_EQ(window_->FileAbout()->ItemKind(), Kind::AppleMenuItem);
    EXPECT_EQ(window_->FileAboutDravik()->ItemKind(), Kind::AppleMenuItem);
    EXPECT_EQ(window_->EditPasteCourse()->ItemKind(), Kind::MenuItem);
    for (MenuItem* separator : {window_->UntitledMenu0(), window_->UntitledMenu1(),
                                window_->UntitledSeparator(), window_->UntitledSeparator0(),
                                window_->UntitledSeparator1(), window_->UntitledSeparator2(),
                                window_->UntitledSeparator3(), window_->UntitledSeparator4(),
                                window_->UntitledSeparator5(), window_->UntitledSeparator6()}) {
        ASSERT_NE(separator, nullptr);
        EXPECT_TRUE(separator->IsSeparator()) << separator->Name().toStdString();
    }
    EXPECT_EQ(window_->HelpReadMe()->ParentItem(), window_->HelpMenu());
    EXPECT_EQ(window_->HelpMenu()->Child(QStringLiteral("HelpUpdates")), window_->HelpUpdates());

    // The same item on every call: a text set through one call is read through the next.
    window_->EditCopyCourse()->SetText(QStringLiteral("Copy Course 3"));
    EXPECT_EQ(window_->EditCopyCourse()->Text(), "Copy Course 3");
}

TEST_F(PlanWindowTest, CourseClipboardCommands) {
    gCourseIndex = 2;
    gCourses[2].name = "Boost";
    gCourses[2].numFractions = 5; // 5 x 200
    gCourses[2].totalDose = 1000;
    // Paste with an empty clipboard changes nothing and is not handled.
    EXPECT_FALSE(window_->HandleMenuItem(QStringLiteral("EditPasteCourse")));
    EXPECT_EQ(gCourses[2].name, "Boost");

    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("EditCutCourse")));
    EXPECT_TRUE(gCourseClipboardFull);
    EXPECT_NE(gCourses[2].name, "Boost");
    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("EditPasteCourse")));
    EXPECT_EQ(gCourses[2].name, "copy of Boost");
    EXPECT_EQ(gCourses[2].totalDose, 1000);

    // Items the window does not answer go on to the application.
    EXPECT_FALSE(window_->HandleMenuItem(QStringLiteral("FilePageSetup")));
    EXPECT_TRUE(window_->HandleMenuItem(QStringLiteral("FileNew")));
}

TEST_F(PlanWindowTest, IsotopeMenuRowOfACode) {
    EXPECT_EQ(window_->GetIsotopeMenuIndex(60), 0);
    EXPECT_EQ(window_->GetIsotopeMenuIndex(192), 6);
    EXPECT_EQ(window_->GetIsotopeMenuIndex(226), 9);
    // Codes the menu does not list, and the user-defined one, are "Other".
    EXPECT_EQ(window_->GetIsotopeMenuIndex(999), 10);
    EXPECT_EQ(window_->GetIsotopeMenuIndex(0), 10);
    EXPECT_EQ(window_->GetIsotopeMenuIndex(-5), 10);
}
