#pragma once

// A process of the test's own holding a user and mount namespace in which a mount was made, so
// that neither root nor the machine's mounts are needed and nothing is left mounted when the
// test ends. Programs started inside the namespace (nsenter on Process()) see the mount; the
// test reaches the files under it through At().

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

class MountNamespace {
public:
    // script runs in sh with the mount point as $0; it is done once it has mounted.
    MountNamespace(const QString& script, const QString& mountPoint) {
        holder_.start(QStringLiteral("unshare"),
                      {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                       script + QStringLiteral(" && echo mounted && exec sleep 900"), mountPoint});
        QElapsedTimer waited;
        waited.start();
        while (!output_.contains("mounted") && waited.elapsed() < 20000 &&
               holder_.state() != QProcess::NotRunning) {
            holder_.waitForReadyRead(100);
            output_ += holder_.readAllStandardOutput();
        }
    }
    ~MountNamespace() {
        holder_.kill();
        holder_.waitForFinished(5000);
    }
    MountNamespace(const MountNamespace&) = delete;
    MountNamespace& operator=(const MountNamespace&) = delete;

    bool Ready() const { return output_.contains("mounted"); }
    // Why the mount could not be made.
    std::string Problem() {
        return QString::fromLocal8Bit(holder_.readAllStandardError()).toStdString() +
               (holder_.error() == QProcess::FailedToStart ? "unshare could not be started" : "");
    }
    qint64 Process() const { return holder_.processId(); }
    // A path as the namespace sees it, reached from outside.
    QString At(const QString& path) const {
        return QStringLiteral("/proc/%1/root%2").arg(holder_.processId()).arg(path);
    }

private:
    QProcess holder_;
    QByteArray output_;
};
