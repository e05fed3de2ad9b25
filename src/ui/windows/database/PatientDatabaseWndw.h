#pragma once

#include "database/mail/MailWindow.h"
#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "hub/PatientDatabaseView.h"
#include "kit/FieldInput.h"
#include "kit/NamedControls.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "preview/PrintableWindow.h"
#include "storage/PatientList.h"

#include <QByteArray>
#include <QDate>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <span>
#include <string>

class PatientListModel;
class PersonsListClass;
class QComboBox;
class QLineEdit;
class QTableView;
class QTableWidget;

// "Velquin Patient Database": the plans stored in the patient database. A fortnight of course
// starts day by day at the top, the connection and next-mail lines, the filtered patient list,
// the filters (doctor, resident, planner, the days courses begin and the look-ahead), the e-mail
// buttons, and the commands Print, Update, Delete, Preview, Velquin, Send Email, Open and Hide.
//
// One instance per run, created hidden at start-up; closing it releases it and the next access
// builds it afresh. The minute timer of the application object runs the automatic deletion of
// old plans whether or not this window exists.
//
// The filter handlers act on the user's own choices only (a menu's row chosen, a field's text
// edited, through the window's FieldInput): the refresh writes the controls without starting a
// query.
class PatientDatabaseWndw : public QMainWindow,
                            public PatientDatabaseView,
                            public MailWindow,
                            public PrintableWindow,
                            public MenuHandler,
                            public OpenEventHandler,
                            public NamedControls {
    Q_OBJECT
public:
    // Installs the registry's factory and the save and tick refreshes.
    static void InstallFactory();
    // The window, created when none exists.
    static PatientDatabaseWndw* Instance();
    // The window when it exists; never creates one.
    static PatientDatabaseWndw* Existing();

    PatientDatabaseWndw();
    ~PatientDatabaseWndw() override;

    // --- What the rest of the program calls --------------------------------------------------
    void UpdateWeekLists() override;
    void ShowPreferencesChanged() override;
    void BuildPatientDBList();
    void UpdateControls();
    // The next-mail line and the connection line, from the settings and the connection flags.
    void UpdateStatusLines() override;
    int32_t CountPages() override;
    void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                  int64_t pages) override;
    bool HandleMenuItem(const QString& itemName) override;
    void EnableMenuItems() override;
    // The opening: Init, UpdateControls, BuildPatientDBList, then the outlook once more.
    void Open() override;

    // The application's minute tick: keeps an automatic outlook and the day colours on today
    // and the next-mail line current.
    void MinuteTick();
    // The hourly deletion of old plans; refreshes a visible window when it removed rows.
    static void AutoDeletePatients();

    // --- Filter state (the After-Init values of Init) ------------------------------------------
    int doctorIndex = 0;
    int residentIndex = 0;
    int plannerIndex = 0;
    // The person chosen in each staff menu, kept by name across refills of the menu.
    QString doctorChoice;
    QString residentChoice;
    QString plannerChoice;
    std::string doctorName;
    std::string residentName;
    std::string plannerName;
    // Whether each filter means everyone of its role rather than the name above.
    bool doctorAll = true;
    bool residentAll = true;
    bool plannerAll = true;
    int firstDayIndex = 0;
    int lastDayIndex = 0;
    QString firstDay;
    QString lastDay;
    // The first day the outlook shows, as last built.
    QDate outlookFirstDay;
    // Queries run by the list and by the outlook, for tests that check what a change costs.
    int listQueries = 0;
    int outlookQueries = 0;

    // --- Operations -----------------------------------------------------------------------
    void Init();
    void UpdateDoctorsMenu();
    void UpdateResidentsMenu();
    void UpdatePlannersMenu();
    void UpdateLastDayControls();
    void UpdateLastDayText();
    void UpdateOpenBtn();
    void UpdateDeleteBtn();
    void UpdateEmailBtn();
    void UpdatePatientEmailBtn();
    bool DoOpenDBPatient();
    bool DoDeleteDBPatient();
    // The filter as the list query takes it.
    PatientListFilter CurrentFilter() const;
    int SelectedRowIndex() const;
    PatientListModel& ListModel() { return *model_; }

    // Handlers.
    void DoctorsMenu_Change(int row);
    void ResidentsMenu_Change(int row);
    void PlannersMenu_Change(int row);
    void FirstDayMenu_Change(int row);
    void LastDayMenu_Change(int row);
    void DoctorField_TextChange();
    void ResidentField_TextChange();
    void PlannerField_TextChange();
    void FirstDayField_TextChange();
    void LastDayField_TextChange();
    void ListBtn_Action();
    void OpenPatientBtn_Action();
    void DeleteBtn_Action();
    void PrintBtn_Action();
    void PreviewBtn_Action();
    void VelquinWndwBtn_Action();
    void OKButton_Action();
    void PatientDBListBox_Change();
    bool _WeekOutlookAutomatic_Action();
    bool _WeekOutlookManual_Action();
    // Sending by hand: the displayed rows of each person's own patients who consent to e-mail,
    // to the person of the role's filter or, under its everyone filter, to each person of the
    // role who accepts e-mail, after a Yes/No question per person.
    void DoSendEmailToDoctor();
    void DoSendEmailToResident();
    void DoSendEmailToPlanner();
    // The daily mailing for weekday ("1" Sunday to "7" Saturday), started by the user.
    void DoScheduledEmail(const std::string& weekday);
    // The selected patient's schedule to its doctor, resident and planner who accept e-mail, and
    // a notice to its copy list; true when the user answered Yes.
    bool DoSendDBPatient();
    // The widths of the list's columns as shown, for the e-mailed tables.
    std::array<int, 17> EmailColumnWidths() const override;
    // The staff filters as the e-mail commands take them.
    StaffChoice DoctorChoiceForEmail() const { return {doctorAll, doctorName}; }
    StaffChoice ResidentChoiceForEmail() const { return {residentAll, residentName}; }
    StaffChoice PlannerChoiceForEmail() const { return {plannerAll, plannerName}; }

    // --- Controls ------------------------------------------------------------------------
    // The window's controls, one row each in the order they are made
    // (PatientDatabaseWndwLayout.cpp), and the order of the keyboard focus by control name: the
    // window and its tests reach a control by its row's name. The outlook's day lists are
    // "Day0ListBox" (today, or the first day chosen) to "Day13ListBox".
    static std::span<const controls::Row> ControlRows();
    static QByteArray DayListName(int list);
    // The mail center's status line (shown as plain text, in full in its tooltip) and its
    // progress bar.
    void ShowMailStatus(const QString& text) override;
    void ShowMailBusy(bool busy) override;
    QWidget* MailDialogParent() override { return this; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    QDate Today() const;
    // The staff menu refill shared by the three menus.
    void RefillStaffMenu(QComboBox* menu, const char* everyone, const PersonsListClass& list,
                         QString& choice, int& index);
    void ChooseStaff(QComboBox* menu, int row, QString& choice, int& index, QLineEdit* field,
                     std::string& name, bool& everyone);
    // Sending by hand to the people of one role; see DoSendEmailToDoctor.
    void SendScheduleByHand(int role);
    // Whether sending by hand to the filter of a role has anyone to mail.
    bool HasStaffToMail(int role) const;
    // A typed date that is not a date: beep, say so, keep the list.
    bool CheckTypedDates();

    // Built first: the controls are wired through it while the window is constructed.
    FieldInput input_{this, "The patient database window"};
    QWidget* content_ = nullptr;
    PatientListModel* model_ = nullptr;
    // Filled once from the controls: the list's selection and the outlook are read often.
    QTableView* list_ = nullptr;
    std::array<QTableWidget*, kOutlookDays> dayLists_{};
};
