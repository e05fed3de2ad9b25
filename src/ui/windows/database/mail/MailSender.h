#pragma once

#include "database/mail/MailMessage.h"
#include "database/mail/SmtpTransport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

// The run's one SMTP sender: a worker thread that takes messages from a FIFO and delivers each
// one once, in the order they were handed over, with no retry. Its signals are emitted on the
// worker thread and reach receivers on the user-interface thread queued. Stop() aborts the
// delivery in progress, drops what is still queued and joins the thread; the application calls
// it when it closes.
class MailSender : public QObject {
    Q_OBJECT
public:
    // One message with the transport it leaves by; batch groups the messages of one mailing.
    struct Job {
        MailMessage message;
        SmtpConfig config;
        int batch = 0;
    };

    // The sender of this run, created on first use (on the user-interface thread).
    static MailSender& Instance();
    // Stops and joins the run's sender when it exists.
    static void StopInstance();

    MailSender();
    ~MailSender() override;

    // Appends the job and wakes the worker; returns at once. Ignored after Stop().
    void Enqueue(Job job);
    // Ends the batch's delivery in progress at once and drops its messages still queued; each
    // of them is reported Cancelled (one delivered before the cancel is reported sent).
    void CancelBatch(int batch);
    void Stop();
    // Messages handed over and not yet finished.
    int Pending() const;

signals:
    void Connected(const QString& greeting);
    void MessageSent(const QString& recipients, int batch, int role, const QString& person);
    void SendProgress(qint64 sent, qint64 remaining);
    // The queue ran empty.
    void MailSent();
    // A connection or TLS failure, or a message refused before it left.
    void SocketError(const QString& recipients, const QString& error, int batch);
    // The server refused a command.
    void ServerError(int code, const QString& error, const QString& recipients, int batch);
    // The message was not sent: its batch was cancelled (CancelBatch).
    void Cancelled(const QString& recipients, int batch);

private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    int pending_ = 0;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    // Batches cancelled (under lock_), and the batch of the delivery in progress (0: none).
    std::set<int> cancelled_;
    int current_ = 0;
    std::atomic<bool> cancelCurrent_{false};
    // The socket of the delivery in progress (-1: none), for Stop to shut down.
    std::mutex socketLock_;
    int socket_ = -1;
    std::thread worker_;
};
