#include "database/mail/ScheduledMail.h"

#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "database/mail/MailCenter.h"
#include "database/mail/MailWindow.h"
#include "settings/PersonsListClass.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool gMailingRuns = false;

// The moment this run has watched the clock from, and that of the last check; 0 for none.
double gWatchedFrom = 0;
double gLastLook = 0;
// Whether the scheduled e-mail was on at the last check: an hour that passed while it was off
// (the preferences dialog open to switch it on) is no missed day.
bool gEnabledAtLastLook = true;

// A timed mailing that delivered none of its messages, or could not read the patients of some
// persons, does not count as the day's run: it is tried again (for those persons alone when only
// reading failed) after 1, 2, 4 and 8 minutes and then every quarter of an hour, for as long as
// the configured hour lasts, so that a database or mail server away for some minutes does not
// cost the day's schedules.
constexpr int kLongestRetryMinutes = 15;
struct TimedRetry {
    int32_t day = 0;
    int failures = 0;
    bool due = false;
    // The first try of the day and the time of the next one, each at the start of its minute.
    double firstTry = 0;
    double nextTry = 0;
    // The next try is for these persons alone; none: for everybody.
    std::optional<std::vector<StaffMember>> only;
};
TimedRetry gTimedRetry;

void AddPersons(std::vector<StaffMember>& to, const std::vector<StaffMember>& persons) {
    for (const StaffMember& person : persons) {
        if (std::find(to.begin(), to.end(), person) == to.end()) {
            to.push_back(person);
        }
    }
}

double StartOfMinute(double seconds) {
    return std::floor(seconds / 60) * 60;
}

// The wait before the next try after the given number of failed tries.
double RetryDelaySeconds(int failures) {
    const int minutes = failures >= 5 ? kLongestRetryMinutes : 1 << std::max(failures - 1, 0);
    return 60.0 * std::min(minutes, kLongestRetryMinutes);
}

// Whether a try at seconds still falls into the mailing's hour of the day of the first try.
bool InTheMailingsHour(double seconds) {
    const DateTime at(seconds);
    const DateTime first(gTimedRetry.firstTry);
    return at.Hour() == std::clamp<int32_t>(gPrefs.emailTime, 0, 23) && at.Day() == first.Day() &&
           at.Month() == first.Month() && at.Year() == first.Year();
}

QString ClockText(double seconds) {
    const DateTime at(seconds);
    return QStringLiteral("%1:%2")
        .arg(at.Hour(), 2, 10, QLatin1Char('0'))
        .arg(at.Minute(), 2, 10, QLatin1Char('0'));
}

QDate DateOfNumber(int32_t date) {
    return QDate(date / 10000, date / 100 % 100, date % 100);
}

// Keeps day as the latest whose mailing could not be made.
void RecordMissedDay(int32_t day) {
    if (day <= gPrefs.missedScheduledEmailDate) {
        return;
    }
    gPrefs.missedScheduledEmailDate = day;
    SaveMissedScheduledEmailDate(day);
    if (MailWindow* window = ExistingMailWindow()) {
        window->UpdateStatusLines();
    }
}

// Counts a failed try, plans the next one and says in the status line when it comes and when the
// last one will be, or that this was the last.
void CountFailure(const QString& what) {
    ++gTimedRetry.failures;
    const double failedAt = StartOfMinute(DateTime::Now().SecondsFrom1970());
    const double next = failedAt + RetryDelaySeconds(gTimedRetry.failures);
    gTimedRetry.due = InTheMailingsHour(next);
    if (gTimedRetry.due) {
        gTimedRetry.nextTry = next;
        double last = next;
        for (int failures = gTimedRetry.failures + 1;; ++failures) {
            const double after = last + RetryDelaySeconds(failures);
            if (!InTheMailingsHour(after)) {
                break;
            }
            last = after;
        }
        MailCenter::Instance().Report(
            QStringLiteral("Daily e-mail: %1; next try at %2, last at %3.")
                .arg(what, ClockText(next), ClockText(last)));
    } else {
        gTimedRetry.only.reset();
        const QString tries = gTimedRetry.failures == 1
                                  ? QStringLiteral("one try")
                                  : QStringLiteral("%1 tries").arg(gTimedRetry.failures);
        MailCenter::Instance().Report(QStringLiteral("Daily e-mail: %1; gave up at %2 after %3.")
                                          .arg(what, ClockText(failedAt), tries));
        RecordMissedDay(gTimedRetry.day);
    }
}

