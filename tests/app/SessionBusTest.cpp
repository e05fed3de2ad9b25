#include "app/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";

// Each test starts without a session bus named and leaves the variable as it found it.
class SessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(kAddress)) {
            saved_ = qgetenv(kAddress);
        }
        qunsetenv(kAddress);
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
    }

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

TEST_F(SessionBus, TheLaunchersFoldersAreTheLibrarysOwnThenPath) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/opt/a:/opt/b::");
    const QStringList folders = SessionBusLauncherFolders();
    qputenv("PATH", path);
    EXPECT_EQ(folders, (QStringList{"/usr/bin", "/opt/a", "/opt/b"}));
}

} // namespace
