#pragma once

#include <QString>

#include <functional>
#include <optional>

class RegimenClass;

// File > Export: a tab-delimited table of the BED (the TDF factor under the TDF model) that the
// active course's modality and the tissue shown give for 1 to 50 fractions (rows) and 50 doses
// per fraction of 20, 40, ... 1000 cGy (columns), for opening in a spreadsheet. The table is
// computed on a scratch copy; the plan is never changed.

// The save dialog: given the suggested path, the chosen file, or nullopt when cancelled.
using BEDExportFileChooser = std::function<std::optional<QString>(const QString& suggestedPath)>;
// Replaces the save dialog (tests); an empty chooser brings back the platform's dialog.
void SetBEDExportFileChooser(BEDExportFileChooser chooser);

// The table's 51 lines, each ended by '\n', for course with the tissue chosen by acute; nullopt
// for a course whose modality code has no formula.
std::optional<QString> BEDTableText(const RegimenClass& course, bool acute);

// Asks for the file (default name "VelquinBED.txt") and writes the table of the active course
// for the tissue shown. The file is replaced whole or not at all; a failure is told to the
// user. Returns whether a file was written.
bool DoExportBEDTable();
