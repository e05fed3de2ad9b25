#pragma once

#include "menus/MenuBar.h"

#include "settings/PersonsListClass.h"

#include <string>

// The patient database window's bar, with the Email and Options menus.
class PatientDatabaseMenuBar : public MenuBar {
    Q_OBJECT
public:
    PatientDatabaseMenuBar();

    // The bar of this run, built on first use.
    static PatientDatabaseMenuBar& Instance();

    // Check mark on Automatic or on Manual, after gOutlookAuto.
    void UpdateOutlookItems(bool outlookAuto);
    // Captions and enabled states of the three send items after the window's staff filters
    // ("All Doctors", "All Residents", "All Planners" or a person's name).
    void UpdateEmailItems(const std::string& doctorName, const std::string& residentName,
                          const std::string& plannerName);
    // Whether a filter value accepts e-mail: the value for everyone always does (and passes back
    // no address); otherwise the first person of list with that name, whose address is passed
    // back, decides. Names match in any letter case.
    static bool WantsEmail(const PersonsListClass& list, const std::string& everyone,
                           const std::string& name, std::string& address);

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
    void Untitled4() override;
    void Untitled5() override;
};
