#pragma once

#include "base/UserAlerts.h"
#include "state/Globals.h"
#include "state/ToleranceClass.h"
#include "support/Alerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("velquin-state-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes text (bytes as they stand) to the relative path, creating its folders.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& text) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        return file;
    }

    // Copies a fixture of tests/state/data to the relative path.
    std::filesystem::path CopyFixture(const std::string& fixture,
                                      const std::filesystem::path& relative) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(VELQUIN_TEST_DATA_DIR) / fixture, file,
                                   std::filesystem::copy_options::overwrite_existing);
        return file;
    }

private:
    std::filesystem::path path_;
};

// Starts from the start-up state and records every message and beep of the readers.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        alerts.Install();
    }
    void TearDown() override {
        alerts.Remove();
        InitGlobals();
    }

    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
    int& beeps = alerts.beeps;
};
