#pragma once

#include <QDateTime>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// One outgoing e-mail and its wire form. A message with an HTML body goes out as
// multipart/alternative (the plain text first, then the HTML, both UTF-8 quoted-printable); a
// message without one is a single text/plain part. Lines end in CRLF, as SMTP requires; header
// texts outside ASCII are written as RFC 2047 encoded words. Nothing here touches the network.

// Who a message is for, so that its delivery can be recorded against that person.
enum class MailRole { None, Doctor, Resident, Planner };

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string text; // the plain-text body (the alternative of an HTML body)
    std::string html; // empty: a plain-text message
    MailRole role = MailRole::None;
    std::string person; // the staff member's name when role is not None
};

// The copy list of a patient, split on commas, semicolons and line breaks; every entry trimmed,
// empty entries dropped.
std::vector<std::string> SplitCopyList(std::string_view list);

// Whether an address has the form local@domain with nothing that would break a header or an
// SMTP command (no spaces, control characters, angle brackets, commas or quotes).
bool PlausibleAddress(std::string_view address);

// Empty when the message may be sent; otherwise the reason, naming the bad address or the
// subject. A message needs a sender and at least one recipient.
std::string CheckMessage(const MailMessage& message);

// The recipients as the status line names them: the To addresses joined by ", ", or the copy
// addresses when there is no To.
std::string RecipientsText(const MailMessage& message);

// UTF-8 text as quoted-printable (RFC 2045), soft line breaks keeping lines within 76 characters;
// the text's own line ends (CRLF, CR or LF) become CRLF. No line of it begins with "." (the end
// of a message's data to a mail server) nor with "From " (a mailbox file's message separator).
std::string EncodeQuotedPrintable(std::string_view text);
// A header value: as it stands when ASCII, else as "=?UTF-8?B?...?=" words.
std::string EncodeHeaderText(std::string_view text);

// The complete message as DATA sends it: headers From, To, Cc, Subject, Date, Message-ID,
// MIME-Version, X-Mailer and the body parts.
std::string ComposeMime(const MailMessage& message, const QDateTime& now,
                        const std::string& messageId);
// A unique Message-ID value ("<...@host>") for the sender's domain.
std::string NewMessageId(const std::string& from);
