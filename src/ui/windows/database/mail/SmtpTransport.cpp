/*
 * Delivers one finished mail message to an SMTP server through libcurl and turns any failure into
 * text for the user. SmtpConfigFromPrefs checks the stored settings and fills a SmtpConfig;
 * DeliverOverSmtp sets up a curl handle from it and blocks in Perform until the transfer ends,
 * fails or is aborted. During the transfer libcurl calls back into ReadUpload for the message
 * bytes, Observe for the dialogue, Progress for counts, and OpenSocket and CloseSocket for the
 * connection. What Observe notes in the Dialogue decides, together with curl's result code, which
 * explanation FailureWords picks. The transport options are the state shared between deliveries,
 * and each delivery works on its own copy.
 */
#include "database/mail/SmtpTransport.h"

#include "database/mail/CurlLibrary.h"
#include "settings/PrefsClass.h"

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>

namespace {

// Guards the object returned by Options(). As a function-local static it is constructed on first
// use, so it does not depend on the initialisation order of other files.
std::mutex& OptionsLock() {
    static std::mutex lock;
    return lock;
}

// Hands out a bare reference without locking; the caller must hold OptionsLock() for as long as it
// uses it.
SmtpTransportOptions& Options() {
    static SmtpTransportOptions options;
    return options;
}

// Read position in the message being uploaded. The string is borrowed and must stay alive and
// unchanged until the transfer is over; offset never passes its size, which keeps the subtraction
// in ReadUpload from wrapping.
struct Upload {
    const std::string* data = nullptr;
    std::size_t offset = 0;
};

// Gives libcurl the next piece of the message. With 100000 bytes to send and room for 65536, the
// first call copies 65536, the second 34464, and a further call returns 0, which libcurl takes as
// the end of the data.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->data->size() - upload->offset;
    const std::size_t n = std::min(left, room);
    std::copy_n(upload->data->data() + upload->offset, n, buffer);
    upload->offset += n;
    return n;
}

// What one delivery learns from its conversation with the server. Observe writes it, Progress
// reads it during the transfer, and DeliverOverSmtp and FailureWords use it afterwards to explain
// the result.
struct Dialogue {
    // Must be set before the transfer starts: Observe and Progress follow it without a null check.
    // The callbacks inside it may each be empty.
    const SmtpProgress* progress = nullptr;
    // Size of the MIME text in bytes, from which Progress works out what remains.
    int64_t total = 0;
    // Set by the first 220 line. While it is false, a timeout or a broken connection is explained
    // as a failure to connect, not as an interrupted delivery.
    bool greeted = false;
    std::string refusal; // the server's last reply of class 4 or 5
    // The command verb the client sent last ("MAIL", "RCPT", "DATA", "AUTH", ...); nothing
    // after the verb is kept, so no credential is.
    std::string lastCommand;
    // The value of lastCommand when refusal was recorded. It is kept apart because the client
    // still sends commands such as QUIT after a refusal, and those would overwrite lastCommand.
    std::string commandOfRefusal;
};

// Strips only the trailing line ending. The size is needed because libcurl's debug data is not
// null-terminated.
std::string TrimLine(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    return line;
}

