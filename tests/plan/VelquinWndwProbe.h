#pragma once

#include "plan/VelquinWndw.h"

#include <QPainter>
#include <QString>

class RegimenClass;

// The plan window's own steps that its tests check one by one: its start of an opening, what
// its two drawn displays paint onto any device, and the formula text of a course.
struct VelquinWndwProbe {
    static void Init(VelquinWndw& window) { window.Init(); }
    // The course panel's lock buttons and the fields they enable, from the active course.
    static void ShowLocks(VelquinWndw& window) { window.UpdateLockBtns(); }
    // The course panel's menus, boxes and sequence label, from the active course.
    static void ShowCourseControls(VelquinWndw& window) { window.UpdateCourseBtns(); }
    // The active course's half-life label.
    static void ShowHalfLife(VelquinWndw& window) { window.UpdateThalf(); }
    // The isotope menu's row of an isotope code.
    static int IsotopeMenuRow(VelquinWndw& window, int code) {
        return window.GetIsotopeMenuIndex(code);
    }
    static void DrawBEDDisplay(VelquinWndw& window, QPainter& g) { window.UpdateBED2(g); }
    static void DrawFormula(VelquinWndw& window, QPainter& g) { window.DrawFormula(g); }
    static QString Formula(VelquinWndw& window, const RegimenClass& course) {
        return window.GetFormula(course);
    }
};
