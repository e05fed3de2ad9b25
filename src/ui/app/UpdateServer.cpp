/*
 * Works out the update server's base address and derives from it the page addresses, the host name
 * and the button caption. The base is worked out afresh at each call, from the environment first
 * and the build's host second, and an empty URL is the one sign for "no server" that every
 * function passes on.
 */
#include "app/UpdateServer.h"

#include <QByteArray>

// The build names the server with -DVELQUIN_UPDATE_HOST=host; without it there is none.
#ifdef VELQUIN_UPDATE_HOST
constexpr const char* kBuildUpdateHost = VELQUIN_UPDATE_HOST;
#else
constexpr const char* kBuildUpdateHost = "";
#endif

namespace {

QUrl WithPath(const QString& path) {
    QUrl url = UpdateServerBase();
    if (url.isEmpty()) {
        return {};
    }
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace

QUrl UpdateServerBase() {
    const QByteArray override = qgetenv("VELQUIN_UPDATE_URL");
    if (!override.isEmpty()) {
        const QUrl url(QString::fromUtf8(override), QUrl::StrictMode);
        // An override that is malformed, has no host or uses another scheme, https included, is
        // passed over, and the build's host applies.
        if (url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty()) {
            return url;
        }
    }
    const QString host = QString::fromUtf8(kBuildUpdateHost).trimmed();
    if (host.isEmpty()) {
        return {};
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    return url;
}

bool HasUpdateServer() {
    return !UpdateServerBase().isEmpty();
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
