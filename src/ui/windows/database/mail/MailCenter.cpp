/*
 * Keeps a record of each mailing under way and shows its course to the user. Submit checks the
 * messages, opens a batch and queues one job per accepted message with MailSender. The sender's
 * signals come back through the event loop to the On... handlers, and the handlers for a
 * delivered, failed or cancelled message end in Finish. Finish counts the message and, at the
 * batch's last one, removes the record, calls the callback and shows the summary. The batches are
 * kept without a lock, because the signals are handled on this object's own thread.
 */
#include "database/mail/MailCenter.h"

#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "database/mail/MailSender.h"
#include "database/mail/MailWindow.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/Globals.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace {

// Kept outside the center so that Shutdown can set it without creating the center.
bool& ShutDownFlag() {
    static bool down = false;
    return down;
}

// The role reaches OnMessageSent as a plain int. None, or a number that matches no case, gives
// nullptr, and no person is marked.
PersonsListClass* ListOf(MailRole role) {
    switch (role) {
    case MailRole::Doctor:
        return &gDoctors;
    case MailRole::Resident:
        return &gResidents;
    case MailRole::Planner:
        return &gPlanners;
    case MailRole::None:
        break;
    }
    return nullptr;
}

} // namespace

// Allocated and never deleted, so that no destructor of a QObject runs while the process's statics
// are torn down.
MailCenter& MailCenter::Instance() {
    static MailCenter* center = new MailCenter();
    return *center;
}

// The flag goes up first: from then on Submit returns before it asks for a sender.
void MailCenter::Shutdown() {
    ShutDownFlag() = true;
    MailSender::StopInstance();
}

void MailCenter::Reopen() {
    if (!ShutDownFlag()) {
        return;
    }
    ShutDownFlag() = false;
    MailCenter& center = Instance();
    // The records of the stopped sender are dropped without callback or summary. nextBatch_ runs
    // on, so an event still queued for an old batch finds no record in Finish and cannot be
    // counted for a new one.
    center.batches_.clear();
    center.EndWait();
    center.ConnectSender();
}

MailCenter::MailCenter() {
    ConnectSender();
}

void MailCenter::ConnectSender() {
    MailSender& sender = MailSender::Instance();
    // The sender emits on its own thread: every connection is queued onto this thread.
    connect(&sender, &MailSender::Connected, this, &MailCenter::OnConnected, Qt::QueuedConnection);
    connect(&sender, &MailSender::MessageSent, this, &MailCenter::OnMessageSent,
            Qt::QueuedConnection);
    connect(&sender, &MailSender::SendProgress, this, &MailCenter::OnProgress,
            Qt::QueuedConnection);
    connect(&sender, &MailSender::MailSent, this, &MailCenter::OnMailSent, Qt::QueuedConnection);
    connect(&sender, &MailSender::SocketError, this, &MailCenter::OnSocketError,
            Qt::QueuedConnection);
    connect(&sender, &MailSender::ServerError, this, &MailCenter::OnServerError,
            Qt::QueuedConnection);
    connect(&sender, &MailSender::Cancelled, this, &MailCenter::OnCancelled, Qt::QueuedConnection);
}