// What the server says is read; of what the client writes (the log-in among it) only the
// command's verb is kept.
int Observe(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* dialogue = static_cast<Dialogue*>(user);
    // Outgoing protocol lines. Four letters are enough to tell the commands apart, which is why
    // STARTTLS appears in the list below as STAR.
    if (type == CURLINFO_HEADER_OUT) {
        std::string verb;
        for (size_t i = 0; i < size && i < 4; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (!std::isalpha(c)) {
                // Stops at the first character that is not a letter, so a shorter or mixed piece
                // gives a short verb that matches nothing in the list.
                break;
            }
            verb += static_cast<char>(std::toupper(c));
        }
        // A line of the log-in dialogue that is not a command (a base64 answer) leaves it.
        if (verb == "EHLO" || verb == "HELO" || verb == "MAIL" || verb == "RCPT" ||
            verb == "DATA" || verb == "AUTH" || verb == "STAR" || verb == "QUIT") {
            dialogue->lastCommand = verb;
        }
        return 0;
    }
    // Message bodies, TLS records and curl's own remarks also arrive here and are ignored, so
    // message text beginning with a 4 or 5 is not mistaken for a reply.
    if (type != CURLINFO_HEADER_IN) {
        return 0;
    }
    const std::string line = TrimLine(data, size);
    // The server also answers STARTTLS with 220, so the flag makes sure that only the first such
    // line is reported as the greeting.
    if (!dialogue->greeted && line.rfind("220", 0) == 0) {
        dialogue->greeted = true;
        if (dialogue->progress->greeted) {
            dialogue->progress->greeted(line);
        }
    }
    // The first digit of an SMTP reply is its class: 4 is a temporary failure, 5 a permanent one.
    // A later refusal replaces an earlier one, and in a reply of several lines the last line is
    // the one that stays.
    if (!line.empty() && (line[0] == '4' || line[0] == '5')) {
        dialogue->refusal = line;
        dialogue->commandOfRefusal = dialogue->lastCommand;
    }
    return 0;
}

// Called by libcurl while the transfer is driven. A non-zero return makes libcurl end it with
// CURLE_ABORTED_BY_CALLBACK, the same code Perform sets for its own abort check, so
// DeliverOverSmtp handles both in one place.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* dialogue = static_cast<Dialogue*>(user);
    if (dialogue->progress->abort && dialogue->progress->abort()) {
        return 1;
    }
    // Nothing is reported until message bytes have gone out, so connecting and logging in cause no
    // calls. With a total of 1000 and 400 sent the callback gets 400 and 600; the clamp keeps the
    // remainder from going negative if sent passes the total.
    if (dialogue->progress->progress && sent > 0) {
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
    // CURLE_OK leaves this function only when libcurl's own completion message carries it; every
    // other way out of the loop sets an error code first.
    CURLcode result = CURLE_OK;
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
        // The completion message has to be read before running is tested: a finished transfer also
        // brings running to 0, and would otherwise be taken for one that ended without a result.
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
        // Waits for socket activity, but for 100 ms at most, so that the loop comes back to the
        // abort check even when the server is silent.
        if (lib.multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // The easy handle must leave the multi handle before either is cleaned up. It stays valid
    // here, because DeliverOverSmtp still reads the reply code and error details from it.
    lib.multi_remove_handle(multi, curl);
    lib.multi_cleanup(multi);
    return result;
}

// Replaces libcurl's own socket creation so that the caller learns the descriptor, before the
// connection is even attempted. SOCK_CLOEXEC keeps a program started meanwhile from inheriting the
// connection. CURL_SOCKET_BAD makes libcurl treat the attempt as failed.
curl_socket_t OpenSocket(void* user, curlsocktype, struct curl_sockaddr* address) {
    const auto* progress = static_cast<const SmtpProgress*>(user);
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) {
        return CURL_SOCKET_BAD;
    }
    if (progress->socketOpened) {
        progress->socketOpened(fd);
    }
    return fd;
}

int CloseSocket(void* user, curl_socket_t fd) {
    const auto* progress = static_cast<const SmtpProgress*>(user);
    // The caller is told before the close, while the number still means this socket; once closed,
    // the system may give the same number to another file at once.
    if (progress->socketClosing) {
        progress->socketClosing(fd);
    }
    return ::close(fd);
}

std::string Bracketed(const std::string& address) {
    return "<" + address + ">";
}

