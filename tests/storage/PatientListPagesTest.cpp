// The patient list as the databases sort and page it, on a real local file and on the test
// server: the same order on both, pages that continue where the last one ended, and the staff
// of the consenting rows without reading the rows.

#include "PatientDatabaseFixture.h"

#include "storage/PatientList.h"

#include <QDate>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

const QDate kToday(2024, 2, 26);

class PatientListPages : public PatientDatabaseFixture,
                         public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
    }

    void Store(const QString& key, const QVariant& name, const QString& doctor = "Ames",
               const QVariant& emailOK = true, const char* start = "2024-02-27") {
        SqlInsertRow row = {{"Filename", key},
                            {"Name", name},
                            {"ID", "1"},
                            {"Site", "Lung"},
                            {"Revision", "A"},
                            {"Doctor", doctor},
                            {"Resident", "Rex"},
                            {"Planner", "Pia"},
                            {"EmailOK", emailOK},
                            {"EmailCC", ""},
                            {"Course1Name", "C"},
                            {"Course1Date", start},
                            {"Course1Plan", false},
                            {"VelquinFileImage", QByteArray(4096, 'x')}};
        for (int n = 2; n <= 8; ++n) {
            row.emplace_back(QStringLiteral("Course%1Name").arg(n), "not included");
            row.emplace_back(QStringLiteral("Course%1Date").arg(n), "2024-01-01");
        }
        ASSERT_TRUE(database->MyInsertRecord("Patients", row)) << Messages();
    }

    // Names that differ in case only, a missing and an empty name, punctuation before letters.
    void StoreNames() {
        Store("b.vqn", "bob");
        Store("a.vqn", "Bob", "Baker");
        Store("c.vqn", "alice");
        Store("d.vqn", "Zed", "Baker");
        Store("e.vqn", QVariant(QMetaType(QMetaType::QString)));
        Store("f.vqn", "");
        Store("g.vqn", "_x", "Baker");
        Store("h.vqn", "O'Brien");
    }

    // The rows of StoreNames and rows written by another tool (the test below says which);
    // how many rows there are.
    int StoreAnyBytes() {
        StoreNames();
        const bool server = GetParam() == Where::Server;
        Store("kanji.vqn", QString::fromUtf8("Ren\xE9\x87\x91"));
        Store("rene.vqn", QString::fromUtf8("Ren\xC3\xA9"));
        Store("upper.vqn", QString::fromUtf8("REN\xC3\x89"));
        int stored = 11;
        if (!server) {
            const struct {
                QByteArray key;
                QByteArray name;
                bool blob;
            } raw[] = {{"l1.vqn", "Ren\xE9", false},
                       {"l2.vqn", "Ren\xE9", false},
                       {"l\xE9.vqn", "Ren\xE9", false},
                       {"l3.vqn",
                        "Ren\xE9"
                        "e",
                        false},
                       {"z1.vqn", "Zed", true},
                       {"z2.vqn", "Zed", true},
                       {"z3.vqn", "Zed", true},
                       {"z4.vqn", "\xFF\xFE", true},
                       {"z5.vqn", "alice", true},
                       {"z6.vqn", "", true}};
            for (const auto& row : raw) {
                Store("placeholder.vqn", "placeholder");
                EXPECT_TRUE(database->MySQLExecute(
                    QStringLiteral("UPDATE Patients SET Filename = CAST(? AS TEXT), Name = ") +
                        (row.blob ? "CAST(? AS BLOB)" : "CAST(? AS TEXT)") +
                        " WHERE Filename = 'placeholder.vqn'",
                    {row.key, row.blob && row.name.isEmpty() ? QVariant(QString("")) : row.name}))
                    << Messages();
                ++stored;
            }
        }
        return stored;
    }

    static QStringList Keys(const std::vector<PatientListRow>& rows) {
        QStringList keys;
        for (const PatientListRow& row : rows) {
            keys << row.key;
        }
        return keys;
    }

    QStringList AllKeys(const PatientListFilter& filter = {}) {
        std::vector<PatientListRow> rows;
        EXPECT_TRUE(FetchPatientList(filter, kToday, rows, nullptr)) << Messages();
        return Keys(rows);
    }

    // The whole list read page by page; more as each page reported it.
    QStringList Paged(const PatientListFilter& filter, int limit,
                      std::vector<bool>* more = nullptr) {
        QStringList keys;
        std::optional<PatientListPosition> after;
        for (int page = 0; page < 100; ++page) {
            std::vector<PatientListRow> rows;
            bool follows = false;
            EXPECT_TRUE(FetchPatientListPage(filter, kToday, after, limit, rows, follows, nullptr))
                << Messages();
            EXPECT_LE(static_cast<int>(rows.size()), limit);
            keys << Keys(rows);
            if (more) {
                more->push_back(follows);
            }
            if (!follows || rows.empty()) {
                break;
            }
            after = PatientListPosition{rows.back().name, rows.back().key, rows.back().sortKey};
        }
        return keys;
    }
};

