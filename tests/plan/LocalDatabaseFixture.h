#pragma once

#include "PlanWindowFixture.h"

#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"
#include "support/Alerts.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <filesystem>
#include <memory>

// A plan window whose program keeps its data and its patients' plans in folders of the temporary
// home, the data folder holding the holiday sets its plans name, and is connected to the local
// patient database file there; its messages are recorded.
class LocalDatabasePlanWindowTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        ASSERT_TRUE(QDir().mkpath(Patients()));
        std::filesystem::copy(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) / "VelquinHolidays",
                              std::filesystem::path(DataFolder().toStdString()) / "VelquinHolidays",
                              std::filesystem::copy_options::recursive);
        UseFolders();
        alerts_.Install();
        database_ = std::make_unique<AppDatabase>();
        gLocalConnected = database_->ConnectToLocalDatabase();
        ASSERT_TRUE(gLocalConnected);
        ASSERT_TRUE(QFileInfo(DataFolder() + "/VelquinDatabase.sqlite").isFile());
    }

    void TearDown() override {
        database_.reset();
        gLocalConnected = false;
        alerts_.Remove();
        PlanWindowTest::TearDown();
    }

    // The program-wide state at its start-up defaults, as in a new run, on the same folders and
    // still connected to the database file.
    void FreshState() {
        InitGlobals();
        UseFolders();
        gLocalConnected = true;
    }

    QString DataFolder() const { return home_->filePath("data"); }
    QString Patients() const { return home_->filePath("patients"); }

    std::unique_ptr<AppDatabase> database_;
    gui::Alerts alerts_{gui::Alerts::Later{}};

private:
    // The preferences that name the two folders and the local database file.
    void UseFolders() {
        gPrefs.dataFolder = DataFolder().toStdString();
        gPrefs.patientsFolder = Patients().toStdString();
        gPrefsFound = true;
        gPrefs.databaseLocation = 0;
    }
};
