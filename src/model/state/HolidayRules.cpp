/*
 * Reloads gHolidays when the plan names another holiday set. Two remembered names drive this: the
 * set last asked for decides whether to read at all, and the set in force decides the answer. Code
 * that fills or empties gHolidays by another route must record it through the functions at the
 * end.
 */
#include "state/HolidayRules.h"

#include "base/UserAlerts.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidaysFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace {

struct HolidayRulesState {
    std::string asked;
    std::string inForce;
};

HolidayRulesState& State() {
    static HolidayRulesState state;
    return state;
}

// The four-iterator std::equal also compares lengths, so a name never matches its own prefix.
bool SameSet(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool FollowPlanHolidaySet() {
    HolidayRulesState& state = State();
    if (SameSet(gHolidaySet, state.asked)) {
        return SameSet(gHolidaySet, state.inForce);
    }
    // Noted before reading, so a failed set is not retried: with A in force and B unreadable, the
    // next call for B returns false without a message.
    state.asked = gHolidaySet;
    HolidayClass rules;
    if (!ReadHolidaySet(gHolidaySet, rules)) {
        const std::string kept = state.inForce.empty()
                                     ? std::string("No holidays remain in force.")
                                     : "The holidays of " + state.inForce + " remain in force.";
        ShowMessage(
            gHolidaySet.empty()
                ? "This plan names no holiday set. " + kept
                : "The holiday set " + gHolidaySet +
                      " of this plan could not be loaded from the VelquinHolidays folder. " + kept);
        return false;
    }
    gHolidays = std::move(rules);
    state.inForce = gHolidaySet;
    return true;
}

const std::string& HolidayRulesInForce() {
    return State().inForce;
}

void NoteHolidaySetAsked(const std::string& name) {
    State().asked = name;
}

void NoteHolidayRulesInForce(const std::string& name) {
    State().inForce = name;
}

void ForgetHolidayRules() {
    State() = HolidayRulesState();
}
