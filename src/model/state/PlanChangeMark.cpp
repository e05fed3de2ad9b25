/*
 * Detects changes to the plan by value: a serialized copy is held in memory, and each query
 * serializes the plan again and compares the bytes.
 */
#include "state/PlanChangeMark.h"

#include "base/BinaryStream.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

std::optional<std::vector<std::uint8_t>>& Marked() {
    static std::optional<std::vector<std::uint8_t>> marked;
    return marked;
}

std::vector<std::uint8_t> CurrentDocument() {
    BinaryStream stream;
    WritePlanDocument(stream, PlanState::Capture());
    return stream.Bytes();
}

} // namespace

void MarkPlanUnchanged() {
    Marked() = CurrentDocument();
}

bool PlanChangedSinceMarked() {
    // An empty optional answers false before the plan is serialized at all.
    return Marked() && *Marked() != CurrentDocument();
}

void MarkPlanChanged() {
    // No document is empty, so none equals this one.
    Marked() = std::vector<std::uint8_t>();
}

void ForgetPlanMark() {
    Marked().reset();
}
