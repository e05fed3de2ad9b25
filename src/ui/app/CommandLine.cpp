/*
 * Parses the program's arguments with Qt's parser and turns them into a request, a list of plan
 * files or an error text. AnswerHelpOrVersion works before an application object exists: it reads
 * the line leniently, then has MistakeBeforePlatform parse it again with the platform's options
 * added, since that parser can tell a wrong option from one Qt will take. Each reading builds a
 * fresh Parser, so options added for one do not show in another.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// The options the program knows, on a parser of their own for each reading.
struct Parser {
    QCommandLineParser parser;
    // Kept as members because ReadCommandLine asks the parser for them by option object, which
    // covers both the short and the long name.
    QCommandLineOption help;
    QCommandLineOption version;

    Parser()
        : help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
               QStringLiteral("Shows this help and quits.")),
          version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                  QStringLiteral("Shows the program's version and quits.")) {
        parser.setApplicationDescription(
            QStringLiteral("Velquin plans the fractionation of radiation therapy courses."));
        // -platform and its kin are single words, not bundles of one-letter options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("plans"),
                                     QStringLiteral("Plan files (.vqn) to open."),
                                     QStringLiteral("[plan.vqn ...]"));
    }
};

// The options the application object takes for itself (QGuiApplication, QApplication and the
// X11 platform), known before there is one so that no other option reaches the window system.
constexpr const char* kPlatformOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "session",  "display",            "name",          "visual",  "style",
    "stylesheet", "qmljsdebugger"};
constexpr const char* kPlatformFlags[] = {"reverse", "testability", "widgetcount", "nograb",
                                          "dograb", "sync"};

// A value name makes the parser take the next argument as the option's value; for -platform xcb,
// xcb would otherwise count as a plan file. An option given here without its value is an error.
void KnowPlatformOptions(QCommandLineParser& parser) {
    for (const char* name : kPlatformOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kPlatformFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString VersionText() {
    return QStringLiteral("Velquin %1.%2.%3")
        .arg(VELQUIN_VERSION_MAJOR)
        .arg(VELQUIN_VERSION_MINOR)
        .arg(VELQUIN_VERSION_PATCH);
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments, bool otherOptionsAllowed) {
    Parser p;
    CommandLine line;
    // parse only reports a mistake, whereas process would print it and end the program itself.
    const bool parsed = p.parser.parse(arguments);
    // Help comes before version, and both before mistakes, so --help together with an unknown
    // option still gives the help.
    if (p.parser.isSet(p.help)) {
        line.request = CommandLine::Request::Help;
    } else if (p.parser.isSet(p.version)) {
        line.request = CommandLine::Request::Version;
    } else if (!parsed && !otherOptionsAllowed) {
        line.request = CommandLine::Request::Mistake;
        line.mistake = p.parser.errorText();
    } else {
        // With otherOptionsAllowed this list can hold the value of an unknown option, such as xcb
        // from -platform xcb; AnswerHelpOrVersion does not use it.
        line.documents = p.parser.positionalArguments();
    }
    return line;
}

QString MistakeBeforePlatform(const QStringList& arguments) {
    Parser p;
    KnowPlatformOptions(p.parser);
    if (p.parser.parse(arguments)) {
        return {};
    }
    return p.parser.errorText();
}

QString CommandLineHelp() {
    Parser p;
    QString text = p.parser.helpText();
    // Without an application object the parser does not know the program's name.
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("velquin"));
    return text;
}

std::optional<int> AnswerHelpOrVersion(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Converted by hand, since QCoreApplication::arguments needs an application object.
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const CommandLine line = ReadCommandLine(arguments, true);
    // The lenient reading never yields Mistake, so Run covers faulty lines as well.
    if (line.request == CommandLine::Request::Run) {
        // Refused here, before the window system: without one the platform would abort first.
        const QString mistake = MistakeBeforePlatform(arguments);
        if (!mistake.isEmpty()) {
            // The first line of the help text is the usage line.
            const QString usage = CommandLineHelp().section(QLatin1Char('\n'), 0, 0);
            std::fputs(("velquin: " + mistake + "\n" + usage + "\nTry velquin --help.\n")
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            std::fflush(stderr);
            return 2;
        }
    }
    QString text;
    if (line.request == CommandLine::Request::Help) {
        text = CommandLineHelp();
    } else if (line.request == CommandLine::Request::Version) {
        text = VersionText() + QLatin1Char('\n');
    } else {
        return std::nullopt;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}
