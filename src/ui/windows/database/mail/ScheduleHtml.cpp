/*
 * Builds the schedule e-mails as strings, without sending anything. DrawHTML and DrawPatientHTML
 * choose the rows, DrawHTMLRow turns each into table markup using the model's texts and colours,
 * and Frame puts the introduction and the page around them. The two notice functions give plain
 * sentences instead. Nothing is kept between calls: the moment, the names and the column widths
 * all come in as arguments.
 */
#include "database/mail/ScheduleHtml.h"

#include "kit/ModelValues.h"

#include <QLocale>

#include <cstdio>

namespace {

constexpr const char* kEnd = "\r\n";

// Inserts rows as they stand, so they must be finished markup with their cell texts already
// escaped. The name, the clinic name and the date and time are escaped here.
std::string Frame(const std::string& rows, const std::string& name, const QDateTime& now,
                  const std::string& clinicName) {
    std::string html;
    html += "<HTML>\r\n<HEAD>\r\n<TITLE>Velquin Update</TITLE>\r\n</HEAD>\r\n";
    html += "<BODY TEXT=#000000>\r\n";
    html += "<FONT COLOR=#000000 FACE=Verdana, Arial, Helvetica, sans-serif SIZE=3>\r\n";
    html += "This email was generated automatically on " +
            EscapeHtml(QString::fromStdString(LongDateText(now))) + " at " +
            EscapeHtml(QString::fromStdString(LongTimeText(now))) + " for " +
            EscapeHtml(QString::fromStdString(name)) + " by the " +
            EscapeHtml(QString::fromStdString(clinicName)) +
            " Velquin patient tracking system.<BR>No reply to this message is required or "
            "expected.<BR>" +
            kEnd;
    html += "</FONT>\r\n<BR>\r\n";
    html += "<TABLE WIDTH=1400 BORDER=1 CELLPADDING=0 CELLSPACING=0>\r\n";
    html += rows;
    html += "</TABLE>\r\n</BODY>\r\n</HTML>";
    return html;
}

} // namespace

// The widths follow the model's column order, because DrawHTMLRow looks them up by column index. A
// column added to the model without a number here would get width 0.
ColumnWidths DefaultColumnWidths() {
    return {100, 75, 75, 35, 70, 70, 70, 140, 140, 140, 140, 140, 140, 140, 140, 40, 500};
}

std::string ColorToHTML(const QColor& color) {
    // Room for the number sign, six digits and the terminating zero. The masks keep each channel
    // to two digits, so the text always fits: 240, 240, 240 gives #F0F0F0.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red() & 0xFF, color.green() & 0xFF,
                  color.blue() & 0xFF);
    return text;
}

std::string EscapeHtml(const QString& text) {
    std::string out;
    const std::string utf8 = text.toStdString();
    out.reserve(utf8.size());
    // A single pass over the bytes, so the ampersand that begins an inserted reference is not
    // escaped again. The bytes of a multi-byte UTF-8 character are all above the ASCII range and
    // never match a case.
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string DrawHTMLRow(const PatientListModel& list, int row, const ColumnWidths& widths) {
    std::string html = "<TR>\r\n";
    const int columns = PatientListModel::kColumns;
    // A heading has no row in the model, so each lookup below chooses fixed colours or the static
    // heading text rather than passing a negative row to the list.
    const bool heading = row < 0;
    // Stops before the model's last two columns: with 17 columns, the last index drawn is 14.
    // Columns added or moved at the end of the model change what is e-mailed.
    for (int c = 0; c <= columns - 3; ++c) {
        const std::string width = std::to_string(widths[static_cast<std::size_t>(c)]);
        const QColor background = heading ? QColor(240, 240, 240) : list.CellColor(row, c);
        html += "<TD BGCOLOR=" + ColorToHTML(background) + " WIDTH=" + width + " VALIGN=top>\r\n";
        const QColor text = heading ? QColor(0, 0, 0) : list.TextColor(row, c);
        html += "<FONT COLOR=" + ColorToHTML(text) +
                " FACE=Verdana, Arial, Helvetica, sans-serif SIZE=2>\r\n";
        html +=
            EscapeHtml(heading ? PatientListModel::Heading(c) : list.CellText(row, c)) + "<BR>\r\n";
        html += "</FONT>\r\n</TD>\r\n";
    }
    html += "</TR>\r\n";
    return html;
}

std::string DrawHTML(const PatientListModel& list, const std::string& name,
                     const ColumnWidths& widths, const QDateTime& now,
                     const std::string& clinicName) {
    std::string rows = DrawHTMLRow(list, -1, widths);
    for (int row = 0; row < list.RowCount(); ++row) {
        // The choice depends on a column of the model, compared without regard to case, so "Yes"
        // counts as well. When no row matches, the result is still a full page whose table holds
        // only the heading.
        if (list.CellText(row, PatientListModel::kEmailColumn)
                .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
            rows += DrawHTMLRow(list, row, widths);
        }
    }
    return Frame(rows, name, now, clinicName);
}

// The caller must pass an existing row: a negative one would draw the heading a second time in
// place of the patient.
std::string DrawPatientHTML(const PatientListModel& list, int row, const std::string& name,
                            const ColumnWidths& widths, const QDateTime& now,
                            const std::string& clinicName) {
    return Frame(DrawHTMLRow(list, -1, widths) + DrawHTMLRow(list, row, widths), name, now,
                 clinicName);
}

// The notices are English sentences: their date and time hold no word of another language.
std::string LongDateText(const QDateTime& now) {
    return SentenceDate(now.date()).toStdString();
}

std::string LongTimeText(const QDateTime& now) {
    return SentenceTime(now.time()).toStdString();
}

// Names and the address go in unescaped, because this is the body of a plain-text message, where
// character references would show literally. Used in HTML, the result would first need EscapeHtml.
std::string ScheduledCopyNotice(const std::string& doctor, const std::string& doctorAddress,
                                const std::string& patient, const QDateTime& now,
                                const std::string& clinicName) {
    return "An email was generated and sent to Doctor " + doctor + " on " + LongDateText(now) +
           " at " + LongTimeText(now) + " regarding a scheduled treatment change for patient " +
           patient + " by the " + clinicName +
           " Velquin automated patient tracking system. You are receiving this message because "
           "your address is in the email cc list for this patient. Please contact Doctor " +
           doctor + " (" + doctorAddress + ") for further information.";
}

// Unlike the scheduled notice, this one does not say that the doctor was sent an e-mail; it names
// the doctor only as the person to contact. It is plain text too, with nothing escaped.
std::string PatientCopyNotice(const std::string& doctor, const std::string& doctorAddress,
                              const std::string& patient, const QDateTime& now,
                              const std::string& clinicName) {
    return "This email was generated on " + LongDateText(now) + " at " + LongTimeText(now) +
           " regarding the treatment schedule of patient " + patient + " by the " + clinicName +
           " Velquin patient tracking system. You are receiving this message because your "
           "address is in the email cc list for the patient. Please contact Doctor " +
           doctor + " (" + doctorAddress + ") for further information.";
}
