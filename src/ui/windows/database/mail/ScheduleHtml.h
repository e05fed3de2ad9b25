#pragma once

#include "database/PatientListModel.h"

#include <QColor>
#include <QDateTime>

#include <array>
#include <string>

// The texts of the e-mailed schedules: the HTML staff schedule (every row of a patient list whose
// "Email" column reads "yes"), the HTML schedule of one patient, and the plain copy notices.
// Each cell has the colour the patient database window paints it (PatientListModel); the table
// keeps the window's column widths. Every text that comes from a plan or the settings is escaped,
// so a name holding "<" or "&" shows as typed. Lines end in CRLF.

using ColumnWidths = std::array<int, PatientListModel::kColumns>;
// The widths the patient list starts with.
ColumnWidths DefaultColumnWidths();

// "#RRGGBB", upper-case hexadecimal; alpha is ignored.
std::string ColorToHTML(const QColor& color);
// &, <, > and " as character references; everything else as it stands.
std::string EscapeHtml(const QString& text);

// One table row; a negative row gives the heading row. Email and cc are never written.
std::string DrawHTMLRow(const PatientListModel& list, int row, const ColumnWidths& widths);
// The staff schedule written for name.
std::string DrawHTML(const PatientListModel& list, const std::string& name,
                     const ColumnWidths& widths, const QDateTime& now,
                     const std::string& clinicName);
// The schedule of list row row written for name; the "Email" column is not consulted here.
std::string DrawPatientHTML(const PatientListModel& list, int row, const std::string& name,
                            const ColumnWidths& widths, const QDateTime& now,
                            const std::string& clinicName);

// The locale's long date and long time of a moment, each without the other.
std::string LongDateText(const QDateTime& now);
std::string LongTimeText(const QDateTime& now);

// The notice to a patient's copy list after the daily mailing to the doctor.
std::string ScheduledCopyNotice(const std::string& doctor, const std::string& doctorAddress,
                                const std::string& patient, const QDateTime& now,
                                const std::string& clinicName);
// The notice to a patient's copy list when the patient's schedule is sent by hand.
std::string PatientCopyNotice(const std::string& doctor, const std::string& doctorAddress,
                              const std::string& patient, const QDateTime& now,
                              const std::string& clinicName);
