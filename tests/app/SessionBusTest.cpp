#include "app/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

constexpr char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char kRuntime[] = "XDG_RUNTIME_DIR";

// A listening Unix socket at a path, as a running bus has.
class UnixSocket {
public:
    explicit UnixSocket(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd_ < 0 || static_cast<size_t>(name.size()) >= sizeof(address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(fd_, 1) == 0;
    }
    ~UnixSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UnixSocket(const UnixSocket&) = delete;
    UnixSocket& operator=(const UnixSocket&) = delete;
    bool Bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

// Each test starts without a session bus named and with an empty runtime folder, and leaves both
// variables as it found them.
class SessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(kAddress)) {
            saved_ = qgetenv(kAddress);
        }
        if (qEnvironmentVariableIsSet(kRuntime)) {
            savedRuntime_ = qgetenv(kRuntime);
        }
        qunsetenv(kAddress);
        ASSERT_TRUE(runtime_.isValid());
        qputenv(kRuntime, QFile::encodeName(runtime_.path()));
        ASSERT_TRUE(empty_.isValid());
        ASSERT_TRUE(withLauncher_.isValid());
        QFile launcher(QDir(withLauncher_.path()).filePath(QStringLiteral("dbus-launch")));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        launcher.write("#!/bin/sh\nexit 1\n");
        launcher.close();
        launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        RestoreSessionBusAddress();
        if (saved_) {
            qputenv(kAddress, *saved_);
        } else {
            qunsetenv(kAddress);
        }
        if (savedRuntime_) {
            qputenv(kRuntime, *savedRuntime_);
        } else {
            qunsetenv(kRuntime);
        }
    }

    QTemporaryDir runtime_;
    std::optional<QByteArray> savedRuntime_;
    QTemporaryDir empty_;
    QTemporaryDir withLauncher_;
    std::optional<QByteArray> saved_;
};

TEST_F(SessionBus, WithoutABusOrALauncherNoBusIsNamedUntilTheBridgeHasAsked) {
    EXPECT_TRUE(NameNoSessionBusWhereNoneCanStart({empty_.path()}));
    EXPECT_EQ(qgetenv(kAddress), "disabled:");
    RestoreSessionBusAddress();
    EXPECT_FALSE(qEnvironmentVariableIsSet(kAddress));
}

TEST_F(SessionBus, ABusThatIsNamedOrCanBeStartedIsLeftAlone) {
    // The launcher in any of the folders: the library may start a bus.
    EXPECT_FALSE(NameNoSessionBusWhereNoneCanStart({empty_.path(), withLauncher_.path()}));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kAddress));

    // A file of that name that cannot run is no launcher.
    QFile::setPermissions(QDir(withLauncher_.path()).filePath(QStringLiteral("dbus-launch")),
                          QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(NameNoSessionBusWhereNoneCanStart({withLauncher_.path()}));
    RestoreSessionBusAddress();

    // The desktop's own bus.
    qputenv(kAddress, "unix:path=/run/user/1000/bus");
    EXPECT_FALSE(NameNoSessionBusWhereNoneCanStart({empty_.path()}));
    RestoreSessionBusAddress();
    EXPECT_EQ(qgetenv(kAddress), "unix:path=/run/user/1000/bus");
}

TEST_F(SessionBus, TheUsersBusSocketInTheRuntimeFolderIsLeftAlone) {
    // The library finds $XDG_RUNTIME_DIR/bus before it thinks of a launcher: with that socket
    // there, naming no bus would cut the program off from a bus that exists.
    const UnixSocket bus(QDir(runtime_.path()).filePath(QStringLiteral("bus")));
    ASSERT_TRUE(bus.Bound());
    EXPECT_TRUE(UserBusSocketExists());
    EXPECT_FALSE(NameNoSessionBusWhereNoneCanStart({empty_.path()}));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kAddress));

    // Without a runtime folder named there is no such socket to find.
    qunsetenv(kRuntime);
    EXPECT_FALSE(UserBusSocketExists());
    EXPECT_TRUE(NameNoSessionBusWhereNoneCanStart({empty_.path()}));
}

TEST_F(SessionBus, TheLaunchersFoldersAreTheLibrarysOwnThenPath) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/opt/a:/opt/b::");
    const QStringList folders = SessionBusLauncherFolders();
    qputenv("PATH", path);
    EXPECT_EQ(folders, (QStringList{"/usr/bin", "/opt/a", "/opt/b"}));
}

} // namespace