std::string Seconds(long seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// A failed delivery in words: what failed at which server and port, and which setting of the
// SMTP Settings page to check, as the database's connection failures are told.
std::string FailureWords(const SmtpConfig& config, const MailMessage& message, CURLcode result,
                         long osError, long certificateVerdict, const Dialogue& dialogue,
                         const std::string& clientWords, long answerSeconds) {
    const std::string where =
        "the mail server " + config.server + ", port " + std::to_string(config.port);
    const std::string page = kSmtpSettingsPage;
    const std::string couldNot = "Velquin could not connect to " + where;
    // Empty when the server refused nothing, so it can be appended to a sentence without a check.
    const std::string said =
        dialogue.refusal.empty() ? std::string() : "\n\nThe server said: " + dialogue.refusal;
    // Curl's result code is looked at first, since it names the failing stage most exactly. Cases
    // that break out of the switch, and codes not listed, go on to the server's recorded refusal,
    // and without one to curl's own wording at the end.
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return couldNot + ": no computer of that name is known. Check Server on " + page + ".";
    case CURLE_COULDNT_CONNECT:
        if (osError == ECONNREFUSED) {
            return couldNot + ": nothing there accepts connections. Check Server and Port on " +
                   page + ", and that the mail server is running.";
        }
        if (osError == ENETUNREACH || osError == EHOSTUNREACH) {
            return couldNot + ": the network does not reach it. Check Server on " + page +
                   " and this computer's network connection.";
        }
        return couldNot + ". Check Server and Port on " + page +
               ", that the mail server is running and that the network lets its port through.";
    case CURLE_OPERATION_TIMEDOUT:
        // Without a greeting the server or port is probably wrong; after one the settings did
        // reach a mail server, so the advice is to try again later.
        if (!dialogue.greeted) {
            return couldNot + ": it did not answer within " + Seconds(answerSeconds) +
                   ". Check Server and Port on " + page +
                   ", that the mail server is running and that the network lets its port "
                   "through.";
        }
        return "The mail server " + config.server + ", port " + std::to_string(config.port) +
               " stopped answering for " + Seconds(answerSeconds) +
               " during the delivery, so it was not completed. Try again later; if it goes on, "
               "check the network and the mail server.";
    case CURLE_LOGIN_DENIED:
        return "The mail server " + config.server + ", port " + std::to_string(config.port) +
               " did not accept the user \"" + config.user +
               "\" with the password given. Check Username and Password on " + page + "." + said;
    case CURLE_PEER_FAILED_VERIFICATION:
        // The certificate's own verdict, as the TLS library gave it (its X509_V_ERR codes); a
        // certificate that verified and still failed is for another name (the client's check).
        switch (certificateVerdict) {
        case 18: // depth zero self-signed certificate
        case 19: // self-signed certificate in the chain
            return couldNot +
                   ": its certificate is self-signed, and no authority this computer trusts "
                   "vouches for it, so nothing was sent. Have the mail server's administrator "
                   "give it a certificate from a trusted authority, or add its certificate to "
                   "this computer's trusted certificates.";
        case 2:  // unable to get the issuer's certificate
        case 20: // unable to get the issuer's certificate locally
        case 21: // unable to verify the first certificate
            return couldNot +
                   ": its certificate is signed by an authority this computer does not trust "
                   "(a clinic's own authority, perhaps), so nothing was sent. Add that "
                   "authority's certificate to this computer's trusted certificates, or ask the "
                   "mail server's administrator.";
        case 9: // not yet valid
            return couldNot +
                   ": its certificate is not valid yet, so nothing was sent. Check this "
                   "computer's date and time.";
        case 10: // expired
            return couldNot +
                   ": its certificate has expired, so nothing was sent. Check this computer's "
                   "date and time; otherwise the mail server needs a new certificate.";
        case 0:
            return couldNot +
                   ": its certificate is not for that name, so nothing was sent. Check Server "
                   "(the name the certificate is for) on " +
                   page + ".";
        default:
            return couldNot + ": its certificate could not be verified, so nothing was sent (" +
                   clientWords + "). Check Server (the name the certificate is for) on " + page +
                   ".";
        }
    case CURLE_SSL_CONNECT_ERROR:
        return couldNot + ": no encrypted connection could be set up. Check Security and Port on " +
               page + " (TLS from the first byte is usually port 465, STARTTLS 587 or 25).";
    case CURLE_USE_SSL_FAILED:
        // A recorded refusal separates a server that answered with an error from one that did not
        // offer STARTTLS at all.
        if (!dialogue.refusal.empty()) {
            return "The mail server " + config.server + ", port " + std::to_string(config.port) +
                   " refused STARTTLS, so nothing was sent. Check Security on " + page + "." + said;
        }
        return "The mail server " + config.server + ", port " + std::to_string(config.port) +
               " does not offer STARTTLS, so nothing was sent. Check Security and Port on " + page +
               ".";
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
        // After a greeting these codes mean that a real mail server broke off, so the text is
        // chosen from its last refusal below, if there is one.
        if (!dialogue.greeted) {
            return couldNot +
                   ": the program there is not a mail server, or it closed the "
                   "connection. Check Port and Security on " +
                   page + ".";
        }
        break;
    default:
        break;
    }
    if (!dialogue.refusal.empty()) {
        const std::string refused =
            "The mail server " + config.server + ", port " + std::to_string(config.port);
        // The command that was refused points to the setting to check. For example, a 550 reply
        // while RCPT was the last command leads to the recipient text, and one after DATA to the
        // general sentence below.
        if (dialogue.commandOfRefusal == "AUTH") {
            return refused + " did not accept the user \"" + config.user +
                   "\" with the password given. Check Username and Password on " + page + "." +
                   said;
        }
        if (dialogue.commandOfRefusal == "MAIL") {
            return refused + " refused the sender address \"" + message.from +
                   "\". Check From on the Scheduled Email page of Preferences." + said;
        }
        if (dialogue.commandOfRefusal == "RCPT") {
            return refused +
                   " refused a recipient of the message. Check the e-mail addresses "
                   "in the staff lists and the patient's copy list." +
                   said;
        }
        return refused + " refused the message." + said;
    }
    return "Velquin could not send through " + where + ". Check the settings on " + page +
           ".\n\nThe mail client said: " + clientWords;
}

} // namespace

