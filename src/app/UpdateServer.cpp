/*
 * Builds the addresses for the version check, the online guide and the maker's page from one base,
 * so that all of them follow the same server. The base comes from the environment variable
 * VELQUIN_UPDATE_URL when that is usable, else from the host compiled in.
 */
#include "app/UpdateServer.h"

#include <QByteArray>

#ifndef VELQUIN_UPDATE_HOST
// No server is published yet: a reserved name that can never resolve.
#define VELQUIN_UPDATE_HOST "updates.example.invalid"
#endif

namespace {

// Only path, query and fragment are replaced, so a port given in the base is kept.
QUrl WithPath(const QString& path) {
    QUrl url = UpdateServerBase();
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

QUrl UpdateServerBase() {
    // Read at each call; a value that fails the test below is ignored and the compiled-in host is
    // used.
    const QByteArray override = qgetenv("VELQUIN_UPDATE_URL");
    if (!override.isEmpty()) {
        const QUrl url(QString::fromUtf8(override), QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty()) {
            return url;
        }
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral(VELQUIN_UPDATE_HOST));
    return url;
}

QString UpdateServerHost() {
    return UpdateServerBase().host();
}

QString MakerWebAddress() {
    return WithPath(QStringLiteral("/Velquin/")).toString();
}

QString MakerWebCaption() {
    return UpdateServerHost();
}

QUrl VersionInfoUrl() {
    return WithPath(QStringLiteral("/Velquin/VersionInfo.txt"));
}

QUrl OnlineGuideUrl() {
    return WithPath(QStringLiteral("/Velquin/Index.htm"));
}
