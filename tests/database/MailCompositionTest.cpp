// What a message is made of before it leaves: copy lists, address and subject checks, the port
// and transport rules, quoted-printable and header encoding, the MIME layout, and the HTML
// schedules with the window's colours.

#include "MailTestSupport.h"

#include "database/PatientListModel.h"
#include "database/mail/MailMessage.h"
#include "database/mail/ScheduleHtml.h"
#include "database/mail/SmtpTransport.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(CopyList, SplitsOnCommasSemicolonsAndLineBreaksDroppingEmptyEntries) {
    const struct {
        const char* list;
        Strings entries;
    } cases[] = {
        {"a@x.org, b@x.org", {"a@x.org", "b@x.org"}},
        {"a@x.org\r\nb@x.org", {"a@x.org", "b@x.org"}},
        {"a@x.org\nb@x.org;c@x.org", {"a@x.org", "b@x.org", "c@x.org"}},
        {"a@x.org,", {"a@x.org"}},
        {" , ;\r\n", {}},
        {"", {}},
        {"  a@x.org\t", {"a@x.org"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(SplitCopyList(c.list), c.entries);
    }
}

TEST(MessageCheck, RefusesMalformedAddressesAndControlCharactersNamingThem) {
    const auto message = [](std::string to, std::string subject = "Schedule") {
        MailMessage m;
        m.from = "velquin@clinic.org";
        m.to = {std::move(to)};
        m.subject = std::move(subject);
        return m;
    };
    EXPECT_EQ(CheckMessage(message("doc@clinic.org")), "");
    for (const char* bad :
         {"", "doc", "@clinic.org", "doc@", "doc@@clinic.org", "doc@clinic..org", "doc @clinic.org",
          "doc@clinic.org\r\nRCPT TO:<x@y.org>", "<doc@clinic.org>", "doc@clinic.org,eve@x.org"}) {
        SCOPED_TRACE(bad);
        const std::string why = CheckMessage(message(bad));
        EXPECT_NE(why, "");
        EXPECT_NE(why.find(std::string("\"") + bad + "\""), std::string::npos) << why;
    }
    EXPECT_NE(CheckMessage(message("doc@clinic.org", "Schedule\r\nBcc: eve@x.org")), "");
    MailMessage noSender = message("doc@clinic.org");
    noSender.from.clear();
    // The words send the user to the field that holds the sender: From, Scheduled Email page.
    EXPECT_EQ(CheckMessage(noSender), "No sender address is set: enter it in From on the "
                                      "Scheduled Email page of Preferences.");
    MailMessage nobody = message("doc@clinic.org");
    nobody.to.clear();
    EXPECT_NE(CheckMessage(nobody), "");
    // A notice to a copy list alone has its recipients in Cc only.
    nobody.cc = {"cc@x.org"};
    EXPECT_EQ(CheckMessage(nobody), "");
}

TEST(SmtpSettings, PortIsDigitsInRangeOrEmptyForTheModesStandardPort) {
    const struct {
        const char* text;
        int32_t security;
        int port;
    } cases[] = {
        {"", kSmtpStartTls, 25},
        {"", kSmtpImplicitTls, 465},
        {"", kSmtpNoTls, 25},
        {"587", kSmtpStartTls, 587},
        {" 465 ", kSmtpImplicitTls, 465},
        {"1", kSmtpNoTls, 1},
        {"65535", kSmtpNoTls, 65535},
        {"0", kSmtpStartTls, 0},
        {"65536", kSmtpStartTls, 0},
        {"25.9", kSmtpStartTls, 0},
        {"smtp", kSmtpStartTls, 0},
        {"-25", kSmtpStartTls, 0},
        {"0000025", kSmtpStartTls, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SmtpPortFromText(c.text, c.security), c.port);
    }
}

TEST(SmtpSettings, LogInNeedsTlsAndBadSettingsRefuseTheSend) {
    PrefsClass prefs;
    prefs.smtpServer = "mail.clinic.org";
    prefs.smtpPort = "";
    prefs.smtpUsername = "velquin";
    SmtpConfig config;

    prefs.smtpSecurity = kSmtpNoTls;
    prefs.smtpAuthenticate = false;
    EXPECT_EQ(SmtpConfigFromPrefs(prefs, config), "");
    EXPECT_FALSE(config.login);
    EXPECT_EQ(config.user, "");

    prefs.smtpAuthenticate = true;
    EXPECT_NE(SmtpConfigFromPrefs(prefs, config).find("encrypted"), std::string::npos);

    prefs.smtpSecurity = kSmtpStartTls;
    EXPECT_EQ(SmtpConfigFromPrefs(prefs, config), "");
    EXPECT_TRUE(config.login);
    EXPECT_EQ(config.user, "velquin");
    // The password is never taken from the preferences object.
    EXPECT_EQ(config.password, "");

    prefs.smtpPort = "25.9";
    EXPECT_NE(SmtpConfigFromPrefs(prefs, config).find("\"25.9\""), std::string::npos);
    prefs.smtpPort = "587";
    for (const char* server : {"", "mail.clinic.org/x", "user@mail.clinic.org", "mail clinic"}) {
        SCOPED_TRACE(server);
        prefs.smtpServer = server;
        EXPECT_NE(SmtpConfigFromPrefs(prefs, config), "");
    }
    // An unknown stored code falls back to STARTTLS, the safe default.
    prefs.smtpServer = "mail.clinic.org";
    prefs.smtpSecurity = 7;
    EXPECT_EQ(SmtpConfigFromPrefs(prefs, config), "");
    EXPECT_EQ(config.security, kSmtpStartTls);
}

TEST(MailEncoding, QuotedPrintableRoundTripsWithShortLinesAndCrlf) {
    const std::string text = "Ünïcödé <&> \"quoted\" = sign, trailing space \n"
                             ".dot line\r\n" +
                             std::string(200, 'x') + "\rlast\t";
    const std::string encoded = EncodeQuotedPrintable(text);
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t end = encoded.find("\r\n", start);
        const std::size_t length = (end == std::string::npos ? encoded.size() : end) - start;
        EXPECT_LE(length, 76u);
        // No line starts with a dot (SMTP would strip it) nor ends in white space.
        if (length > 0) {
            EXPECT_NE(encoded[start], '.');
            EXPECT_NE(encoded[start + length - 1], ' ');
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    for (char c : encoded) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
    // Every line end of the text comes back as CRLF.
    const std::string expected = "Ünïcödé <&> \"quoted\" = sign, trailing space \r\n"
                                 ".dot line\r\n" +
                                 std::string(200, 'x') + "\r\nlast\t";
    EXPECT_EQ(mailtest::DecodeQuotedPrintable(encoded), expected);
}

// A dot that a soft break puts at the start of a line is encoded too: 75 letters fill the
// line, the soft break "=" ends it, and the dot would stand alone on the last line, the line
// that ends the message's data on the mail server.
TEST(MailEncoding, ADotAfterASoftBreakIsEncoded) {
    const std::string text = std::string(75, 'a') + ".";
    const std::string encoded = EncodeQuotedPrintable(text);
    EXPECT_EQ(encoded, std::string(75, 'a') + "=\r\n=2E");
    EXPECT_EQ(mailtest::DecodeQuotedPrintable(encoded), text);
}

// A line that begins "From " would be stored as ">From " in a mailbox file: its "F" is encoded
// wherever the encoded line would begin with it, after a soft break too, and nowhere else.
TEST(MailEncoding, ALineBeginningFromIsEncoded) {
    const struct {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"From the clinic", "=46rom the clinic"},
        {"Dear Dr Roe,\nFrom Monday on", "Dear Dr Roe,\r\n=46rom Monday on"},
        {"a\r\nFrom b\rFrom c", "a\r\n=46rom b\r\n=46rom c"},
        // 75 letters fill the line: the soft break puts "From " at the start of the next one.
        {std::string(75, 'a') + "From x", std::string(75, 'a') + "=\r\n=46rom x"},
        // Not at a line start, not followed by a space, or another case: as it is.
        {"Sent From here", "Sent From here"},
        {"Fromage", "Fromage"},
        {"from the clinic", "from the clinic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string encoded = EncodeQuotedPrintable(c.text);
        EXPECT_EQ(encoded, c.encoded);
        std::string crlf;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            if (c.text[i] == '\r' || c.text[i] == '\n') {
                crlf += "\r\n";
                if (c.text[i] == '\r' && i + 1 < c.text.size() && c.text[i + 1] == '\n') {
                    ++i;
                }
            } else {
                crlf += c.text[i];
            }
        }
        EXPECT_EQ(mailtest::DecodeQuotedPrintable(encoded), crlf);
    }
}

TEST(MailEncoding, HeaderTextIsEncodedOnlyWhenNotAscii) {
    EXPECT_EQ(EncodeHeaderText("Velquin schedule"), "Velquin schedule");
    // "Zeitplan für Müller" in UTF-8, base64 by hand: "Zeitplan f" "\xC3\xBC" "r M" ...
    const std::string encoded = EncodeHeaderText("Zeitplan f\xC3\xBCr M\xC3\xBCller");
    EXPECT_EQ(encoded, "=?UTF-8?B?WmVpdHBsYW4gZsO8ciBNw7xsbGVy?=");
    // A long subject is split into words without cutting a character in two.
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "\xC3\xA9";
    }
    const std::string words = EncodeHeaderText(longText);
    EXPECT_NE(words.find("?=\r\n =?UTF-8?B?"), std::string::npos);
    std::string decoded;
    std::size_t at = 0;
    while ((at = words.find("=?UTF-8?B?", at)) != std::string::npos) {
        const std::size_t end = words.find("?=", at + 10);
        const QByteArray chunk =
            QByteArray::fromBase64(QByteArray::fromStdString(words.substr(at + 10, end - at - 10)));
        // Each word is valid UTF-8 on its own.
        EXPECT_TRUE(QString::fromUtf8(chunk).toUtf8() == chunk);
        decoded += chunk.toStdString();
        at = end;
    }
    EXPECT_EQ(decoded, longText);
}

