#pragma once

#include "menus/MenuBar.h"

// The plan window's bar: the plan document commands in File and the course clipboard in Edit.
class VelquinMenuBar : public MenuBar {
    Q_OBJECT
public:
    VelquinMenuBar();

    // The bar of this run, built on first use.
    static VelquinMenuBar& Instance();

    // The course clipboard entries name the active course (0 to 7) and Paste Course is enabled
    // only while the clipboard holds a course. The plan window calls it in EnableMenuItems.
    void UpdateCourseItems(int courseIndex, bool clipboardFull);

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
};
