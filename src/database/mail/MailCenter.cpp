/*
 * Hands batches of e-mail to a sender that works on its own thread, and counts the outcomes until
 * each batch is complete. Submit checks the settings and the messages, opens a record in batches_
 * and enqueues one job for each accepted message. The sender's signals come back through the event
 * queue: they are shown as status text, and those that settle a message end in Finish. Finish
 * closes the record once its last message is settled, then runs the batch's callback and, for a
 * batch the user started, shows a summary.
 */
#include "database/mail/MailCenter.h"

#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "database/PatientDatabaseWndw.h"
#include "database/mail/MailSender.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/Globals.h"

#include <algorithm>

namespace {

// Nothing here clears the flag again, so after Shutdown a Submit returns 0 before it reaches the
// sender.
bool& ShutDownFlag() {
    static bool down = false;
    return down;
}

// Gives null for None and for a number that matches no role, which can happen because
// OnMessageSent casts a plain int. Test the result before using it.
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

// Created on first use and never deleted, so no destructor of it runs among the static objects at
// program exit.
MailCenter& MailCenter::Instance() {
    static MailCenter* center = new MailCenter();
    return *center;
}

void MailCenter::Shutdown() {
    // Set before the sender is stopped, so that a Submit made from here on cannot enqueue to it.
    ShutDownFlag() = true;
    MailSender::StopInstance();
}

MailCenter::MailCenter() {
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
}

// Returns how many messages went to the sender. With no messages, after Shutdown or with unusable
// settings it returns 0 and never calls finished. When CheckMessage refuses every message it also
// returns 0, but finished has then already run, inside this call.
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
        // A missing store or entry gives an empty password, and the batch still goes out with it.
        const std::optional<std::string> password =
            store ? store->Fetch(kSmtpPasswordEntry) : std::nullopt;
        config.password = password.value_or(std::string());
    }
    const int batch = nextBatch_++;
    Batch& record = batches_[batch];
    record.byUser = byUser;
    record.onFinished = std::move(finished);
    // Counts the refused messages too, and must be set before the first Finish, which compares
    // against it. With 5 messages of which 2 are refused, total is 5 and handed is 3: the refusals
    // bring finished to 2 and the sender's signals bring it to 5.
    record.total = static_cast<int>(messages.size());
    int handed = 0;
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
        // The message is empty of its content after this move, so the check and the recipients'
        // text have to come first.
        job.message = std::move(message);
        job.config = config;
        job.batch = batch;
        MailSender::Instance().Enqueue(std::move(job));
        ++handed;
    }
    // Each job holds its own copy of config, so blanking this one leaves their log-in intact.
    config.password.assign(config.password.size(), '\0');
    if (handed > 0) {
        ShowBusy(true);
    }
    // Reported only after the busy display is switched on: if these were the last open messages,
    // Finish switches it off again.
    for (const std::string& problem : refused) {
        ShowStatus(QString::fromStdString("Not sent to " + problem));
        Finish(batch, false, problem);
    }
    return handed;
}

void MailCenter::ShowStatus(const QString& text) {
    lastStatus_ = text;
    if (PatientDatabaseWndw* window = PatientDatabaseWndw::Existing()) {
        window->ShowMailStatus(text);
    }
}

void MailCenter::ShowBusy(bool busy) {
    if (PatientDatabaseWndw* window = PatientDatabaseWndw::Existing()) {
        window->ShowMailBusy(busy);
    }
}

// Must be called once for each message of a batch, since the count alone decides when the batch is
// over. An outcome for a batch that is not open is ignored.
void MailCenter::Finish(int batch, bool sent, const std::string& failure) {
    auto found = batches_.find(batch);
    if (found == batches_.end()) {
        return;
    }
    Batch& record = found->second;
    ++record.finished;
    if (sent) {
        ++record.sent;
    } else {
        record.failures.push_back(failure);
    }
    if (record.finished < record.total) {
        return;
    }
    // Copied because erase destroys the record that the reference names. Erasing before the
    // callback also lets the callback submit a new batch without disturbing this one.
    const Batch done = record;
    batches_.erase(found);
    if (batches_.empty()) {
        ShowBusy(false);
    }
    if (done.onFinished) {
        // Runs for every batch that has a callback, by the user or not, and before the summary is
        // shown.
        done.onFinished(done.sent, done.total);
    }
    if (!done.byUser) {
        return;
    }
    std::string summary = std::to_string(done.sent) + " of " + std::to_string(done.total) +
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
        // Takes the smaller of the two sizes, with a negative numPersons as 0: numPersons 5 with 3
        // stored entries looks at 3.
        const std::size_t count =
            std::min(list->persons.size(), std::size_t(std::max<int32_t>(list->numPersons, 0)));
        for (std::size_t i = 0; i < count; ++i) {
            if (QString::fromStdString(list->persons[i].name)
                    .compare(person, Qt::CaseInsensitive) == 0) {
                list->persons[i].mailSent = DateTime::Now().SecondsFrom1970();
                // Only the first entry with that name, in any letter case, gets the time.
                break;
            }
        }
    }
    Finish(batch, true, std::string());
}

void MailCenter::OnProgress(qint64 sent, qint64 remaining) {
    ShowStatus(QStringLiteral("bytes sent = ") + QString::number(sent) +
               QStringLiteral(", bytes remaining = ") + QString::number(remaining));
}

void MailCenter::OnMailSent() {
    // The signal waits in the queue, so a batch may have been submitted meanwhile; the busy
    // display then stays on until Finish closes that batch.
    if (batches_.empty()) {
        ShowBusy(false);
    }
}

void MailCenter::OnSocketError(const QString& recipients, const QString& error, int batch) {
    const QString text = QStringLiteral("Not sent to ") + recipients + QStringLiteral(": ") + error;
    ShowStatus(text);
    // Kept without the "Not sent to" of the status line, because the summary puts its own "Not
    // sent:" above the failures.
    Finish(batch, false, (recipients + QStringLiteral(": ") + error).toStdString());
}

void MailCenter::OnServerError(int code, const QString& error, const QString& recipients,
                               int batch) {
    (void)code;
    const QString text =
        QStringLiteral("Error: ") + error + QStringLiteral(" (to ") + recipients + QLatin1Char(')');
    ShowStatus(text);
    Finish(batch, false, (recipients + QStringLiteral(": ") + error).toStdString());
}