// Turns the port setting into a number, with 0 meaning invalid. An empty or blank text gives the
// standard port, 465 for TLS from the first byte and 25 otherwise. " 587 " gives 587, while
// "70000", "+25" and "25a" give 0.
int SmtpPortFromText(const std::string& text, int32_t security) {
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    // For a text of blanks only, the erase above has already emptied the string; find_last_not_of
    // then returns npos, and npos + 1 wraps to 0, a valid position in an empty string.
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.empty()) {
        return security == kSmtpImplicitTls ? 465 : 25;
    }
    // At most five digits and no sign mean that std::stoi can neither throw nor overflow; the
    // largest value it can meet is 99999, which the range check turns into 0.
    if (trimmed.size() > 5 || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return 0;
    }
    const int port = std::stoi(trimmed);
    return port >= 1 && port <= 65535 ? port : 0;
}

// Returns an empty string when the settings are usable, otherwise the sentence to show. After a
// failure config is only partly filled and must not be used. The password is not read here, so
// with login set it has to be put into config before DeliverOverSmtp.
std::string SmtpConfigFromPrefs(const PrefsClass& prefs, SmtpConfig& config) {
    config = SmtpConfig();
    config.server = prefs.smtpServer;
    config.security = prefs.smtpSecurity;
    // An unknown stored value falls back to STARTTLS, so a damaged preference leads to an
    // encrypted connection and not to a plain one.
    if (config.security < kSmtpStartTls || config.security > kSmtpNoTls) {
        config.security = kSmtpStartTls;
    }
    if (config.server.empty()) {
        return "No SMTP server is set in the e-mail preferences.";
    }
    // The name is pasted into a URL, where these characters would end the host part or turn it
    // into something else. A colon is let through because IPv6 literals contain it. The unsigned
    // type matters: as negative chars, bytes from 0x80 up would count as control characters.
    for (unsigned char c : config.server) {
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '@' || c == '?' || c == '#') {
            return "The SMTP server \"" + config.server + "\" is not a host name.";
        }
    }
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

// Applies to deliveries that start afterwards; one already running keeps the copy it took.
void SetSmtpTransportOptions(const SmtpTransportOptions& options) {
    std::lock_guard<std::mutex> hold(OptionsLock());
    Options() = options;
}

