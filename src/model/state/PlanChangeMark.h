#pragma once

// The "changed since opened, saved or new" mark of the plan. The mark is the plan document the
// program would write now compared with the one taken when the plan was last opened, saved or
// made new, so every change the document keeps counts, whichever window made it, and nothing
// the program writes back unchanged (a refresh, a recalculation of the same inputs) does.

// Takes the plan as it is now as the unchanged plan.
void MarkPlanUnchanged();
// True when the plan's document differs from the one taken by MarkPlanUnchanged. A plan never
// marked (the program-wide defaults before the plan window opens) counts as unchanged.
bool PlanChangedSinceMarked();
// Marks the plan as changed until it is next marked unchanged, whatever it holds.
void MarkPlanChanged();
// Drops the taken plan, as the program-wide defaults do.
void ForgetPlanMark();
