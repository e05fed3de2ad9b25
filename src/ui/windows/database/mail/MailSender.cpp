/*
 * Runs one worker thread that takes jobs off a queue and turns each into an outcome signal.
 * Enqueue, CancelBatch and Stop change the shared state under lock_ and wake the worker; Run pops
 * a job, checks its message, delivers it and emits the result with lock_ released. The open socket
 * has its own lock, so another thread can shut it down while the worker is blocked in a delivery.
 * Where both locks are needed, lock_ is taken first.
 */
#include "database/mail/MailSender.h"

#include <QDateTime>

#include <memory>

#include <sys/socket.h>

namespace {

std::unique_ptr<MailSender>& Slot() {
    static std::unique_ptr<MailSender> sender;
    return sender;
}

} // namespace

MailSender& MailSender::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<MailSender>();
    }
    return *Slot();
}

// The reset runs the destructor, which calls Stop a second time and finds nothing left to join. A
// later Instance() would start a new sender.
void MailSender::StopInstance() {
    if (Slot()) {
        Slot()->Stop();
        Slot().reset();
    }
}

MailSender::MailSender() {
    // The mail library is opened and initialised by the first delivery (Curl()).
    worker_ = std::thread([this] { Run(); });
}

MailSender::~MailSender() {
    Stop();
}

void MailSender::Enqueue(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(job));
        // Counted under the same lock as the push, so the worker cannot finish the job before it
        // is counted.
        ++pending_;
    }
    wake_.notify_one();
}

int MailSender::Pending() const {
    std::lock_guard<std::mutex> hold(lock_);
    return pending_;
}

void MailSender::CancelBatch(int batch) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Batch numbers stay in this set for the sender's life, so a number used again after its
        // cancellation would have its messages skipped.
        cancelled_.insert(batch);
        if (current_ == batch) {
            cancelCurrent_ = true;
            // The worker takes the socket's lock only on its own, never inside lock_: while
            // lock_ is held here the socket is still the cancelled delivery's.
            std::lock_guard<std::mutex> socket(socketLock_);
            if (socket_ >= 0) {
                ::shutdown(socket_, SHUT_RDWR);
            }
        }
    }
    wake_.notify_one();
}

void MailSender::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        queue_.clear();
        pending_ = 0;
    }
    // Set before socketLock_ is taken: a socket opened before that is shut down below, and one
    // opened later is shut down by the socketOpened callback, which reads this flag.
    abort_ = true;
    {
        // Ends whatever wait the delivery in progress is in: the client sees the connection
        // closed and returns.
        std::lock_guard<std::mutex> hold(socketLock_);
        if (socket_ >= 0) {
            ::shutdown(socket_, SHUT_RDWR);
        }
    }
    wake_.notify_all();
    // False once the thread has been joined, which makes a repeated Stop harmless. Stop must not
    // run on the worker itself, since a thread cannot join itself.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void MailSender::Run() {
    for (;;) {
        Job job;
        bool skip = false;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            // Cancelled jobs are still popped one at a time, so each gets its own Cancelled signal
            // and its own decrement of pending_.
            skip = cancelled_.count(job.batch) != 0;
            current_ = skip ? 0 : job.batch;
            cancelCurrent_ = false;
        }
        const QString recipients = QString::fromStdString(RecipientsText(job.message));
        const std::string refused = CheckMessage(job.message);
        if (skip) {
            emit Cancelled(recipients, job.batch);
        } else if (!refused.empty()) {
            emit SocketError(recipients, QString::fromStdString(refused), job.batch);
        } else {
            SmtpProgress progress;
            progress.greeted = [this](const std::string& greeting) {
                emit Connected(QString::fromStdString(greeting));
            };
            // Starting at -1 lets a first report of 0 bytes through; after that, calls with an
            // unchanged sent count emit nothing. Counts of 0, 0 and 4096 give two signals.
            progress.progress = [this, last = int64_t(-1)](int64_t sent, int64_t left) mutable {
                if (sent != last) {
                    last = sent;
                    emit SendProgress(sent, left);
                }
            };
            progress.abort = [this] { return abort_.load() || cancelCurrent_.load(); };
            progress.socketOpened = [this](int fd) {
                std::lock_guard<std::mutex> hold(socketLock_);
                socket_ = fd;
                if (abort_ || cancelCurrent_) {
                    ::shutdown(fd, SHUT_RDWR);
                }
            };
            progress.socketClosing = [this](int fd) {
                std::lock_guard<std::mutex> hold(socketLock_);
                // Once socket_ is cleared, Stop and CancelBatch no longer touch this descriptor,
                // whose number the system may give to another file after the close.
                if (socket_ == fd) {
                    socket_ = -1;
                }
            };
            const std::string mime = ComposeMime(job.message, QDateTime::currentDateTime(),
                                                 NewMessageId(job.message.from));
            const SmtpOutcome outcome = DeliverOverSmtp(job.config, job.message, mime, progress);
            // The password lives no longer than its delivery.
            job.config.password.assign(job.config.password.size(), '\0');
            // Stop has already set pending_ to 0 before raising abort_, so this exit neither
            // decrements it nor reports an outcome.
            if (abort_) {
                return;
            }
            {
                std::lock_guard<std::mutex> hold(lock_);
                // From here CancelBatch no longer matches this job, so cancelCurrent_ is settled
                // before the outcome is chosen below.
                current_ = 0;
            }
            if (outcome.delivered) {
                emit MessageSent(recipients, job.batch, static_cast<int>(job.message.role),
                                 QString::fromStdString(job.message.person));
            } else if (cancelCurrent_.exchange(false)) {
                // Whatever the broken connection made of it, the user stopped this one.
                emit Cancelled(recipients, job.batch);
            } else if (outcome.serverRefused) {
                emit ServerError(static_cast<int>(outcome.code),
                                 QString::fromStdString(outcome.text), recipients, job.batch);
            } else {
                emit SocketError(recipients, QString::fromStdString(outcome.text), job.batch);
            }
        }
        bool empty = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Delivered, failed, refused and skipped jobs all come through here after their
            // signal, so MailSent follows the last outcome even when nothing was delivered.
            --pending_;
            empty = pending_ == 0;
        }
        if (empty) {
            emit MailSent();
        }
    }
}
