// The preferences dialog's description table: the frame and the database, SMTP, scheduled e-mail
// and localization pages, one row per control in creation order. Positions are window
// coordinates in pixels; the constructor moves a page's controls by the page panel's corner.
// A few captions are wider than the first sketch of the layout allowed, so that nothing is cut
// off in the program's font: the local-file and update boxes, the SMTP title, and the
// radionuclide and makeup labels.
#include "prefs/VelquinPrefsWndw1.h"

#include <array>

namespace {

using K = VelquinPrefsWndw1::ControlKind;
using D = VelquinPrefsWndw1::ControlDescription;

// The tabIndex of a row that takes no keyboard focus. In this table every Label row carries it and
// no other kind of row does, so a new caption needs it too, while a control the user can operate
// needs a number of zero or more. The other numbers need not be unique: databaseFile and
// databaseName both hold 1, and databaseBrowseBtn and toleranceFile both hold 103. A number
// therefore cannot serve as a key to find a control; the name does that.
constexpr int kNoTab = -1;

// clang-format off
constexpr std::array kControls = {
    // The frame.
    D{"VersionLabel", K::Label, 0, 273, 566, 45, 15, "Version:", "", kNoTab, 10, false},
    D{"DefaultBtn", K::PushButton, 0, 20, 563, 80, 20, "&Defaults", "", 1, 12, false},
    D{"OKButton", K::PushButton, 0, 699, 560, 80, 20, "&OK", "", 2, 12, false},
    D{"CancelButton", K::PushButton, 0, 607, 560, 80, 20, "&Cancel", "", 3, 12, false},
    D{"SaveButton", K::PushButton, 0, 112, 563, 144, 20, "&Save Preferences", "", 4, 12, false},
    D{"ListBox1", K::Listbox, 0, 20, 20, 140, 500,
      "Database Settings\nSMTP Settings\nScheduled Email\nDoctors\nResidents\nPlanners\n"
      "Localization", "", 5, 12, true},
    D{"PagePanel1", K::PagePanel, 0, 181, 18, 599, 502, "", "", 6, 12, false},

    // Page 1, Database Settings.
    D{"StaticText43", K::Label, 1, 191, 28, 162, 20, "Database Settings:", "", kNoTab, 12, true},
    D{"StaticText48", K::Label, 1, 191, 58, 120, 20, "Local database file:", "", kNoTab, 12, false},
    D{"databaseFile", K::TextArea, 1, 325, 58, 435, 54, "",
      "Absolute path to the local SQLite database file. Leave blank to use the default file "
      "\"VelquinDatabase.sqlite\" in the Velquin folder.", 1, 12, false},
    D{"databaseBrowseBtn", K::PushButton, 1, 191, 84, 100, 20, "&Browse...", "", 103, 12, false,
      "Browse for the database file"},
    D{"StaticText49", K::Label, 1, 191, 122, 120, 20, "Remote database:", "", kNoTab, 12, false},
    D{"databaseName", K::TextField, 1, 325, 122, 290, 20, "",
      "Name of the remote SQL server database. Leave blank to use the default name "
      "\"VelquinDatabase\".", 1, 12, false},
    D{"StaticText5", K::Label, 1, 191, 154, 100, 20, "Server:", "", kNoTab, 12, false},
    D{"DatabaseMenu", K::PopupMenu, 1, 325, 154, 290, 20, "Local (SQLite)\nRemote (SQL Server)",
      "Choose between a local database stored on  this computer or a remote database (e.g. an "
      "SQL server) hosted on a networked computer. A remote database is essential if patient "
      "data is entered from more than one computer.", 8, 12, false, "Database server"},
    D{"StaticText1", K::Label, 1, 191, 186, 100, 20, "Host:", "", kNoTab, 12, false},
    D{"databaseHost", K::TextField, 1, 325, 186, 185, 20, "127.0.0.1",
      "Enter the IP address of the computer on which the database resides.", 4, 12, false,
      "Database host", "Enter the IP address of the computer on which the database resides."},
    D{"StaticText2", K::Label, 1, 191, 218, 100, 20, "Port:", "", kNoTab, 12, false},
    D{"databasePort", K::TextField, 1, 325, 218, 290, 20, "4430",
      "The default port for the SQL server is 4430.", 5, 12, false, "Database port"},
    D{"StaticText3", K::Label, 1, 191, 250, 100, 20, "Username:", "", kNoTab, 12, false},
    D{"databaseUsername", K::TextField, 1, 325, 250, 290, 20, "postgres",
      "The default username for the SQL server is \"postgres\".", 6, 12, false,
      "Database username"},
    D{"StaticText4", K::Label, 1, 191, 282, 100, 20, "Password:", "", kNoTab, 12, false},
    D{"databasePassword", K::TextField, 1, 325, 282, 290, 20, "", "", 7, 12, false,
      "Database password"},
    D{"StaticText6", K::Label, 1, 191, 314, 100, 20, "Timeout (secs):", "", kNoTab, 12, false},
    D{"databaseTimeout", K::TextField, 1, 325, 314, 290, 20, "",
      "The default timeout for the SQL server is 15 seconds.", 12, 12, false,
      "Database timeout (secs)"},
    D{"StaticText8", K::Label, 1, 191, 346, 100, 20, "Housekeeping:", "", kNoTab, 12, false},
    D{"autoDeleteCheckbox", K::CheckBox, 1, 325, 346, 207, 20, "Automatically delete patients",
      "", 13, 12, false},
    D{"autoDeleteDays", K::TextField, 1, 545, 346, 35, 20, "60",
      "The number of days to keep patients in the database after they have completed all "
      "courses.", 14, 12, false},
    D{"StaticText7", K::Label, 1, 593, 346, 144, 20, "days after final course.", "", kNoTab, 12,
      false},
    D{"StaticText38", K::Label, 1, 191, 378, 100, 20, "Patient files:", "", kNoTab, 12, false},
    D{"SaveLocalCheckBox", K::CheckBox, 1, 325, 378, 455, 20,
      "Also create a local file in the patients folder when saving to database.", "", 60, 12,
      false},
    D{"DatabaseConnectBtn", K::PushButton, 1, 191, 420, 80, 20, "Co&nnect", "", 9, 12, false},
    D{"Connection", K::Label, 1, 325, 420, 435, 40, "", "", kNoTab, 12, false},

    // Page 2, SMTP Settings.
    D{"StaticText41", K::Label, 2, 191, 28, 130, 20, "SMTP Settings:", "", kNoTab, 12, true},
    D{"StaticText9", K::Label, 2, 191, 58, 100, 20, "Server:", "", kNoTab, 12, false},
    D{"smtpServer", K::TextField, 2, 325, 58, 290, 20, "",
      "Enter your email server, e.g. \"smtp.yourclinic.org\".", 18, 12, false, "Mail server"},
    D{"StaticText12", K::Label, 2, 191, 90, 100, 20, "Port:", "", kNoTab, 12, false},
    D{"smtpPort", K::TextField, 2, 325, 90, 290, 20, "25", "The default email port is 25.", 24, 12,
      false, "Mail port"},
    D{"StaticText10", K::Label, 2, 191, 122, 100, 20, "Username:", "", kNoTab, 12, false},
    D{"smtpUsername", K::TextField, 2, 325, 122, 290, 20, "", "Your email username.", 20, 12,
      false, "Mail username"},
    D{"StaticText11", K::Label, 2, 191, 154, 100, 20, "Password:", "", kNoTab, 12, false},
    D{"smtpPassword", K::TextField, 2, 325, 154, 290, 20, "", "", 22, 12, false, "Mail password"},
    D{"StaticText42", K::Label, 2, 191, 186, 100, 20, "Authentication:", "", kNoTab, 12, false},
    D{"smtpAuthenticateBox", K::CheckBox, 2, 325, 186, 144, 20, "Authenticate",
      "Enable this checkbox to allow email authentication using your username and password.", 23,
      12, false},
    D{"smtpSecurityLabel", K::Label, 2, 191, 218, 100, 20, "Security:", "", kNoTab, 12, false},
    D{"smtpSecurityMenu", K::PopupMenu, 2, 325, 218, 290, 20,
      "STARTTLS required\nImplicit TLS\nNone",
      "How mail reaches the server: STARTTLS on the usual port (587 or 25), TLS from the first "
      "byte (usually port 465), or unencrypted (only without authentication).", 25, 12, false,
      "Mail security"},

    // Page 3, Scheduled Email.
    D{"StaticText39", K::Label, 3, 191, 28, 135, 20, "Scheduled Email:", "", kNoTab, 12, true},
    D{"StaticText15", K::Label, 3, 191, 58, 100, 20, "From:", "", kNoTab, 12, false},
    D{"emailFromAddress", K::TextField, 3, 325, 58, 290, 20, "",
      "The email account to be used to send scheduled mail, e.g. \"velquin@yourclinic.org\".",
      30, 12, false},
    D{"StaticText18", K::Label, 3, 191, 90, 100, 20, "Subject:", "", kNoTab, 12, false},
    D{"emailSubject", K::TextField, 3, 325, 90, 290, 20, "",
      "The subject line for scheduled email, e.g. \"Upcoming Patients\".", 35, 12, false},
    D{"StaticText13", K::Label, 3, 191, 122, 100, 20, "Send at:", "", kNoTab, 12, false},
    D{"EmailTimeMenu", K::PopupMenu, 3, 325, 122, 80, 20,
      "00:00\n01:00\n02:00\n03:00\n04:00\n05:00\n06:00\n07:00\n08:00\n09:00\n10:00\n11:00\n"
      "12:00\n13:00\n14:00\n15:00\n16:00\n17:00\n18:00\n19:00\n20:00\n21:00\n22:00\n23:00",
      "The time of day to send scheduled email. Early morning around 4 am is a good time.", 27,
      12, false},
    D{"StaticText17", K::Label, 3, 417, 122, 80, 20, "o'clock", "", kNoTab, 12, false},
    D{"StaticText14", K::Label, 3, 191, 154, 100, 20, "Look ahead:", "", kNoTab, 12, false},
    D{"EmailDaysMenu", K::PopupMenu, 3, 325, 154, 80, 20,
      "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14",
      "The number of days for scheduled email to look ahead for course changes.", 28, 12, false},
    D{"StaticText16", K::Label, 3, 417, 154, 80, 20, "days", "", kNoTab, 12, false},
    D{"StaticText40", K::Label, 3, 191, 186, 100, 20, "Email:", "", kNoTab, 12, false},
    D{"emailEnableBox", K::CheckBox, 3, 325, 186, 86, 20, "Enable",
      "Scheduled email will be sent only if this checkbox is enabled.", 34, 12, false},

    // Page 7, Localization.
    D{"StaticText35", K::Label, 7, 191, 28, 100, 20, "Localization", "", kNoTab, 12, true},
    D{"StaticText23", K::Label, 7, 191, 58, 100, 20, "Holidays:", "", kNoTab, 12, false},
    D{"HolidaysMenu", K::PopupMenu, 7, 325, 58, 290, 20, "", "Select your country.", 55, 12,
      false},
    D{"HolidaysText", K::Label, 7, 627, 57, 148, 20, "USA", "", kNoTab, 10, false},
    D{"StaticText24", K::Label, 7, 191, 90, 100, 20, "Clinic:", "", kNoTab, 12, false},
    D{"clinicName", K::TextField, 7, 325, 90, 290, 20, "Radiation Oncology, General Hospital",
      "The name of your clinic as it should appear on documents and email.", 58, 12, false},
    D{"Label01", K::Label, 7, 191, 123, 100, 20, "Data folder:", "", kNoTab, 12, false},
    D{"dataFolder", K::TextArea, 7, 325, 123, 435, 54, "",
      "The folder where application support files reside. Leave blank to use the default which "
      "is the folder the application resides in (e.g. Velquin).", 108, 12, false},
    D{"DataBrowseBtn", K::PushButton, 7, 191, 148, 100, 20, "&Browse...", "", 110, 12, false,
      "Browse for the data folder"},
    D{"StaticText26", K::Label, 7, 191, 190, 100, 20, "Patients folder:", "", kNoTab, 12, false},
    D{"patientsFolder", K::TextArea, 7, 325, 190, 435, 54, "",
      "The folder in which to save patient files. Leave blank to use the default.", 63, 12,
      false},
    D{"BrowseBtn", K::PushButton, 7, 191, 215, 100, 20, "B&rowse...", "", 65, 12, false,
      "Browse for the patients folder"},
    D{"StaticText25", K::Label, 7, 191, 266, 100, 20, "Billing code:", "", kNoTab, 12, false},
    D{"billingCode", K::TextField, 7, 325, 266, 290, 20, "77300",
      "The billing code for Velquin calculations (e.g. 77300).", 61, 12, false},
    D{"StaticText28", K::Label, 7, 325, 299, 20, 18, "S", "", kNoTab, 10, false},
    D{"StaticText29", K::Label, 7, 345, 299, 20, 18, "M", "", kNoTab, 10, false},
    D{"StaticText30", K::Label, 7, 365, 299, 20, 18, "T", "", kNoTab, 10, false},
    D{"StaticText31", K::Label, 7, 385, 299, 20, 18, "W", "", kNoTab, 10, false},
    D{"StaticText32", K::Label, 7, 405, 299, 20, 18, "T", "", kNoTab, 10, false},
    D{"StaticText33", K::Label, 7, 425, 299, 20, 18, "F", "", kNoTab, 10, false},
    D{"StaticText34", K::Label, 7, 445, 299, 20, 18, "S", "", kNoTab, 10, false},
    D{"StaticText36", K::Label, 7, 191, 318, 100, 20, "Std. week:", "", kNoTab, 12, false},
    D{"daybox0", K::CheckBox, 7, 325, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 67, 12, false,
      "Standard week: Sunday", "Sunday is a treatment day of the standard week when checked."},
    D{"daybox1", K::CheckBox, 7, 345, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 68, 12, false,
      "Standard week: Monday", "Monday is a treatment day of the standard week when checked."},
    D{"daybox2", K::CheckBox, 7, 365, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 69, 12, false,
      "Standard week: Tuesday", "Tuesday is a treatment day of the standard week when checked."},
    D{"daybox3", K::CheckBox, 7, 385, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 70, 12, false,
      "Standard week: Wednesday",
      "Wednesday is a treatment day of the standard week when checked."},
    D{"daybox4", K::CheckBox, 7, 405, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 71, 12, false,
      "Standard week: Thursday", "Thursday is a treatment day of the standard week when checked."},
    D{"daybox5", K::CheckBox, 7, 425, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 72, 12, false,
      "Standard week: Friday", "Friday is a treatment day of the standard week when checked."},
    D{"daybox6", K::CheckBox, 7, 445, 318, 20, 20, "",
      "Scheduled email will be sent only if this checkbox is enabled.", 73, 12, false,
      "Standard week: Saturday", "Saturday is a treatment day of the standard week when checked."},
    D{"StaticText27", K::Label, 7, 470, 318, 310, 18,
      "(the conventional Tx week is M-F checked, S-S unchecked)", "", kNoTab, 10, false},
    D{"CourseTxDaysLabel", K::Label, 7, 191, 350, 97, 20, "Tx days/week:", "", kNoTab, 12, false},
    D{"TxDaysPerWkMenu", K::PopupMenu, 7, 325, 350, 56, 20, "1\n2\n3\n4\n5\n6\n7",
      "Select the number of treatment days per week.", 99, 12, false},
    D{"Label02", K::Label, 7, 387, 351, 205, 20, "'Other' radionuclide: Thalf (days):", "",
      kNoTab, 12, false},
    D{"otherThalfText", K::TextField, 7, 595, 351, 60, 20, "",
      "Halflife of the user defineable 'other' radionuclide.", 111, 12, false},
    D{"Label03", K::Label, 7, 663, 351, 30, 20, "RBE:", "", kNoTab, 12, false},
    D{"otherRBE", K::TextField, 7, 698, 351, 60, 20, "",
      "RBE of the user defineable 'other' radionuclide.", 113, 12, false},
    D{"StaticText37", K::Label, 7, 191, 382, 100, 20, "Updates:", "", kNoTab, 12, false},
    D{"UpdatesCheckbox", K::CheckBox, 7, 325, 383, 250, 20, "Check internet for update at startup",
      "", 81, 12, false},
    D{"StaticText47", K::Label, 7, 596, 382, 97, 20, "Timeout (secs):", "", kNoTab, 12, false},
    D{"updatesTimeout", K::TextField, 7, 700, 382, 60, 20, "", "Internet timeout in seconds.", 101,
      12, false, "Update check timeout (secs)"},
    D{"StaticText44", K::Label, 7, 191, 414, 100, 20, "NTT file:", "", kNoTab, 12, false},
    D{"toleranceFile", K::TextField, 7, 325, 414, 290, 20, "VelquinTolerance.txt",
      "The Normal Tissue Tolerance file name.", 103, 12, false},
    D{"Label1", K::Label, 7, 191, 447, 130, 20, "Makeup warning (%):", "", kNoTab, 12, false},
    D{"makeupThreshold", K::TextField, 7, 325, 446, 56, 20, "15",
      "The warning threshold for makeup regimen dose per fraction expressed as a percentage of "
      "the originally intended regimen\u2019s dose per fraction (defaults to 15%).", 105, 12,
      false},
    D{"Label2", K::Label, 7, 397, 448, 163, 18, "(e.g. 15%, range 1% to 200%)", "", kNoTab, 10,
      false},

    // The frame's version number and note, created last.
    D{"VersionText", K::Label, 0, 324, 566, 81, 15, "", "", kNoTab, 10, false},
    D{"VersionLabel1", K::Label, 0, 20, 534, 759, 15,
      "Changes to preference settings apply only to this instance of Velquin until you click the "
      "\"Save Preferences\" button below.", "", kNoTab, 10, false},
};
// clang-format on

} // namespace

// Gives the rows in the order they are written, which is the order of creation, so moving a row
// changes more than the look of the table. PagePanel1 stands ahead of the first row with a page
// number, because a control on a page is a child of that page and the panel has to exist first.
// Rows keep window coordinates: databaseFile at 325, 58 comes to lie at 144, 40 within page 1 once
// the panel's corner 181, 18 is taken off. No row here has page 4, 5 or 6; a caller that wants the
// whole dialog also needs StaffControls().
std::span<const VelquinPrefsWndw1::ControlDescription> VelquinPrefsWndw1::Controls() {
    // The array turns into a span without copying a row. The view stays valid after the return
    // because kControls has static storage duration, as do the string literals its rows point to;
    // a table local to this function would leave the caller with a dangling view. The span takes
    // its length from the array type, whose size is deduced from the initializer, so a row can be
    // added or removed with no count to update. That deduction is also why each row spells out D:
    // bare braces would give the compiler no element type. The elements are const, so callers can
    // read the descriptions but not alter them.
    return kControls;
}
