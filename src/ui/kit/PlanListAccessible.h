#pragma once

// What a screen reader is told of a PlanListBox: a table whose children are its column headers
// (the first row of children) and then its cells row by row, each cell with its text, its place
// and its state. A cell is focused only while the list itself has the keyboard focus and the
// cell is the current one, so that a reader never hears two controls claim the focus; the list
// tells a reader of each change itself (TellReadersOfCurrentCell, TellReadersOfSelection).
#include <QAccessible>

class PlanListBox;
class QModelIndex;

namespace controls {

// The accessible interface of every PlanListBox, installed once (the list does it as it is made).
void InstallPlanListAccessible();

// The current cell of list took the focus (the list has it) or lost it.
void TellReadersOfCurrentCell(PlanListBox* list, const QModelIndex& current, bool focused);
// A cell of list was selected or deselected.
void TellReadersOfSelection(PlanListBox* list, const QModelIndex& cell, QAccessible::Event event);

} // namespace controls