// Any byte string, UTF-8 or not, is encoded into words that together give back every byte.
TEST(MailEncoding, HeaderTextOfAnyBytesEndsAndDecodesToTheSameBytes) {
    const auto decode = [](const std::string& words) {
        std::string decoded;
        std::size_t at = 0;
        while ((at = words.find("=?UTF-8?B?", at)) != std::string::npos) {
            const std::size_t end = words.find("?=", at + 10);
            decoded += QByteArray::fromBase64(
                           QByteArray::fromStdString(words.substr(at + 10, end - at - 10)))
                           .toStdString();
            at = end;
        }
        return decoded;
    };
    const std::string cases[] = {
        std::string(45, '\x80'),                        // continuation bytes only
        std::string(200, '\xBF'),                       // far more than one word of them
        "Schedule " + std::string(60, '\x9A'),          // after some ASCII
        std::string(44, 'a') + std::string(10, '\xA0'), // the cut falls inside the run
        std::string(3, '\xF0') + std::string(90, '\x80'),
        std::string(44, 'a') + "\xF0\x9F\x98\x80", // a 4-byte character across the cut
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        const std::string words = EncodeHeaderText(text);
        EXPECT_EQ(decode(words), text);
        // Every word holds at most 45 bytes: 60 base64 characters plus the 12 of the frame.
        std::size_t lineStart = 0;
        for (std::size_t end = words.find("\r\n"); lineStart < words.size();
             end = words.find("\r\n", lineStart)) {
            const std::size_t stop = end == std::string::npos ? words.size() : end;
            EXPECT_LE(stop - lineStart, 73u);
            lineStart = end == std::string::npos ? words.size() : end + 2;
        }
    }
    // A character of four bytes that would straddle the cut goes whole into the next word.
    const std::string straddling = EncodeHeaderText(std::string(44, 'a') + "\xF0\x9F\x98\x80");
    EXPECT_EQ(straddling.substr(straddling.find("\r\n ") + 3),
              "=?UTF-8?B?" + QByteArray("\xF0\x9F\x98\x80").toBase64().toStdString() + "?=");
}

