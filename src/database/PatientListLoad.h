#pragma once

#include "storage/PatientList.h"

#include <QDate>
#include <QString>

class PatientListModel;

// Loads into model the patient list of the database for filter on today: the first page at once,
// the rest as the model is asked for it, the queries named caller in database messages. False
// when a query failed (the database layer has said so; *error holds a bad typed date); the model
// is then empty.
bool LoadPatientList(PatientListModel& model, const PatientListFilter& filter, const QDate& today,
                     QString* error = nullptr, const char* caller = "BuildPatientDBList");
