// Writes the seed corpus of every fuzz target with the program's own writers, so that the
// fuzzers start from files the program makes: plan documents of a few plans, preferences,
// record-and-verify preferences, window states, staff lists, holidays, the secrets file, the
// restore image's record and the running copy's message.
// usage: fuzz_write_seeds FOLDER (one subfolder per target)

#include "FuzzSupport.h"

#include "app/HandOverMessage.h"
#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "settings/FileSecretStore.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/RVPrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/GraphFiles.h"
#include "state/HolidayClass.h"
#include "state/Modalities.h"
#include "state/PlanDocument.h"
#include "storage/RestoreImageRecord.h"

#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Set once in main before the first seed is written. Every path is built from it, so a seed
// function called earlier would write relative to the working directory.
fs::path gRoot;

// Writes one file at gRoot/target/name. An existing folder is accepted and an existing file of
// that name is replaced, so the program can be run again over the same corpus; a failed write
// aborts in WriteFile. The view carries its own length, so bytes may hold NULs.
void Seed(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path folder = gRoot / target;
    fs::create_directories(folder);
    fuzz::WriteFile(folder / name, bytes);
}

void SeedStream(const std::string& target, const std::string& name, const BinaryStream& stream) {
    Seed(target, name, stream.BytesAsString());
}

// WriteDocument is handed only a stream and takes the plan from the program-wide state. The
// default seed must therefore be written before the loop below changes that state.
void PlanSeeds() {
    fuzz::QuietStart();
    BinaryStream plain;
    WriteDocument(plain);
    SeedStream("plan_document", "default.vqn", plain);

    // Every modality, a twice-daily course, gaps, a simulation and a closed date.
    for (int slot = 0; slot < 6; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.type = kCourseModalities[static_cast<std::size_t>(slot)].type;
        course.name = "Course " + std::to_string(slot + 1);
        course.totalDose = 1000.0 + 500.0 * slot;
        course.numFractions = 5 + slot;
        // Derived last, so that the three fields agree: slot 0 gives 1000 / 5 = 200, slot 5 gives
        // 3500 / 10 = 350. The count starts at 5, so the divisor is never zero.
        course.RxFrac = course.totalDose / course.numFractions;
        course.doseRate = 50;
        course.time = 24;
        course.BID = slot == 1;
        course.gap = slot;
        course.TxDaysPerWk = 5;
        // Cycles through 0, 1, 2, 0, 1, 2 over the six slots, so each value occurs twice.
        course.sequence = slot % 3;
        course.simulation = slot == 5;
        // The month runs from 3 to 8, one course a month; more than ten slots would pass month 12.
        course.startDate = DateTime::FromLocal(2024, 3 + slot, 4, 12);
    }
    gPlan.courseIndex = 2;
    gPatient.name = "Smith";
    gPatient.ID = "123";
    gPatient.site = "Prostate";
    gPatient.emailcc = "a@example.org\nb@example.org";
    MyDateClass closed;
    closed.month = 7;
    closed.day = 4;
    closed.year = 2024;
    closed.schedule = MyDateClass::kSpecificDate;
    closed.enabled = MyDateClass::kClosed;
    gPlanHolidays.dateList.push_back(closed);
    // The count is a field apart from the list and has to follow every push_back. Taking it from
    // the list also counts dates that were there before this one.
    gPlanHolidays.numDays = static_cast<int32_t>(gPlanHolidays.dateList.size());
    BinaryStream courses;
    WriteDocument(courses);
    SeedStream("plan_document", "six-courses.vqn", courses);
}

void SettingsSeeds() {
    fuzz::QuietStart();
    PrefsClass prefs;
    prefs.Init();
    BinaryStream preferences;
    prefs.Write(preferences);
    SeedStream("preferences", "default", preferences);
    // The same object is written a second time, so this seed differs from the default one only in
    // the three fields set here.
    prefs.databaseLocation = 1;
    prefs.databaseHost = "db.example.org";
    prefs.databaseName = "Clinic";
    BinaryStream server;
    prefs.Write(server);
    SeedStream("preferences", "server", server);

    RVPrefsClass rv;
    rv.Init();
    BinaryStream rvStream;
    rv.Write(rvStream);
    SeedStream("rv_preferences", "default", rvStream);

    WindowsStateClass states;
    states.Init();
    BinaryStream statesStream;
    states.Write(statesStream);
    SeedStream("window_states", "default", statesStream);
}

