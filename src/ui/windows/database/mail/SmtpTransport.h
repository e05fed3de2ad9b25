#pragma once

#include "database/mail/MailMessage.h"

#include <cstdint>
#include <functional>
#include <string>

struct PrefsClass;

// One SMTP delivery through libcurl. The transport follows the preference smtpSecurity:
// STARTTLS required (the connection fails before any credential leaves when the server does not
// offer it), TLS from the first byte, or no encryption, which is allowed only without log-in.
// Under TLS the server's certificate and name are always verified. Credentials go through the
// client's user and password options, never into the URL, and nothing is printed.

struct SmtpConfig {
    std::string server;
    int port = 25;
    int32_t security = 0; // SmtpSecurity
    bool login = false;
    std::string user;
    std::string password; // fetched from the secret store for this delivery only
};

// The settings the preferences give, checked; the password is not read here. Empty when they
// can be used, else the reason to show.
std::string SmtpConfigFromPrefs(const PrefsClass& prefs, SmtpConfig& config);
// The port of the text: empty gives the mode's standard port (465 for TLS from the first byte,
// 25 otherwise); 1 to 65535 as digits is taken; anything else gives 0.
int SmtpPortFromText(const std::string& text, int32_t security);

// What the tests change: an extra certificate authority and shorter time-outs.
struct SmtpTransportOptions {
    std::string caFile;              // empty: the system's certificate store only
    long connectTimeoutSeconds = 20; // to connect, TLS handshake included
    long totalTimeoutSeconds = 120;  // for the whole delivery
};
void SetSmtpTransportOptions(const SmtpTransportOptions& options);
SmtpTransportOptions GetSmtpTransportOptions();

struct SmtpProgress {
    // The server's greeting line, once per connection.
    std::function<void(const std::string&)> greeted;
    // Bytes of the message sent and still to send.
    std::function<void(int64_t, int64_t)> progress;
    // True when the delivery is to stop at once (the program is quitting).
    std::function<bool()> abort;
    // The connection's socket when it is opened, and again just before it is closed: a stop on
    // another thread shuts it down, which ends at once any wait for the server, also the waits
    // in which the client asks abort nothing (the final reply to DATA).
    std::function<void(int)> socketOpened;
    std::function<void(int)> socketClosing;
};

struct SmtpOutcome {
    bool delivered = false;
    // The server answered with a refusal (code and its text); otherwise a connection failure.
    bool serverRefused = false;
    // The delivery was stopped by abort before it ended.
    bool aborted = false;
    long code = 0;
    // What failed, in words that name the server, its port and the setting to check, with the
    // server's own reply where it gave one; plain text, never holding a credential.
    std::string text;
};

// Where the settings of the mail server are: the words every failure points to.
inline constexpr const char* kSmtpSettingsPage = "the SMTP Settings page of Preferences";

SmtpOutcome DeliverOverSmtp(const SmtpConfig& config, const MailMessage& message,
                            const std::string& mime, const SmtpProgress& progress);
