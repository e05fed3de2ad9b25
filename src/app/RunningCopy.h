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
// The socket is a Unix-domain socket beside the lock (in the user's own folder), or in the
// session's runtime folder when that path would be too long for a socket; each side checks that
// the other runs as the same user. Qt Network is not used, so that start-up loads no network
// library.
class RunningCopy : public QObject {
public:
    enum class Claim {
        First,      // this copy holds the lock and serves later starts
        HandedOver, // a running copy took the documents: this copy ends
        NoAnswer,   // a running copy holds the lock but did not take the documents in time
        NoLock,     // no lock could be made (no folder, no permission): this copy runs alone
    };

    explicit RunningCopy(const QString& folder);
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

    // How long a later start waits for the running copy to take its documents.
    static constexpr int kAnswerMs = 20000;

private:
    struct Connection;
    void Accept();
    void ReadFrom(Connection* connection);
    void Drop(Connection* connection);

    QString folder_;
    QString socketPath_;
    QLockFile lock_;
    qint64 holder_ = 0;
    int listening_ = -1;
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::function<void(const QStringList&)> open_;
    std::vector<std::unique_ptr<Connection>> connections_;
};
