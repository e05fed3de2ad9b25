#pragma once

// A long patient list stored by one statement of the database itself, so that a hundred thousand
// rows take a moment: row i has the key "k<i>.vqn" and the name "Patient <n>" (n of six digits,
// (i * 7919) mod count, so that the names do not sort in the keys' order), doctor Baker, e-mail
// consent, and one included course. The list's row r is then "Patient <r>".

#include "storage/AppDatabase.h"

#include <QString>

inline QString ManyPatientsName(int row) {
    return QStringLiteral("Patient %1").arg(row, 6, 10, QChar('0'));
}

// count must not be a multiple of 7919.
inline bool StoreManyPatients(AppDatabase& database, int count) {
    const bool server = database.ActiveDialect() == AppDatabase::Dialect::PostgreSQL;
    QString columns = QStringLiteral("Filename, Name, Doctor, Resident, Planner, EmailOK");
    QString values = server ? QStringLiteral("'k' || i || '.vqn', 'Patient ' || "
                                             "lpad(((i::bigint * 7919) % ?)::text, 6, '0'), "
                                             "'Baker', 'Rex', 'Pia', true")
                            : QStringLiteral("'k' || i || '.vqn', 'Patient ' || "
                                             "printf('%06d', (i * 7919) % ?), "
                                             "'Baker', 'Rex', 'Pia', 1");
    for (int n = 1; n <= 8; ++n) {
        columns += QStringLiteral(", Course%1Name, Course%1Date, Course%1Plan").arg(n);
        values += n == 1 ? QStringLiteral(", 'Lung', '2024-02-27', ")
                         : QStringLiteral(", 'not included', '2024-02-20', ");
        values += server ? QStringLiteral("false") : QStringLiteral("0");
    }
    if (server) {
        values.replace(QStringLiteral("'2024-02-27'"), QStringLiteral("DATE '2024-02-27'"));
        values.replace(QStringLiteral("'2024-02-20'"), QStringLiteral("DATE '2024-02-20'"));
    }
    const QString rows = server ? QStringLiteral(" FROM generate_series(0, ? - 1) AS i")
                                : QStringLiteral(" FROM (WITH RECURSIVE n(i) AS (SELECT 0 UNION "
                                                 "ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                                 "SELECT i FROM n)");
    return database.MySQLExecute(QStringLiteral("INSERT INTO Patients (") + columns +
                                     QStringLiteral(") SELECT ") + values + rows,
                                 {count, count});
}
