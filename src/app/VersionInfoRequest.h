#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <optional>

class QNetworkReply;

// One GET of the update server's version file. Fetch waits for the reply while the event loop
// keeps running, so the clock and the user's clicks go on being handled; a new request is made
// for every check.
class VersionInfoRequest : public QObject {
    Q_OBJECT
public:
    explicit VersionInfoRequest(QObject* parent = nullptr);

    // The reply body, or nullopt when the request failed, was refused, answered with a status
    // other than 200, sent more than a version file can hold, ran longer than timeoutSeconds
    // (taken between 1 and 600) or was aborted.
    std::optional<QByteArray> Fetch(int timeoutSeconds);
    // Ends a running Fetch at once; it then gives nullopt.
    void Abort();
    bool Running() const { return !reply_.isNull(); }

private:
    QPointer<QNetworkReply> reply_;
};
