/*
 * Looks up the system's font families, both to find one by name and to supply the model with the
 * whole list as standard strings.
 */
#include "kit/InstalledFonts.h"

#include "state/FontExists.h"

#include <QFontDatabase>
#include <QStringList>

#include <string>
#include <vector>

QString GetInstalledFontName(const QString& name) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (family.compare(name, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return {};
}

void InstallFontsProvider() {
    // The families are read anew at each call of the provider, so fonts installed later are seen.
    SetInstalledFontsProvider([] {
        std::vector<std::string> names;
        const QStringList families = QFontDatabase::families();
        names.reserve(static_cast<std::size_t>(families.size()));
        for (const QString& family : families) {
            names.push_back(family.toStdString());
        }
        return names;
    });
}
