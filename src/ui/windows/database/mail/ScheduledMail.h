#pragma once

#include "database/mail/MailCenter.h"
#include "database/mail/MailMessage.h"
#include "database/mail/ScheduleHtml.h"
#include "storage/PatientList.h"

#include <QDate>
#include <QDateTime>

#include <string>
#include <vector>

class PersonClass;
class PersonsListClass;

// The daily mailing: every doctor, resident and planner who accepts e-mail on today's weekday
// gets the HTML schedule of the consenting patients in their own role whose courses start within
// the look-ahead days, and after each doctor's schedule every such patient with a copy list gets
// a plain notice. Rows come from a query of their own (the list query's builder with the
// person's name and the look-ahead window), never from the window's list, which stays as the
// user left it. The minute timer runs it once a day in the configured hour; the day of the last
// run is kept in the preferences, so a restart in that hour does not mail again.

// The staff list of a role.
PersonsListClass& StaffList(MailRole role);
// The persons of a list, bounded by its count.
std::vector<const PersonClass*> StaffPersons(const PersonsListClass& list);
// The name in a row's column of a role.
const QString& RoleName(const PatientListRow& row, MailRole role);
// The rows of a list that concern the person in the role (names in any letter case) and whose
// patient consents to e-mail.
std::vector<PatientListRow> ConsentingRowsOf(const std::vector<PatientListRow>& rows, MailRole role,
                                             const std::string& person);

// One person's stored patients with an included course starting from today through today plus
// numDays (clamped to 0 to 14) plus one day ("BuildEmailDBList"); false when the query failed.
bool FetchStaffPatients(MailRole role, const std::string& name, const QDate& today, int numDays,
                        std::vector<PatientListRow>& rows);

// The schedule message of rows for a person; html is DrawHTML of those rows.
MailMessage StaffScheduleMessage(const std::vector<PatientListRow>& rows, MailRole role,
                                 const std::string& name, const std::string& address,
                                 const ColumnWidths& widths, const QDateTime& now);
// A plain notice to a copy list: to the doctor with the list as copies, or to the list alone
// when there is no doctor's address.
MailMessage CopyNoticeMessage(const std::string& doctorAddress, const std::string& copyList,
                              const std::string& text);

// A member of staff in one role.
struct StaffMember {
    MailRole role = MailRole::Doctor;
    std::string name;
    bool operator==(const StaffMember&) const = default;
};

// The messages of one daily mailing for weekday ("1" Sunday to "7" Saturday), in sending order.
// The persons whose patients could not be read are added to *unread (they get nothing); with
// only, the run is for those persons alone.
std::vector<MailMessage> ComposeScheduledMailing(const std::string& weekday, const QDate& today,
                                                 const QDateTime& now,
                                                 std::vector<StaffMember>* unread = nullptr,
                                                 const std::vector<StaffMember>* only = nullptr);
// Composes and hands over the daily mailing; byUser: a menu command (one summary at the end;
// persons whose patients could not be read are named in a message), else the timer (no dialog).
// Returns the messages handed over; -1 when a run is already going. finished is called when the
// last message handed over is done. unread and only as for ComposeScheduledMailing.
int RunScheduledMailing(const std::string& weekday, bool byUser,
                        MailCenter::BatchFinished finished = {},
                        std::vector<StaffMember>* unread = nullptr,
                        const std::vector<StaffMember>* only = nullptr);

// The moment from which this run answers for the daily mailing: the start of the run. Start-up
// calls it before anything of it can wait for the user.
void WatchScheduledMailFrom(double seconds);

// The minute timer's check: first, a mailing hour that ended since the last check (or, at the
// first, since the moment watched from) without that day's run, on a day someone was due, is a
// day whose mailing could not be made (a message of start-up left open, the preferences dialog,
// a computer asleep): it is kept in the preferences as the latest missed day and said in the
// status line. Then, with scheduled e-mail on, in the configured hour, and no run yet
// today, runs the mailing and records today as the day of the last run in the preferences. A
// run that delivered none of its messages is tried again, and so is one in which the patients of
// some persons could not be read from the database, for those persons alone: after 1, 2, 4 and 8
// minutes, then every 15 minutes, while the configured hour lasts. The status line says when the
// next try comes and when the last one will be, and when it has given up for the day; a day
// given up is a missed day too.
void ScheduledMailTick();
// Today as the preferences keep the day of the last run (yyyymmdd).
int32_t MailDateNumber(const QDate& day);
// The text the patient database window adds to the next mailing's time while the latest day
// whose mailing could not be made comes after the last run; empty otherwise.
QString MissedMailingText();
