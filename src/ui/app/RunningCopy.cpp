#include "app/RunningCopy.h"

#include "app/HandOverMessage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kLockName[] = "VelquinRunning.lock";
constexpr char kSocketName[] = "VelquinRunning.socket";
// The running copy's answer once it has the documents.
constexpr char kTaken = '1';
// No start hands over more than this.
constexpr std::size_t kMaxMessage = 1024 * 1024;

bool FitsSocketName(const QByteArray& path) {
    return !path.isEmpty() &&
           static_cast<std::size_t>(path.size()) < sizeof(sockaddr_un{}.sun_path);
}

QString KeyOf(const QString& folder);

// The file of that extension standing for folder in the session's runtime folder; empty without
// one.
QString InRuntimeFolder(const QString& folder, const char* extension) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) {
        return {};
    }
    return QDir(runtime).filePath(QStringLiteral("velquin-") + KeyOf(folder) + QLatin1Char('.') +
                                  QLatin1String(extension));
}

// The short key that names folder's lock outside it.
QString KeyOf(const QString& folder) {
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(key.left(16));
}

// The file of that extension standing for folder in the user's settings folder, which every
// session of the user finds; empty without one.
QString InSharedFolder(const QString& shared, const QString& folder, const char* extension) {
    if (shared.isEmpty() || !QFileInfo(shared).isDir()) {
        return {};
    }
    return QDir(shared).filePath(QStringLiteral("VelquinRunning-") + KeyOf(folder) +
                                 QLatin1Char('.') + QLatin1String(extension));
}

// Whether a live copy holds the lock file at path.
bool HeldByALiveCopy(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

QString SocketInRuntimeFolder(const QString& folder) {
    const QString inRuntime = InRuntimeFolder(folder, "socket");
    return FitsSocketName(QFile::encodeName(inRuntime)) ? inRuntime : QString();
}

QString SocketPathFor(const QString& folder) {
    const QString beside = QDir(folder).filePath(QLatin1String(kSocketName));
    if (FitsSocketName(QFile::encodeName(beside))) {
        return beside;
    }
    return SocketInRuntimeFolder(folder);
}

// A socket name that begins with "@" is one of Linux's abstract namespace: no file, gone with the
// process that bound it, found by every session of this computer.
bool IsAbstract(const QString& path) {
    return path.startsWith(QLatin1Char('@'));
}

// The name in the abstract namespace standing for folder, for this user.
QString AbstractNameFor(const QString& folder) {
    return QStringLiteral("@velquin-%1-").arg(::getuid()) + KeyOf(folder);
}

struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

SocketAddress AddressOf(const QString& path) {
    SocketAddress socket;
    socket.address.sun_family = AF_UNIX;
    QByteArray name = QFile::encodeName(path);
    if (IsAbstract(path)) {
        name[0] = '\0';
    }
    std::memcpy(socket.address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    socket.length = IsAbstract(path) ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                              static_cast<std::size_t>(name.size()))
                                     : static_cast<socklen_t>(sizeof socket.address);
    return socket;
}

// Whether the process at the other end of a connected socket runs as this user.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

bool WriteAll(int fd, const std::string& bytes, std::chrono::steady_clock::time_point until) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, static_cast<int>(left.count()));
            continue;
        }
        return false;
    }
    return true;
}

enum class Handed { Taken, NotTaken, Refused, OtherUser };

// Hands documents to the copy listening on path: Taken once it has answered that it took them;
// Refused when nothing listens there, OtherUser when another user's process does.
Handed HandOver(const QString& path, const QStringList& documents) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Handed::NotTaken;
    }
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(RunningCopy::kAnswerMs);
    bool taken = false;
    const SocketAddress address = AddressOf(path);
    int connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    if (connected < 0 && errno == ECONNREFUSED) {
        ::close(fd);
        return Handed::Refused;
    }
    if (connected < 0 && errno == EAGAIN) {
        // The running copy's queue of starts is full: wait for it to take one.
        pollfd wait{fd, POLLOUT, 0};
        connected = ::poll(&wait, 1, RunningCopy::kAnswerMs) == 1 ? 0 : -1;
    }
    if (connected == 0 && !PeerIsThisUser(fd)) {
        ::close(fd);
        return Handed::OtherUser;
    }
    if (connected == 0) {
        if (WriteAll(fd, HandOverMessage(documents), until)) {
            ::shutdown(fd, SHUT_WR);
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    break;
                }
                pollfd wait{fd, POLLIN, 0};
                const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
                if (ready < 0 && errno == EINTR) {
                    continue;
                }
                if (ready <= 0) {
                    break;
                }
                char answer = 0;
                const ssize_t n = ::recv(fd, &answer, 1, 0);
                if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                    continue;
                }
                taken = n == 1 && answer == kTaken;
                break;
            }
        }
    }
    ::close(fd);
    return taken ? Handed::Taken : Handed::NotTaken;
}

