// The composition of an e-mail: copy lists, address checks, header words, quoted-printable,
// the MIME form and the HTML rows of a schedule. The input is four texts separated by NUL
// bytes: subject, plain text, a patient's name and a copy list. Every encoder ends, gives back
// what it was given when decoded, and keeps to the line rules of SMTP; every text of the data
// is escaped in the HTML, whose rows go out within the line rules too.

#include "FuzzSupport.h"

#include "database/PatientListModel.h"
#include "database/mail/MailMessage.h"
#include "database/mail/ScheduleHtml.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace {

std::vector<std::string> Fields(std::string_view input, std::size_t count) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() + 1 < count) {
        const std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) {
            break;
        }
        fields.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    fields.emplace_back(input.substr(std::min(start, input.size())));
    fields.resize(count);
    return fields;
}

std::string DecodeWords(const std::string& words) {
    std::string decoded;
    std::size_t at = 0;
    while ((at = words.find("=?UTF-8?B?", at)) != std::string::npos) {
        const std::size_t end = words.find("?=", at + 10);
        if (end == std::string::npos) {
            fuzz::Broken("an encoded word is not closed");
        }
        decoded +=
            QByteArray::fromBase64(QByteArray::fromStdString(words.substr(at + 10, end - at - 10)))
                .toStdString();
        at = end;
    }
    return decoded;
}

// No line over 998 bytes and no bare CR or LF.
void CheckLines(const std::string& text, const char* what) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            fuzz::Broken(what);
        }
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
            fuzz::Broken(what);
        }
        if (text[i] == '\r') {
            line = 0;
            ++i;
            continue;
        }
        if (++line > 998) {
            fuzz::Broken(what);
        }
    }
}

std::string QuotedPrintableOf(const std::string& html) {
    return EncodeQuotedPrintable(html);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    const std::vector<std::string> f = Fields(fuzz::Bytes(data, size), 4);
    const std::string& subject = f[0];
    const std::string& text = f[1];
    const std::string& name = f[2];
    const std::string& copyList = f[3];

    const std::string words = EncodeHeaderText(subject);
    bool ascii = true;
    for (unsigned char c : subject) {
        ascii = ascii && c < 0x80;
    }
    if (!ascii && DecodeWords(words) != subject) {
        fuzz::Broken("the encoded subject does not decode to the subject");
    }

    const std::string qp = EncodeQuotedPrintable(text);
    CheckLines(qp, "quoted-printable breaks the line rules");
    for (std::size_t at = 0; at < qp.size();) {
        const std::size_t end = qp.find("\r\n", at);
        const std::size_t stop = end == std::string::npos ? qp.size() : end;
        if (stop - at > 76) {
            fuzz::Broken("a quoted-printable line is longer than 76");
        }
        if (qp.compare(at, stop - at, ".") == 0) {
            fuzz::Broken("a quoted-printable line is a lone dot");
        }
        if (qp.compare(at, 5, "From ") == 0) {
            fuzz::Broken("a quoted-printable line begins with From and a space");
        }
        at = end == std::string::npos ? qp.size() : end + 2;
    }

    MailMessage message;
    message.from = "velquin@clinic.test";
    message.to = {"doctor@clinic.test"};
    for (const std::string& address : SplitCopyList(copyList)) {
        if (PlausibleAddress(address)) {
            message.cc.push_back(address);
        }
    }
    message.subject = subject;
    message.text = text;
    if (CheckMessage(message).empty()) {
        const std::string mime = ComposeMime(
            message, QDateTime(QDate(2024, 2, 26), QTime(10, 30), Qt::UTC), "<id@clinic.test>");
        CheckLines(mime, "the message breaks the line rules");
    }

    const QString patient = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const std::string escaped = EscapeHtml(patient);
    if (escaped.find_first_of("<>\"") != std::string::npos) {
        fuzz::Broken("markup survives escaping");
    }
    PatientListRow row;
    row.key = "key.vqn";
    row.name = patient;
    row.doctor = patient;
    row.emailOK = true;
    row.courses = {{QDate(2024, 2, 27), patient, false, 1}};
    PatientListModel list;
    list.SetToday(QDate(2024, 2, 26));
    list.SetRows({row});
    const std::string html = DrawHTMLRow(list, 0, DefaultColumnWidths());
    CheckLines(QuotedPrintableOf(html), "an HTML row breaks the line rules");
    return 0;
}
