/*
 * Turns the e-mail preferences into checked connection settings and delivers one finished mail
 * over SMTP with libcurl, whose functions are called through a table. DeliverOverSmtp sets up an
 * easy handle and Perform drives it, while callbacks supply the mail's bytes, read the server's
 * replies, report progress and open and close the socket. Those callbacks work on pointers to
 * DeliverOverSmtp's locals and arguments, which therefore have to outlive the handle. The outcome
 * combines curl's result with the last refusal heard from the server. The transport options are
 * shared by the whole process and are copied in and out under a lock.
 */
#include "database/mail/SmtpTransport.h"

#include "database/mail/CurlLibrary.h"
#include "settings/PrefsClass.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

std::mutex& OptionsLock() {
    static std::mutex lock;
    return lock;
}

// Touch this only while holding OptionsLock, as the two accessors below do.
SmtpTransportOptions& Options() {
    static SmtpTransportOptions options;
    return options;
}

// Points at the mail without owning it; the text must stay unchanged until the transfer ends.
struct Upload {
    const std::string* data = nullptr;
    std::size_t offset = 0;
};

// Copies the next piece and remembers the position. A mail of 40000 bytes read with room for 16384
// goes out as 16384, 16384 and 7232; a further call returns 0, which curl takes as the end of the
// data.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->data->size() - upload->offset;
    const std::size_t n = std::min(left, room);
    std::copy_n(upload->data->data() + upload->offset, n, buffer);
    upload->offset += n;
    return n;
}

struct Dialogue {
    const SmtpProgress* progress = nullptr;
    int64_t total = 0;
    bool greeted = false;
    std::string refusal; // the server's last reply of class 4 or 5
};

// The data has no terminating zero, so its length must come from size.
std::string TrimLine(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    return line;
}

// Only what the server says is read; what the client writes (the log-in among it) is ignored.
int Observe(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* dialogue = static_cast<Dialogue*>(user);
    if (type != CURLINFO_HEADER_IN) {
        return 0;
    }
    const std::string line = TrimLine(data, size);
    // A server also answers STARTTLS with 220, so the flag keeps that second 220 from being
    // reported as a greeting.
    if (!dialogue->greeted && line.rfind("220", 0) == 0) {
        dialogue->greeted = true;
        if (dialogue->progress->greeted) {
            dialogue->progress->greeted(line);
        }
    }
    if (!line.empty() && (line[0] == '4' || line[0] == '5')) {
        // A later refusal replaces an earlier one, and a later success does not clear it. The text
        // therefore counts only when the transfer as a whole has failed.
        dialogue->refusal = line;
    }
    return 0;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* dialogue = static_cast<Dialogue*>(user);
    if (dialogue->progress->abort && dialogue->progress->abort()) {
        // Any value other than 0 makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
        return 1;
    }
    if (dialogue->progress->progress && sent > 0) {
        // Stays quiet until bytes have gone out, so connecting and logging in report nothing. With
        // a total of 1000 and 400 sent it reports 600 remaining; a count above the total gives 0,
        // not a negative number.
        dialogue->progress->progress(sent, std::max<int64_t>(0, dialogue->total - sent));
    }
    return 0;
}