// Whether a process holds the abstract name: its bind is refused.
bool AbstractNameHeld(const QString& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const SocketAddress address = AddressOf(name);
    const bool held =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 &&
        errno == EADDRINUSE;
    ::close(fd);
    return held;
}

} // namespace

struct RunningCopy::Connection {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    std::string received;
};

RunningCopy::RunningCopy(const QString& folder, const QString& sharedFolder)
    : folder_(folder), shared_(sharedFolder) {}

RunningCopy::~RunningCopy() {
    for (const auto& connection : connections_) {
        ::close(connection->fd);
    }
    connections_.clear();
    if (listening_ >= 0) {
        ::close(listening_);
        // Removed while the lock is still held, so that it is never a later holder's socket.
        if (!IsAbstract(socketPath_)) {
            ::unlink(QFile::encodeName(socketPath_).constData());
        }
    }
    if (lock_) {
        lock_->unlock();
    }
}

RunningCopy::Claim RunningCopy::ClaimFolder(const QStringList& documents) {
    if (folder_.isEmpty()) {
        return Claim::NoLock;
    }
    bool inFolder = QFileInfo(folder_).isDir();
    if (!inFolder) {
        // The user's own data folder, made as the data folder itself is made: for the user alone.
        inFolder = QDir().mkpath(folder_);
        if (inFolder) {
            ::chmod(QFile::encodeName(folder_).constData(), 0700);
        }
    }
    // Where the lock is looked for, in this order: the data folder; where the folder takes no
    // file (read-only, full), the user's settings folder, which every session of the user finds;
    // where that takes none either, a name of the abstract namespace; only where another user's
    // process holds that name, the session's runtime folder, which keeps out only the copies
    // started in this session.
    struct Place {
        QString lock;
        QString socket;
    };
    const QString sharedLock = InSharedFolder(shared_, folder_, "lock");
    QString sharedSocket = InSharedFolder(shared_, folder_, "socket");
    if (!FitsSocketName(QFile::encodeName(sharedSocket))) {
        sharedSocket = SocketInRuntimeFolder(folder_);
    }
    // The abstract name needs no disk, and every session of the user on this computer finds it.
    const QString abstract = AbstractNameFor(folder_);
    const Place places[] = {
        {inFolder ? QDir(folder_).filePath(QLatin1String(kLockName)) : QString(),
         SocketPathFor(folder_)},
        {sharedLock, sharedSocket},
        {abstract, abstract},
        {InRuntimeFolder(folder_, "lock"), SocketInRuntimeFolder(folder_)},
    };
    constexpr int kAbstractPlace = 2;
    constexpr int kRuntimePlace = 3;
    // A copy that found the folder full or read-only holds its lock in one of the other places;
    // once the folder takes files again, a later start must still find that copy there.
    int first = 0;
    for (int place = 1; place <= kRuntimePlace; ++place) {
        if (place == kAbstractPlace ? AbstractNameHeld(abstract)
                                    : HeldByALiveCopy(places[place].lock)) {
            first = place;
            break;
        }
    }
    Taken taken = Taken::NotHere;
    int place = first;
    for (; place <= kRuntimePlace && taken == Taken::NotHere; ++place) {
        if (place == kAbstractPlace) {
            taken = TakeAbstractName(abstract, documents);
        } else if (!places[place].lock.isEmpty()) {
            taken = TakeLock(places[place].lock, places[place].socket, documents);
        }
    }
    switch (taken) {
    case Taken::Lock:
        // place is one past the place taken.
        switch (place - 1) {
        case kRuntimePlace:
            return Claim::FirstInSession;
        case kAbstractPlace:
            return Claim::FirstByName;
        default:
            return Claim::First;
        }
    case Taken::HandedOver:
        return Claim::HandedOver;
    case Taken::NoAnswer:
        return Claim::NoAnswer;
    case Taken::OtherComputer:
        return Claim::OtherComputer;
    case Taken::NotHere:
        break;
    }
    return Claim::NoLock;
}

