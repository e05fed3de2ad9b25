#pragma once

// The locale runs: make test runs some test programs again under a locale of a clinic's desktop
// (VELQUIN_TEST_LOCALE, with LANG and LC_ALL set to it), where the program's number formatting,
// typing and files must come out as in any other locale. The application object of the test
// program sets the C library's locale from the environment, as the program's does; these checks
// then make sure the run really is under that locale, so that a machine without it fails the
// run instead of passing it in the C locale.
#include <QLocale>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testlocale {

// The locale a locale run asks for ("de_DE.UTF-8"), or empty outside one.
inline std::string Wanted() {
    const char* wanted = std::getenv("VELQUIN_TEST_LOCALE");
    return wanted ? std::string(wanted) : std::string();
}

// Empty when the process runs under the wanted locale (or no locale is wanted), else what is
// wrong. Both the C library and Qt must have taken it, and the C library must write a decimal
// comma, so that a formatter that follows the locale shows in the run.
inline std::string Problem() {
    const std::string wanted = Wanted();
    if (wanted.empty()) {
        return {};
    }
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    const std::string active = numeric ? numeric : "";
    char half[16] = {};
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    const QString language = QString::fromStdString(wanted).section(QLatin1Char('.'), 0, 0);
    if (active != wanted || std::string(half) != "0,5" || QLocale::system().name() != language) {
        return "The locale " + wanted + " is not in effect (the C library has \"" + active +
               "\" and writes 0.5 as \"" + half + "\", Qt has \"" +
               QLocale::system().name().toStdString() +
               "\"): is it installed? scripts/install-deps.sh generates it.";
    }
    return {};
}

// The tests of the locale runs read dates in Qt's default locale: the wanted one in a locale
// run, the C locale otherwise, so that the machine's own locale never decides an expectation.
inline void PinQtLocale() {
    QLocale::setDefault(Wanted().empty() ? QLocale::c() : QLocale::system());
}
inline void UnpinQtLocale() {
    QLocale::setDefault(QLocale::system());
}

// The text Qt's default locale gives: de in German, fr in French, c in any other.
inline QString ByLanguage(const char* c, const char* de, const char* fr) {
    switch (QLocale().language()) {
    case QLocale::German:
        return QString::fromUtf8(de);
    case QLocale::French:
        return QString::fromUtf8(fr);
    default:
        return QString::fromUtf8(c);
    }
}

// Runs run with the C library's locale set to name (LC_ALL), then puts back the one before; the
// files a locale run writes and reads under "C.UTF-8" and under its own locale must agree.
template <class F> void UnderCLibraryLocale(const char* name, F&& run) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    if (std::setlocale(LC_ALL, name) == nullptr) {
        std::setlocale(LC_ALL, saved.c_str());
        throw std::runtime_error(std::string("no locale ") + name);
    }
    try {
        run();
    } catch (...) {
        std::setlocale(LC_ALL, saved.c_str());
        throw;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

// The C library's locale as the run began (the wanted one in a locale run).
inline std::string RunLocale() {
    const std::string wanted = Wanted();
    return wanted.empty() ? std::string("C.UTF-8") : wanted;
}

} // namespace testlocale
