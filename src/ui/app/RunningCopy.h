#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// One running copy of the program per data folder. The first start takes the lock file
// "VelquinRunning.lock" in the folder and listens on a local socket named after it; a later
// start with the same folder finds the lock held by a live copy, hands that copy the plan
// documents it was given and ends, so that only the first copy shows, edits and keeps (in the
// restore image) a plan. A lock left by a copy that was killed is stale once no process of that
// number and program runs on this computer, and is taken over.
//
// A home folder shared by workstations holds one lock for all of them: the running copy touches
// its lock every kRefreshMs, and a lock of another computer that has not been touched for
// kStaleMs belongs to a copy that is gone (the computer was switched off, the copy crashed) and
// is taken over. Where the folder takes no lock (read-only, full), the lock and the socket are
// made in the user's settings folder instead, named after the folder, so that a start in any
// session of the user (another log-in, a remote shell, another $XDG_RUNTIME_DIR) finds them; where
// that takes none either (a full disk), the socket's name in the abstract namespace, bound by
// this user's copy for the folder, is the lock (it keeps out the starts of this computer's
// network namespace alone); only where that cannot be had, the lock lies in
// the session's runtime folder ($XDG_RUNTIME_DIR), which keeps out the starts of this session
// alone.
//
// The socket is a Unix-domain socket beside the lock (in the user's own folder), or in the
// session's runtime folder when that path would be too long for a socket; each side checks that
// the other runs as the same user. Qt Network is not used, so that start-up loads no network
// library.
class RunningCopy : public QObject {
public:
    enum class Claim {
        First,          // this copy holds the lock and serves later starts
        FirstInSession, // as First, but with the lock in the session's runtime folder: copies
                        // started in other sessions of the user are not kept out
        FirstByName,    // as First, but the lock is a name of the abstract socket namespace,
                        // which belongs to one network namespace of one computer: copies started
                        // in a session with a network namespace of its own (a container, a
                        // sandbox) or on another computer sharing the folders are not kept out
        HandedOver,     // a running copy took the documents: this copy ends
        NoAnswer,       // a running copy holds the lock but did not take the documents in time
        OtherComputer,  // a copy on another computer holds the lock and keeps it up to date
        NoLock,         // no lock could be made (no folder, no permission): this copy runs alone
    };

    // folder: the data folder; sharedFolder: the user's settings folder, where the lock goes
    // when the data folder takes none (empty: nowhere).
    explicit RunningCopy(const QString& folder, const QString& sharedFolder = {});
    ~RunningCopy() override;
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Takes the folder's lock, or hands documents (absolute paths) to the copy holding it.
    Claim ClaimFolder(const QStringList& documents);
    // Once this copy holds the lock: every later start's documents go to open, on the event
    // loop, after the start has been told that they were taken (an empty list: a start without
    // documents). Without the lock, nothing.
    void Serve(std::function<void(const QStringList&)> open);

    // The number of the process holding the lock, when the last claim found one.
    qint64 HolderProcess() const { return holder_; }
    // The computer the lock names, when the last claim found one of another computer.
    QString HolderComputer() const { return holderComputer_; }
    // The lock file this copy holds or tried last.
    QString LockPath() const { return lock_ ? lock_->fileName() : QString(); }

    // How long a later start waits for the running copy to take its documents.
    static constexpr int kAnswerMs = 20000;
    // How often the running copy touches its lock, and how long a lock of another computer
    // stays untouched before it counts as left behind.
    static constexpr int kRefreshMs = 20000;
    static constexpr qint64 kStaleMs = 5 * 60 * 1000;

private:
    struct Connection;
    enum class Taken { Lock, HandedOver, NoAnswer, OtherComputer, NotHere };
    Taken TakeLock(const QString& lockPath, const QString& socketPath,
                   const QStringList& documents);
    Taken TakeAbstractName(const QString& name, const QStringList& documents);
    // Binds and listens on socketPath_; false (errno EADDRINUSE when the name is taken) when it
    // could not.
    bool Listen();
    void Accept();
    void ReadFrom(Connection* connection);
    void Drop(Connection* connection);

    QString folder_;
    QString shared_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    qint64 holder_ = 0;
    QString holderComputer_;
    int listening_ = -1;
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::function<void(const QStringList&)> open_;
    std::vector<std::unique_ptr<Connection>> connections_;
};
