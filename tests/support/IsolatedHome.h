#pragma once

// Every test program runs with HOME and the XDG folders in a temporary folder of its own, made
// before the first test and removed when the program ends, so that no test reads or writes the
// real home (the program's data folder lives under it) even when its fixture sets none.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class IsolatedHome {
public:
    IsolatedHome() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "velquin-home-XXXXXX");
        if (error) {
            pattern = "/tmp/velquin-home-XXXXXX";
        }
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort(); // running the tests against the real home is never an option
        }
        folder_ = pattern;
        ::setenv("HOME", pattern.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    }
    ~IsolatedHome() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

private:
    std::filesystem::path folder_;
};
