#pragma once

// The "Velquin Preferences" dialog: seven pages (database, SMTP, scheduled e-mail, doctors,
// residents, planners, localization) chosen from a page list, over the program-wide preferences
// gPrefs, which the dialog edits in place. Opening keeps a copy for Cancel; the preferences file
// is written only by "Save Preferences" or by "Yes" to the question OK asks after a staff list
// change or a new holiday set. Every control comes from one description table (Controls(), plus
// the staff pages' StaffControls()) and is placed in window coordinates; a control on a page is
// a child of that page, moved by the page panel's corner (181, 18). One instance at a time,
// reached through the window registry; closing ends it.
//
// Input follows the program's field-editing rule (FieldInput): a control's dirty flag is set by
// the user's press or key and consumed by its handler within that action, so a program write
// never stores a setting.

#include "hub/OpenEventHandler.h"
#include "kit/NamedControls.h"
#include "settings/PrefsClass.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class FieldInput;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class ServerProbe;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

class VelquinPrefsWndw1 : public QDialog, public NamedControls, public OpenEventHandler {
    Q_OBJECT
public:
    // --- The description table -------------------------------------------------------------
    enum class ControlKind {
        Label,      // QLabel
        TextField,  // QLineEdit
        TextArea,   // QPlainTextEdit
        PopupMenu,  // QComboBox
        CheckBox,   // QCheckBox
        PushButton, // QPushButton
        Listbox,    // QListWidget (the page list)
        StaffList,  // QTableWidget (the staff lists)
        PagePanel,  // QStackedWidget
    };
    struct ControlDescription {
        const char* name;
        ControlKind kind;
        int page;                     // 0 outside the page panel, 1 to 7 on page 1 to 7
        int left, top, width, height; // pixels, window coordinates
        // Caption, text, or the rows of a menu or list separated by '\n'. UTF-8.
        const char* text;
        const char* tooltip; // empty: none
        int tabIndex;        // -1 takes no focus (Tab follows reading order)
        int fontSize;        // pixels: 12 the common size, 10 the small captions
        bool bold;
        // The control's name for screen readers where its label alone does not say it (a
        // setting of both the database and the mail page, a button of one of the three staff
        // lists); "" leaves it to its label.
        const char* accessibleName = "";
        // Its description for screen readers where its tooltip does not describe it; "" leaves
        // it to the tooltip.
        const char* description = "";
    };
    // The frame and the database, SMTP, scheduled e-mail and localization pages, in creation
    // order. (The registered controls themselves: NamedControls' Control and ControlCount.)
    static std::span<const ControlDescription> Controls();
    // The three staff pages.
    static std::span<const ControlDescription> StaffControls();

    explicit VelquinPrefsWndw1(QWidget* parent = nullptr);
    ~VelquinPrefsWndw1() override;

    static void InstallFactory();
    // The single instance, created (hidden, opening sequence run) when none exists.
    static VelquinPrefsWndw1* Instance();

    void Open() override; // the window's Open event

    // The controls are reached by their names (NamedControls' Control): the frame's "ListBox1"
    // (the page list), "PagePanel1" and the four buttons; on the pages the names of the table,
    // "daybox0" to "daybox6" the standard week from Sunday. The SMTP page's "smtpSecurityMenu"
    // is the transport security (a SmtpSecurity code): "STARTTLS required", "Implicit TLS",
    // "None".

    // --- Window properties ---------------------------------------------------------------------
    // Whether a setting was changed since the window opened (OK then asks whether to save).
    bool PrefsChanged() const { return prefsDirty; }
    // Whether a control's input flag is still up: true while the user's press, key or choice
    // is being handled, false once its handler has taken it; tests ask it in place of the flags.
    bool InputArmed() const;
    // gPrefs as it was when the window opened; Cancel puts it back.
    PrefsClass savePrefs;

