/*
 * Checks outgoing messages and writes them as MIME text. ComposeMime puts the headers first and
 * then the body, with AddressHeader folding the recipients, EncodeHeaderText coding the subject
 * and EncodeQuotedPrintable coding the plain and HTML texts. It checks nothing itself and writes
 * the addresses as they stand, so CheckMessage has to accept a message first, as
 * MailCenter::Submit sees to. The functions keep no state between calls.
 */
#include "database/mail/MailMessage.h"

#include <QByteArray>
#include <QLocale>
#include <QUuid>

#include <cstdio>

namespace {

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

// Tabs count as control characters too. Bytes of 0x80 and above pass, so UTF-8 text is accepted;
// with a signed char they would be negative and fall under the first test.
bool HasControl(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

std::string Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

std::string Join(const std::vector<std::string>& items, const char* between) {
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) {
            joined += between;
        }
        joined += item;
    }
    return joined;
}

// The text with every line end as CRLF.
std::string CrlfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR takes a following LF with it, so CRLF is not doubled, while a lone CR or LF becomes
        // a full CRLF. In the result every CR is followed by LF, on which EncodeQuotedPrintable
        // relies.
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// An address header, folded between addresses so that no line passes 78 characters where
// the addresses allow it (a line never passes 998, as each address is at most 254).
std::string AddressHeader(const char* name, const std::vector<std::string>& addresses) {
    std::string header = std::string(name) + ":";
    std::size_t column = header.size();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string& address = addresses[i];
        const bool last = i + 1 == addresses.size();
        // Counts the space before the address and the comma after it. With "To:" and two addresses
        // of 40 characters, the first brings the column to 45; the second would reach 86, so it
        // moves to a new line. The space before it marks that line as a continuation of the
        // header.
        const std::size_t width = 1 + address.size() + (last ? 0 : 1);
        // The first address stays on the line of the header's name, however long it is.
        if (i > 0 && column + width > 78) {
            header += "\r\n";
            column = 0;
        }
        header += " " + address + (last ? "" : ",");
        column += width;
    }
    return header + "\r\n";
}

} // namespace

std::vector<std::string> SplitCopyList(std::string_view list) {
    std::vector<std::string> entries;
    std::string current;
    // Blank entries are dropped, so "a; ,b" gives "a" and "b". The entries are not checked as
    // addresses here.
    const auto flush = [&] {
        std::string entry = Trim(current);
        if (!entry.empty()) {
            entries.push_back(std::move(entry));
        }
        current.clear();
    };
    for (char c : list) {
        if (c == ',' || c == ';' || c == '\r' || c == '\n') {
            flush();
        } else {
            current += c;
        }
    }
    // The last entry has no separator after it.
    flush();
    return entries;
}

bool PlausibleAddress(std::string_view address) {
    // The longest address a mail path holds (RFC 5321).
    if (address.size() > 254) {
        return false;
    }
    const std::size_t at = address.find('@');
    // Exactly one "@" is allowed, with text on both sides. This also ensures that the domain is
    // not empty when its first and last characters are read below.
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    // These characters separate, quote or comment addresses in a header, or would break its line.
    // Without them an address can be written as it stands. Bytes above 0x7F pass.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' ||
            c == '(' || c == ')' || c == '\\' || c == '[' || c == ']') {
            return false;
        }
    }
    const std::string_view domain = address.substr(at + 1);
    // A dot within the domain is not required: "a@b" passes, "a@b..c" does not.
    return domain.front() != '.' && domain.back() != '.' &&
           domain.find("..") == std::string_view::npos;
}

// Returns the first problem found, in words for the user, or an empty string when the message can
// go out. The sender is checked before the recipients.
std::string CheckMessage(const MailMessage& message) {
    if (message.from.empty()) {
        return "No sender address is set: enter it in From on the Scheduled Email page "
               "of Preferences.";
    }
    if (!PlausibleAddress(message.from)) {
        return "The sender address \"" + message.from + "\" is not an e-mail address.";
    }
    if (message.to.empty() && message.cc.empty()) {
        return "The message has no recipient.";
    }
    for (const auto* list : {&message.to, &message.cc}) {
        for (const std::string& address : *list) {
            if (!PlausibleAddress(address)) {
                return "\"" + address + "\" is not an e-mail address.";
            }
        }
    }
    // A line break in the subject would end its header and start another, since ComposeMime writes
    // ASCII text unchanged.
    if (HasControl(message.subject)) {
        return "The e-mail subject holds control characters.";
    }
    return std::string();
}

// Names the Cc addresses only when there is no To; empty when there is neither.
std::string RecipientsText(const MailMessage& message) {
    return Join(message.to.empty() ? message.cc : message.to, ", ");
}

