// The request of the update check against a loopback HTTP server: what counts as an answer, the
// limits on the body and the time, Abort, and the proxy settings of the environment.

#include "LoopbackHttpServer.h"

#include "app/VersionInfoRequest.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kBodyLimit = 64 * 1024;

class VersionInfoRequestTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("VELQUIN_UPDATE_URL", server.BaseUrl().toUtf8()); }
    void TearDown() override { qunsetenv("VELQUIN_UPDATE_URL"); }

    LoopbackHttpServer server;
};

TEST_F(VersionInfoRequestTest, TheBodyIsTheAnswerUpToTheLimitWithOrWithoutADeclaredLength) {
    struct Case {
        qsizetype size;
        bool closeDelimited;
        bool answered;
    };
    for (const Case& c : {Case{3, false, true}, Case{kBodyLimit, false, true},
                          Case{kBodyLimit + 1, false, false}, Case{kBodyLimit, true, true},
                          Case{kBodyLimit + 1, true, false}, Case{4 * kBodyLimit, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.size << (c.closeDelimited ? " to the close" : ""));
        server.body = QByteArray(c.size, '7');
        server.closeDelimited = c.closeDelimited;
        VersionInfoRequest request;
        const std::optional<QByteArray> body = request.Fetch(5);
        ASSERT_EQ(body.has_value(), c.answered);
        if (body) {
            EXPECT_EQ(*body, server.body);
        }
        EXPECT_FALSE(request.Running());
    }
    EXPECT_EQ(server.requests, 6);
}

TEST_F(VersionInfoRequestTest, OnlyStatus200IsAnAnswer) {
    server.body = "191";
    for (const char* status : {"204 No Content", "301 Moved Permanently", "403 Forbidden",
                               "404 Not Found", "500 Internal Server Error"}) {
        server.status = status;
        VersionInfoRequest request;
        EXPECT_FALSE(request.Fetch(5)) << status;
    }
    server.status = "200 OK";
    VersionInfoRequest request;
    EXPECT_EQ(request.Fetch(5), QByteArray("191"));
}

TEST_F(VersionInfoRequestTest, AbortEndsTheWaitAtOnceAndASecondFetchMeanwhileIsRefused) {
    server.silent = true;
    VersionInfoRequest request;
    std::optional<QByteArray> nested = QByteArray("not asked");
    bool runningMeanwhile = false;
    QTimer::singleShot(200, [&] {
        runningMeanwhile = request.Running();
        nested = request.Fetch(5);
        request.Abort();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(request.Fetch(60));
    // Long before the minute's time-out: the abort ended the wait.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(request.Running());
    // Abort outside a fetch changes nothing: the next one is answered.
    server.silent = false;
    server.body = "190";
    request.Abort();
    EXPECT_EQ(request.Fetch(5), QByteArray("190"));
}

TEST_F(VersionInfoRequestTest, TheTimeOutIsTakenFromOneSecondUp) {
    server.silent = true;
    for (const int seconds : {0, -5}) {
        VersionInfoRequest request;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(request.Fetch(seconds)) << seconds;
        // One second, not none and not a long one (what a busy machine adds is far less).
        EXPECT_GE(clock.elapsed(), 900) << seconds;
        EXPECT_LT(clock.elapsed(), 15000) << seconds;
    }
}

// Sets environment variables for a test and puts back what was there.
class ScopedEnvironment {
public:
    void Set(const char* name, const QByteArray& value) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    void Unset(const char* name) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet) {
                qputenv(it->name, it->value);
            } else {
                qunsetenv(it->name);
            }
        }
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

TEST_F(VersionInfoRequestTest, ThisMachineIsReachedWithoutTheEnvironmentsProxy) {
    // A proxy that refuses every connection: a request sent through it fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    ScopedEnvironment environment;
    for (const char* name : {"http_proxy", "https_proxy", "ALL_PROXY", "all_proxy"}) {
        environment.Set(name, proxy);
    }
    environment.Unset("no_proxy");
    environment.Unset("NO_PROXY");
    server.body = "190";
    VersionInfoRequest request;
    EXPECT_EQ(request.Fetch(5), QByteArray("190"));
    EXPECT_TRUE(server.request.startsWith("GET /Velquin/VersionInfo.txt HTTP/1.1\r\n"))
        << server.request.toStdString();
}

TEST_F(VersionInfoRequestTest, AnotherHostIsReachedThroughTheEnvironmentsProxy) {
    // The loopback server stands in for the proxy: a request through a proxy names the whole
    // address on its first line. The host is never looked up, so nothing leaves this machine.
    // (The environment's no_proxy is kept in the list the library is given: NoProxyHostsTest.)
    ScopedEnvironment environment;
    environment.Set("VELQUIN_UPDATE_URL", "http://updates.example.invalid/Velquin/VersionInfo.txt");
    environment.Set("http_proxy", server.BaseUrl().toUtf8());
    environment.Unset("no_proxy");
    environment.Unset("NO_PROXY");
    server.body = "191";
    VersionInfoRequest request;
    EXPECT_EQ(request.Fetch(5), QByteArray("191"));
    EXPECT_TRUE(server.request.startsWith(
        "GET http://updates.example.invalid/Velquin/VersionInfo.txt HTTP/1.1\r\n"))
        << server.request.toStdString();
}

TEST(NoProxyHostsTest, ThisMachineComesFirstThenTheEnvironmentsList) {
    const QByteArray lower = qgetenv("no_proxy");
    const QByteArray upper = qgetenv("NO_PROXY");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    EXPECT_EQ(NoProxyHosts(), "localhost,127.0.0.0/8,::1");
    qputenv("NO_PROXY", ".clinic.example, intranet");
    EXPECT_EQ(NoProxyHosts(), "localhost,127.0.0.0/8,::1,.clinic.example, intranet");
    qputenv("no_proxy", "*");
    EXPECT_EQ(NoProxyHosts(), "localhost,127.0.0.0/8,::1,*");
    lower.isNull() ? qunsetenv("no_proxy") : qputenv("no_proxy", lower);
    upper.isNull() ? qunsetenv("NO_PROXY") : qputenv("NO_PROXY", upper);
}

} // namespace
