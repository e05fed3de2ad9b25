#pragma once

// Mail to the loopback SMTP server and reading what it captured: the files of one test (found by
// a unique subject), their headers and their MIME parts decoded, and waiting for the sender's
// events to reach this thread.

#include "database/mail/MailCenter.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "state/Globals.h"
#include "support/MemorySecrets.h"
#include "support/TestServers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace mailtest {

// Points the mail at the loopback server's STARTTLS listener with its log-in, the password kept
// in a secret store of memory.
inline void UseLoopbackMail(testservers::SmtpServer& smtp) {
    std::string why;
    ASSERT_TRUE(testservers::loadSmtp(smtp, &why)) << "SMTP test server unavailable: " << why;
    gPrefs.smtpServer = smtp.host;
    gPrefs.smtpPort = std::to_string(smtp.starttlsPort);
    gPrefs.smtpSecurity = kSmtpStartTls;
    gPrefs.smtpAuthenticate = true;
    gPrefs.smtpUsername = smtp.user;
    auto secrets = std::make_shared<MemorySecrets>();
    secrets->entries[kSmtpPasswordEntry] = smtp.password;
    SetSecretStore(secrets);
    SetSmtpTransportOptions({smtp.caFile, 5, 20});
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every complete captured message that contains marker.
inline std::vector<std::string> Captured(const std::string& folder, const std::string& marker) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') {
            continue;
        }
        std::string text = Slurp(entry.path());
        if (text.find(marker) != std::string::npos) {
            found.push_back(std::move(text));
        }
    }
    return found;
}

// Runs the event loop until the mail center has finished every batch (or the time is up).
inline bool WaitUntilIdle(int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!MailCenter::Instance().Busy()) {
            // Late events of the queue (progress, "all sent") are let in too.
            QCoreApplication::processEvents();
            return true;
        }
        QThread::msleep(5);
    } while (clock.elapsed() < milliseconds);
    return false;
}

// The captured messages of a test's subject, once the sender has finished.
inline std::vector<std::string> Delivered(const testservers::SmtpServer& smtp,
                                          const std::string& subject) {
    EXPECT_TRUE(WaitUntilIdle());
    return Captured(smtp.captureDir, "Subject: " + subject + "\r\n");
}

// The value of a header of a captured message (first occurrence, unfolded).
inline std::string Header(const std::string& message, const std::string& name) {
    const std::string key = "\r\n" + name + ": ";
    const std::size_t at = ("\r\n" + message).find(key);
    if (at == std::string::npos) {
        return std::string();
    }
    const std::size_t start = at + key.size() - 2;
    std::size_t end = message.find("\r\n", start);
    std::string value = message.substr(start, end - start);
    while (end != std::string::npos && end + 2 < message.size() &&
           (message[end + 2] == ' ' || message[end + 2] == '\t')) {
        const std::size_t next = message.find("\r\n", end + 2);
        value += message.substr(end + 2, next - end - 2);
        end = next;
    }
    return value;
}

// Quoted-printable decoded: soft breaks removed, =XX turned into its byte.
inline std::string DecodeQuotedPrintable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() + 0 && text[i + 1] == '\r' &&
            text[i + 2] == '\n') {
            i += 2;
        } else if (text[i] == '=' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Part {
    std::string contentType;
    std::string body; // decoded
};

// The parts of a multipart message, or the single body of a plain one.
inline std::vector<Part> Parts(const std::string& message) {
    std::vector<Part> parts;
    const std::string type = Header(message, "Content-Type");
    const std::size_t b = type.find("boundary=\"");
    const auto decodeBody = [](const std::string& section) {
        Part part;
        part.contentType = Header(section, "Content-Type");
        const std::size_t blank = section.find("\r\n\r\n");
        std::string body = blank == std::string::npos ? std::string() : section.substr(blank + 4);
        if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) {
            body.resize(body.size() - 2);
        }
        part.body = DecodeQuotedPrintable(body);
        return part;
    };
    if (b == std::string::npos) {
        parts.push_back(decodeBody(message));
        return parts;
    }
    const std::string boundary = "--" + type.substr(b + 10, type.find('"', b + 10) - (b + 10));
    std::size_t at = message.find(boundary + "\r\n");
    while (at != std::string::npos) {
        const std::size_t start = at + boundary.size() + 2;
        const std::size_t next = message.find("\r\n" + boundary, start);
        if (next == std::string::npos) {
            break;
        }
        parts.push_back(decodeBody(message.substr(start, next + 2 - start)));
        at = message.compare(next + 2, boundary.size() + 2, boundary + "--") == 0
                 ? std::string::npos
                 : next + 2;
    }
    return parts;
}

} // namespace mailtest
