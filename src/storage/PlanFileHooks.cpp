/*
 * Keeps the program's single set of hooks, empty until one is installed.
 */
#include "storage/PlanFileHooks.h"

#include <utility>

namespace {

PlanFileHooks& Hooks() {
    static PlanFileHooks hooks;
    return hooks;
}

} // namespace

void SetPlanFileHooks(PlanFileHooks hooks) {
    // Replaces the whole set, so hooks left empty are cleared.
    Hooks() = std::move(hooks);
}

const PlanFileHooks& InstalledPlanFileHooks() {
    return Hooks();
}
