#pragma once

// A small disk of the test's own: a tmpfs mounted in a namespace of the test's (MountNamespace.h).
// The test reaches the disk's files through the holder's root (/proc/<pid>/root), and can fill
// the disk to the few bytes it wants left free.

#include "MountNamespace.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

class SmallDisk {
public:
    // Mounts a tmpfs of kilobytes KiB on mountPoint (an existing, empty folder) in a namespace.
    SmallDisk(const QString& mountPoint, int kilobytes)
        : mountPoint_(mountPoint),
          namespace_(QStringLiteral("mount -t tmpfs -o size=%1k velquin-test \"$0\"").arg(kilobytes),
                     mountPoint) {}

    bool Ready() const { return namespace_.Ready(); }
    // Why the disk could not be mounted.
    std::string Problem() { return namespace_.Problem(); }
    // The disk's folder as this process reaches it.
    QString Folder() const { return namespace_.At(mountPoint_); }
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
    MountNamespace namespace_;
};