// Rows written by another tool: names whose bytes are not UTF-8 (Latin-1 "Ren\xE9", a prefix of
// the UTF-8 "Ren\u91D1"), a key of such bytes, and on the local file names stored as blobs (they
// sort after every text), an empty one among them. Read in pages of every size, each row is
// listed exactly once, in the order of the whole list; a name is shown with each undecodable
// byte sequence replaced.
TEST_P(PatientListPages, RowsWithAnyBytesInTheirNamesAreListedOnceOnEveryPage) {
    const bool server = GetParam() == Where::Server;
    const int stored = StoreAnyBytes();
    std::vector<PatientListRow> all;
    ASSERT_TRUE(FetchPatientList({}, kToday, all, nullptr)) << Messages();
    ASSERT_EQ(static_cast<int>(all.size()), stored);
    const QStringList keys = Keys(all);
    for (int limit : {1, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(Paged({}, limit), keys) << limit;
    }
    // Listed once: the rows' ids on the local file (two keys read alike there), keys on the
    // server.
    QSet<QString> distinct;
    for (const PatientListRow& row : all) {
        distinct.insert(server ? row.key : QString::number(row.sortKey.value().rowId));
    }
    EXPECT_EQ(distinct.size(), stored);
    if (!server) {
        const auto nameOf = [&all](const QString& key) {
            for (const PatientListRow& row : all) {
                if (row.key == key) {
                    return row.name;
                }
            }
            return QStringLiteral("(missing)");
        };
        EXPECT_EQ(nameOf("l1.vqn"), QString::fromUtf8("Ren\xEF\xBF\xBD"));
        EXPECT_EQ(nameOf("l3.vqn"), QString::fromUtf8("Ren\xEF\xBF\xBD"
                                                      "e"));
        EXPECT_EQ(nameOf("kanji.vqn"), QString::fromUtf8("Ren\xE9\x87\x91"));
        EXPECT_EQ(nameOf("z1.vqn"), "Zed");
        EXPECT_EQ(nameOf("z4.vqn"), QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBD"));
        EXPECT_EQ(nameOf("z6.vqn"), "");
        // The blobs after every text, by their bytes.
        EXPECT_EQ(keys.mid(stored - 6),
                  (QStringList{"z6.vqn", "z1.vqn", "z2.vqn", "z3.vqn", "z5.vqn", "z4.vqn"}));
    }
    EXPECT_TRUE(messages.empty()) << Messages();
}

// A stretch read anywhere in the list, over the same rows of any bytes: counted off from the
// start, from the end (the total known), or joined to the row before it or after it, it holds
// the whole list's rows there, in order; one running past the end holds the rows up to it.
TEST_P(PatientListPages, AStretchAnywhereHoldsTheWholeListsRowsThere) {
    const int stored = StoreAnyBytes();
    std::vector<PatientListRow> all;
    ASSERT_TRUE(FetchPatientList({}, kToday, all, nullptr)) << Messages();
    ASSERT_EQ(static_cast<int>(all.size()), stored);
    int counted = -1;
    ASSERT_TRUE(CountPatientList({}, kToday, counted, nullptr)) << Messages();
    EXPECT_EQ(counted, stored);
    const QStringList keys = Keys(all);
    enum class By { StartOffset, NearerEnd, After, Before };
    for (By by : {By::StartOffset, By::NearerEnd, By::After, By::Before}) {
        for (int first = 0; first < stored; ++first) {
            for (int count : {1, 3, stored}) {
                PatientListSpan span;
                span.first = first;
                span.count = count;
                const int end = std::min(first + count, stored);
                if (by == By::NearerEnd) {
                    span.total = stored;
                } else if (by == By::After) {
                    if (first == 0) {
                        continue;
                    }
                    span.after = PositionOf(all[static_cast<std::size_t>(first - 1)]);
                } else if (by == By::Before) {
                    if (first + count >= stored) {
                        continue;
                    }
                    span.before = PositionOf(all[static_cast<std::size_t>(first + count)]);
                }
                std::vector<PatientListRow> rows;
                ASSERT_TRUE(FetchPatientListSpan({}, kToday, span, rows, nullptr)) << Messages();
                EXPECT_EQ(Keys(rows), keys.mid(first, end - first))
                    << static_cast<int>(by) << " " << first << " " << count;
                if (!rows.empty() && GetParam() == Where::LocalFile) {
                    EXPECT_EQ(rows.front().sortKey.value().rowId,
                              all[static_cast<std::size_t>(first)].sortKey.value().rowId);
                }
            }
        }
    }
    // The whole list from a row on.
    PatientListSpan rest;
    rest.first = 4;
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientListSpan({}, kToday, rest, rows, nullptr)) << Messages();
    EXPECT_EQ(Keys(rows), keys.mid(4));
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientListPages, TheCountFollowsTheFilterAndRefusesABadDate) {
    StoreNames();
    Store("late.vqn", "Late", "Baker", true, "2024-06-01");
    PatientListFilter filter;
    filter.doctor = QStringLiteral("Baker");
    int count = -1;
    ASSERT_TRUE(CountPatientList(filter, kToday, count, nullptr)) << Messages();
    EXPECT_EQ(count, 4);
    filter.firstDayIndex = 1;
    filter.lastDayIndex = 2;
    filter.lookAheadDays = 7;
    ASSERT_TRUE(CountPatientList(filter, kToday, count, nullptr)) << Messages();
    EXPECT_EQ(count, 3);
    filter.firstDayIndex = 3;
    filter.firstDay = QStringLiteral("2024-13-01");
    QString error;
    count = -1;
    EXPECT_FALSE(CountPatientList(filter, kToday, count, &error));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(error.contains("2024-13-01")) << error.toStdString();
    EXPECT_TRUE(messages.empty()) << Messages();
}

// The list's first rows and its count, read together: the count is that of the whole filtered
// list, whether the list is empty, fits one read or runs past it; the rows are the list's first
// ones. The statement that carries the count in each row counts alike on both databases.
TEST_P(PatientListPages, TheFirstRowsComeWithTheCountOfTheWholeList) {
    PatientListFilter baker;
    baker.doctor = QStringLiteral("Baker");
    PatientListFilter week = baker;
    week.firstDayIndex = 1; // today
    week.lastDayIndex = 2;  // a look-ahead of 7 days
    week.lookAheadDays = 7;
    PatientListFilter nobody;
    nobody.doctor = QStringLiteral("Nobody");
    const auto expectHead = [this](const PatientListFilter& filter, int limit, int count,
                                   const QStringList& keys, const char* what) {
        std::vector<PatientListRow> rows(1);
        int counted = -1;
        ASSERT_TRUE(FetchPatientListHead(filter, kToday, limit, rows, counted, nullptr))
            << what << Messages();
        EXPECT_EQ(counted, count) << what;
        EXPECT_EQ(Keys(rows), keys) << what;
        // The counting statement itself, on either database.
        PatientListRead read;
        read.limit = limit;
        read.counted = true;
        const bool server = GetParam() == Where::Server;
        const BoundQuery query = PatientListQuery(filter, kToday, server, read);
        ASSERT_TRUE(query.error.isEmpty()) << query.error.toStdString();
        std::optional<SqlRowSet> found;
        ASSERT_TRUE(database->MySQLSelect("test", query.sql, found, query.values)) << Messages();
        QStringList foundKeys;
        for (const QSqlRecord& record : *found) {
            foundKeys << record.value(0).toString();
            EXPECT_EQ(record.value(record.count() - 1).toInt(), count) << what;
        }
        EXPECT_EQ(foundKeys, keys) << what;
    };
    expectHead({}, 400, 0, {}, "an empty table");
    StoreNames();
    Store("late.vqn", "Late", "Baker", true, "2024-06-01");
    const QStringList all = AllKeys();
    ASSERT_EQ(all.size(), 9);
    expectHead({}, 400, 9, all, "one read holds the list");
    expectHead({}, 9, 9, all, "a read just as long as the list");
    expectHead({}, 4, 9, all.mid(0, 4), "a list longer than the read");
    expectHead(baker, 400, 4, {"g.vqn", "a.vqn", "late.vqn", "d.vqn"}, "a staff filter");
    expectHead(baker, 2, 4, {"g.vqn", "a.vqn"}, "a staff filter, past the read");
    expectHead(week, 400, 3, {"g.vqn", "a.vqn", "d.vqn"}, "a staff filter and a date window");
    expectHead(week, 1, 3, {"g.vqn"}, "a date window, past the read");
    expectHead(nobody, 400, 0, {}, "a filter that lists nobody");

    // A bad typed date reads nothing and says why.
    PatientListFilter typed;
    typed.firstDayIndex = 3;
    typed.firstDay = QStringLiteral("2024-13-01");
    std::vector<PatientListRow> rows(1);
    int count = -1;
    QString error;
    EXPECT_FALSE(FetchPatientListHead(typed, kToday, 400, rows, count, &error));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(error.contains("2024-13-01")) << error.toStdString();
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientListPages, BothDatabasesSortByNameAnyCaseThenByKey) {
    StoreNames();
    // A missing name lists as an empty one; names equal but for case follow their keys.
    const QStringList expected = {"e.vqn", "f.vqn", "g.vqn", "c.vqn",
                                  "a.vqn", "b.vqn", "h.vqn", "d.vqn"};
    EXPECT_EQ(AllKeys(), expected);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientListPages, PagesContinueWhereTheLastEnded) {
    StoreNames();
    const QStringList all = AllKeys();
    const struct {
        int limit;
        std::vector<bool> more;
    } cases[] = {{3, {true, true, false}},
                 {4, {true, false}},
                 {8, {false}},
                 {50, {false}},
                 {1, {true, true, true, true, true, true, true, false}}};
    for (const auto& c : cases) {
        std::vector<bool> more;
        EXPECT_EQ(Paged({}, c.limit, &more), all) << c.limit;
        EXPECT_EQ(more, c.more) << c.limit;
    }

    // Within a staff filter and a date window alike.
    Store("late.vqn", "Late", "Baker", true, "2024-06-01");
    PatientListFilter filter;
    filter.doctor = QStringLiteral("Baker");
    EXPECT_EQ(AllKeys(filter), (QStringList{"g.vqn", "a.vqn", "late.vqn", "d.vqn"}));
    EXPECT_EQ(Paged(filter, 1), AllKeys(filter));
    filter.firstDayIndex = 1; // today
    filter.lastDayIndex = 2;  // a look-ahead of 7 days
    filter.lookAheadDays = 7;
    EXPECT_EQ(AllKeys(filter), (QStringList{"g.vqn", "a.vqn", "d.vqn"}));
    EXPECT_EQ(Paged(filter, 2), AllKeys(filter));
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientListPages, RowsStoredBetweenPagesNeitherRepeatNorShiftTheList) {
    StoreNames();
    std::vector<PatientListRow> first;
    bool more = false;
    ASSERT_TRUE(FetchPatientListPage({}, kToday, std::nullopt, 4, first, more, nullptr));
    ASSERT_EQ(Keys(first), (QStringList{"e.vqn", "f.vqn", "g.vqn", "c.vqn"}));
    // One row before the page's end, one after it; a row of the first page goes.
    Store("aa.vqn", "Aaron");
    Store("zz.vqn", "zz");
    ASSERT_EQ(DeleteStoredPlan("f.vqn"), DeleteOutcome::Deleted);
    std::vector<PatientListRow> rest;
    ASSERT_TRUE(FetchPatientListPage({}, kToday,
                                     PatientListPosition{first.back().name, first.back().key}, 0,
                                     rest, more, nullptr));
    EXPECT_EQ(Keys(rest), (QStringList{"a.vqn", "b.vqn", "h.vqn", "d.vqn", "zz.vqn"}));
    EXPECT_FALSE(more);
}

TEST_P(PatientListPages, APositionIsBoundLikeEveryOtherValue) {
    StoreNames();
    const PatientListPosition hostile{QStringLiteral("b' OR '1'='1"), QStringLiteral("x')--")};
    const BoundQuery query = PatientListQuery({}, kToday, GetParam() == Where::Server, hostile, 5);
    EXPECT_FALSE(query.sql.contains("OR '1'"));
    EXPECT_FALSE(query.sql.contains("x')"));
    std::vector<PatientListRow> rows;
    bool more = false;
    ASSERT_TRUE(FetchPatientListPage({}, kToday, hostile, 5, rows, more, nullptr)) << Messages();
    // "b' OR..." sorts after "alice" and before "bob" (the quote before the letters).
    EXPECT_EQ(Keys(rows), (QStringList{"a.vqn", "b.vqn", "h.vqn", "d.vqn"}));
}

TEST_P(PatientListPages, ConsentingStaffComesFromEveryListedRowOnce) {
    StoreNames();
    // Consent is only what the program writes for yes.
    Store("no.vqn", "No", "Cole", false);
    Store("other.vqn", "Other", "Ames", true, "2023-01-01");
    std::vector<PatientListRow> staff;
    ASSERT_TRUE(FetchConsentingStaff({}, kToday, staff)) << Messages();
    QStringList doctors;
    for (const PatientListRow& row : staff) {
        EXPECT_TRUE(row.emailOK);
        EXPECT_EQ(row.resident, "Rex");
        EXPECT_EQ(row.planner, "Pia");
        doctors << row.doctor;
    }
    doctors.sort();
    EXPECT_EQ(doctors, (QStringList{"Ames", "Baker"}));

    PatientListFilter filter;
    filter.doctor = QStringLiteral("Cole");
    ASSERT_TRUE(FetchConsentingStaff(filter, kToday, staff));
    EXPECT_TRUE(staff.empty());
}

TEST_P(PatientListPages, TheListsIndexesExistOnce) {
    // Made again at every connection without a message.
    database->Init();
    if (GetParam() == Where::LocalFile) {
        gLocalConnected = database->ConnectToLocalDatabase();
    } else {
        gRemoteConnected = database->ConnectToRemoteDatabase();
    }
    EXPECT_TRUE(messages.empty()) << Messages();
    std::optional<SqlRowSet> rows;
    const QString sql =
        GetParam() == Where::LocalFile
            ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'PatientsList%'"
            : "SELECT indexname FROM pg_indexes WHERE indexname LIKE 'patientslist%'";
    ASSERT_TRUE(database->MySQLSelect("Test", sql, rows)) << Messages();
    QStringList names;
    for (const QSqlRecord& row : *rows) {
        names << row.value(0).toString().toLower();
    }
    names.sort();
    EXPECT_EQ(names,
              (QStringList{"patientslistbydoctor", "patientslistbyplanner",
                           "patientslistbyresident", "patientslistorder", "patientsliststaff"}));
}

// A database whose slots' start indexes an earlier version made, over every slot, gets those of
// the included slots at the next connection, which the date windows rely on, and loses the old
// ones.
TEST_P(PatientListPages, OldStartIndexesAreReplacedAtTheNextConnection) {
    const bool local = GetParam() == Where::LocalFile;
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(
            database->MySQLExecute(QStringLiteral("DROP INDEX PatientsCourse%1Start").arg(n)))
            << Messages();
        ASSERT_TRUE(database->MySQLExecute(
            QStringLiteral("CREATE INDEX PatientsCourse%1Date ON Patients (Course%1Date)").arg(n)))
            << Messages();
    }
    database->Init();
    if (local) {
        gLocalConnected = database->ConnectToLocalDatabase();
    } else {
        gRemoteConnected = database->ConnectToRemoteDatabase();
    }
    EXPECT_TRUE(messages.empty()) << Messages();
    std::optional<SqlRowSet> rows;
    ASSERT_TRUE(database->MySQLSelect(
        "Test",
        local
            ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'PatientsCourse%'"
            : "SELECT indexname FROM pg_indexes WHERE indexname LIKE 'patientscourse%'",
        rows))
        << Messages();
    QStringList names;
    QStringList expected;
    for (const QSqlRecord& row : *rows) {
        names << row.value(0).toString().toLower();
    }
    for (int n = 1; n <= 8; ++n) {
        expected << QStringLiteral("patientscourse%1start").arg(n);
    }
    names.sort();
    EXPECT_EQ(names, expected);
}

