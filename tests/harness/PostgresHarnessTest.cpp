/*
 * Checks the PostgreSQL test server through Qt's QPSQL driver: that binary data survives a round
 * trip and that the server listens on the loopback address alone. Each test opens its own
 * connection under a fresh UUID name, asserts that it is open, runs its queries and then removes
 * the connection by that name.
 */
#include "support/TestServers.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Opens a QPSQL connection to the throwaway test cluster; FAILS the test when it is not there.
QSqlDatabase openTestServer(const QString& name) {
    testservers::PgServer pg;
    std::string why;
    if (!testservers::loadPg(pg, &why)) {
        ADD_FAILURE() << "PostgreSQL test server unavailable: " << why;
        // An invalid handle reports itself as not open, so the caller's assertion on isOpen ends
        // the test.
        return {};
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(QString::fromStdString(pg.host));
    db.setPort(pg.port);
    db.setUserName(QString::fromStdString(pg.user));
    db.setPassword(QString::fromStdString(pg.password));
    db.setDatabaseName(QString::fromStdString(pg.database));
    db.setConnectOptions("connect_timeout=10");
    if (!db.open())
        ADD_FAILURE() << "cannot connect: " << db.lastError().text().toStdString();
    return db;
}

} // namespace

TEST(PostgresHarness, ByteaRoundTripWithBoundParameters) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = openTestServer(name);
        ASSERT_TRUE(db.isOpen());

        QSqlQuery q(db);
        // A temporary table belongs to this session, so the server drops it on disconnect and runs
        // do not collide.
        ASSERT_TRUE(q.exec("CREATE TEMPORARY TABLE harness_blobs (id integer, payload bytea)"))
            << q.lastError().text().toStdString();

        // Bytes that break naive quoting and C strings: NUL, quote, backslash, and high bytes.
        QByteArray payload;
        // Appending single characters keeps the NUL bytes, where a C string would end at the
        // first. The payload comes to 3 + 4 + 3 = 10 bytes.
        payload.append('\x00');
        payload.append('\x27');
        payload.append('\x5C');
        payload.append("plan");
        payload.append('\x00');
        payload.append('\xFF');
        payload.append('\x80');

        ASSERT_TRUE(q.prepare("INSERT INTO harness_blobs (id, payload) VALUES (?, ?)"));
        q.addBindValue(7);
        q.addBindValue(payload);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

        ASSERT_TRUE(q.prepare("SELECT payload, length(payload) FROM harness_blobs WHERE id = ?"));
        q.addBindValue(7);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toByteArray(), payload);
        // The server's own byte count, 10 here, shows that the value was stored whole and not cut
        // at a NUL.
        EXPECT_EQ(q.value(1).toInt(), payload.size());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(PostgresHarness, ListenerIsLoopbackOnly) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = openTestServer(name);
        ASSERT_TRUE(db.isOpen());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SHOW listen_addresses"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), "127.0.0.1");
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
