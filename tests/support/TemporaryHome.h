#pragma once

// A test's own home: HOME and the XDG configuration and data folders in a temporary folder that
// the fixture removes with it, so that each test starts with no settings, plans or staff lists.
#include <QTemporaryDir>

#include <memory>

// Makes the folder and points HOME and the XDG folders at it; false when it could not be made.
inline bool UseTemporaryHome(std::unique_ptr<QTemporaryDir>& home) {
    home = std::make_unique<QTemporaryDir>();
    if (!home->isValid()) {
        return false;
    }
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home->path() + "/data").toUtf8());
    return true;
}
