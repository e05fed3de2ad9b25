/*
 * Checks how a plan's file name is put together from the patient's details, and what a patient
 * record holds after Init. Two tests hand strings straight to MakePlanFileName; the next sets the
 * shared gPatient and goes through the getters and CurrentPlanFileName, so it calls InitGlobals
 * first. The last uses a PatientClass of its own.
 */
#include "state/PlanFileNames.h"
#include "base/DateTime.h"
#include "state/Globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Today() {
    const DateTime now = DateTime::Now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(now.Year()),
                  static_cast<int>(now.Month()), static_cast<int>(now.Day()));
    return text;
}

TEST(PlanFileNames, JoinsTheNonEmptyParts) {
    struct Case {
        std::string first, second, third, fourth, expected;
    };
    // The underscore belongs to the part after it, so an empty first part still gives _123. Dots
    // that open the name become underscores while later ones stay: in ../../etc/passwd the first
    // two dots and the slash give ___, then .. is kept.
    const Case cases[] = {
        {"Doe", "123", "Prostate", "2a", "Doe_123_Prostate_2a.vqn"},
        {"Doe", "123", "Prostate", "", "Doe_123_Prostate.vqn"},
        {"Doe", "", "Prostate", "", "Doe_Prostate.vqn"},
        {"", "123", "", "", "_123.vqn"},
        {"", "", "", "", ".vqn"},
        {" ", " ", "", "", " _ .vqn"}, // blanks count as present
        {"O'Brien: left", "7", "", "", "O'Brien: left_7.vqn"},
        // Patient fields cannot make the name a path, a hidden file or a refused name.
        {"../../etc/passwd", "", "", "", "___.._etc_passwd.vqn"},
        {"a\\b", "c/d", "", "", "a_b_c_d.vqn"},
        {"tab\there", "new\nline", "", "", "tab_here_new_line.vqn"},
        {".hidden", "", "", "", "_hidden.vqn"},
        {"dot.inside", "v1.2", "", "", "dot.inside_v1.2.vqn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePlanFileName(c.first, c.second, c.third, c.fourth), c.expected)
            << c.first << "|" << c.second;
    }
}

TEST(PlanFileNames, LongNamesAreCutToAFileNameAtACharacterBoundary) {
    std::string name;
    while (name.size() < 400) {
        name += "\xC3\xA9"; // é
    }
    const std::string made = MakePlanFileName(name, "1", "", "");
    // Of the 255 bytes the extension takes 4, which leaves 251 for the stem; é is two bytes long,
    // so whole characters fill 250 at most.
    EXPECT_LE(made.size(), 255u);
    EXPECT_EQ(made.substr(made.size() - 4), ".vqn");
    const std::string stem = made.substr(0, made.size() - 4);
    EXPECT_EQ(stem, name.substr(0, stem.size()));
    EXPECT_EQ(stem.size() % 2, 0u); // no é cut in half
}

TEST(PlanFileNames, PatientSubstitutesForEmptyFields) {
    InitGlobals();
    EXPECT_EQ(GetPatientName(), "Unknown");
    EXPECT_EQ(GetPatientID(), Today());
    EXPECT_EQ(GetPatientSite(), "unknown site");
    EXPECT_EQ(CurrentPlanFileName(), "Unknown_" + Today() + "_unknown site.vqn");

    gPatient.name = "Doe";
    gPatient.ID = "12";
    gPatient.revision = "2";
    EXPECT_EQ(CurrentPlanFileName(), "Doe_12_unknown site_2.vqn");
    gPatient.site = "Lung";
    // An empty revision has no substitute, unlike the other three parts: it is left out together
    // with its underscore.
    gPatient.revision.clear();
    EXPECT_EQ(CurrentPlanFileName(), "Doe_12_Lung.vqn");
}

TEST(PatientRecord, InitGivesTheDefaults) {
    PatientClass patient;
    // Each field checked below first gets a value other than its default, so the checks pass only
    // if Init itself resets it.
    patient.name = patient.ID = patient.site = patient.stage = patient.misc = "x";
    patient.protocol = patient.emailcc = patient.revision = "x";
    patient.gender = "F";
    patient.emailOK = false;
    patient.Init();
    for (const std::string* text :
         {&patient.name, &patient.ID, &patient.site, &patient.stage, &patient.misc,
          &patient.protocol, &patient.emailcc, &patient.revision}) {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_EQ(patient.gender, "M");
    EXPECT_TRUE(patient.emailOK);
}

} // namespace
