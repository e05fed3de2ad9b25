/*
 * Fetches the version file with a blocking call that runs its own event loop until the reply
 * finishes, is aborted or passes its deadline. The guarded pointer to the reply marks a fetch as
 * running, and Abort works through it from code run by that loop.
 */
#include "app/VersionInfoRequest.h"

#include "app/UpdateServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

// A version line is a few dozen bytes; anything much larger is not the version file.
constexpr qint64 kMaxBodyBytes = 64 * 1024;

bool IsLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

VersionInfoRequest::VersionInfoRequest(QObject* parent) : QObject(parent) {}

std::optional<QByteArray> VersionInfoRequest::Fetch(int timeoutSeconds) {
    // The nested event loop can lead back here while a reply is pending, so a second call is
    // turned away.
    if (Running()) {
        return std::nullopt;
    }
    const int seconds = std::clamp(timeoutSeconds, 1, 600);
    const QUrl url = VersionInfoUrl();
    QNetworkAccessManager manager;
    if (IsLoopback(url.host())) {
        manager.setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(seconds * 1000);
    QNetworkReply* reply = manager.get(request);
    reply_ = reply;

    bool tooLarge = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The transfer timeout starts anew whenever data arrives; this timer limits the whole request,
    // so a slow trickle ends too.
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, &tooLarge] {
        // Nothing is read before the end, so the bytes available are the whole body so far.
        if (reply->bytesAvailable() > kMaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    deadline.start(seconds * 1000);
    // A reply that has already finished would not emit the signal again, and the loop would never
    // end.
    if (!reply->isFinished()) {
        loop.exec();
    }
    deadline.stop();

    std::optional<QByteArray> body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200 && !tooLarge) {
        // One byte more than the limit is asked for, so an oversized body can be told from one of
        // exactly 65536 bytes.
        body = reply->read(kMaxBodyBytes + 1);
        if (body->size() > kMaxBodyBytes) {
            body.reset();
        }
    }
    reply_.clear();
    delete reply;
    return body;
}

void VersionInfoRequest::Abort() {
    if (reply_) {
        reply_->abort();
    }
}
