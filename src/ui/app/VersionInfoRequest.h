#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>
#include <string>

class QEventLoop;

// One GET of the update server's version file. Fetch waits for the reply while the event loop
// keeps running, so the clock and the user's clicks go on being handled; a new request is made
// for every check. The request goes out through libcurl, opened by the first check of the run
// (Curl()), through the proxy the environment names, except to this machine (NoProxyHosts). A
// server reached over https must show a certificate that the system trusts.
class VersionInfoRequest : public QObject {
    Q_OBJECT
public:
    explicit VersionInfoRequest(QObject* parent = nullptr);

    // The reply body, or nullopt when the request failed, was refused, answered with a status
    // other than 200, sent more than a version file can hold, ran longer than timeoutSeconds
    // (taken between 1 and 600) or was aborted. Without the library it fails like a refused
    // connection.
    std::optional<QByteArray> Fetch(int timeoutSeconds);
    // Ends a running Fetch at once; it then gives nullopt.
    void Abort();
    bool Running() const { return wait_ != nullptr; }

private:
    QEventLoop* wait_ = nullptr; // the running Fetch's event loop
    bool aborted_ = false;
};

// The hosts the update check reaches without a proxy: this machine (localhost, 127.0.0.0/8,
// ::1), then those the environment's no_proxy names.
std::string NoProxyHosts();
