#pragma once

#include "database/mail/MailMessage.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The user-interface side of the run's e-mail: hands each mailing to the sender thread as one
// batch, with the transport of the preferences and the password read from the secret store for
// that batch only, and turns the sender's events into the patient database window's status
// line and busy bar (when the window exists). A new mailing replaces the status of the last
// one. Every failure is shown with its recipient, in words that name the server, its port and
// the setting to check; a delivered schedule sets the staff member's mailSent. While a mailing
// started by the user is still being delivered after a moment, a wait window with Cancel shows
// it; it ends with one summary once the wait window is gone. A timed mailing never opens a
// dialog.
class MailCenter : public QObject {
    Q_OBJECT
public:
    static MailCenter& Instance();
    // Stops and joins the sender thread; later mailings are refused. For the application's
    // shut-down.
    static void Shutdown();
    // Takes mailings again after a Shutdown, with a new sender thread; nothing when the center
    // was not shut down. For an application object made after another one closed.
    static void Reopen();

    // Hands the messages over in order. Returns how many went to the sender; messages refused
    // before sending (a bad address, bad settings) are reported like failed deliveries.
    // finished, when given, is called once the batch's last message is done, with how many
    // were delivered of how many.
    using BatchFinished = std::function<void(int sent, int total)>;
    int Submit(std::vector<MailMessage> messages, bool byUser, BatchFinished finished = {});

    // Shows text in the e-mail status line (and keeps it as the last status).
    void Report(const QString& text) { ShowStatus(text); }
    // The status text last shown (also when the window does not exist); for tests.
    QString LastStatus() const { return lastStatus_; }
    // Whether a batch is still being delivered.
    bool Busy() const { return !batches_.empty(); }
    // Stops the mailings the user started: the message being delivered at once, the others
    // before they leave. Each ends with its summary. What the wait window's Cancel does.
    void CancelUserMailings();
    // The wait window while it exists; for tests.
    QProgressDialog* WaitWindow() const { return wait_.data(); }
    // How long a mailing by the user runs before the wait window shows it.
    static constexpr int kWaitShownAfterMs = 400;

private:
    struct Batch {
        bool byUser = false;
        bool cancelled = false;
        int total = 0;
        int finished = 0;
        int sent = 0;
        std::vector<std::string> failures;
        BatchFinished onFinished;
        QString server; // "the mail server host, port n", for the wait window
    };

    MailCenter();
    void ConnectSender();
    void ShowStatus(const QString& text);
    void ShowBusy(bool busy);
    void Finish(int batch, bool sent, const std::string& failure, bool cancelled = false);
    bool UserBatchRunning() const;
    void ShowWait();
    void UpdateWait();
    void EndWait();
    void OnCancelled(const QString& recipients, int batch);
    void OnConnected(const QString& greeting);
    void OnMessageSent(const QString& recipients, int batch, int role, const QString& person);
    void OnProgress(qint64 sent, qint64 remaining);
    void OnMailSent();
    void OnSocketError(const QString& recipients, const QString& error, int batch);
    void OnServerError(int code, const QString& error, const QString& recipients, int batch);

    std::map<int, Batch> batches_;
    int nextBatch_ = 1;
    QString lastStatus_;
    QPointer<QProgressDialog> wait_;
};