// The three early returns open no batch and do not call finished. A 0 also comes back when
// CheckMessage refuses every message, but then the batch has run its course and finished has been
// called.
int MailCenter::Submit(std::vector<MailMessage> messages, bool byUser, BatchFinished finished) {
    if (messages.empty()) {
        return 0;
    }
    if (ShutDownFlag()) {
        return 0;
    }
    SmtpConfig config;
    const std::string unusable = SmtpConfigFromPrefs(gPrefs, config);
    if (!unusable.empty()) {
        ShowStatus(QString::fromStdString("Not sent: " + unusable));
        if (byUser) {
            ShowMessage("No e-mail was sent. " + unusable);
        }
        return 0;
    }
    if (config.login) {
        SecretStore* store = GetSecretStore();
        // Without a store or an entry the password is empty and the mailing still goes ahead.
        const std::optional<std::string> password =
            store ? store->Fetch(kSmtpPasswordEntry) : std::nullopt;
        config.password = password.value_or(std::string());
    }
    const int batch = nextBatch_++;
    Batch& record = batches_[batch];
    record.byUser = byUser;
    record.server = QStringLiteral("the mail server %1, port %2")
                        .arg(QString::fromStdString(config.server))
                        .arg(config.port);
    record.onFinished = std::move(finished);
    // Refused messages count in the total, so each of them needs its own Finish or the batch would
    // never end. With three messages and one refused, total is 3 and handed is 2.
    record.total = static_cast<int>(messages.size());
    int handed = 0;
    // Reported only after the loop: the "Connecting to" status would replace their lines, and the
    // last Finish may erase the record that the code up to there still uses.
    std::vector<std::string> refused;
    for (MailMessage& message : messages) {
        const std::string problem = CheckMessage(message);
        if (!problem.empty()) {
            refused.push_back(RecipientsText(message).empty()
                                  ? problem
                                  : RecipientsText(message) + ": " + problem);
            continue;
        }
        MailSender::Job job;
        job.message = std::move(message);
        job.config = config;
        job.batch = batch;
        MailSender::Instance().Enqueue(std::move(job));
        ++handed;
    }
    // Cleared only after the loop, since each job takes its settings from this object.
    config.password.assign(config.password.size(), '\0');
    if (handed > 0) {
        ShowBusy(true);
        // The status of an earlier mailing, a failure among it, is over.
        ShowStatus(QStringLiteral("Connecting to ") + record.server + QStringLiteral("\u2026"));
        if (byUser) {
            // The timer is not stopped when the batch ends early; ShowWait looks again whether a
            // mailing by the user is still running.
            QTimer::singleShot(kWaitShownAfterMs, this, [this] { ShowWait(); });
        }
    }
    for (const std::string& problem : refused) {
        ShowStatus(QString::fromStdString("Not sent to " + problem));
        Finish(batch, false, problem);
    }
    return handed;
}

void MailCenter::ShowStatus(const QString& text) {
    // One line: the server's reply that a failure quotes on a line of its own follows on it.
    lastStatus_ = text.simplified();
    if (MailWindow* window = ExistingMailWindow()) {
        window->ShowMailStatus(lastStatus_);
    }
}

bool MailCenter::UserBatchRunning() const {
    return std::any_of(batches_.begin(), batches_.end(),
                       [](const auto& entry) { return entry.second.byUser; });
}

