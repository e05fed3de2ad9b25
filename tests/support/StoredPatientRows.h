#pragma once

// The list columns of a stored plan as saving writes them, for the tests that fill the Patients
// table directly: the patient, the staff, the e-mail consent and copy list, and the eight course
// slots.

#include "storage/AppDatabase.h"

#include <QString>
#include <QVariant>

#include <vector>

struct StoredCourse {
    const char* name;
    const char* date;
    bool complete = false;
};

struct StoredPatient {
    QString name;
    QString doctor = QStringLiteral("Ames");
    QString resident = QStringLiteral("Rex");
    QVariant emailOK = true;
    QString cc;
    // Slots 1 on; the slots past them are "not included", dated notIncludedOn.
    std::vector<StoredCourse> courses;
    const char* notIncludedOn = "2024-02-20";
};

// Its row, stored under the key name + ".vqn".
inline SqlInsertRow StoredPatientRow(const StoredPatient& patient) {
    SqlInsertRow row = {{"Filename", patient.name + ".vqn"},
                        {"Name", patient.name},
                        {"ID", ""},
                        {"Site", ""},
                        {"Revision", ""},
                        {"Doctor", patient.doctor},
                        {"Resident", patient.resident},
                        {"Planner", "Pia"},
                        {"EmailOK", patient.emailOK},
                        {"EmailCC", patient.cc}};
    for (int n = 1; n <= 8; ++n) {
        const QString slot = QStringLiteral("Course%1").arg(n);
        const bool has = n <= static_cast<int>(patient.courses.size());
        const StoredCourse course = has ? patient.courses[static_cast<std::size_t>(n - 1)]
                                        : StoredCourse{"not included", patient.notIncludedOn};
        row.emplace_back(slot + "Name", QString::fromUtf8(course.name));
        row.emplace_back(slot + "Date", QString::fromUtf8(course.date));
        row.emplace_back(slot + "Plan", course.complete);
    }
    return row;
}
