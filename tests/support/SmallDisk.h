#pragma once

// A small disk of the test's own: a tmpfs mounted in a user and mount namespace held by a
// process of the test, so that neither root nor the machine's mounts are needed and nothing is
// left mounted when the test ends. The test reaches the disk's files through the holder's root
// (/proc/<pid>/root), and can fill the disk to the few bytes it wants left free.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

class SmallDisk {
public:
    // Mounts a tmpfs of kilobytes KiB on mountPoint (an existing, empty folder) in a namespace.
    SmallDisk(const QString& mountPoint, int kilobytes) : mountPoint_(mountPoint) {
        holder_.start(QStringLiteral("unshare"),
                      {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount -t tmpfs -o size=%1k velquin-test \"$0\" && echo "
                                      "mounted && exec sleep 900")
                           .arg(kilobytes),
                       mountPoint});
        QElapsedTimer waited;
        waited.start();
        while (!output_.contains("mounted") && waited.elapsed() < 20000 &&
               holder_.state() != QProcess::NotRunning) {
            holder_.waitForReadyRead(100);
            output_ += holder_.readAllStandardOutput();
        }
    }
    ~SmallDisk() {
        holder_.kill();
        holder_.waitForFinished(5000);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ready() const { return output_.contains("mounted"); }
    // Why the disk could not be mounted.
    std::string Problem() {
        return QString::fromLocal8Bit(holder_.readAllStandardError()).toStdString() +
               (holder_.error() == QProcess::FailedToStart ? "unshare could not be started" : "");
    }
    // The disk's folder as this process reaches it.
    QString Folder() const {
        return QStringLiteral("/proc/%1/root%2").arg(holder_.processId()).arg(mountPoint_);
    }
    // Fills the disk with the file "filler" until only leave bytes (rounded to its pages) are
    // free; false when the disk could not be filled so.
    bool FillLeaving(std::uintmax_t leave) {
        const QString filler = Folder() + QStringLiteral("/filler");
        {
            QFile fill(filler);
            if (!fill.open(QIODevice::WriteOnly)) {
                return false;
            }
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(filler.toStdString(), error);
        if (error || size < leave) {
            return false;
        }
        std::filesystem::resize_file(filler.toStdString(), size - leave, error);
        return !error && Free() >= leave && Free() < leave + 8192;
    }
    // Bytes free on the disk.
    std::uintmax_t Free() const {
        std::error_code error;
        return std::filesystem::space(Folder().toStdString(), error).available;
    }

private:
    QString mountPoint_;
    QProcess holder_;
    QByteArray output_;
};
