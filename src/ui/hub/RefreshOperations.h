#pragma once

#include <cstdint>

class QAbstractButton;
class QWidget;

// Carry a change made in one window to the other visible windows that show the same plan. A
// hidden window is left alone, and a window that does not exist is never created by them: it
// draws the current state when it is first shown.

// Repaints the document preview when it shows a document the change concerns: the patient
// database list only for a change in the patient database window, the graphs only for a change
// in the graph window, every other document for a change anywhere.
void UpdatePreviewFrom(QWidget* source);
// Brings the visible graph window up to date.
void UpdateBEDGraph();
// Rebuilds the visible course calendar's course list and controls and repaints it.
void UpdateCalendarWndw();
// Makes the button of the selected course (gPlan.ActiveSlot()) bold and every other one plain; the
// font is written only when it must change.
void SetSelectedButtonBold(QAbstractButton* button, int32_t index);