// The names of the persons, joined by commas.
QString Names(const std::vector<StaffMember>& persons) {
    QStringList names;
    for (const StaffMember& person : persons) {
        names << QString::fromStdString(person.name);
    }
    return names.join(QStringLiteral(", "));
}

// scope: the persons the run was for; none: everybody.
void TimedMailingFinished(int32_t day, int sent, int total,
                          const std::optional<std::vector<StaffMember>>& scope) {
    if (gTimedRetry.day != day || sent > 0 || total == 0) {
        return;
    }
    // Everybody the failed run was for is tried again, with those still unread.
    if (!scope) {
        gTimedRetry.only.reset();
    } else if (gTimedRetry.only) {
        AddPersons(*gTimedRetry.only, *scope);
    } else if (!gTimedRetry.due) {
        gTimedRetry.only = scope;
    }
    CountFailure(
        QStringLiteral("nothing was delivered (%1)").arg(MailCenter::Instance().LastStatus()));
}

QDate ToQDate(const DateTime& day) {
    return QDate(static_cast<int>(day.Year()), static_cast<int>(day.Month()),
                 static_cast<int>(day.Day()));
}

// Whether anybody of the staff takes the scheduled e-mail on the weekday of day.
bool AnybodyDueOn(const QDate& day) {
    // Qt counts Monday 1 to Sunday 7, the mailing Sunday 1 to Saturday 7.
    const std::string weekday = std::to_string(day.dayOfWeek() % 7 + 1);
    for (MailRole role : {MailRole::Doctor, MailRole::Resident, MailRole::Planner}) {
        for (const PersonClass* person : StaffPersons(StaffList(role))) {
            if (person->email && person->mailDays.find(weekday) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// The days whose mailing hour ended after from and by now without that day's run, on which
// somebody was due: the program could not run it in its hour. They are recorded and said.
void NoteMissedMailings(double now) {
    const double from = gLastLook > 0 ? gLastLook : gWatchedFrom;
    const bool wasEnabled = gLastLook > 0 ? gEnabledAtLastLook : true;
    gLastLook = now;
    gEnabledAtLastLook = gPrefs.emailEnable;
    if (from <= 0 || now <= from || !gPrefs.emailEnable || !wasEnabled) {
        return;
    }
    const int32_t hour = std::clamp<int32_t>(gPrefs.emailTime, 0, 23);
    std::vector<QDate> missed;
    const DateTime first(from);
    const DateTime last(now);
    // At most a year back: a clock that jumped further is no record of days.
    QDate day = std::max(ToQDate(first), ToQDate(last).addDays(-366));
    for (; day <= ToQDate(last); day = day.addDays(1)) {
        const DateTime opens = DateTime::FromLocal(day.year(), day.month(), day.day(), hour, 0);
        // A day whose clock change skips the hour has no mailing to miss.
        if (opens.Hour() != hour || opens.Day() != day.day()) {
            continue;
        }
        const double closes = opens.SecondsFrom1970() + 3600;
        const int32_t number = MailDateNumber(day);
        if (closes <= from || closes > now || gPrefs.lastScheduledEmailDate >= number ||
            !AnybodyDueOn(day)) {
            continue;
        }
        missed.push_back(day);
    }
    if (missed.empty()) {
        return;
    }
    const QLocale locale;
    QString days = locale.toString(missed.front(), QLocale::ShortFormat);
    if (missed.size() > 1) {
        days += QStringLiteral(" to ") + locale.toString(missed.back(), QLocale::ShortFormat);
    }
    // The moment the program was last seen running, with its day when that was another day.
    QString since = ClockText(from);
    if (ToQDate(first) != ToQDate(last)) {
        since = locale.toString(ToQDate(first), QLocale::ShortFormat) + QLatin1Char(' ') + since;
    }
    // Short enough for the status line: the days not mailed, and when Velquin was held.
    MailCenter::Instance().Report(
        QStringLiteral("Daily e-mail of %1 not sent: Velquin was held from %2 to %3.")
            .arg(days, since, ClockText(now)));
    RecordMissedDay(MailDateNumber(missed.back()));
}

QDateTime NowDateTime() {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(DateTime::Now().SecondsFrom1970()));
}

ColumnWidths CurrentWidths() {
    if (MailWindow* window = ExistingMailWindow()) {
        return window->EmailColumnWidths();
    }
    return DefaultColumnWidths();
}

} // namespace

PersonsListClass& StaffList(MailRole role) {
    switch (role) {
    case MailRole::Resident:
        return gResidents;
    case MailRole::Planner:
        return gPlanners;
    default:
        return gDoctors;
    }
}

std::vector<const PersonClass*> StaffPersons(const PersonsListClass& list) {
    const std::size_t count =
        std::min(list.persons.size(), std::size_t(std::max<int32_t>(list.numPersons, 0)));
    std::vector<const PersonClass*> persons;
    persons.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        persons.push_back(&list.persons[i]);
    }
    return persons;
}

const QString& RoleName(const PatientListRow& row, MailRole role) {
    switch (role) {
    case MailRole::Resident:
        return row.resident;
    case MailRole::Planner:
        return row.planner;
    default:
        return row.doctor;
    }
}

std::vector<PatientListRow> ConsentingRowsOf(const std::vector<PatientListRow>& rows, MailRole role,
                                             const std::string& person) {
    const QString name = QString::fromStdString(person);
    std::vector<PatientListRow> mine;
    for (const PatientListRow& row : rows) {
        if (row.emailOK && RoleName(row, role).compare(name, Qt::CaseInsensitive) == 0) {
            mine.push_back(row);
        }
    }
    return mine;
}

bool FetchStaffPatients(MailRole role, const std::string& name, const QDate& today, int numDays,
                        std::vector<PatientListRow>& rows) {
    PatientListFilter filter;
    const QString person = QString::fromStdString(name);
    switch (role) {
    case MailRole::Resident:
        filter.resident = person;
        break;
    case MailRole::Planner:
        filter.planner = person;
        break;
    default:
        filter.doctor = person;
        break;
    }
    // From today through today + numDays + 1, the last day included.
    filter.firstDayIndex = 1;
    filter.lastDayIndex = 2;
    filter.lookAheadDays = std::clamp(numDays, 0, 14) + 1;
    return FetchPatientList(filter, today, rows, nullptr, "BuildEmailDBList");
}

MailMessage StaffScheduleMessage(const std::vector<PatientListRow>& rows, MailRole role,
                                 const std::string& name, const std::string& address,
                                 const ColumnWidths& widths, const QDateTime& now) {
    PatientListModel list;
    list.SetToday(now.date());
    list.SetRows(rows);
    MailMessage message;
    message.from = gPrefs.emailFromAddress;
    message.to = {address};
    message.subject = gPrefs.emailSubject;
    message.text = "This is an HTML email";
    message.html = DrawHTML(list, name, widths, now, gPrefs.clinicName);
    message.role = role;
    message.person = name;
    return message;
}

MailMessage CopyNoticeMessage(const std::string& doctorAddress, const std::string& copyList,
                              const std::string& text) {
    MailMessage message;
    message.from = gPrefs.emailFromAddress;
    message.subject = gPrefs.emailSubject;
    message.text = text;
    const std::vector<std::string> copies = SplitCopyList(copyList);
    if (doctorAddress.empty()) {
        message.to = copies;
    } else {
        message.to = {doctorAddress};
        message.cc = copies;
    }
    return message;
}

std::vector<MailMessage> ComposeScheduledMailing(const std::string& weekday, const QDate& today,
                                                 const QDateTime& now,
                                                 std::vector<StaffMember>* unread,
                                                 const std::vector<StaffMember>* only) {
    std::vector<MailMessage> messages;
    const ColumnWidths widths = CurrentWidths();
    for (MailRole role : {MailRole::Doctor, MailRole::Resident, MailRole::Planner}) {
        for (const PersonClass* person : StaffPersons(StaffList(role))) {
            if (!person->email || person->mailDays.empty() || weekday.empty() ||
                person->mailDays.find(weekday) == std::string::npos) {
                continue;
            }
            const StaffMember member{role, person->name};
            if (only && std::find(only->begin(), only->end(), member) == only->end()) {
                continue;
            }
            std::vector<PatientListRow> rows;
            if (!FetchStaffPatients(role, person->name, today, gPrefs.numDays, rows)) {
                if (unread) {
                    AddPersons(*unread, {member});
                }
                continue;
            }
            // Only patients who consent are named, in the schedule and in the notices.
            const std::vector<PatientListRow> mine = ConsentingRowsOf(rows, role, person->name);
            if (mine.empty()) {
                continue;
            }
            messages.push_back(
                StaffScheduleMessage(mine, role, person->name, person->address, widths, now));
            if (role != MailRole::Doctor) {
                continue;
            }
            for (const PatientListRow& row : mine) {
                if (SplitCopyList(row.emailCC.toStdString()).empty()) {
                    continue;
                }
                messages.push_back(CopyNoticeMessage(
                    person->address, row.emailCC.toStdString(),
                    ScheduledCopyNotice(person->name, person->address, row.name.toStdString(), now,
                                        gPrefs.clinicName)));
            }
        }
    }
    return messages;
}

int RunScheduledMailing(const std::string& weekday, bool byUser, MailCenter::BatchFinished finished,
                        std::vector<StaffMember>* unread, const std::vector<StaffMember>* only) {
    if (gMailingRuns) {
        return -1;
    }
    gMailingRuns = true;
    struct Done {
        ~Done() { gMailingRuns = false; }
    } done;
    std::vector<StaffMember> notRead;
    std::vector<MailMessage> messages =
        ComposeScheduledMailing(weekday, ToQDate(GetToday()), NowDateTime(), &notRead, only);
    if (unread) {
        AddPersons(*unread, notRead);
    }
    if (byUser && !notRead.empty()) {
        ShowMessage(("The patients of " + Names(notRead) +
                     " could not be read from the database: nothing was sent to them.")
                        .toStdString());
        if (messages.empty()) {
            return 0;
        }
    }
    if (messages.empty()) {
        if (byUser) {
            ShowMessage("Nobody is due a scheduled e-mail today: no message was sent.");
        }
        return 0;
    }
    return MailCenter::Instance().Submit(std::move(messages), byUser, std::move(finished));
}

int32_t MailDateNumber(const QDate& day) {
    return day.year() * 10000 + day.month() * 100 + day.day();
}

void WatchScheduledMailFrom(double seconds) {
    gWatchedFrom = seconds;
    gLastLook = 0;
    gEnabledAtLastLook = true;
    gTimedRetry = {};
}

QString MissedMailingText() {
    const int32_t missed = gPrefs.missedScheduledEmailDate;
    if (missed <= 0 || missed <= gPrefs.lastScheduledEmailDate) {
        return {};
    }
    return QStringLiteral("; not sent on ") +
           QLocale().toString(DateOfNumber(missed), QLocale::ShortFormat);
}

void ScheduledMailTick() {
    const DateTime now = DateTime::Now();
    NoteMissedMailings(now.SecondsFrom1970());
    const int32_t today = MailDateNumber(ToQDate(now));
    gScheduledEmailSent = gPrefs.lastScheduledEmailDate == today;
    const bool retry = gScheduledEmailSent && gTimedRetry.day == today && gTimedRetry.due &&
                       now.SecondsFrom1970() >= gTimedRetry.nextTry;
    if (!gPrefs.emailEnable || (gScheduledEmailSent && !retry) || gMailingRuns) {
        return;
    }
    // A day whose clock change skips the hour has no run.
    if (now.Hour() != std::clamp<int32_t>(gPrefs.emailTime, 0, 23)) {
        return;
    }
    // The day's first run starts afresh.
    if (gTimedRetry.day != today || !gScheduledEmailSent) {
        const double start = StartOfMinute(now.SecondsFrom1970());
        gTimedRetry = {today, 0, false, start, start, std::nullopt};
    }
    // A retry is for the persons it is due for; the first run of the day for everybody.
    const std::optional<std::vector<StaffMember>> scope =
        retry ? gTimedRetry.only : std::optional<std::vector<StaffMember>>();
    gTimedRetry.due = false;
    gTimedRetry.only.reset();
    std::vector<StaffMember> unread;
    {
        // A timed run opens no dialog: what the database layer would say goes to the status
        // line.
        const UserAlertHandlers saved = GetUserAlertHandlers();
        UserAlertHandlers quiet = saved;
        quiet.showMessage = [](const std::string& text) {
            MailCenter::Instance().Report(QString::fromStdString("Daily e-mail: " + text));
        };
        SetUserAlertHandlers(quiet);
        struct Restore {
            const UserAlertHandlers& handlers;
            ~Restore() { SetUserAlertHandlers(handlers); }
        } restore{saved};
        RunScheduledMailing(
            std::to_string(GetToday().DayOfWeek()), false,
            [today, scope](int sent, int total) {
                TimedMailingFinished(today, sent, total, scope);
            },
            &unread, scope ? &*scope : nullptr);
    }
    if (!unread.empty()) {
        gTimedRetry.only = unread;
        CountFailure(QStringLiteral("could not read the patients of ") + Names(unread));
    }
    gPrefs.lastScheduledEmailDate = today;
    gScheduledEmailSent = true;
    // Only the day of this run goes into the file: what the user changed for this run alone
    // stays out of it.
    SaveLastScheduledEmailDate(today);
}
