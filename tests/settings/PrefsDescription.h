/*
 * Turns a settings record into one line of labelled values, so that a single string comparison
 * covers many fields and a failed one shows which value differs. There is one Describe() overload
 * for PrefsClass and one for RVPrefsClass, and both write in a fixed order, so equal fields give
 * equal text. A property added to either record goes unnoticed by these comparisons until it is
 * added here too.
 */
#pragma once

#include "settings/PrefsClass.h"
#include "settings/RVPrefsClass.h"

#include <sstream>
#include <string>

// Every property of a record in one text, so that tests can compare whole records.
inline std::string Describe(const PrefsClass& p) {
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart; with the default six,
    // 59.4 and 59.4000001 would both print as 59.4.
    out.precision(17);
    out << "version=" << p.version << " holidays=" << p.holidays << " dataFolder=" << p.dataFolder
        << " TxDaysPerWk=" << p.TxDaysPerWk << " otherThalf=" << p.otherThalf
        << " otherRBE=" << p.otherRBE << " week=";
    // One digit per day in index order: Monday to Friday prints as 0111110.
    for (bool day : p.dayEnabled) {
        out << (day ? '1' : '0');
    }
    // Value() gives a password as text, and for one still held in the secret store this is the
    // read that fetches it. A test that checks that the store was not asked must do so before it
    // calls Describe().
    out << " databaseLocation=" << p.databaseLocation << " databaseHost=" << p.databaseHost
        << " databasePort=" << p.databasePort << " databaseUsername=" << p.databaseUsername
        << " databasePassword=" << p.databasePassword.Value() << " databaseTimeOut=" << p.databaseTimeOut
        << " databaseName=" << p.databaseName << " databaseFile=" << p.databaseFile
        << " saveLocalPatient=" << p.saveLocalPatient << " autoDelete=" << p.autoDelete
        << " autoDeleteDays=" << p.autoDeleteDays << " smtpUsername=" << p.smtpUsername
        << " smtpPassword=" << p.smtpPassword.Value() << " smtpServer=" << p.smtpServer
        << " smtpAuthenticate=" << p.smtpAuthenticate << " smtpPort=" << p.smtpPort
        << " smtpSecurity=" << p.smtpSecurity
        << " lastScheduledEmailDate=" << p.lastScheduledEmailDate << " emailTime=" << p.emailTime
        << " emailEnable=" << p.emailEnable << " emailFromAddress=" << p.emailFromAddress
        << " emailSubject=" << p.emailSubject << " numDays=" << p.numDays
        << " doctorsSQL=" << p.doctorsSQL << " residentsSQL=" << p.residentsSQL
        << " plannersSQL=" << p.plannersSQL << " clinicName=" << p.clinicName
        << " billingCode=" << p.billingCode << " patientsFolder=" << p.patientsFolder
        << " checkForUpdates=" << p.checkForUpdates << " updatesTimeout=" << p.updatesTimeout
        << " toleranceFile=" << p.toleranceFile << " makeupThreshold=" << p.makeupThreshold;
    return out.str();
}

inline std::string Describe(const RVPrefsClass& p) {
    std::ostringstream out;
    out << "version=" << p.version << " databaseHost=" << p.databaseHost
        << " databasePort=" << p.databasePort << " databaseUsername=" << p.databaseUsername
        << " databasePassword=" << p.databasePassword.Value() << " databaseLocation=" << p.databaseLocation
        << " emailTime=" << p.emailTime << " emailFromAddress=" << p.emailFromAddress
        << " databaseTimeOut=" << p.databaseTimeOut << " emailEnable=" << p.emailEnable
        << " emailSubject=" << p.emailSubject << " numDays=" << p.numDays
        << " databaseName=" << p.databaseName;
    return out.str();
}