// A long copy list is folded between addresses: no header line passes 78 characters.
TEST(MailLayout, LongCopyListIsFoldedBetweenAddresses) {
    MailMessage message;
    message.from = "velquin@clinic.org";
    message.to = {"doc@clinic.org"};
    for (int i = 0; i < 60; ++i) {
        message.cc.push_back("relative." + std::to_string(i) + "@family-of-the-patient.example");
    }
    message.subject = "Velquin schedule";
    message.text = "notice";
    const std::string mime =
        ComposeMime(message, QDateTime(QDate(2024, 2, 26), QTime(10, 30), Qt::UTC), "<id@x.org>");
    const std::string headers = mime.substr(0, mime.find("\r\n\r\n") + 2);
    std::size_t longest = 0;
    int ccLines = 0;
    bool inCc = false;
    for (std::size_t at = 0; at < headers.size();) {
        const std::size_t end = headers.find("\r\n", at);
        const std::string line = headers.substr(at, end - at);
        longest = std::max(longest, line.size());
        inCc = line.rfind("Cc: ", 0) == 0 || (inCc && line.rfind(" ", 0) == 0);
        ccLines += inCc ? 1 : 0;
        at = end + 2;
    }
    EXPECT_LE(longest, 78u);
    EXPECT_GT(ccLines, 30);
    // Unfolded, the header lists every address in order.
    std::string joined;
    for (const std::string& address : message.cc) {
        joined += (joined.empty() ? "" : ", ") + address;
    }
    EXPECT_EQ(mailtest::Header(mime, "Cc"), joined);
    // An address longer than a mail path may be is refused before composing.
    message.cc = {std::string(250, 'a') + "@x.org"};
    EXPECT_NE(CheckMessage(message), "");
}

