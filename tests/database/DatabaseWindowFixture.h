/*
 * Gives each test its own home folder, global state and database, and drives the window through
 * them. SetUp points the environment at the temporary home before it initialises the globals,
 * opens the database there and installs the window factory last. Tests then write patients with
 * Store, read back what the window shows through ListNames and DayList, and move time with SetAt.
 * Alerts and dialog questions are recorded in members instead of waiting for a user, and TearDown
 * unhooks the handlers that point into the fixture.
 */
#pragma once

// The patient database window over a real SQLite patient database in a temporary home, with a
// fixed clock (Monday 26 February 2024, 10:30 local time), two doctors and recorded messages,
// beeps and dialog questions.

#include "Alerts.h"
#include "base/BinaryStream.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "database/mail/ScheduledMail.h"
#include "hub/MinuteTimer.h"
#include "hub/WindowRegistry.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/PlanDocument.h"
#include "state/PlanState.h"
#include "storage/AppDatabase.h"
#include "support/StoredPatientRows.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DatabaseWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still runs TearDown, so TearDown
    // has to cope with a setup that stopped halfway.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/xdg").toUtf8());
        // The folder must exist before the holiday sets are copied below, because
        // std::filesystem::copy does not create missing parent folders and throws on failure.
        QDir(home.path()).mkpath("data");
        QDir(home.path()).mkpath("patients");
        InitGlobals();
        gPrefs.dataFolder = (home.path() + "/data").toStdString();
        // The data folder holds the holiday sets that the stored plans name.
        std::filesystem::copy(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) / "VelquinHolidays",
                              std::filesystem::path(gPrefs.dataFolder) / "VelquinHolidays",
                              std::filesystem::copy_options::recursive);
        gPrefs.patientsFolder = (home.path() + "/patients").toStdString();
        gPrefsFound = true;
        SetAt(2024, 2, 26, 10, 30);
        // The clock reads the member at each call, so a later SetAt takes effect without
        // installing it again.
        SetClock([this] { return now; });
        WindowRegistry::Reset();
        ResetMinuteTicks();
        // The daily mailing's checks start afresh with each test's clock.
        WatchScheduledMailFrom(0);
        alerts.Install();
        // Returns whatever answer holds when the question is asked, so a test that wants another
        // button sets it beforehand.
        SetMessageDialogHandler([this](const MessageDialogRequest& request) {
            questions.push_back(request.message);
            requests.push_back(request);
            return answer;
        });
        database = std::make_unique<AppDatabase>();
        gPrefs.databaseLocation = 0;
        gLocalConnected = database->ConnectToLocalDatabase();
        ASSERT_TRUE(gLocalConnected);
        SetStaff(gDoctors, {{"Ames", true}, {"Baker", false}});
        // Drops messages recorded during setup, so a test sees its own only; the beep count is not
        // reset here.
        messages.clear();
        PatientDatabaseWndw::InstallFactory();
    }

    void TearDown() override {
        // The registry is reset while the database, clock and handlers are still in place, for
        // anything that uses them as it goes.
        WindowRegistry::Reset();
        SetMinuteTasks({}, {});
        ResetMinuteTicks();
        database.reset();
        gLocalConnected = false;
        // The installed clock captures this fixture and would dangle once the test object is
        // destroyed.
        SetClock({});
        alerts.Remove();
        SetMessageDialogHandler({});
    }

    // Only changes the time that the clock reports; it runs no minute tick itself.
    void SetAt(int year, int month, int day, int hour, int minute) {
        now = DateTime::FromLocal(year, month, day, hour, minute).SecondsFrom1970();
    }

    static void SetStaff(PersonsListClass& list,
                         const std::vector<std::pair<const char*, bool>>& people) {
        list.persons.clear();
        for (const auto& [name, email] : people) {
            PersonClass person;
            person.name = name;
            person.email = email;
            person.address = std::string(name) + "@example.org";
            list.persons.push_back(person);
        }
        // The count is stored apart from the vector and must be kept equal to its size.
        list.numPersons = static_cast<int32_t>(list.persons.size());
    }

    // A stored plan as saving writes it, with its plan document (each course one day long);
    // slots past the given courses are not included.
    void Store(const QString& name, std::vector<StoredCourse> courses,
               const QString& doctor = "Ames", bool emailOK = true,
               const char* storedOn = "2024-02-20") {
        SqlInsertRow row = StoredPatientRow({.name = name,
                                             .doctor = doctor,
                                             .resident = "Rex",
                                             .emailOK = emailOK,
                                             .cc = "",
                                             .courses = courses,
                                             .notIncludedOn = storedOn});
        // Starts from the captured global plan, so whatever is not set below keeps its captured
        // value.
        PlanState plan = PlanState::Capture();
        for (std::size_t n = 0; n < plan.courses.size(); ++n) {
            RegimenClass& course = plan.courses[n];
            // With two courses given, slots 0 and 1 are included and the rest are switched off,
            // whatever the captured plan had.
            course.include = n < courses.size();
            if (!course.include) {
                continue;
            }
            // "2024-02-26" makes the course start and end on 26 February 2024; an empty or
            // unreadable date leaves the captured dates alone.
            const QDate day = QDate::fromString(QString::fromUtf8(courses[n].date), Qt::ISODate);
            if (day.isValid()) {
                course.startDate = MakeDate(day.year(), day.month(), day.day());
                course.endDate = course.startDate;
            }
        }
        BinaryStream image;
        WritePlanDocument(image, plan);
        // The explicit size keeps zero bytes inside the binary image from cutting it short, and
        // QByteArray takes its own copy.
        row.emplace_back("VelquinFileImage",
                         QByteArray(reinterpret_cast<const char*>(image.Bytes().data()),
                                    static_cast<qsizetype>(image.Bytes().size())));
        // A failure here ends Store only; the calling test carries on unless it checks for fatal
        // failures.
        ASSERT_TRUE(database->MyInsertRecord("Patients", row));
    }

    // Names come in the model's row order, so comparing the list also checks the sorting.
    QStringList ListNames(PatientDatabaseWndw* window) const {
        QStringList names;
        for (int row = 0; row < window->ListModel().RowCount(); ++row) {
            names << window->ListModel().CellText(row, 0);
        }
        return names;
    }

    QStringList DayTexts(PatientDatabaseWndw* window, int day) const;
    // The outlook's list of day (0 today to 13).
    static QTableWidget* DayList(PatientDatabaseWndw* window, int day) {
        return window->Control<QTableWidget>(PatientDatabaseWndw::DayListName(day).constData());
    }

    // Declared first and so destroyed last, after the database object whose files lie in it.
    QTemporaryDir home;
    double now = 0;
    std::unique_ptr<AppDatabase> database;
    // The messages and beeps of the test, under the names the tests read.
    gui::Alerts alerts{gui::Alerts::Later{}};
    // These references bind to members of alerts, which must therefore stay declared above them.
    std::vector<std::string>& messages = alerts.messages;
    int& beeps = alerts.beeps;
    std::vector<std::string> questions;
    // Filled together with questions, so the same index in both means the same dialog.
    std::vector<MessageDialogRequest> requests;
    DialogButton answer = DialogButton::Action;
};
