#pragma once

#include "menus/StandardMenuBar.h"

#include "settings/PersonsListClass.h"

#include <string>

// A staff filter: everyone of a role ("All Doctors" and the like, a flag, never a name) or the
// person of that name.
struct StaffChoice {
    bool everyone = true;
    std::string name;
};

// The patient database window's bar, with the Email and Options menus.
class PatientDatabaseMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    PatientDatabaseMenuBar();

    // The bar of this run, built on first use.
    static PatientDatabaseMenuBar& Instance();

    // Check mark on Automatic or on Manual, after gOutlookAuto.
    void UpdateOutlookItems(bool outlookAuto);
    // Captions and enabled states of the three send items after the window's staff filters:
    // everyone of the role, or one person by name.
    void UpdateEmailItems(const StaffChoice& doctor, const StaffChoice& resident,
                          const StaffChoice& planner);
    // Whether a filter accepts e-mail: everyone always does (and passes back no address);
    // otherwise the first person of list with that name, whose address is passed back, decides.
    // Names match in any letter case.
    static bool WantsEmail(const PersonsListClass& list, const StaffChoice& choice,
                           std::string& address);

protected:
    // The Email and Options menus.
    void Untitled2() override;
    void Untitled3() override;
};
