#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class PlanState;

// The plan document: the one binary layout of plan files, of the restore image and of the copy
// of a plan kept in the patient database. It opens with the version of the writing program
// (major * 100 + minor * 10 + patch) and has no magic number, length or checksum.

enum class DocumentReadResult {
    kRead,       // the whole document was read and taken over
    kTooOld,     // written by a program too old for this reader (version 101 or lower)
    kDamaged,    // cut short, damaged or not a plan document at all
    kNotRead,    // the file holding it could not be read
    kNotRegular, // a folder, pipe or device stands under the name: not opened at all
};

// Oldest document version the reader takes.
constexpr int32_t kOldestReadableDocument = 102;

// Replaces the stream's bytes with one document of state.
void WritePlanDocument(BinaryStream& stream, const PlanState& state);
// Reads one document from the start of the stream on top of state: fields that an older
// document does not hold keep their value in state. state changes only when the result is
// kRead.
DocumentReadResult ReadPlanDocument(BinaryStream& stream, PlanState& state);

// The same for the program-wide variables of the open plan. The reader recomputes nothing:
// callers have the plan recalculated after a successful read.
bool WriteDocument(BinaryStream& stream);
DocumentReadResult ReadDocument(BinaryStream& stream);

// What to tell the user when a document named documentName could not be opened; empty for
// kRead.
std::string DocumentReadProblem(DocumentReadResult result, const std::string& documentName);