void StaffSeeds() {
    fuzz::QuietStart();
    PersonsListClass list;
    list.Init();
    PersonClass doctor;
    doctor.name = "Dr. Smith";
    doctor.email = true;
    doctor.address = "smith@example.org";
    list.persons.push_back(doctor);
    // Only the name is set, so this entry shows the writer a person with the other fields left as
    // constructed, beside one with an address.
    PersonClass resident;
    resident.name = "Res Jones";
    list.persons.push_back(resident);
    list.numPersons = static_cast<int32_t>(list.persons.size());
    std::ostringstream out;
    list.Write(out);
    Seed("staff_list", "written.txt", out.str());
}

void HolidaySeeds() {
    fuzz::QuietStart();
    HolidayClass holidays;
    holidays.Init();
    MyDateClass rule;
    rule.month = 12;
    rule.day = 25;
    rule.schedule = MyDateClass::kFixedDate;
    rule.enabled = MyDateClass::kClosed;
    holidays.dateList.push_back(rule);
    holidays.numDays = 1;
    std::ostringstream out;
    holidays.Write(out);
    Seed("holidays", "written.txt", out.str());
}

// The store is given a path and does its own writing, without Seed, so the target's folder has to
// be made here first.
void SecretSeeds() {
    const fs::path folder = gRoot / "secrets";
    fs::create_directories(folder);
    FileSecretStore store(folder / "two-entries");
    store.Store("VelquinPreferences/databasePassword", "server secret");
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    store.Store("VelquinPreferences/smtpPassword", std::string("a\0b", 3));
}

void GraphFileSeeds() {
    Seed("picture_settings", "written.txt",
         PictureSettingsText({-12, 7, 640, 480, 0.25, -0.5, 0.75, 1.2}, "fig3.png"));
    // Extremes for the number formatting: the largest 32-bit signed integer, a tiny negative value
    // and one with many digits.
    Seed("picture_settings", "tiny-and-large.txt",
         PictureSettingsText({0, 0, 1, 2147483647, 0.0001, 100000, -1e-9, 123456789.125},
                             "Unknown"));
    Seed("data_points", "cells.txt",
         "// survival of the cell line\r\nDose\tSF\r\n0\t1\r\n200\t0.5\r\n400\t0.1\r\n");
}

// Subject, plain text, a patient's name and a copy list, separated by NUL bytes.
void MailSeeds() {
    using namespace std::string_view_literals;
    // The sv suffix takes the literal's full length. Passed as a plain char pointer, the text
    // would end at the first NUL and only the subject would be written.
    Seed("mail_composition", "plain",
         "Daily schedule\0This is an HTML email\0Smith\0kin@example.org"sv);
    // Multi-byte letters, a line that begins with a dot, markup characters in the name, and a copy
    // list that mixes semicolon and newline. A hex escape swallows every hex digit after it, so a
    // letter from a to f must not directly follow one.
    Seed("mail_composition", "utf8",
         "Zeitplan f\xC3\xBCr M\xC3\xBCller\0line one\r\n.dot\r\nlast \0"
         "Zo\xC3\xAB <&>\0a@x.org; b@x.org\nc@x.org"sv);
}

// A restore image with its record, of a saved and of a changed plan, and the running copy's
// message of a start with two plan files and of one without any.
void RunningCopySeeds() {
    // PlanSeeds leaves its six courses in the program-wide state; starting afresh puts the default
    // plan into these images.
    fuzz::QuietStart();
    BinaryStream plan;
    WriteDocument(plan);
    Seed("restore_image_record", "saved",
         ImageBytes(plan.BytesAsString(),
                    {false, 1709290800000, QStringLiteral("/home/user/plans/Smith_123.vqn")}));
    // Same plan, time and path as the seed before, with a file identity added, so the pair covers
    // the record with and without one.
    Seed("restore_image_record", "saved-with-identity",
         ImageBytes(plan.BytesAsString(),
                    {false, 1709290800000, QStringLiteral("/home/user/plans/Smith_123.vqn"),
                     FileIdentity{2049, 1311768, 8612, 1709290700, 123456789}}));
    Seed("restore_image_record", "changed-unnamed",
         ImageBytes(plan.BytesAsString(), {true, 1709290800000, QString()}));
    Seed("hand_over_message", "two-plans",
         HandOverMessage({QStringLiteral("/home/user/plans/Smith_123.vqn"),
                          QString::fromUtf8("/home/user/M\xC3\xBCller 7.vqn")}));
    Seed("hand_over_message", "no-plan", HandOverMessage({}));
}

} // namespace

// Takes exactly one argument, the corpus folder, and returns 2 otherwise. The seed functions that
// write program-wide state call QuietStart themselves, so none relies on what an earlier one left
// behind.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    PlanSeeds();
    SettingsSeeds();
    StaffSeeds();
    HolidaySeeds();
    SecretSeeds();
    GraphFileSeeds();
    MailSeeds();
    RunningCopySeeds();
    return 0;
}
