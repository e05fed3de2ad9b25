#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the plan files need of the windows: the save dialog and the plan window's title. The
// user interface installs them at start-up; tests install answers.
class PlanFileHooks {
public:
    struct SaveFileRequest {
        QString initialFolder;
        QString prompt;
        QString suggestedName;
        QString title;
        QString filter; // a file type of the program, such as "vqn"
    };

    struct OpenFileRequest {
        QString initialFolder; // empty: where the platform chooses
        QString prompt;
        QString suggestedName;
        QString title;
        QString filter; // only files of this type can be chosen
    };

    // The full path of the file the user chose, or nullopt when the dialog was cancelled.
    std::function<std::optional<QString>(const SaveFileRequest&)> chooseSaveFile;
    std::function<void(const QString&)> setPlanWindowTitle;
    std::function<std::optional<QString>(const OpenFileRequest&)> chooseOpenFile;
};

// Installs the hooks; without a save or open dialog every save or open counts as cancelled.
void SetPlanFileHooks(PlanFileHooks hooks);
const PlanFileHooks& InstalledPlanFileHooks();