    // --- Methods -------------------------------------------------------------------------------
    void Init();
    void PushPrefs();
    void PopPrefs();
    void ClosePrefs();
    // Asks whether to save while prefsDirty is set.
    void ValidateChanges();
    // Reads the fields back and writes the preferences file; reports the outcome.
    void DoSavePrefs();
    // Saves the settings and the staff lists, and says both in one message.
    void DoSavePrefsAndStaff();
    // Saves the settings; the words that tell how it went.
    std::string SavePrefsWords();
    void UpdateVersion();
    // Shows the popup menus and check boxes from gPrefs.
    void UpdatePrefsBtns();
    // Shows the text fields and labels from gPrefs.
    void UpdatePrefsStuff();
    // The data folder, patients folder and local database file fields name, when blank, the
    // folder or file the program uses for them.
    void ShowFoldersInUse();
    // Reads the text fields into gPrefs; a text that does not hold a valid value keeps the
    // setting (see the implementation for each field's rule).
    void ReadPreferencesFields();
    void UpdatePrefsMenus();
    void BuildHolidaysMenu();
    void UpdateDayBoxes();
    void UpdateUpdatesTimeout();
    void UpdateOtherThalf();
    void UpdateOtherRBE();
    // Gives every brachytherapy course of the plan and the equivalent course the RBE of its
    // radionuclide and refreshes both windows.
    void UpdateVelquinBrachy();
    // Closes the database connections and connects again by gPrefs.databaseLocation, reloading
    // the staff lists kept in the database. A failed connection is reported; server settings
    // that cannot be used (ServerSettingsProblem) are reported before anything is closed. True
    // when connected.
    bool ResetDatabaseConnection();
    // Why the port or time-out of the server settings cannot be used; empty when they can.
    static std::string ServerSettingsProblem();
    // Whether a database server answers at the host and port of the settings, asked while the
    // "Connecting..." window with Cancel is shown and the program's events go on. A server that
    // does not answer within the time-out is told in words; Cancel tells nothing. True when a
    // server answered, or when the host names no network address (the server's local socket).
    bool ServerAnswers();
    // Keeps the program's events going until the probe finishes or the user cancels, with the
    // "Connecting..." window over the dialog after a moment; the window is gone on return.
    void WaitForProbe(const ServerProbe& probe, const std::string& host, int port);
    // The location chosen in DatabaseMenu is not connected yet: Connect, or OK, connects it.
    bool connectionPending = false;
    // The "Connecting..." window while ServerAnswers waits; nullptr otherwise.
    QProgressDialog* connecting = nullptr;
    // The connection line of page 1.
    QString ConnectionText() const;

    // --- Handlers ------------------------------------------------------------------------------
    void OKButton_Action();
    void CancelButton_Action();
    void SaveButton_Action();
    void DefaultBtn_Action();
    void ListBox1_Change();
    void DatabaseMenu_Change();
    void DatabaseConnectBtn_Action();
    void autoDeleteCheckbox_Action();
    void SaveLocalCheckBox_Action();
    void databaseBrowseBtn_Action();
    void databaseFile_TextChange();
    void smtpAuthenticateBox_Action();
    void smtpSecurityMenu_Change();
    void EmailTimeMenu_Change();
    void EmailDaysMenu_Change();
    void emailEnableBox_Action();
    void HolidaysMenu_Change();
    void BrowseBtn_Action();
    void DataBrowseBtn_Action();
    void daybox_Action(int day);
    void UpdatesCheckbox_Action();
    void TxDaysPerWkMenu_Change();
    void updatesTimeout_TextChange();
    void otherThalfText_TextChange();
    void otherRBE_TextChange();

    // ===== Staff lists (pages 4 to 6): members and methods kept in VelquinPrefsWndw1Staff.cpp ====
    // Each page: its label, the list box (columns Name, Email check box, Schedule, Address),
    // Add, Delete, Sort and Save, the store check box and "Copy List to SQL".

    // Name of the row last edited or toggled, and the one-shot request to select it again after
    // the re-sort that follows a name edit.
    QString doctorsListItem;
    QString residentsListItem;
    QString plannersListItem;
    bool doctorsListSorted = false;
    bool residentsListSorted = false;
    bool plannersListSorted = false;
    // Rows put into or read back from each list box last.
    int64_t numDoctors = 0;
    int64_t numResidents = 0;
    int64_t numPlanners = 0;

    // Fills the three staff list boxes from gDoctors, gResidents and gPlanners, sorted by name.
    void InitPrefsLists();
    // Refill one list box from its staff list, in stored order.
    void InitDoctorsList();
    void InitResidentsList();
    void InitPlannersList();
    // Writes the three list boxes back into the staff lists (an edit in progress included):
    // rows with a blank name are dropped, each person keeps the time of their last scheduled
    // e-mail.
    void UpdateNameLists();
    void UpdateDoctorsList();
    void UpdateResidentsList();
    void UpdatePlannersList();
    // Sort one list box by name.
    void SortDoctorsList();
    void SortResidentsList();
    void SortPlannersList();
    // The store check boxes and copy buttons from the settings.
    void UpdateSQLBtns();
    void UpdateDoctorsBtn();
    void UpdateResidentsBtn();
    void UpdatePlannersBtn();
    // Stores one list, or all three (file or table as each list's setting says); a list holding
    // one name twice is not stored. Each reports its outcome.
    void DoSaveDoctors();
    void DoSaveResidents();
    void DoSavePlanners();
    // Saves the three staff lists and says how it went; with saidBefore, in one message that
    // begins with it.
    void DoSaveAllStaff(const std::string& saidBefore = {});
    // Writes one list, or all three, into its database table while it stays kept in its file.
    void DoCopyDoctors();
    void DoCopyResidents();
    void DoCopyPlanners();
    // Deletes the row of name from a staff table in a transaction of its own; true when done.
    bool DoDeleteDBPerson(const std::string& table, const std::string& name);
    // The staff pages' part of UpdatePrefsBtns (the Delete buttons).
    void UpdateStaffBtns();
    // The staff pages' part of Init (their flags and properties).
    void InitStaff();
    // Reloads each list that is kept in the database and refills its list box; after a
    // reconnection.
    void ReloadDatabaseStaffLists();
    // Creates and wires the staff pages' controls from StaffControls(); run by the constructor.
    void CreateStaffControls();

