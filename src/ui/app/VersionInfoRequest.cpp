#include "app/VersionInfoRequest.h"

#include "app/UpdateServer.h"
#include "database/mail/CurlLibrary.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <string>

namespace {

// A version line is a few dozen bytes; anything much larger is not the version file.
constexpr size_t kMaxBodyBytes = 64 * 1024;
// How often the waiting event loop lets the library move the transfer on.
constexpr int kStepMs = 10;

#define VELQUIN_TEXT(x) #x
#define VELQUIN_NUMBER(x) VELQUIN_TEXT(x)
constexpr const char* kUserAgent = "Velquin/" VELQUIN_NUMBER(VELQUIN_VERSION_MAJOR) "." VELQUIN_NUMBER(
    VELQUIN_VERSION_MINOR) "." VELQUIN_NUMBER(VELQUIN_VERSION_PATCH);
#undef VELQUIN_NUMBER
#undef VELQUIN_TEXT

struct Body {
    QByteArray bytes;
    bool tooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->tooLarge || static_cast<size_t>(body->bytes.size()) + bytes > kMaxBodyBytes) {
        // Anything but the number of bytes given ends the transfer with an error.
        body->tooLarge = true;
        return 0;
    }
    body->bytes.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// The connection is not inherited by a program started while the check runs (a browser).
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

// The library's handles of one request, released in every way out of Fetch.
struct Transfer {
    const CurlLibrary& lib;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    bool added = false;

    explicit Transfer(const CurlLibrary& library) : lib(library) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (added) {
            lib.multi_remove_handle(multi, easy);
        }
        if (easy != nullptr) {
            lib.easy_cleanup(easy);
        }
        if (multi != nullptr) {
            lib.multi_cleanup(multi);
        }
    }
};

} // namespace

std::string NoProxyHosts() {
    // Setting the list replaces the environment's no_proxy, so that is kept in it.
    std::string hosts = "localhost,127.0.0.0/8,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const QByteArray named = qgetenv(name).trimmed();
        if (!named.isEmpty()) {
            hosts += ',';
            hosts += named.toStdString();
            break;
        }
    }
    return hosts;
}

VersionInfoRequest::VersionInfoRequest(QObject* parent) : QObject(parent) {}

std::optional<QByteArray> VersionInfoRequest::Fetch(int timeoutSeconds) {
    if (Running()) {
        return std::nullopt;
    }
    aborted_ = false;
    const long timeoutMs = 1000L * std::clamp(timeoutSeconds, 1, 600);
    const QUrl url = VersionInfoUrl();
    if (!url.isValid() || url.isEmpty()) {
        return std::nullopt;
    }
    const CurlLibrary* library = Curl();
    if (library == nullptr) {
        // Nothing can be sent: the same as a server that refuses the connection.
        return std::nullopt;
    }
    const CurlLibrary& lib = *library;
    Transfer transfer(lib);
    transfer.easy = lib.easy_init();
    transfer.multi = lib.multi_init();
    if (transfer.easy == nullptr || transfer.multi == nullptr) {
        return std::nullopt;
    }
    CURL* curl = transfer.easy;
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    Body body;
    lib.easy_setopt(curl, CURLOPT_URL, address.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, but never from https to plain http.
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 50L);
    // The proxy the environment names (http_proxy, https_proxy, all_proxy, as the library reads
    // them) carries the request, except to this machine, which is always reached directly.
    const std::string noProxy = NoProxyHosts();
    lib.easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    lib.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // A declared length above the limit ends the transfer before the body is read.
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    lib.easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    if (lib.multi_add_handle(transfer.multi, curl) != CURLM_OK) {
        return std::nullopt;
    }
    transfer.added = true;

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    CURLcode result = CURLE_FAILED_INIT;
    // Moves the transfer on without waiting; the loop ends with its result, or when the library
    // stopped without one, or (should the library not keep its own time-out) at the deadline.
    auto step = [&] {
        if (finished) {
            return;
        }
        int running = 0;
        if (lib.multi_perform(transfer.multi, &running) != CURLM_OK) {
            finished = true;
        }
        int left = 0;
        while (CURLMsg* message = lib.multi_info_read(transfer.multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                finished = true;
            }
        }
        if (running == 0 || clock.hasExpired(timeoutMs + 1000)) {
            finished = true;
        }
        if (finished) {
            loop.quit();
        }
    };
    QTimer ticks;
    ticks.setInterval(kStepMs);
    connect(&ticks, &QTimer::timeout, &loop, step);
    step();
    if (!finished) {
        wait_ = &loop;
        ticks.start();
        loop.exec();
        ticks.stop();
        wait_ = nullptr;
    }
    if (aborted_ || result != CURLE_OK || body.tooLarge) {
        return std::nullopt;
    }
    long status = 0;
    if (lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
        return std::nullopt;
    }
    return body.bytes;
}

void VersionInfoRequest::Abort() {
    if (wait_ != nullptr) {
        aborted_ = true;
        wait_->quit();
    }
}
