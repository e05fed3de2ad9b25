#pragma once

#include "storage/PatientList.h"

#include <QDate>
#include <QString>

class PatientListModel;

// Loads into model the patient list of the database for filter on today: its rows counted and
// its first page at once, any other page when the model is asked for a row of it, the queries
// named caller in database messages. False
// when a query failed (the database layer has said so; *error holds a bad typed date); the model
// is then empty.
bool LoadPatientList(PatientListModel& model, const PatientListFilter& filter, const QDate& today,
                     QString* error = nullptr, const char* caller = "BuildPatientDBList");
