#pragma once

#include "base/UserAlerts.h"
#include "engine/ClinicalQuantities.h"
#include "engine/CourseRules.h"
#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "hub/PlanView.h"
#include "kit/FieldInput.h"
#include "kit/KeptText.h"
#include "kit/NamedControls.h"
#include "preview/CompareCoursesDocument.h"
#include "preview/PrintableWindow.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class PlanCanvas;
struct SavedCourseDates;
class PlanListBox;
class PopupArrow;
class QAction;
class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class RegimenClass;
class StagedControls;
class UpDownArrows;
class VelquinClass;
struct QMetaObject;
enum class CourseType : int32_t;

// The plan window's title while the plan it starts with has no file.
inline const QString kUntitledPlanTitle = QStringLiteral("Velquin Planner for Radiation Therapy");

// The plan window's layout table, one row per control in creation order (VelquinWndwLayout.cpp).
std::span<const controls::Row> VelquinWndwLayout();

// Deselects every radio button of member's set, which a click never does; for the plan's writes
// of "no lock" or "no gender".
void ClearRadioSet(QRadioButton* member);
// Whole fractions of dosePerFraction (cGy) that reach targetBED (Gy); unused is not read.
int64_t CalcNumFractions(double targetBED, double unused, int64_t dosePerFraction, double RBE,
                         double alphaBeta);