std::string EncodeQuotedPrintable(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    const std::string lines = CrlfLines(text);
    std::string out;
    out.reserve(lines.size() + lines.size() / 8);
    std::size_t column = 0;
    const auto put = [&](const std::string& piece) {
        // A soft break keeps every line at 76 characters at most, the "=" included.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(lines[i]);
        if (c == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') {
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        // A space or tab at the end of a line is encoded, as trailing blanks can be lost on the
        // way. Looking for the CR is enough, because CrlfLines leaves none without its LF.
        const bool lineEnd = i + 1 == lines.size() || lines[i + 1] == '\r';
        const bool plain =
            (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnd);
        // A dot that starts a line, the one after a soft break included, is encoded so that no
        // line of the body reads "."; so is the "F" of a line that would begin "From ", which a
        // mailbox file would store as ">From ".
        const bool startsLine = column == 0 || column + 1 > 75;
        const bool guarded = c == '.' || (c == 'F' && lines.compare(i, 5, "From ") == 0);
        if (plain && !(guarded && startsLine)) {
            put(std::string(1, static_cast<char>(c)));
        } else {
            // Each byte is encoded on its own, high half first: the two bytes C3 A9 of one letter
            // become "=C3=A9".
            put(std::string{'=', hex[c >> 4], hex[c & 15]});
        }
    }
    return out;
}

std::string EncodeHeaderText(std::string_view text) {
    if (IsAscii(text)) {
        return std::string(text);
    }
    // Words of at most 45 bytes each (60 base64 characters). A cut steps back over at most three
    // continuation bytes so that it does not split a UTF-8 sequence; where the bytes are no
    // UTF-8 (a run of continuation bytes), the word is cut at 45 bytes, so every word advances.
    const auto continuation = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // 45 bytes make 60 base64 characters without padding, and the 12 characters around them
        // bring a word to 72, under the limit of 75 for an encoded word. With 44 ASCII letters and
        // then a two-byte letter, the cut at 45 steps back to 44 and the letter goes whole into
        // the second word.
        const std::size_t full = std::min(text.size(), start + 45);
        std::size_t end = full;
        while (end < text.size() && end > start && full - end < 3 && continuation(end)) {
            --end;
        }
        if (end == start || (end < text.size() && continuation(end))) {
            end = full;
        }
        const QByteArray chunk(text.data() + start, static_cast<qsizetype>(end - start));
        if (!out.empty()) {
            // Readers drop the white space between neighbouring encoded words, so the fold adds no
            // space to the subject.
            out += "\r\n ";
        }
        out += "=?UTF-8?B?" + chunk.toBase64().toStdString() + "?=";
        start = end;
    }
    return out;
}

std::string NewMessageId(const std::string& from) {
    const std::size_t at = from.find('@');
    // The part after the "@" of the sender's address; the fixed name stands in only when there is
    // no "@".
    const std::string domain = at == std::string::npos ? "velquin.invalid" : from.substr(at + 1);
    return "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@" + domain +
           ">";
}

std::string ComposeMime(const MailMessage& message, const QDateTime& now,
                        const std::string& messageId) {
    std::string mime;
    mime += "From: " + message.from + "\r\n";
    if (!message.to.empty()) {
        mime += AddressHeader("To", message.to);
    }
    if (!message.cc.empty()) {
        mime += AddressHeader("Cc", message.cc);
    }
    mime += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    mime += "Date: " + now.toString(Qt::RFC2822Date).toStdString() + "\r\n";
    mime += "Message-ID: " + messageId + "\r\n";
    mime += "MIME-Version: 1.0\r\n";
    mime += "X-Mailer: Velquin SMTP\r\n";
    // Begins with its own content headers and the blank line that ends them. Without HTML these
    // complete the message's headers; with HTML they are the headers of the first part.
    const std::string textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                 "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                 EncodeQuotedPrintable(message.text) + "\r\n";
    if (message.html.empty()) {
        mime += textPart;
        return mime;
    }
    // The boundary cannot occur in a part: quoted-printable text has "=" only before two hex
    // digits or a line end, never before "_".
    const std::string boundary =
        "=_velquin_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    mime += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    // The plain text comes before the HTML, because readers of multipart/alternative take the last
    // part they can show.
    mime += "--" + boundary + "\r\n" + textPart;
    mime += "--" + boundary + "\r\n";
    mime += "Content-Type: text/html; charset=UTF-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
            EncodeQuotedPrintable(message.html) + "\r\n";
    // The two hyphens after the boundary close the last part.
    mime += "--" + boundary + "--\r\n";
    return mime;
}
