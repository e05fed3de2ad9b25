#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's command line: velquin [--help] [--version] [plan.vqn ...]. Options of Qt's own
// (-platform, -style ...) are taken by the application object before the rest is read.

struct CommandLine {
    enum class Request { Run, Help, Version, Mistake };
    Request request = Request::Run;
    // The plan files to open, in the order given (Run).
    QStringList documents;
    // What is wrong with the line (Mistake).
    QString mistake;
};

// Reads arguments, the program's name first. Options it does not know make a Mistake, unless
// otherOptionsAllowed (before the application object has taken Qt's own options).
CommandLine ReadCommandLine(const QStringList& arguments, bool otherOptionsAllowed = false);

// What is wrong with a line before the application object has read it: an option neither the
// program nor the application object takes, or one without its value. Empty for a sound line.
QString MistakeBeforePlatform(const QStringList& arguments);

// --help and --version are answered before any window system is reached: the text goes to the
// standard output and the exit code is given. A line with a mistake (MistakeBeforePlatform) is
// answered there too, on the standard error with the usage, exit code 2. nullopt for every
// other line.
std::optional<int> AnswerHelpOrVersion(int& argc, char** argv);

// The usage text that --help prints.
QString CommandLineHelp();