// Returns a copy made under the lock, so the caller can read it without holding anything.
SmtpTransportOptions GetSmtpTransportOptions() {
    std::lock_guard<std::mutex> hold(OptionsLock());
    return Options();
}

// Sends the message and returns when the delivery is over, so the calling thread is blocked
// meanwhile and the callbacks in progress run on it. mime is what the server receives as the
// content; from message only the sender and recipients are used, as the envelope. delivered is set
// only when curl reports CURLE_OK.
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
    // The scheme decides when encryption starts: smtps has TLS from the first byte, smtp begins in
    // the clear and may change over with STARTTLS.
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") + host + ":" +
                            std::to_string(config.port);
    lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when STARTTLS is not available, where a weaker level
    // would carry on unencrypted. The casts are needed because easy_setopt takes variable
    // arguments and reads a long for this option.
    lib.easy_setopt(curl, CURLOPT_USE_SSL,
                     config.security == kSmtpNoTls ? static_cast<long>(CURLUSESSL_NONE)
                                                   : static_cast<long>(CURLUSESSL_ALL));
    // Both checks are needed: the first wants a certificate chain that leads to a trusted
    // authority, the second a certificate issued for the server's name.
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        lib.easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    }
    // Repeats the rule of SmtpConfigFromPrefs, so that a config filled in some other way does not
    // send the password over a plain connection either.
    if (config.login && config.security != kSmtpNoTls) {
        lib.easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
        lib.easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
    }
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    // Limits the wait for each reply, while CURLOPT_TIMEOUT limits the whole transfer. It uses the
    // connect timeout, the same number FailureWords gets for its texts.
    lib.easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, options.connectTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // other threads are running.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

    const std::string from = Bracketed(message.from);
    lib.easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_slist* recipients = nullptr;
    // SMTP has no separate copy recipients: to and cc addresses alike become RCPT commands, in
    // this order.
    for (const auto* list : {&message.to, &message.cc}) {
        for (const std::string& address : *list) {
            recipients = lib.slist_append(recipients, Bracketed(address).c_str());
        }
    }
    // Unlike string options, the list is not copied by libcurl, so it may be freed only after
    // Perform has returned.
    lib.easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);

    Upload upload{&mime, 0};
    lib.easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    lib.easy_setopt(curl, CURLOPT_READDATA, &upload);
    lib.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));

    // Lives on this stack frame, like upload; libcurl holds pointers to both, so the handle must
    // not be used for a transfer after this function returns.
    Dialogue dialogue;
    dialogue.progress = &progress;
    dialogue.total = static_cast<int64_t>(mime.size());
    // The debug hook reads the server's replies; with it installed nothing is printed.
    lib.easy_setopt(curl, CURLOPT_DEBUGFUNCTION, Observe);
    lib.easy_setopt(curl, CURLOPT_DEBUGDATA, &dialogue);
    // Without verbose mode libcurl does not call the debug function, and neither the greeting nor
    // refusals would be noticed.
    lib.easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &dialogue);
    // Progress reporting is off by default; without this line Progress would not be called.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &progress);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
    lib.easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &progress);

    const CURLcode result = Perform(lib, curl, progress);
    // These values belong to the handle and have to be read before easy_cleanup destroys it.
    long code = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    long osError = 0;
    lib.easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    long certificateVerdict = 0;
    lib.easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &certificateVerdict);
    lib.slist_free_all(recipients);
    lib.easy_cleanup(curl);

    outcome.code = code;
    if (result == CURLE_OK) {
        outcome.delivered = true;
        return outcome;
    }
    // Comes before the refusal is looked at, so a cancelled delivery is reported as cancelled even
    // if the server had already refused something.
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        outcome.aborted = true;
        outcome.text = "Sending was cancelled.";
        return outcome;
    }
    // A reply of the server's own is a refusal, also where the client names the failure (a
    // log-in refused, STARTTLS refused).
    outcome.serverRefused = !dialogue.refusal.empty();
    outcome.text = FailureWords(config, message, result, osError, certificateVerdict, dialogue,
                                lib.easy_strerror(result), options.connectTimeoutSeconds);
    return outcome;
}
