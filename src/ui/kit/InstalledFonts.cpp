/*
 * Keeps one list of font families and serves it both to lookups here and, through a provider, to
 * the model. Each way in first makes sure the font change signal is connected; its handler drops
 * the list, and the next request reads the database again.
 */
#include "kit/InstalledFonts.h"

#include "state/FontExists.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<QStringList>& KeptFamilies() {
    static std::optional<QStringList> families;
    return families;
}

// Forgets the kept families, here and in the model, whenever the font database changes (fonts
// added by the program or installed on the system).
void FollowFontChanges() {
    static bool following = false;
    // Without an application object there is nothing to connect to; the flag stays false so that a
    // later call tries again.
    if (following || QGuiApplication::instance() == nullptr) {
        return;
    }
    following = true;
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
        // Dropped before the model is told, so that a request made during the notice reads the new
        // fonts. References handed out earlier end here.
        KeptFamilies().reset();
        InstalledFontsChanged();
    });
}

} // namespace

const QStringList& InstalledFontFamilies() {
    FollowFontChanges();
    std::optional<QStringList>& families = KeptFamilies();
    if (!families) {
        families = QFontDatabase::families();
    }
    return *families;
}

QString GetInstalledFontName(const QString& name) {
    for (const QString& family : InstalledFontFamilies()) {
        if (family.compare(name, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return {};
}

void InstallFontsProvider() {
    FollowFontChanges();
    SetInstalledFontsProvider([] {
        const QStringList& families = InstalledFontFamilies();
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(families.size()));
        for (const QString& family : families) {
            names.push_back(family.toStdString());
        }
        return names;
    });
}