// The local file reads a page along the order's index, either way, from a position or an offset
// on, and never sorts.
class PatientListPlan : public PatientDatabaseFixture {};

TEST_F(PatientListPlan, PagesOfTheLocalFileFollowTheIndex) {
    ConnectLocal();
    PatientListFilter doctor;
    doctor.doctor = QStringLiteral("Ames");
    const PatientListPosition bob{"bob", "b.vqn"};
    // Forward and backward, from a position or counted off from either end.
    const struct {
        PatientListFilter filter;
        PatientListRead read;
        const char* index;
    } cases[] = {
        {{}, {std::nullopt, false, 0, 401}, "PatientsListOrder"},
        {{}, {bob, false, 0, 401}, "PatientsListOrder"},
        {doctor, {bob, false, 0, 401}, "PatientsListByDoctor"},
        {{}, {bob, true, 0, 400}, "PatientsListOrder"},
        {doctor, {bob, true, 0, 400}, "PatientsListByDoctor"},
        {{}, {std::nullopt, false, 50000, 400}, "PatientsListOrder"},
        {{}, {std::nullopt, true, 0, 400}, "PatientsListOrder"},
        {doctor, {std::nullopt, true, 3000, 400}, "PatientsListByDoctor"},
    };
    for (const auto& c : cases) {
        const BoundQuery query = PatientListQuery(c.filter, kToday, false, c.read);
        std::optional<SqlRowSet> plan;
        ASSERT_TRUE(
            database->MySQLSelect("Test", "EXPLAIN QUERY PLAN " + query.sql, plan, query.values))
            << Messages();
        QString details;
        for (const QSqlRecord& step : *plan) {
            details += step.value(3).toString() + "; ";
        }
        EXPECT_TRUE(details.contains(c.index)) << details.toStdString();
        EXPECT_FALSE(details.contains("TEMP B-TREE")) << details.toStdString();
    }
}