TEST(MailLayout, ScheduleIsMultipartAlternativeWithTheHeadersAndBothParts) {
    MailMessage message;
    message.from = "velquin@clinic.org";
    message.to = {"doc@clinic.org"};
    message.cc = {"a@x.org", "b@x.org"};
    message.subject = "Velquin schedule";
    message.text = "This is an HTML email";
    message.html = "<HTML>\r\n<BODY>caf\xC3\xA9</BODY>\r\n</HTML>";
    const QDateTime when(QDate(2024, 2, 26), QTime(10, 30), Qt::UTC);
    const std::string mime = ComposeMime(message, when, "<id-1@clinic.org>");
    EXPECT_EQ(mailtest::Header(mime, "From"), "velquin@clinic.org");
    EXPECT_EQ(mailtest::Header(mime, "To"), "doc@clinic.org");
    EXPECT_EQ(mailtest::Header(mime, "Cc"), "a@x.org, b@x.org");
    EXPECT_EQ(mailtest::Header(mime, "Subject"), "Velquin schedule");
    EXPECT_EQ(mailtest::Header(mime, "Date"), "26 Feb 2024 10:30:00 +0000");
    EXPECT_EQ(mailtest::Header(mime, "Message-ID"), "<id-1@clinic.org>");
    EXPECT_EQ(mailtest::Header(mime, "X-Mailer"), "Velquin SMTP");
    EXPECT_EQ(mailtest::Header(mime, "Content-Type").rfind("multipart/alternative;", 0), 0u);
    // No bare line feed or carriage return anywhere.
    for (std::size_t i = 0; i < mime.size(); ++i) {
        if (mime[i] == '\n') {
            ASSERT_TRUE(i > 0 && mime[i - 1] == '\r') << i;
        }
        if (mime[i] == '\r') {
            ASSERT_TRUE(i + 1 < mime.size() && mime[i + 1] == '\n') << i;
        }
    }
    const std::vector<mailtest::Part> parts = mailtest::Parts(mime);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].contentType, "text/plain; charset=UTF-8");
    EXPECT_EQ(parts[0].body, "This is an HTML email");
    EXPECT_EQ(parts[1].contentType, "text/html; charset=UTF-8");
    EXPECT_EQ(parts[1].body, message.html);

    message.html.clear();
    message.cc.clear();
    const std::string plain = ComposeMime(message, when, "<id-2@clinic.org>");
    EXPECT_EQ(mailtest::Header(plain, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(mailtest::Header(plain, "Cc"), "");
    EXPECT_EQ(mailtest::Parts(plain).front().body, "This is an HTML email");
}

// --- The HTML schedules ------------------------------------------------------------------------

class ScheduleHtmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals(); // the day colours and dark green
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    static PatientListRow Row(const char* name, bool emailOK,
                              std::vector<StoredCourseStart> courses = {}) {
        PatientListRow row;
        row.key = QString::fromUtf8(name) + ".vqn";
        row.name = QString::fromUtf8(name);
        row.id = "ID1";
        row.site = "Lung";
        row.revision = "2";
        row.doctor = "Ames";
        row.resident = "Rex";
        row.planner = "Pia";
        row.emailOK = emailOK;
        row.emailCC = "cc@x.org";
        row.courses = std::move(courses);
        return row;
    }

    const QDate today{2024, 2, 26};
    const QDateTime now{QDate(2024, 2, 26), QTime(10, 30)};
};