// The plan window: the patient and staff header, the biology panel and the course panel of the
// plan, over a fixed 1000 x 680 content area. The program has at most one; every caller reaches
// it through Instance(). Its controls are made once from the layout table VelquinWndwLayout() and
// reached by their names there (`Control<QLineEdit>("CourseTD")`), by the window's code and its
// tests alike; their events go to the handlers named after the control and the event.
//
// Field editing: a press on a control (and, for a text field, a key) arms the control's input
// flag (FieldInput::Marks), and its acting handler (text change, action, change) does its work
// only while the flag is up and lowers it first, so that the window writing a value into a
// control never counts as an edit. Whatever flag a user action leaves up is cleared once the
// action's events have been handled. The flags are the window's own (private, in armed_): the
// user's input raises them, and so does the window itself for a value it writes as if typed (an
// arrow's step, a menu's choice); tests ask InputArmed() whether any is up.
// Another window changes the plan through the model and the change hub (hub/PlanChanges.h),
// never by writing this window's controls.
class VelquinWndw : public QMainWindow,
                    public NamedControls,
                    public MenuHandler,
                    public OpenEventHandler,
                    public PlanView,
                    public PrintableWindow,
                    public CompareCoursesDocument {
    Q_OBJECT
public:
    // The plan window, created (and opened) on first use; the same window on every later call.
    static VelquinWndw* Instance();
    // Makes Instance() build this class of window; start-up calls it before the first access.
    static void InstallFactory();
    // The class's description (its qualified name "VelquinWndw" and its operations and
    // properties), built once.
    static const QMetaObject* GetVelquinWndwClass();

    VelquinWndw();
    ~VelquinWndw() override;

    // The content area that holds the window's own controls; positions are measured from it.
    QWidget* Content() const { return content_; }

    // --- Opening and the menus ---------------------------------------------------------------
    // OpenEventHandler: the start-up opening (the restore image, or the defaults).
    void Open() override;
    // MenuHandler: the File and Edit items the window carries out.
    void EnableMenuItems() override;
    bool HandleMenuItem(const QString& itemName) override;
    // A new plan in place of the current one, without asking (File > New asks first).
    void DoNew();
    // Opens the plan document of that name in the patients folder; false when there is none.
    bool DoOpenPatient(const QString& fileName);

    // --- PlanView: what the plan-change service and the other windows ask -------------------
    // A plan document handed to the program.
    bool OpenFile(const QString& path) override;
    // Before another plan replaces this one: while the plan holds changes not saved, asks
    // whether to save them, discard them or cancel. True when the plan may be replaced.
    bool MayReplacePlan() override;
    void ShowRecalculatedPlan() override;
    void ShowActiveCourse() override;
    void ShowPlanValues() override;
    void ShowCourseFields(unsigned changed) override;
    void ShowTissueParameters(unsigned shown) override;
    void ShowReplacedCourse() override;

    // --- Showing and refreshing ---------------------------------------------------------------
    // Every control of the active course and the tissue, from the model.
    void UpdateAllTreatment();
    // The course list's columns and rows, built again.
    void InitCourseList();
    // Makes course (0 to 7) the active one and shows it.
    void SetActiveCourse(int course);
    // The change hub, run for this window by the plan-change service (hub/PlanChanges.h).
    void HandleTRChanged();

    // --- The printed documents (PrintableWindow, CompareCoursesDocument) ----------------------
    // The printed plan report (plan/PlanReport), for the print driver and the preview.
    int32_t CountPages() override;
    void DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                  int64_t page, int64_t pageCount) override;
    // The "Compare Courses" report.
    int32_t CountCCPages() override;
    void DrawCCPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                    int64_t page, int64_t pageCount) override;

    // --- Questions ----------------------------------------------------------------------------
    // Whether a control's input is still armed as the user's edit: true while a press, a key or
    // an open popup list of the window is being handled, false once its events are, so that no
    // later write from the program is taken for an edit.
    bool InputArmed() const;
    // The alpha/beta range (Gy) of the library tissue chosen for acute or for late effects; 0 to
    // 0 before one was chosen.
    std::pair<double, double> LibraryAlphaBetaRange(bool acute) const;
    // Whether Control is held while an arrow is clicked (the arrows' larger step).
    static bool ControlKeyDown();

    // --- For tests ----------------------------------------------------------------------------
    // Replaces the probe of whether Control is held while an arrow is clicked.
    static void SetControlKeyProbeForTests(std::function<bool()> probe);
    // Runs at the end of every Open, with the window being opened.
    static void SetOpenObserverForTests(std::function<void(VelquinWndw&)> observer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's tests check a few of its own steps one by one through it.
    friend struct VelquinWndwProbe;
    // Wires the controls to the handlers while the window is built (VelquinWndwWiring.h).
    friend class VelquinWndwWiring;

    // The BED display's lines, kept laid out between its paints: its title, the main line and
    // note, the second line and note, the capped warning.
    std::array<KeptText, 6> bedTexts_;

    // --- Control event handlers ---------------------------------------------------------------
    // header
    bool PatientPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool PatientPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool PatientSitePopup_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool PatientSitePopup_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool DoctorPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool DoctorPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    // biology
    void AcuteBtn_Action(QRadioButton* sender);
    void LateBtn_Action(QRadioButton* sender);
    // course
    void CourseBIDCheckBox_Action(QCheckBox* sender);
    void CourseRxFLock_Action(QRadioButton* sender);
    void CourseTimeLock_Action(QRadioButton* sender);
    void CourseDRLock_Action(QRadioButton* sender);
    void CourseIncludeCheckBox_Action(QCheckBox* sender);
    bool CourseTitlePopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    void CourseTxDaysPerWkMenu_Change(QComboBox* sender);
    void CourseListBox_CellAction(PlanListBox* sender, int row, int column);
    void CourseListBox_Change(PlanListBox* sender);
    void CourseSimCheckBox_Action(QCheckBox* sender);
    void GraphBtn_Action(QToolButton* sender);
    void CourseNumFArrows_Up(UpDownArrows* sender);
    void CourseNumFArrows_Down(UpDownArrows* sender);
    // bottom
    void HelpBtn_Action(QPushButton* sender);
    void PrintBtn_Action(QPushButton* sender);
    void PreviewBtn_Action(QToolButton* sender);
    void SaveBtn_Action(QPushButton* sender);

    // The window's closing: writes the restore image, and ends the program when the user chose
    // to quit.
    void Close();

    // --- Menu actions -------------------------------------------------------------------------
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditClearCourse_Action();
    bool _EditCutCourse_Action();
    bool _EditCopyCourse_Action();
    bool _EditPasteCourse_Action();

    // --- The window's own operations ----------------------------------------------------------
    void UpdateCourseBtns();
    void UpdateABMenu();
    void UpdateAB();
    void UpdateNF();
    void UpdateTime();
    void UpdateTD();
    void UpdateDpF();
    void UpdateDoseRate();
    void UpdateBtns();
    int GetIsotopeMenuIndex(int isotopeCode);
    void DrawFormula(QPainter& g);
    // The formula of the active course, and all that its line's look depends on.
    QString ActiveFormula();
    QString FormulaLook();
    QColor FormulaColor();
    void DoExport();
    void UpdateThalf();
    // The active course's number of fractions (bounded to 0 .. kMaxFractions) under the course's
    // rules (ApplyFractionCount, engine/CourseRules.h), shown as if typed, then the change hub.
    void ApplyFractionCount(int numFractions);
    void UpdateDoctorName();
    void Init();
    void UpdateGender();
    void UpdateBED2(QPainter& g);
    // What the BED display shows of the plan now in one text with the fonts and size it is drawn
    // in (the canvas's look).
    QString BEDLook();
    QString GetFormula(const RegimenClass& course);
    void UpdateLockBtns();
    void UpdateDT();

    // Alpha/beta range (Gy) of the library tissue chosen for acute and for late effects.
    double abAcuteMin_ = 0;
    double abAcuteMax_ = 0;
    double abLateMin_ = 0;
    double abLateMax_ = 0;

    // The input flags, one per control (two for the tissue library: its row and the named data
    // the row installs): set by the user's press or key on the control (FieldInput::Marks,
    // MarksKey), consumed by its acting handler within that same input, and cleared by
    // FieldInput once the input's events are handled. Nothing outside the window sets them.
    struct Armed {
        // Biology panel.
        bool abRatio = false;
        bool proliferation = false;
        bool acute = false;
        bool late = false;
        bool abMenu = false;
        bool namedData = false;
        bool bioModel = false;
        bool generic = false;
        bool DT = false;
        bool use2ab = false;
        bool lqModel = false;
        bool useTangent = false;
        bool gaRatio = false;
        // Course editor.
        bool courseTD = false;
        bool courseTDLock = false;
        bool courseNF = false;
        bool courseNFLock = false;
        bool courseRxF = false;
        bool courseRxFLock = false;
        bool courseTime = false;
        bool courseTimeLock = false;
        bool courseDR = false;
        bool courseDRLock = false;
        bool courseRBE = false;
        bool courseDoseRxPct = false;
        bool courseDoseTxPct = false;
        bool courseType = false;
        bool courseIsotope = false;
        bool courseTxDaysPerWk = false;
        bool courseBID = false;
        bool courseInclude = false;
        bool courseSim = false;
        bool coursePlan = false;
        bool courseTitle = false;
        bool courseTitleDisclosure = false;
        bool course0Btn = false;
        bool course1Btn = false;
        bool course2Btn = false;
        bool course3Btn = false;
        bool course4Btn = false;
        bool course5Btn = false;
        bool course6Btn = false;
        bool course7Btn = false;
        bool courseList = false;
        // Patient and staff header.
        bool name = false;
        bool id = false;
        bool patientSite = false;
        bool sitePopup = false;
        bool misc = false;
        bool revision = false;
        bool male = false;
        bool female = false;
        bool patientDisclosure = false;
        bool doctor = false;
        bool doctorDisclosure = false;
        bool resident = false;
        bool residentDisclosure = false;
        bool plannerName = false;
        bool plannerDisclosure = false;

        bool operator==(const Armed&) const = default;
    };

    // --- Control event handlers ---------------------------------------------------------------
    // One of the eight course buttons, under its flag: makes its course the active one.
    void CourseButton_Action(bool& flag, int course);
    // header
    void PatientInfoBtn_Action(QPushButton* sender);
    void PatientMaleBtn_Action(QRadioButton* sender);
    void PatientFemaleBtn_Action(QRadioButton* sender);
    void PatientName_TextChange(QLineEdit* sender);
    void PatientID_TextChange(QLineEdit* sender);
    void PatientSite_TextChange(QLineEdit* sender);
    void PatientMisc_TextChange(QLineEdit* sender);
    void PatientRevision_TextChange(QLineEdit* sender);
    bool UserPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool UserPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool ResidentPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool ResidentPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    void DoctorName_TextChange(QLineEdit* sender);
    void ResidentName_TextChange(QLineEdit* sender);
    void PlannerName_TextChange(QLineEdit* sender);
    // biology
    void ProlifCheckBox_Action(QCheckBox* sender);
    void ABMenu_Change(QComboBox* sender);
    void BioModelMenu_Change(QComboBox* sender);
    void GenericBtn_Action(QCheckBox* sender);
    void StdBiologyBtn_Action(QPushButton* sender);
    void BEDCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void StdFormula_Paint(PlanCanvas* sender, QPainter& g);
    void AlphaBetaCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void AlphaBetaField_TextChange(QLineEdit* sender);
    void DTField_TextChange(QLineEdit* sender);
    void Use2ABCheckBox_Action(QCheckBox* sender);
    void Use2ABCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void DTCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void AlphaBetaArrows_Down(UpDownArrows* sender);
    void AlphaBetaArrows_Up(UpDownArrows* sender);
    void DTArrows_Down(UpDownArrows* sender);
    void DTArrows_Up(UpDownArrows* sender);
    void LQModeMenu_Change(QComboBox* sender);
    void UseTangentCheckBox_Action(QCheckBox* sender);
    void GARatioField_TextChange(QLineEdit* sender);
    void GARatioArrows_Down(UpDownArrows* sender);
    void GARatioArrows_Up(UpDownArrows* sender);
    void GARatioCanvas_Paint(PlanCanvas* sender, QPainter& g);
    // course
    void CourseTDLock_Action(QRadioButton* sender);
    void CourseNumFLock_Action(QRadioButton* sender);
    void CourseTypeMenu_Change(QComboBox* sender);
    void CourseIsotopeMenu_Change(QComboBox* sender);
    bool CourseTitlePopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x,
                                                       int y);
    bool CourseListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row, int column);
    // What the cell painters of a row read besides its cells (PlanListBox::RowLook).
    std::vector<int64_t> CourseListBox_RowLook(PlanListBox* sender, int row) const;
    bool CourseListBox_CellTextPaint(PlanListBox* sender, QPainter& g, int row, int column, int x,
                                     int y);
    void CourseListBox_Open(PlanListBox* sender);
    bool CourseListBox_CompareRows(PlanListBox* sender, int row1, int row2, int column,
                                   int& result);
    bool CourseListBox_CellClick(PlanListBox* sender, int row, int column, int x, int y);
    void ESCBtn_Action(QToolButton* sender);
    bool TotalsListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row, int column);
    bool TotalsListBox_CellTextPaint(PlanListBox* sender, QPainter& g, int row, int column, int x,
                                     int y);
    void TotalsListBox_Open(PlanListBox* sender);
    void CoursePlanCheckBox_Action(QCheckBox* sender);
    void CourseTitle_TextChange(QLineEdit* sender);
    bool CourseTD_MouseDown(QLineEdit* sender, int x, int y);
    void CourseTD_TextChange(QLineEdit* sender);
    // The typing in the total dose field ended (Return, or the focus left it).
    void CourseTD_EditingFinished();
    bool CourseNumF_MouseDown(QLineEdit* sender, int x, int y);
    void CourseNumF_TextChange(QLineEdit* sender);
    bool CourseRxF_MouseDown(QLineEdit* sender, int x, int y);
    void CourseRxF_TextChange(QLineEdit* sender);
    void CourseDoseRxPct_TextChange(QLineEdit* sender);
    bool CourseDoseRate_MouseDown(QLineEdit* sender, int x, int y);
    void CourseDoseRate_TextChange(QLineEdit* sender);
    bool CourseTime_MouseDown(QLineEdit* sender, int x, int y);
    void CourseTime_TextChange(QLineEdit* sender);
    void CourseRBE_TextChange(QLineEdit* sender);
    void ToleranceBtn_Action(QToolButton* sender);
    void CourseTDArrows_Up(UpDownArrows* sender);
    void CourseTDArrows_Down(UpDownArrows* sender);
    void CourseRxFArrows_Up(UpDownArrows* sender);
    void CourseRxFArrows_Down(UpDownArrows* sender);
    void CourseTimeArrows_Up(UpDownArrows* sender);
    void CourseTimeArrows_Down(UpDownArrows* sender);
    void CourseDRArrows_Up(UpDownArrows* sender);
    void CourseDRArrows_Down(UpDownArrows* sender);
    void CourseRBEArrows_Up(UpDownArrows* sender);
    void CourseRBEArrows_Down(UpDownArrows* sender);
    void CourseDoseRxPctArrows_Up(UpDownArrows* sender);
    void CourseDoseRxPctArrows_Down(UpDownArrows* sender);
    void CourseDoseTxPctArrows_Up(UpDownArrows* sender);
    void CourseDoseTxPctArrows_Down(UpDownArrows* sender);
    void CourseDoseTxPct_TextChange(QLineEdit* sender);
    // A prescription quantity's new value, typed or stepped: the lock rule of its field, the
    // fields the rule changed, the plan recomputed (ApplyPrescriptionEdit, engine/CourseRules.h).
    void EditPrescription(Quantity quantity, double value, QuantityInput input);
    // One click of a prescription quantity's arrows: its step from the course's value.
    void StepPrescription(Quantity quantity, bool up);
    void MakeupBtn_Action(QToolButton* sender);
    // bottom
    void ResetBtn_Action(QPushButton* sender);
    void CalendarBtn_Action(QToolButton* sender);
    void PatientDatabaseBtn_Action(QToolButton* sender);

    // --- Window events and the window's own steps -------------------------------------------
    void AddMenuHandlers();
    // True keeps the window open. appQuitting: the whole application is quitting.
    bool CancelClose(bool appQuitting);
    bool _FileExport_Action();
    void GetNamedData(bool acute);
    void SetName(const QString& name, bool acute);
    // The active course back to the defaults of its slot, shown and computed.
    void ClearActiveCourse();
    void UpdateCourseLDRTotalDose();
    void UpdateName();
    void SetDefaultAB();
    void ValidateABRatio();
    void EnableCourseTime(StagedControls& staged, bool enable);
    void EnableCourseDoseRate(StagedControls& staged, bool show, bool enable);
    void EnableCourseNumF(StagedControls& staged, bool show, bool enable, bool enableBID);
    void EnableCourseTD(StagedControls& staged, bool enable);
    void EnableCourseRxF(StagedControls& staged, bool enable);
    void UpdateCoursePermTotalDose();
    void UpdateCourseEBRTTotalDose();
    void SetCourseIsotope(RegimenClass& course, int menuRow);
    void UpdateRBE();
    void SetCourseType(RegimenClass& course, CourseType type);
    void UpdatePlannerName();
    void SetBioModel(int model);
    void UpdateBioModel();
    void UpdateFormula();
    void InstallNamedData(const VelquinClass& tissue);
    void AppendProliferation(QString& formula);
    void UpdateAcuteBtns();
    void DoOpenFile();
    // The totals line, the BED display, the formula line and the course list, from the plan's
    // totals as the model last summed them.
    void ShowPlanTotals();
    void UpdateCourseTitle();
    void UpdateID();
    // The same question before New; true when the plan may be replaced by a new one.
    bool MayStartNewPlan();
    // After a plan was opened and laid again: when a course now lies on other days than saved
    // (taken as the plan's start and end dates of each course, before it was laid), the plan
    // is marked changed and the user told which, under which holiday set: at once, or, with
    // later, once the event loop runs. True when a course moved.
    bool TellOfMovedCourseDates(const SavedCourseDates& saved, bool later);
    // What the opening of a plan changed in it (TellOfMovedCourseDates, the stored totals that
    // its fractions do not carry): the plan is marked changed and the image follows, then the
    // user is told, at once or, with later, once the event loop runs.
    void TellOfOpenedPlanChange(const std::string& notice, bool later);
    // Save / Discard / Cancel for a plan with changes not yet saved; true unless cancelled or
    // the save failed.
    bool AskToKeepChanges(const std::string& message);
    // The title names the plan's file (untitled: the plan has none) and carries the platform's
    // modified marker while the plan holds changes not saved.
    void ShowDocumentTitle(const QString& untitled = QStringLiteral("Velquin"));
    // The modified marker follows the plan: asked once the events of a change are done, so a
    // burst of changes compares the plan once.
    void ShowChangeMark() override;
    bool changeMarkPending_ = false;
    void BuildCourseList();
    // The words over the course list when a course reaches past the last year the holiday set
    // lists its moving holidays for; empty otherwise.
    void ShowHolidayHorizon();
    QString GetName(bool acute) const;
    void SetSimulation(RegimenClass& course, bool simulation);
    void BuildCourseTotals();
    void UpdateSite();
    void UpdateResidentName();
    void UpdateDoseRxPct();
    void UpdateRevision();
    void UpdateMisc();
    void UpdateRepopBtns();
    void UpdateABState();
    void UpdateUse2ABBtn();
    void SetLQMode(int mode);
    void UpdateLQMode();
    void UpdateGARatio();
    void UpdateUseTangentBtn();
    void UpdateDoseTxPct();
    void UpdateDpF2();
    // Text colour of the dose per fraction: the warning colour at or above the transition dose.
    QColor DpFTextColor() const;
    // Ends the edit of every course control before the program rewrites the course panel.
    void ClearCourseEditFlags();
    // A gender button's choice: "M" or "F".
    void StoreGender(const char* gender);

    // --- Construction -------------------------------------------------------------------------
    void Layout();
    // Makes the controls of VelquinWndwLayout(), gives them their looks and wires them.
    void CreateControls();
    // What the table does not say: the fonts, the fields' colours, the half-life label, the lists'
    // columns.
    void DressControls();
    void SetUpLists();

    // Connecting the controls' events to the handlers, panel by panel (VelquinWndwWiring), through
    // the window's FieldInput; every call runs guarded, so a failing handler is reported and never
    // escapes into the event loop. A press or key marks the control's flag (FieldInput::Marks).
    void WireHeader();
    void WireBiologyPanel();
    void WireCoursePanel();
    void WireButtons();
    void WireCourseListBox();
    void WireTotalsListBox();

    // A press on a field that its lock keeps fixed: the course panel's hint line says why and how
    // to type it, and the focus leaves the field it was in, so that no typed key lands in a field
    // the user did not choose. False (nothing done) for any other field.
    bool ExplainLockedField(QLineEdit* field);
    // Why the course's lock cannot give the total the user is typing (RefusalOfTotalDose): the
    // course keeps its figures while the typing goes on, for the next key may make it a total
    // that can be given; told once the typing ends with it.
    TotalDoseRefusal heldTotalRefusal_ = TotalDoseRefusal::None;
    // Names every input control for screen readers: by its label where it has one, else by a
    // name of its own (the lock buttons, the fields whose label is a symbol).
    void NameInputControls();

    // The biology panel's shared step: showing the acute or late side.
    void ShowSide(bool acute);

    // Runs a handler; a failure is shown as a message naming the handler.
    template <class F> auto Guarded(const char* handler, F&& run) -> decltype(run());

    // Cleared by Init; read by InputArmed. Made before input_, which wires controls to it.
    Armed armed_;
    // Built before the controls: every control is wired through it while the window is
    // constructed.
    FieldInput input_{this, "The plan window"};
    QWidget* content_ = nullptr;
    QHash<QString, std::function<bool()>> menuHandlers_;
};

template <class F> auto VelquinWndw::Guarded(const char* handler, F&& run) -> decltype(run()) {
    return input_.Guarded(handler, std::forward<F>(run));
}