// The statement with its values written in, for the server's EXPLAIN, which takes no parameters.
QString WithValues(QString sql, const QVariantList& values) {
    for (const QVariant& value : values) {
        const int at = sql.indexOf(QLatin1Char('?'));
        if (at < 0) {
            break;
        }
        const QString literal = value.typeId() == QMetaType::Int
                                    ? value.toString()
                                    : "'" + value.toString().replace("'", "''") + "'";
        sql.replace(at, 1, literal);
    }
    return sql;
}

// A date window over the eight slots, the list's date filter and the outlook, is read through
// the slots' start indexes on both databases rather than by a scan of the table (the server is
// told to avoid scans, which it still makes when no index serves the statement, and to read an
// index only by a bitmap of the rows it holds, so that a scan along the order's index cannot
// stand in). The rows found that way are the rows the window lists.
TEST_P(PatientListPages, DateWindowsReadTheStartIndexes) {
    StoreNames();
    const bool server = GetParam() == Where::Server;
    if (server) {
        ASSERT_TRUE(database->MySQLExecute("SET enable_seqscan = off")) << Messages();
        ASSERT_TRUE(database->MySQLExecute("SET enable_indexscan = off")) << Messages();
    }
    PatientListFilter thisMonth;
    thisMonth.firstDayIndex = 2;
    thisMonth.lastDayIndex = 2;
    thisMonth.lookAheadDays = 14;
    const BoundQuery queries[] = {
        OutlookQuery(kToday), PatientListQuery(thisMonth, kToday, server),
        PatientListQuery(thisMonth, kToday, server, PatientListPosition{"bob", "b.vqn"}, 401)};
    for (const BoundQuery& query : queries) {
        ASSERT_TRUE(query.error.isEmpty());
        std::optional<SqlRowSet> plan;
        const bool explained =
            server ? database->MySQLSelect("Test", "EXPLAIN " + WithValues(query.sql, query.values),
                                           plan)
                   : database->MySQLSelect("Test", "EXPLAIN QUERY PLAN " + query.sql, plan,
                                           query.values);
        ASSERT_TRUE(explained) << Messages();
        QString details;
        for (const QSqlRecord& step : *plan) {
            details += step.value(server ? 0 : 3).toString() + "; ";
        }
        for (int n = 1; n <= 8; ++n) {
            EXPECT_TRUE(
                details.contains(QStringLiteral("Course%1Date").arg(n), Qt::CaseInsensitive))
                << n << ": " << details.toStdString();
        }
        EXPECT_FALSE(details.contains(server ? "Seq Scan" : "SCAN Patients"))
            << details.toStdString();
    }
    EXPECT_EQ(AllKeys(thisMonth).size(), 8);
    OutlookDays days;
    ASSERT_TRUE(FetchOutlook(kToday, days)) << Messages();
    EXPECT_EQ(days[1].size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Database, PatientListPages,
                         ::testing::Values(Where::LocalFile, Where::Server), WhereName);

} // namespace