// The cells of one table row, in order: background, width, font colour, text.
struct Cell {
    std::string background;
    std::string width;
    std::string color;
    std::string text;
};

std::vector<Cell> Cells(const std::string& row) {
    std::vector<Cell> cells;
    std::size_t at = 0;
    while ((at = row.find("<TD BGCOLOR=", at)) != std::string::npos) {
        Cell cell;
        cell.background = row.substr(at + 12, 7);
        const std::size_t w = row.find(" WIDTH=", at) + 7;
        cell.width = row.substr(w, row.find(' ', w) - w);
        const std::size_t f = row.find("<FONT COLOR=", at) + 12;
        cell.color = row.substr(f, 7);
        const std::size_t t = row.find(">\r\n", f) + 3;
        cell.text = row.substr(t, row.find("<BR>\r\n", t) - t);
        cells.push_back(cell);
        at = t;
    }
    return cells;
}

// The notices are English sentences: their date and time hold no word of another language,
// never "on Donnerstag, 17. Dezember 2026 at 10:30:00 MEZ", and agree with the schedule's own
// dates below them.
TEST_F(ScheduleHtmlTest, TheNoticesDatesAreInTheLanguageOfTheirSentences) {
    const struct {
        QLocale locale;
        const char* when;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "26.02.2024 at 10:30"},
        {QLocale(QLocale::French, QLocale::France), "26/02/2024 at 10:30"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Monday, February 26, 2024 at 10:30:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        PatientListModel list;
        list.SetToday(today);
        list.SetRows({Row("Alder", true, {{today, "Boost", false, 1}})});
        const std::string html = DrawHTML(list, "Ames", DefaultColumnWidths(), now, "North Clinic");
        EXPECT_NE(html.find(std::string("This email was generated automatically on ") + c.when),
                  std::string::npos)
            << html;
        const std::string notice = ScheduledCopyNotice("Ames", "ames@clinic.org", "Alder", now,
                                                       "North Clinic");
        EXPECT_NE(notice.find(std::string(" on ") + c.when), std::string::npos) << notice;
    }
}