    // Handlers of the staff pages.
    void doctorsList_CellClick(int row, int column);
    void residentsList_CellClick(int row, int column);
    void plannersList_CellClick(int row, int column);
    void doctorsList_CellAction(int row, int column);
    void residentsList_CellAction(int row, int column);
    void plannersList_CellAction(int row, int column);
    void doctorsList_Change();
    void residentsList_Change();
    void plannersList_Change();
    void addDoctorBtn_Action();
    void addResidentBtn1_Action();
    void addPhysicistBtn_Action();
    void deleteDoctorBtn_Action();
    void deleteResidentBtn_Action();
    void deletePhysicistBtn_Action();
    void sortDoctorBtn_Action();
    void sortResidentBtn_Action();
    void sortPlannersBtn_Action();
    void SaveDoctorsBtn_Action();
    void SaveResidentsBtn_Action();
    void SavePlannersBtn_Action();
    void CopyDoctorsButton_Action();
    void CopyResidentsButton_Action();
    void CopyPlannersButton_Action();
    void doctorsSQLCheckBox_Action();
    void residentsSQLCheckBox_Action();
    void plannersSQLCheckBox_Action();

private:
    // One staff page's members (0 doctors, 1 residents, 2 planners); the bodies below are
    // shared by the three pages.
    struct StaffFamily;
    static const StaffFamily& Family(int page);
    void FillStaffList(int page);
    void WriteBackStaffList(int page);
    void SortStaffList(int page);
    // A staff list is put in name order only when its page is left or the lists are written
    // back, never between two edits: the selected person stays selected.
    void SortStaffListsOnPage(int pageIndex);
    void ShowStoreSetting(int page);
    // *told: a failure has been told already (the save of a list kept in its table says once
    // what it kept), or there was none to tell: the user chose to keep the list's file, which
    // another writer had changed (*keptOther).
    bool SaveStaffList(int page, bool* told = nullptr, bool* keptOther = nullptr);
    bool CopyStaffList(int page, bool* told = nullptr);
    void StaffCellClick(int page, int row, int column);
    void StaffCellAction(int page, int row, int column);
    void StaffSelectionChange(int page, const QTableWidgetItem* edited);
    void AddStaffRow(int page);
    void DeleteStaffRow(int page);
    void SwitchStaffStorage(int page);

public:
    // ===== End of the staff lists' section
    // ========================================================

public slots:
    void reject() override;
    void done(int result) override;

private:
    // The change flag: OK asks whether to save while it is set.
    bool prefsDirty = false;
    // The input flags: set by the user's press, key or choice on a control, taken by its handler.
    bool holidaysMenuDirty = false;
    bool databaseMenuDirty = false;
    bool emailTimeMenuDirty = false;
    bool emailDaysMenuDirty = false;
    bool smtpAuthenticateDirty = false;
    bool smtpSecurityDirty = false;
    bool emailOKDirty = false;
    bool saveLocalDirty = false;
    bool autoDeleteDirty = false;
    bool dayDirty[7] = {};
    bool checkUpdatesDirty = false;
    bool TxDaysPerWkDirty = false;
    bool updatesTimeoutDirty = false;
    bool databaseFileDirty = false;
    bool databaseNameDirty = false;
    bool otherThalfDirty = false;
    bool otherRBEDirty = false;
    // The store check boxes' flags: set by the user's press or key, taken by the box's action.
    bool doctorsSQLDirty = false;
    bool residentsSQLDirty = false;
    bool plannersSQLDirty = false;

    void CreateControls();
    QWidget* Create(const ControlDescription& d);
    // The check box of a day of the standard week, 0 Sunday to 6 Saturday.
    QCheckBox* DayBox(int day) const;
    void WireControls();
    // One numeric field's text change: beep and restore a refused text, store an accepted one
    // while the field's flag is set.
    // The accepted value, or none (nothing to store).
    std::optional<double> NumericTextChange(QLineEdit* field, bool& flag, double lowest,
                                            double largest, void (VelquinPrefsWndw1::*restore)());

    FieldInput* input_ = nullptr;
    bool closing_ = false;
};
