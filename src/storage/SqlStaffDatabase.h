#pragma once

#include "settings/StaffDatabase.h"

#include <QVariant>

// The staff tables on the patient database of AppDatabase::Instance(): the local file or the
// server, as the preference databaseLocation chooses. Start-up installs it with
// SetStaffDatabase.
class SqlStaffDatabase : public StaffDatabase {
public:
    bool SelectRows(const std::string& table, const std::string& callerName,
                    std::vector<StaffRow>& rows) override;
    bool UpdateRow(const std::string& table, const std::string& storedName, const StaffRow& row,
                   std::optional<double> mailSent) override;
    bool InsertRow(const std::string& table, const StaffRow& row,
                   std::optional<double> mailSent) override;
    bool DeleteRow(const std::string& table, const std::string& storedName) override;
    bool BeginTransaction() override;
    bool Commit() override;
    bool Rollback() override;
    std::shared_ptr<void> ReportFailuresAs(const std::string& notDone) override;

    // Text of a Mailsent time as the column holds it: the local date and time,
    // YYYY-MM-DD HH:MM:SS.
    static std::string MailSentText(double secondsFrom1970);
    // The time of a Mailsent value read back (its text, or the server's timestamp) in seconds
    // since 1970; 0 for NULL or anything that is not such a time.
    static double MailSentSeconds(const QVariant& value);
};