void MailCenter::ShowWait() {
    // One window serves all mailings by the user, so the timer of a second one finds it open and
    // does nothing.
    if (wait_ || !UserBatchRunning()) {
        return;
    }
    MailWindow* window = ExistingMailWindow();
    QWidget* over = window ? window->MailDialogParent() : nullptr;
    if (!over || !over->isVisible()) {
        over = QApplication::activeWindow();
    }
    // Made to be shown now and ended with its mailings: a progress dialog's own timer would
    // otherwise show it seconds later, over the summary.
    auto* dialog = new QProgressDialog(QString(), QStringLiteral("&Cancel"), 0, 0, over);
    dialog->setWindowTitle(QStringLiteral("Sending E-mail"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Closing must not delete the dialog, as EndWait does that.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(dialog, &QProgressDialog::canceled, this, &MailCenter::CancelUserMailings);
    wait_ = dialog;
    UpdateWait();
    dialog->show();
}

void MailCenter::UpdateWait() {
    if (!wait_) {
        return;
    }
    int total = 0;
    int finished = 0;
    QString server;
    bool cancelling = false;
    // All running mailings by the user are shown as one. With one of three messages finished in
    // the first batch and none of two in the second, the label reads "message 2 of 5". The server
    // named is that of the batch with the highest number.
    for (const auto& [id, batch] : batches_) {
        if (batch.byUser) {
            total += batch.total;
            finished += batch.finished;
            server = batch.server;
            cancelling = cancelling || batch.cancelled;
        }
    }
    wait_->setLabelText(cancelling ? QStringLiteral("Cancelling\u2026")
                                   : QStringLiteral("Sending message %1 of %2 through %3\u2026")
                                         .arg(std::min(finished + 1, std::max(total, 1)))
                                         .arg(total)
                                         .arg(server));
}

// The pointer is cleared and the signal disconnected before the dialog is hidden, so that nothing
// on the way out can reach CancelUserMailings or this window again. deleteLater keeps the object
// alive until control is back in the event loop.
void MailCenter::EndWait() {
    if (QProgressDialog* dialog = wait_.data()) {
        wait_.clear();
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    }
}

// This only asks the sender to stop. The batches stay in the map until an event has come for each
// of their messages, and the cancelled flag keeps a second press from asking again.
void MailCenter::CancelUserMailings() {
    for (auto& [id, batch] : batches_) {
        if (batch.byUser && !batch.cancelled) {
            batch.cancelled = true;
            MailSender::Instance().CancelBatch(id);
        }
    }
    UpdateWait();
}

void MailCenter::ShowBusy(bool busy) {
    if (MailWindow* window = ExistingMailWindow()) {
        window->ShowMailBusy(busy);
    }
}

// To be called once for each message of a batch, whatever became of it. A batch number without a
// record is ignored.
void MailCenter::Finish(int batch, bool sent, const std::string& failure, bool cancelled) {
    auto found = batches_.find(batch);
    if (found == batches_.end()) {
        return;
    }
    Batch& record = found->second;
    ++record.finished;
    if (sent) {
        ++record.sent;
    } else if (!cancelled) {
        // A cancelled message is finished but neither sent nor a failure, so the sent count and
        // the listed failures may add up to less than the total.
        record.failures.push_back(failure);
    }
    if (record.finished < record.total) {
        UpdateWait();
        return;
    }
    // Copied because erasing destroys the record. It is erased before the callback and the
    // summary, so that Busy() no longer counts this batch when they run and the callback may
    // submit a new mailing.
    const Batch done = record;
    batches_.erase(found);
    if (batches_.empty()) {
        ShowBusy(false);
    }
    if (!UserBatchRunning()) {
        EndWait();
    } else {
        UpdateWait();
    }
    if (done.onFinished) {
        done.onFinished(done.sent, done.total);
    }
    if (!done.byUser) {
        return;
    }
    // For three messages of which one was refused this gives "2 of 3 messages were sent. Not
    // sent:" and the reason on the next line.
    std::string summary = std::string(done.cancelled ? "Sending was cancelled. " : "") +
                          std::to_string(done.sent) + " of " + std::to_string(done.total) +
                          (done.total == 1 ? " message was sent." : " messages were sent.");
    if (!done.failures.empty()) {
        summary += " Not sent:";
        for (const std::string& why : done.failures) {
            summary += "\n" + why;
        }
    }
    ShowMessage(summary);
}

void MailCenter::OnConnected(const QString& greeting) {
    ShowStatus(greeting);
}

void MailCenter::OnMessageSent(const QString& recipients, int batch, int role,
                               const QString& person) {
    ShowStatus(QStringLiteral("message sent to ") + recipients);
    if (PersonsListClass* list = ListOf(static_cast<MailRole>(role))) {
        // numPersons may differ from the vector's size; the smaller counts, and a negative number
        // counts as 0.
        const std::size_t count =
            std::min(list->persons.size(), std::size_t(std::max<int32_t>(list->numPersons, 0)));
        for (std::size_t i = 0; i < count; ++i) {
            // Names are compared without regard to case, and only the first match is marked.
            if (QString::fromStdString(list->persons[i].name)
                    .compare(person, Qt::CaseInsensitive) == 0) {
                list->persons[i].mailSent = DateTime::Now().SecondsFrom1970();
                break;
            }
        }
    }
    // Comes after mailSent is set, so the batch's callback already sees the new time.
    Finish(batch, true, std::string());
}

void MailCenter::OnProgress(qint64 sent, qint64 remaining) {
    ShowStatus(QStringLiteral("bytes sent = ") + QString::number(sent) +
               QStringLiteral(", bytes remaining = ") + QString::number(remaining));
}

// Finishes no batch. The busy bar stays when another mailing has been submitted in the meantime.
void MailCenter::OnMailSent() {
    if (batches_.empty()) {
        ShowBusy(false);
    }
}

void MailCenter::OnSocketError(const QString& recipients, const QString& error, int batch) {
    const QString text = QStringLiteral("Not sent to ") + recipients + QStringLiteral(": ") + error;
    ShowStatus(text);
    // Passed on without "Not sent to", because the summary puts its own "Not sent:" above the
    // list.
    Finish(batch, false, (recipients + QStringLiteral(": ") + error).toStdString());
}

void MailCenter::OnCancelled(const QString& recipients, int batch) {
    ShowStatus(QStringLiteral("Not sent to ") + recipients + QStringLiteral(": cancelled"));
    Finish(batch, false, std::string(), true);
}

void MailCenter::OnServerError(int code, const QString& error, const QString& recipients,
                               int batch) {
    (void)code;
    ShowStatus(QStringLiteral("Not sent to ") + recipients + QStringLiteral(": ") + error);
    Finish(batch, false, (recipients + QStringLiteral(": ") + error).toStdString());
}
