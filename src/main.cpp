#include "app/CommandLine.h"
#include "app/ProgramStartUp.h"

int main(int argc, char** argv) {
    // --help and --version print and quit before the window system is reached.
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv)) {
        return *answered;
    }
    return RunApplication(argc, argv);
}