RunningCopy::Taken RunningCopy::TakeLock(const QString& lockPath, const QString& socketPath,
                                         const QStringList& documents) {
    lock_ = std::make_unique<QLockFile>(lockPath);
    // The lock is held for the whole run: only a copy that is gone leaves a stale one.
    lock_->setStaleLockTime(0);
    socketPath_ = socketPath;
    holder_ = 0;
    holderComputer_.clear();
    // A copy that is just ending, or just starting, gets a moment to finish either.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (lock_->tryLock(0)) {
            holder_ = 0;
            Listen();
            // Kept fresh, so that another computer sharing the folder sees a copy that runs.
            auto* refresh = new QTimer(this);
            refresh->setInterval(kRefreshMs);
            connect(refresh, &QTimer::timeout, this, [path = QFile::encodeName(lockPath)] {
                ::utimensat(AT_FDCWD, path.constData(), nullptr, 0);
            });
            refresh->start();
            return Taken::Lock;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            return Taken::NotHere;
        }
        QString host;
        QString application;
        lock_->getLockInfo(&holder_, &host, &application);
        if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            // Whether that copy still runs cannot be asked of its computer: a lock it has not
            // touched for long was left by a copy that is gone.
            const QDateTime touched = QFileInfo(lockPath).lastModified();
            if (touched.isValid() && touched.msecsTo(QDateTime::currentDateTime()) > kStaleMs &&
                lock_->removeStaleLockFile()) {
                continue;
            }
            holderComputer_ = host;
            return Taken::OtherComputer;
        }
        if (!socketPath_.isEmpty() && QFileInfo::exists(socketPath_)) {
            return HandOver(socketPath_, documents) == Handed::Taken ? Taken::HandedOver
                                                                     : Taken::NoAnswer;
        }
        QThread::msleep(200);
    }
    return Taken::NoAnswer;
}

RunningCopy::Taken RunningCopy::TakeAbstractName(const QString& name,
                                                 const QStringList& documents) {
    lock_.reset();
    socketPath_ = name;
    holder_ = 0;
    holderComputer_.clear();
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Bound and listening in one go: the name is the lock, and the kernel lets it go with
        // this process however it ends.
        if (Listen()) {
            return Taken::Lock;
        }
        if (errno != EADDRINUSE) {
            return Taken::NotHere;
        }
        switch (HandOver(name, documents)) {
        case Handed::Taken:
            return Taken::HandedOver;
        case Handed::NotTaken:
            return Taken::NoAnswer;
        case Handed::OtherUser:
            // Another user's process holds the name: it keeps nobody out.
            return Taken::NotHere;
        case Handed::Refused:
            // A copy just starting or just ending.
            QThread::msleep(200);
            break;
        }
    }
    return Taken::NoAnswer;
}

bool RunningCopy::Listen() {
    if (socketPath_.isEmpty()) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (!IsAbstract(socketPath_)) {
        // Whatever lies under the socket's name was left by a copy that is gone.
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    const SocketAddress address = AddressOf(socketPath_);
    const mode_t mask = ::umask(0077);
    const bool bound =
        fd >= 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0;
    const int bindError = errno;
    ::umask(mask);
    if (bound && ::listen(fd, 16) == 0) {
        listening_ = fd;
        // Starts wait in the socket's queue until Serve.
        acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        acceptNotifier_->setEnabled(false);
        connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
        return true;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    errno = bound ? EADDRINUSE : bindError;
    return false;
}

void RunningCopy::Serve(std::function<void(const QStringList&)> open) {
    open_ = std::move(open);
    if (acceptNotifier_) {
        acceptNotifier_->setEnabled(true);
        // Starts that came while this copy was starting are waiting already.
        QTimer::singleShot(0, this, [this] { Accept(); });
    }
}

void RunningCopy::Accept() {
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        Connection* raw = connection.get();
        connect(connection->notifier, &QSocketNotifier::activated, this,
                [this, raw] { ReadFrom(raw); });
        connections_.push_back(std::move(connection));
        ReadFrom(raw);
    }
}

void RunningCopy::ReadFrom(Connection* connection) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            connection->received.append(buffer, static_cast<std::size_t>(n));
            if (connection->received.size() > kMaxMessage) {
                Drop(connection);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        break;
    }
    // The whole message is in: a start of this program, or nothing to act on.
    const std::string message = std::move(connection->received);
    const bool understood = IsHandOverMessage(message);
    if (understood) {
        ::send(connection->fd, &kTaken, 1, MSG_NOSIGNAL);
    }
    Drop(connection);
    if (understood && open_) {
        QTimer::singleShot(0, this, [this, documents = DocumentsIn(message)] {
            if (open_) {
                open_(documents);
            }
        });
    }
}

void RunningCopy::Drop(Connection* connection) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [connection](const auto& c) { return c.get() == connection; });
    if (found == connections_.end()) {
        return;
    }
    (*found)->notifier->setEnabled(false);
    (*found)->notifier->deleteLater();
    ::close((*found)->fd);
    connections_.erase(found);
}