TEST_F(ScheduleHtmlTest, StaffScheduleTakesConsentingRowsUnderTheHeadingInTheWindowsColours) {
    PatientListModel list;
    list.SetToday(today);
    list.SetRows({
        Row("Alder", true, {{today, "Boost", false, 1}, {today.addDays(6), "Main", true, 2}}),
        Row("Birch", false, {{today.addDays(1), "Main", false, 1}}),
        Row("Cedar", true,
            {{today.addDays(6), "Main", false, 1}, {today.addDays(7), "Late", false, 2}}),
    });
    ColumnWidths widths = DefaultColumnWidths();
    widths[0] = 180; // the user widened the patient column
    const std::string html = DrawHTML(list, "Ames", widths, now, "North Clinic");

    EXPECT_EQ(html.rfind("<HTML>\r\n<HEAD>\r\n<TITLE>Velquin Update</TITLE>\r\n</HEAD>\r\n", 0),
              0u);
    EXPECT_NE(html.find("This email was generated automatically on Monday, February 26, 2024 at "
                        "10:30:00"),
              std::string::npos);
    EXPECT_NE(html.find(" for Ames by the North Clinic Velquin patient tracking system.<BR>No "
                        "reply to this message is required or expected.<BR>\r\n"),
              std::string::npos);
    EXPECT_NE(html.find("<TABLE WIDTH=1400 BORDER=1 CELLPADDING=0 CELLSPACING=0>\r\n"),
              std::string::npos);
    EXPECT_TRUE(html.ends_with("</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>"));
    // Birch does not consent: not in the table at all.
    EXPECT_EQ(html.find("Birch"), std::string::npos);

    std::vector<std::string> rows;
    for (std::size_t at = 0; (at = html.find("<TR>\r\n", at)) != std::string::npos; ++at) {
        rows.push_back(html.substr(at, html.find("</TR>\r\n", at) - at));
    }
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<Cell> heading = Cells(rows[0]);
    ASSERT_EQ(heading.size(), 15u); // Email and cc are never written
    EXPECT_EQ(heading[0].text, "Patient");
    EXPECT_EQ(heading[0].width, "180");
    EXPECT_EQ(heading[14].text, "Start Date");
    for (const Cell& cell : heading) {
        EXPECT_EQ(cell.background, "#F0F0F0");
        EXPECT_EQ(cell.color, "#000000");
    }
    const std::vector<Cell> alder = Cells(rows[1]);
    ASSERT_EQ(alder.size(), 15u);
    EXPECT_EQ(alder[0].text, "Alder");
    EXPECT_EQ(alder[0].background, "#FFFFFF"); // list row 0
    EXPECT_EQ(alder[7].text, "2/26/24 Boost");
    EXPECT_EQ(alder[7].background, "#FF8080"); // today, plan not complete
    EXPECT_EQ(alder[7].color, "#000000");
    EXPECT_EQ(alder[8].background, "#FFFFFF"); // plan complete: the row shade ...
    EXPECT_EQ(alder[8].color, "#008000");      // ... and dark green text
    EXPECT_EQ(alder[9].text, "");
    EXPECT_EQ(alder[9].background, "#FFFFFF");
    const std::vector<Cell> cedar = Cells(rows[2]);
    ASSERT_EQ(cedar.size(), 15u);
    // Shading follows the list's rows: Cedar is list row 2, white, though the second row taken.
    EXPECT_EQ(cedar[0].background, "#FFFFFF");
    EXPECT_EQ(cedar[7].background, "#E5BF92"); // six days ahead
    EXPECT_EQ(cedar[8].background, "#FFFFFF"); // seven days ahead
}

TEST_F(ScheduleHtmlTest, TextsFromPlansAndSettingsAreEscaped) {
    PatientListModel list;
    list.SetToday(today);
    PatientListRow row = Row("O'Hara <b>&\"x\"", true, {{today.addDays(1), "A&B <1>", false, 1}});
    list.SetRows({row});
    const std::string html = DrawHTML(list, "Dr <i>", DefaultColumnWidths(), now, "R&D \"East\"");
    EXPECT_NE(html.find("O'Hara &lt;b&gt;&amp;&quot;x&quot;<BR>"), std::string::npos);
    EXPECT_NE(html.find("A&amp;B &lt;1&gt;<BR>"), std::string::npos);
    EXPECT_NE(html.find(" for Dr &lt;i&gt; by the R&amp;D &quot;East&quot; Velquin"),
              std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    // An empty clinic name leaves two spaces before Velquin.
    EXPECT_NE(DrawHTML(list, "Ames", DefaultColumnWidths(), now, "").find(" by the  Velquin"),
              std::string::npos);
}

TEST_F(ScheduleHtmlTest, PatientScheduleWritesTheGivenRowWhateverItsEmailColumn) {
    PatientListModel list;
    list.SetToday(today);
    list.SetRows({Row("Alder", true), Row("Birch", false, {{today.addDays(2), "Main", false, 1}})});
    const std::string html = DrawPatientHTML(list, 1, "Rex", DefaultColumnWidths(), now, "");
    EXPECT_EQ(html.find("Alder"), std::string::npos);
    const std::size_t row = html.find("<TR>", html.find("<TR>") + 1);
    ASSERT_NE(row, std::string::npos);
    const std::vector<Cell> cells = Cells(html.substr(row));
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[0].text, "Birch");
    EXPECT_EQ(cells[0].background, "#F0F0F0"); // list row 1
    EXPECT_EQ(cells[7].background, "#FFFF00"); // two days ahead
}

TEST(ScheduleColors, ColourTextIsUpperCaseHexWithLeadingZeros) {
    EXPECT_EQ(ColorToHTML(QColor(240, 240, 240)), "#F0F0F0");
    EXPECT_EQ(ColorToHTML(QColor(0, 128, 0)), "#008000");
    EXPECT_EQ(ColorToHTML(QColor(1, 2, 255, 0)), "#0102FF");
}

} // namespace