// Runs the transfer on a multi handle, so that abort is asked at least every 100 ms in every
// state of the delivery, also while the server keeps the client waiting for a reply (the easy
// interface calls no progress function then). An aborted transfer is removed at once: its
// connection is closed without waiting for the server.
CURLcode Perform(const CurlLibrary& lib, CURL* curl, const SmtpProgress& progress) {
    CURLM* multi = lib.multi_init();
    if (multi == nullptr) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_OK;
    // On failure only the multi handle is released; the easy handle belongs to the caller on every
    // path.
    if (lib.multi_add_handle(multi, curl) != CURLM_OK) {
        lib.multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    int running = 1;
    bool finished = false;
    while (!finished) {
        if (lib.multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // Empties the message queue and copies the result at once, because the message is no
        // longer valid after the handle is removed.
        while (CURLMsg* message = lib.multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished) {
            break;
        }
        if (running == 0) {
            // Ended without a result: not taken as delivered.
            result = CURLE_FAILED_INIT;
            break;
        }
        if (progress.abort && progress.abort()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits at most 100 ms and returns sooner when the socket has something to do, so the loop
        // neither spins nor leaves abort unasked for long.
        if (lib.multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // The handle has to leave the multi handle before that is cleaned up. The cleanup closes
    // connections still held, which can call CloseSocket, so progress must still exist here.
    lib.multi_remove_handle(multi, curl);
    lib.multi_cleanup(multi);
    return result;
}

curl_socket_t OpenSocket(void* user, curlsocktype, struct curl_sockaddr* address) {
    const auto* progress = static_cast<const SmtpProgress*>(user);
    // SOCK_CLOEXEC keeps the connection from being inherited by a program the process starts.
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) {
        return CURL_SOCKET_BAD;
    }
    if (progress->socketOpened) {
        // The listener only learns the descriptor; curl keeps using it and closes it through
        // CloseSocket.
        progress->socketOpened(fd);
    }
    return fd;
}

int CloseSocket(void* user, curl_socket_t fd) {
    const auto* progress = static_cast<const SmtpProgress*>(user);
    // Told before the close, because afterwards the system may give the same number to another
    // file or socket, and a listener still holding it would act on the wrong one.
    if (progress->socketClosing) {
        progress->socketClosing(fd);
    }
    return ::close(fd);
}

std::string Bracketed(const std::string& address) {
    return "<" + address + ">";
}

} // namespace

// Returns 0 for text that is no port. " 587 " gives 587, "0", "70000" and "-25" give 0, and blank
// text gives 465 for implicit TLS and 25 otherwise.
int SmtpPortFromText(const std::string& text, int32_t security) {
    std::string trimmed = text;
    // For text of blanks only, the search finds nothing and the whole string is erased; the next
    // line then has an empty string to work on, which is harmless.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.empty()) {
        return security == kSmtpImplicitTls ? 465 : 25;
    }
    // At most five digits reach std::stoi, so the number is at most 99999 and the conversion
    // cannot throw.
    if (trimmed.size() > 5 || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return 0;
    }
    const int port = std::stoi(trimmed);
    return port >= 1 && port <= 65535 ? port : 0;
}

// Returns an empty string when the settings can be used, otherwise a sentence for the user. config
// is reset first and may be half filled on failure. The password is not set here; the caller adds
// it.
std::string SmtpConfigFromPrefs(const PrefsClass& prefs, SmtpConfig& config) {
    config = SmtpConfig();
    config.server = prefs.smtpServer;
    config.security = prefs.smtpSecurity;
    // A stored value out of range becomes STARTTLS, so damaged preferences do not lead to an
    // unencrypted connection. The test relies on StartTls being the lowest constant and NoTls the
    // highest.
    if (config.security < kSmtpStartTls || config.security > kSmtpNoTls) {
        config.security = kSmtpStartTls;
    }
    if (config.server.empty()) {
        return "No SMTP server is set in the e-mail preferences.";
    }
    // The name is pasted into a URL, where these characters would start another part or break it.
    // Colons pass, since IPv6 literals contain them. Reading the bytes as unsigned keeps non-ASCII
    // ones from counting as negative and so as control characters.
    for (unsigned char c : config.server) {
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '@' || c == '?' || c == '#') {
            return "The SMTP server \"" + config.server + "\" is not a host name.";
        }
    }
    // Needs the corrected security value, because the standard port depends on it.
    config.port = SmtpPortFromText(prefs.smtpPort, config.security);
    if (config.port == 0) {
        return "The SMTP port \"" + prefs.smtpPort +
               "\" is not a port number (1 to 65535, or empty for the standard port).";
    }
    config.login = prefs.smtpAuthenticate;
    if (config.login) {
        config.user = prefs.smtpUsername;
        if (config.security == kSmtpNoTls) {
            return "Logging in to the SMTP server needs an encrypted connection: choose STARTTLS "
                   "or TLS in the e-mail preferences.";
        }
    }
    return std::string();
}

// Replaces all options together; a delivery already running keeps the copy it took at its start.
void SetSmtpTransportOptions(const SmtpTransportOptions& options) {
    std::lock_guard<std::mutex> hold(OptionsLock());
    Options() = options;
}

SmtpTransportOptions GetSmtpTransportOptions() {
    std::lock_guard<std::mutex> hold(OptionsLock());
    return Options();
}

// Blocks until the mail is delivered, refused, timed out or aborted. message supplies only the
// sender and recipients of the SMTP envelope; what the recipients read is mime, sent as it is.
SmtpOutcome DeliverOverSmtp(const SmtpConfig& config, const MailMessage& message,
                            const std::string& mime, const SmtpProgress& progress) {
    SmtpOutcome outcome;
    const SmtpTransportOptions options = GetSmtpTransportOptions();
    const CurlLibrary* library = Curl();
    if (library == nullptr) {
        outcome.text = CurlLibraryFailure();
        return outcome;
    }
    const CurlLibrary& lib = *library;
    CURL* curl = lib.easy_init();
    if (curl == nullptr) {
        outcome.text = "the mail client could not start";
        return outcome;
    }
    const bool implicitTls = config.security == kSmtpImplicitTls;
    // An IPv6 literal needs its brackets in the URL.
    const std::string host =
        config.server.find(':') != std::string::npos ? "[" + config.server + "]" : config.server;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + host + ":" +
                            std::to_string(config.port);
    lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes curl fail with CURLE_USE_SSL_FAILED when STARTTLS cannot be had,
    // instead of going on in plain text. The error texts at the end depend on that code.
    lib.easy_setopt(curl, CURLOPT_USE_SSL,
                     config.security == kSmtpNoTls ? static_cast<long>(CURLUSESSL_NONE)
                                                   : static_cast<long>(CURLUSESSL_ALL));
    // The first option checks the certificate's chain, the second that it was issued for this host
    // name.
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        lib.easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    }
    // SmtpConfigFromPrefs already rejects a log-in without encryption; this holds for a config
    // built in another way.
    if (config.login && config.security != kSmtpNoTls) {
        lib.easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
        lib.easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
    }
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, options.connectTimeoutSeconds);
    // Keeps curl from using signals for its timeouts, which would affect the whole multithreaded
    // process.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

    const std::string from = Bracketed(message.from);
    lib.easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_slist* recipients = nullptr;
    // To and Cc recipients are alike in the envelope. By curl's default, one refused recipient
    // fails the mail for all of them.
    for (const auto* list : {&message.to, &message.cc}) {
        for (const std::string& address : *list) {
            // curl copies the text, so the temporary may go, but the list itself is not copied and
            // has to last until the transfer is over.
            recipients = lib.slist_append(recipients, Bracketed(address).c_str());
        }
    }
    lib.easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);

    Upload upload{&mime, 0};
    lib.easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    lib.easy_setopt(curl, CURLOPT_READDATA, &upload);
    lib.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));

    Dialogue dialogue;
    dialogue.progress = &progress;
    dialogue.total = static_cast<int64_t>(mime.size());
    // The debug hook reads the server's replies; with it installed nothing is printed.
    lib.easy_setopt(curl, CURLOPT_DEBUGFUNCTION, Observe);
    lib.easy_setopt(curl, CURLOPT_DEBUGDATA, &dialogue);
    // Without this, curl never calls the debug function, and both the greeting and the refusals
    // would be lost.
    lib.easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &dialogue);
    // The progress function is off by default; 0 turns it on.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &progress);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &progress);

    const CURLcode result = Perform(lib, curl, progress);
    long code = 0;
    // Has to be read before the handle is cleaned up; it stays 0 when no reply was received.
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    lib.slist_free_all(recipients);
    lib.easy_cleanup(curl);

    // Success is decided by curl's result alone. A refusal on the way does not count, such as a
    // 5xx reply to EHLO after which HELO is accepted.
    if (result == CURLE_OK) {
        outcome.delivered = true;
        outcome.code = code;
        return outcome;
    }
    outcome.code = code;
    if (result == CURLE_USE_SSL_FAILED && !dialogue.refusal.empty()) {
        // The server offered STARTTLS and then refused it (454, say): its own reply is shown.
        outcome.serverRefused = true;
        outcome.text = "the server refused STARTTLS, so nothing was sent: " + dialogue.refusal;
    } else if (result == CURLE_USE_SSL_FAILED) {
        outcome.text = "the server does not offer STARTTLS, so nothing was sent";
    } else if (!dialogue.refusal.empty()) {
        outcome.serverRefused = true;
        outcome.text = dialogue.refusal;
    } else {
        // With no refusal on record, as after a failed connection, curl's own description is all
        // there is to show.
        outcome.text = lib.easy_strerror(result);
    }
    return outcome;
}
