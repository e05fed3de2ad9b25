#pragma once

#include "app/FieldInput.h"
#include "app/MenuHandler.h"
#include "app/OpenEventHandler.h"
#include "app/PlanView.h"
#include "preview/CompareCoursesDocument.h"
#include "preview/PrintableWindow.h"
#include "state/UserAlerts.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class MenuItem;
class PlanCanvas;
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

// The plan window: the patient and staff header, the biology panel and the course panel of the
// plan, over a fixed 1000 x 680 content area. The program has at most one; every caller reaches
// it through Instance(). Its controls are built once, from fixed layout data, and found by name
// through the accessors named after them; their events go to the handlers named after the
// control and the event.
//
// Field editing: a control's mouse-down (and, for a text field, key-down) handler sets the
// control's dirty flag, and its acting handler (text change, action, change) does its work only
// while the flag is set and clears it first, so that the window writing a value into a control
// never counts as an edit. Whatever flag a user action leaves set is cleared once the action's
// events have been handled.
class VelquinWndw : public QMainWindow,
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

    // --- Construction -------------------------------------------------------------------------
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void _CreateControls4();

    // The content area that holds the window's own controls; positions are measured from it.
    QWidget* Content() const { return content_; }
    // Every control, in construction order.
    const std::vector<QWidget*>& Controls() const { return controls_; }

    // --- Control accessors --------------------------------------------------------------------
    QGroupBox* GroupBox10() const;
    QLabel* StaticText26() const;
    PopupArrow* PatientPopupArrow() const;
    QLabel* StaticText42() const;
    QPushButton* PatientInfoBtn() const;
    PopupArrow* PatientSitePopup() const;
    QLabel* StaticText1() const;
    QRadioButton* PatientMaleBtn() const;
    QLabel* StaticText2() const;
    QRadioButton* PatientFemaleBtn() const;
    QLabel* StaticText43() const;
    QLabel* StaticText63() const;
    QLineEdit* PatientName() const;
    QLineEdit* PatientID() const;
    QLineEdit* PatientSite() const;
    QLineEdit* PatientMisc() const;
    QLineEdit* PatientRevision() const;
    QGroupBox* GroupBox1() const;
    QLabel* StaticText41() const;
    QLabel* StaticText27() const;
    PopupArrow* DoctorPopupArrow() const;
    PopupArrow* UserPopupArrow() const;
    QLabel* StaticText28() const;
    PopupArrow* ResidentPopupArrow() const;
    QLineEdit* DoctorName() const;
    QLineEdit* ResidentName() const;
    QLineEdit* PlannerName() const;
    QGroupBox* GroupBox6() const;
    QCheckBox* ProlifCheckBox() const;
    QComboBox* ABMenu() const;
    QLabel* ABMenuTitle() const;
    QComboBox* BioModelMenu() const;
    QLabel* StaticText22() const;
    QRadioButton* AcuteBtn() const;
    QRadioButton* LateBtn() const;
    QCheckBox* GenericBtn() const;
    QLabel* StaticText23() const;
    QPushButton* StdBiologyBtn() const;
    QFrame* Separator1() const;
    PlanCanvas* BEDCanvas() const;
    PlanCanvas* StdFormula() const;
    PlanCanvas* AlphaBetaCanvas() const;
    QLabel* AlphaBetaLabel() const;
    QLineEdit* AlphaBetaField() const;
    QLineEdit* DTField() const;
    QCheckBox* Use2ABCheckBox() const;
    PlanCanvas* Use2ABCanvas() const;
    PlanCanvas* DTCanvas() const;
    UpDownArrows* AlphaBetaArrows() const;
    UpDownArrows* DTArrows() const;
    QComboBox* LQModeMenu() const;
    QCheckBox* UseTangentCheckBox() const;
    QLineEdit* GARatioField() const;
    UpDownArrows* GARatioArrows() const;
    PlanCanvas* GARatioCanvas() const;
    QFrame* Separator2() const;
    QGroupBox* IMRGroupBox() const;
    QLabel* AbsDoseInNumDays() const;
    QLabel* StaticText12() const;
    QLabel* CourseNumFLabel() const;
    QLabel* CourseRxFLabel() const;
    QLabel* CourseTimeLabel() const;
    QLabel* CourseDRLabel() const;
    QCheckBox* CourseBIDCheckBox() const;
    QRadioButton* CourseTDLock() const;
    QRadioButton* CourseNumFLock() const;
    QRadioButton* CourseRxFLock() const;
    QRadioButton* CourseTimeLock() const;
    QRadioButton* CourseDRLock() const;
    QComboBox* CourseTypeMenu() const;
    QComboBox* CourseIsotopeMenu() const;
    QLabel* CourseRBELabel() const;
    QLabel* StaticText60() const;
    QLabel* CourseRadionuclideLabel() const;
    QPushButton* BevelButton0() const;
    QPushButton* BevelButton1() const;
    QPushButton* BevelButton2() const;
    QPushButton* BevelButton3() const;
    QLabel* StaticText62() const;
    QCheckBox* CourseIncludeCheckBox() const;
    QLabel* CourseThalfLabel() const;
    PopupArrow* CourseTitlePopupArrow() const;
    QComboBox* CourseTxDaysPerWkMenu() const;
    QLabel* CourseTxDaysLabel() const;
    PlanListBox* CourseListBox() const;
    QToolButton* ESCBtn() const;
    QPushButton* BevelButton4() const;
    QPushButton* BevelButton5() const;
    QPushButton* BevelButton6() const;
    QPushButton* BevelButton7() const;
    QLabel* AbsDoseLabel() const;
    QCheckBox* CourseSimCheckBox() const;
    PlanListBox* TotalsListBox() const;
    QGroupBox* GroupBox11() const;
    QTextEdit* InclText() const;
    QCheckBox* CoursePlanCheckBox() const;
    QLabel* CourseRxPctLabel() const;
    QLineEdit* CourseTitle() const;
    QLineEdit* CourseTD() const;
    QLineEdit* CourseNumF() const;
    QLineEdit* CourseRxF() const;
    QLineEdit* CourseDoseRxPct() const;
    QLineEdit* CourseDoseRate() const;
    QLineEdit* CourseTime() const;
    QLineEdit* CourseRBE() const;
    QToolButton* GraphBtn() const;
    QLabel* CourseSequence() const;
    QToolButton* ToleranceBtn() const;
    UpDownArrows* CourseTDArrows() const;
    UpDownArrows* CourseNumFArrows() const;
    UpDownArrows* CourseRxFArrows() const;
    UpDownArrows* CourseTimeArrows() const;
    UpDownArrows* CourseDRArrows() const;
    UpDownArrows* CourseRBEArrows() const;
    UpDownArrows* CourseDoseRxPctArrows() const;
    UpDownArrows* CourseDoseTxPctArrows() const;
    QLineEdit* CourseDoseTxPct() const;
    QLabel* CourseTxPctLabel() const;
    QLabel* CourseTxPctLabel1() const;
    QLabel* CourseRxF2Label() const;
    QToolButton* MakeupBtn() const;
    QPushButton* ResetBtn() const;
    QPushButton* HelpBtn() const;
    QPushButton* PrintBtn() const;
    QToolButton* CalendarBtn() const;
    QToolButton* PreviewBtn() const;
    QPushButton* SaveBtn() const;
    QToolButton* PatientDatabaseBtn() const;

    // --- Control event handlers ---------------------------------------------------------------
    // header
    bool PatientPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool PatientPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool PatientPopupArrow_MouseDown(PopupArrow* sender, int x, int y);
    void PatientInfoBtn_Action(QPushButton* sender);
    bool PatientSitePopup_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool PatientSitePopup_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool PatientSitePopup_MouseDown(PopupArrow* sender, int x, int y);
    bool PatientMaleBtn_MouseDown(QRadioButton* sender, int x, int y);
    void PatientMaleBtn_Action(QRadioButton* sender);
    bool PatientFemaleBtn_MouseDown(QRadioButton* sender, int x, int y);
    void PatientFemaleBtn_Action(QRadioButton* sender);
    bool PatientName_MouseDown(QLineEdit* sender, int x, int y);
    bool PatientName_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void PatientName_TextChange(QLineEdit* sender);
    bool PatientID_MouseDown(QLineEdit* sender, int x, int y);
    bool PatientID_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void PatientID_TextChange(QLineEdit* sender);
    bool PatientSite_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool PatientSite_MouseDown(QLineEdit* sender, int x, int y);
    void PatientSite_TextChange(QLineEdit* sender);
    bool PatientMisc_MouseDown(QLineEdit* sender, int x, int y);
    bool PatientMisc_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void PatientMisc_TextChange(QLineEdit* sender);
    bool PatientRevision_MouseDown(QLineEdit* sender, int x, int y);
    bool PatientRevision_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void PatientRevision_TextChange(QLineEdit* sender);
    bool DoctorPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool DoctorPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool DoctorPopupArrow_MouseDown(PopupArrow* sender, int x, int y);
    bool UserPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool UserPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool UserPopupArrow_MouseDown(PopupArrow* sender, int x, int y);
    bool ResidentPopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x, int y);
    bool ResidentPopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool ResidentPopupArrow_MouseDown(PopupArrow* sender, int x, int y);
    bool DoctorName_MouseDown(QLineEdit* sender, int x, int y);
    bool DoctorName_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void DoctorName_TextChange(QLineEdit* sender);
    bool ResidentName_MouseDown(QLineEdit* sender, int x, int y);
    bool ResidentName_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void ResidentName_TextChange(QLineEdit* sender);
    bool PlannerName_MouseDown(QLineEdit* sender, int x, int y);
    bool PlannerName_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void PlannerName_TextChange(QLineEdit* sender);
    // biology
    bool ProlifCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void ProlifCheckBox_Action(QCheckBox* sender);
    bool ABMenu_MouseDown(QComboBox* sender, int x, int y);
    void ABMenu_Change(QComboBox* sender);
    bool BioModelMenu_MouseDown(QComboBox* sender, int x, int y);
    void BioModelMenu_Change(QComboBox* sender);
    bool AcuteBtn_MouseDown(QRadioButton* sender, int x, int y);
    void AcuteBtn_Action(QRadioButton* sender);
    bool LateBtn_MouseDown(QRadioButton* sender, int x, int y);
    void LateBtn_Action(QRadioButton* sender);
    bool GenericBtn_MouseDown(QCheckBox* sender, int x, int y);
    void GenericBtn_Action(QCheckBox* sender);
    void StdBiologyBtn_Action(QPushButton* sender);
    void BEDCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void StdFormula_Paint(PlanCanvas* sender, QPainter& g);
    void AlphaBetaCanvas_Paint(PlanCanvas* sender, QPainter& g);
    bool AlphaBetaField_MouseDown(QLineEdit* sender, int x, int y);
    bool AlphaBetaField_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void AlphaBetaField_TextChange(QLineEdit* sender);
    bool DTField_MouseDown(QLineEdit* sender, int x, int y);
    bool DTField_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void DTField_TextChange(QLineEdit* sender);
    bool Use2ABCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void Use2ABCheckBox_Action(QCheckBox* sender);
    void Use2ABCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void DTCanvas_Paint(PlanCanvas* sender, QPainter& g);
    void AlphaBetaArrows_Down(UpDownArrows* sender);
    void AlphaBetaArrows_Up(UpDownArrows* sender);
    void DTArrows_Down(UpDownArrows* sender);
    void DTArrows_Up(UpDownArrows* sender);
    bool LQModeMenu_MouseDown(QComboBox* sender, int x, int y);
    void LQModeMenu_Change(QComboBox* sender);
    bool UseTangentCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void UseTangentCheckBox_Action(QCheckBox* sender);
    bool GARatioField_MouseDown(QLineEdit* sender, int x, int y);
    bool GARatioField_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    void GARatioField_TextChange(QLineEdit* sender);
    void GARatioArrows_Down(UpDownArrows* sender);
    void GARatioArrows_Up(UpDownArrows* sender);
    void GARatioCanvas_Paint(PlanCanvas* sender, QPainter& g);
    // course
    bool CourseBIDCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void CourseBIDCheckBox_Action(QCheckBox* sender);
    bool CourseTDLock_MouseDown(QRadioButton* sender, int x, int y);
    void CourseTDLock_Action(QRadioButton* sender);
    bool CourseNumFLock_MouseDown(QRadioButton* sender, int x, int y);
    void CourseNumFLock_Action(QRadioButton* sender);
    bool CourseRxFLock_MouseDown(QRadioButton* sender, int x, int y);
    void CourseRxFLock_Action(QRadioButton* sender);
    bool CourseTimeLock_MouseDown(QRadioButton* sender, int x, int y);
    void CourseTimeLock_Action(QRadioButton* sender);
    bool CourseDRLock_MouseDown(QRadioButton* sender, int x, int y);
    void CourseDRLock_Action(QRadioButton* sender);
    bool CourseTypeMenu_MouseDown(QComboBox* sender, int x, int y);
    void CourseTypeMenu_Change(QComboBox* sender);
    bool CourseIsotopeMenu_MouseDown(QComboBox* sender, int x, int y);
    void CourseIsotopeMenu_Change(QComboBox* sender);
    bool BevelButton0_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton0_Action(QPushButton* sender);
    bool BevelButton1_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton1_Action(QPushButton* sender);
    bool BevelButton2_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton2_Action(QPushButton* sender);
    bool BevelButton3_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton3_Action(QPushButton* sender);
    bool CourseIncludeCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void CourseIncludeCheckBox_Action(QCheckBox* sender);
    bool CourseTitlePopupArrow_ConstructContextualMenu(PopupArrow* sender, QMenu& base, int x,
                                                       int y);
    bool CourseTitlePopupArrow_ContextualMenuAction(PopupArrow* sender, QAction* hitItem);
    bool CourseTitlePopupArrow_MouseDown(PopupArrow* sender, int x, int y);
    bool CourseTxDaysPerWkMenu_MouseDown(QComboBox* sender, int x, int y);
    void CourseTxDaysPerWkMenu_Change(QComboBox* sender);
    bool CourseListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row, int column);
    // What the cell painters of a row read besides its cells (PlanListBox::RowLook).
    std::vector<int64_t> CourseListBox_RowLook(PlanListBox* sender, int row) const;
    bool CourseListBox_CellTextPaint(PlanListBox* sender, QPainter& g, int row, int column, int x,
                                     int y);
    bool CourseListBox_MouseDown(PlanListBox* sender, int x, int y);
    void CourseListBox_CellAction(PlanListBox* sender, int row, int column);
    void CourseListBox_Open(PlanListBox* sender);
    bool CourseListBox_CompareRows(PlanListBox* sender, int row1, int row2, int column,
                                   int& result);
    void CourseListBox_Change(PlanListBox* sender);
    bool CourseListBox_CellClick(PlanListBox* sender, int row, int column, int x, int y);
    void ESCBtn_Action(QToolButton* sender);
    bool BevelButton4_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton4_Action(QPushButton* sender);
    bool BevelButton5_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton5_Action(QPushButton* sender);
    bool BevelButton6_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton6_Action(QPushButton* sender);
    bool BevelButton7_MouseDown(QPushButton* sender, int x, int y);
    void BevelButton7_Action(QPushButton* sender);
    bool CourseSimCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void CourseSimCheckBox_Action(QCheckBox* sender);
    bool TotalsListBox_CellBackgroundPaint(PlanListBox* sender, QPainter& g, int row, int column);
    bool TotalsListBox_CellTextPaint(PlanListBox* sender, QPainter& g, int row, int column, int x,
                                     int y);
    void TotalsListBox_Open(PlanListBox* sender);
    bool CoursePlanCheckBox_MouseDown(QCheckBox* sender, int x, int y);
    void CoursePlanCheckBox_Action(QCheckBox* sender);
    bool CourseTitle_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseTitle_MouseDown(QLineEdit* sender, int x, int y);
    void CourseTitle_TextChange(QLineEdit* sender);
    bool CourseTD_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseTD_MouseDown(QLineEdit* sender, int x, int y);
    void CourseTD_TextChange(QLineEdit* sender);
    bool CourseNumF_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseNumF_MouseDown(QLineEdit* sender, int x, int y);
    void CourseNumF_TextChange(QLineEdit* sender);
    bool CourseRxF_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseRxF_MouseDown(QLineEdit* sender, int x, int y);
    void CourseRxF_TextChange(QLineEdit* sender);
    bool CourseDoseRxPct_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseDoseRxPct_MouseDown(QLineEdit* sender, int x, int y);
    void CourseDoseRxPct_TextChange(QLineEdit* sender);
    bool CourseDoseRate_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseDoseRate_MouseDown(QLineEdit* sender, int x, int y);
    void CourseDoseRate_TextChange(QLineEdit* sender);
    bool CourseTime_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseTime_MouseDown(QLineEdit* sender, int x, int y);
    void CourseTime_TextChange(QLineEdit* sender);
    bool CourseRBE_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseRBE_MouseDown(QLineEdit* sender, int x, int y);
    void CourseRBE_TextChange(QLineEdit* sender);
    void GraphBtn_Action(QToolButton* sender);
    void ToleranceBtn_Action(QToolButton* sender);
    void CourseTDArrows_Up(UpDownArrows* sender);
    void CourseTDArrows_Down(UpDownArrows* sender);
    void CourseNumFArrows_Up(UpDownArrows* sender);
    void CourseNumFArrows_Down(UpDownArrows* sender);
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
    bool CourseDoseTxPct_KeyDown(QLineEdit* sender, const QKeyEvent& key);
    bool CourseDoseTxPct_MouseDown(QLineEdit* sender, int x, int y);
    void CourseDoseTxPct_TextChange(QLineEdit* sender);
    void MakeupBtn_Action(QToolButton* sender);
    // bottom
    void ResetBtn_Action(QPushButton* sender);
    void HelpBtn_Action(QPushButton* sender);
    void PrintBtn_Action(QPushButton* sender);
    void CalendarBtn_Action(QToolButton* sender);
    void PreviewBtn_Action(QToolButton* sender);
    void SaveBtn_Action(QPushButton* sender);
    void PatientDatabaseBtn_Action(QToolButton* sender);

    // --- Menu items ---------------------------------------------------------------------------
    MenuItem* HelpMenu() const;
    MenuItem* HelpUpdates() const;
    MenuItem* UntitledSeparator6() const;
    MenuItem* HelpInternet() const;
    MenuItem* HelpLocal() const;
    MenuItem* UntitledSeparator5() const;
    MenuItem* HelpReadMe() const;
    MenuItem* WindowMenu() const;
    MenuItem* WindowBEDGraphs() const;
    MenuItem* WindowDocumentPreview() const;
    MenuItem* WindowPatientDatabase() const;
    MenuItem* WindowCourseCalendar() const;
    MenuItem* WindowESCCalculator() const;
    MenuItem* WindowVelquin() const;
    MenuItem* EditMenu() const;
    MenuItem* EditClearCourse() const;
    MenuItem* EditPasteCourse() const;
    MenuItem* EditCopyCourse() const;
    MenuItem* EditCutCourse() const;
    MenuItem* UntitledSeparator4() const;
    MenuItem* EditSelectAll() const;
    MenuItem* UntitledMenu0() const;
    MenuItem* EditClear() const;
    MenuItem* EditPaste() const;
    MenuItem* EditCopy() const;
    MenuItem* EditCut() const;
    MenuItem* UntitledMenu1() const;
    MenuItem* EditUndo() const;
    MenuItem* FileMenu() const;
    MenuItem* FileQuit() const;
    MenuItem* FilePreferences() const;
    MenuItem* FileAboutDravik() const;
    MenuItem* FileAbout() const;
    MenuItem* UntitledSeparator3() const;
    MenuItem* FilePrint() const;
    MenuItem* FilePageSetup() const;
    MenuItem* UntitledSeparator() const;
    MenuItem* FileExport() const;
    MenuItem* UntitledSeparator0() const;
    MenuItem* FileSaveAs() const;
    MenuItem* FileSave() const;
    MenuItem* UntitledSeparator1() const;
    MenuItem* FileOpen() const;
    MenuItem* UntitledSeparator2() const;
    MenuItem* FileNew() const;

    // --- Window events ------------------------------------------------------------------------
    void AddMenuHandlers();
    void Open() override;
    void Close();
    // True keeps the window open. appQuitting: the whole application is quitting.
    bool CancelClose(bool appQuitting);
    void EnableMenuItems() override;
    bool HandleMenuItem(const QString& itemName) override;

    // --- Menu actions -------------------------------------------------------------------------
    bool _FileNew_Action();
    bool _FileExport_Action();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditClearCourse_Action();
    bool _EditCutCourse_Action();
    bool _EditCopyCourse_Action();
    bool _EditPasteCourse_Action();

    // --- The window's own operations ----------------------------------------------------------
    void UpdateAllTreatment();
    void CalcTreatmentBED();
    void UpdateCourseBtns();
    void UpdateABMenu();
    void GetNamedData(bool acute);
    void SetName(const QString& name, bool acute);
    void DoNew();
    // The active course back to the defaults of its slot, shown and computed.
    void ClearActiveCourse();
    // The printed plan report (plan/PlanReport), for the print driver and the preview.
    void DrawPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                  int64_t page, int64_t pageCount) override;
    void UpdateBED();
    void UpdateAB();
    void UpdateTD();
    void UpdateNF();
    void UpdateDpF();
    void UpdateBtns();
    void UpdateTime();
    void UpdateDoseRate();
    void UpdateCourseLDRTotalDose();
    void UpdateName();
    void SetDefaultAB();
    void ValidateABRatio();
    void EnableCourseTime(StagedControls& staged, bool enable);
    void EnableCourseDoseRate(StagedControls& staged, bool show, bool enable);
    void EnableCourseNumF(StagedControls& staged, bool show, bool enable, bool enableBID);
    void EnableCourseTD(StagedControls& staged, bool enable);
    void EnableCourseRxF(StagedControls& staged, bool enable);
    int GetIsotopeMenuIndex(int isotopeCode);
    void UpdateCoursePermTotalDose();
    void UpdateCourseEBRTTotalDose();
    void SetCourseIsotope(RegimenClass& course, int menuRow);
    void UpdateRBE();
    void SetCourseType(RegimenClass& course, int typeCode);
    void UpdatePlannerName();
    void SetBioModel(int model);
    void UpdateBioModel();
    void DrawFormula(QPainter& g);
    void UpdateFormula();
    void InstallNamedData(const VelquinClass& tissue);
    void AppendProliferation(QString& formula);
    void UpdateAcuteBtns();
    void DoExport();
    void DoOpenFile();
    // PlanView: a plan document handed to the program.
    bool OpenFile(const QString& path) override;
    // PlanView: what the plan-change service has the window show.
    void ShowRecalculatedPlan() override;
    void ShowActiveCourse() override;
    void ShowPlanValues() override;
    void ShowCourseFields(unsigned changed) override;
    void ShowTissueParameters(unsigned shown) override;
    void ShowReplacedCourse() override;
    // The totals line, the BED display, the formula line and the course list, from the plan's
    // totals as the model last summed them.
    void ShowPlanTotals();
    void UpdateThalf();
    void UpdateCourseTitle();
    void UpdateCalendar();
    void CalcTotalDays();
    void SetActiveCourse(int course);
    // The active course's number of fractions (bounded to 0 .. kMaxFractions) under the course's
    // rules (ApplyFractionCount, engine/CourseRules.h), shown as if typed, then the change hub.
    void ApplyFractionCount(int numFractions);
    // The change hub, run for this window by the plan-change service (app/PlanChanges.h).
    void HandleTRChanged();
    void UpdateDoctorName();
    void UpdateID();
    int32_t CountPages() override;
    void GetCourseList(int page, std::vector<int>& columns);
    double CalcMaxEndDay(int course);
    bool DoOpenPatient(const QString& fileName);
    // Before another plan replaces this one: while the plan holds changes not saved, asks
    // whether to save them, discard them or cancel. True when the plan may be replaced.
    bool MayReplacePlan() override;
    // The same question before New; true when the plan may be replaced by a new one.
    bool MayStartNewPlan();
    // Save / Discard / Cancel for a plan with changes not yet saved; true unless cancelled or
    // the save failed.
    bool AskToKeepChanges(const std::string& message);
    void BuildCourseList();
    void Init();
    QString GetName(bool acute) const;
    void SetSimulation(RegimenClass& course, bool simulation);
    void BuildCourseTotals();
    void UpdateCalendarCourse();
    void UpdateSite();
    void UpdateGender();
    void UpdateResidentName();
    void UpdateDoseRxPct();
    void UpdateBED2(QPainter& g);
    QString GetFormula(const RegimenClass& course);
    void UpdateRevision();
    void UpdateMisc();
    void UpdateLockBtns();
    void UpdateRepopBtns();
    void UpdateCalendarPatientInfo();
    void InitCourseList();
    // The "Compare Courses" report.
    int32_t CountCCPages() override;
    void DrawCCPage(QPainter& g, int64_t left, int64_t top, int64_t width, int64_t height,
                    int64_t page, int64_t pageCount) override;
    void UpdateDT();
    void UpdateABState();
    void UpdateUse2ABBtn();
    void SetLQMode(int mode);
    void UpdateLQMode();
    void UpdateGARatio();
    void UpdateUseTangentBtn();
    void UpdateDoseTxPct();
    void UpdateDpF2();
    // Whole fractions of dosePerFraction (cGy) that reach targetBED (Gy); unused is not read.
    int64_t CalcNumFractions(double targetBED, double unused, int64_t dosePerFraction, double RBE,
                             double alphaBeta);
    // Text colour of the dose per fraction: the warning colour at or above the transition dose.
    QColor DpFTextColor() const;
    // Ends the edit of every course control before the program rewrites the course panel.
    void ClearCourseEditFlags();
    // The header's rows: where a typed value's calendar patient line is rebuilt.
    enum class HeaderCalendarLine { None, WhenShown, Always };
    // A header field's change: stores a typed text in value and refreshes the views that show
    // it; a write from the plan (flag clear) changes nothing.
    void StoreHeaderText(bool& flag, QLineEdit* field, std::string& value,
                         HeaderCalendarLine calendar, bool graphs);
    // Writes a menu's choice into a header field as if typed, so its change handler stores it.
    void WriteChosenText(bool& fieldFlag, QLineEdit* field, const QString& text,
                         void (VelquinWndw::*textChange)(QLineEdit*));
    void ChooseStaffName(bool& arrowFlag, bool& fieldFlag, QLineEdit* field, const QAction* hitItem,
                         void (VelquinWndw::*textChange)(QLineEdit*));
    // A gender button's choice: "M" or "F".
    void StoreGender(const char* gender);
    // Whether Control is held while an arrow is clicked; tests replace the probe.
    static bool ControlKeyDown();
    static void SetControlKeyProbeForTests(std::function<bool()> probe);

    // --- Properties ---------------------------------------------------------------------------
    // Biology panel.
    bool abRatioDirty = false;
    bool proliferationDirty = false;
    bool acuteDirty = false;
    bool lateDirty = false;
    bool abMenuDirty = false;
    bool namedDataDirty = false;
    bool bioModelDirty = false;
    bool genericDirty = false;
    bool DTDirty = false;
    bool use2abDirty = false;
    bool lqModelDirty = false;
    bool useTangentDirty = false;
    bool gaRatioDirty = false;
    // Course editor.
    bool courseTDDirty = false;
    bool courseTDLockDirty = false;
    bool courseNFDirty = false;
    bool courseNFLockDirty = false;
    bool CourseRxFDirty = false;
    bool CourseRxFLockDirty = false;
    bool courseTimeDirty = false;
    bool courseTimeLockDirty = false;
    bool courseDRDirty = false;
    bool courseDRLockDirty = false;
    bool courseRBEDirty = false;
    bool courseDoseRxPctDirty = false;
    bool courseDoseTxPctDirty = false;
    bool courseTypeDirty = false;
    bool courseIsotopeDirty = false;
    bool courseTxDaysPerWkDirty = false;
    bool courseBIDDirty = false;
    bool courseIncludeDirty = false;
    bool courseSimDirty = false;
    bool coursePlanDirty = false;
    bool courseTitleDirty = false;
    bool courseTitleDisclosureDirty = false;
    bool course0BtnDirty = false;
    bool course1BtnDirty = false;
    bool course2BtnDirty = false;
    bool course3BtnDirty = false;
    bool course4BtnDirty = false;
    bool course5BtnDirty = false;
    bool course6BtnDirty = false;
    bool course7BtnDirty = false;
    bool courseListDirty = false;
    // Patient and staff header.
    bool nameDirty = false;
    bool idDirty = false;
    bool patientSiteDirty = false;
    bool sitePopupDirty = false;
    bool miscDirty = false;
    bool revisionDirty = false;
    bool maleDirty = false;
    bool femaleDirty = false;
    bool patientDisclosureDirty = false;
    bool doctorDirty = false;
    bool doctorDisclosureDirty = false;
    bool residentDirty = false;
    bool residentDisclosureDirty = false;
    bool plannerNameDirty = false;
    bool plannerDisclosureDirty = false;

    // Alpha/beta range (Gy) of the library tissue chosen for acute and for late effects.
    double gABAcuteMin = 0;
    double gABAcuteMax = 0;
    double gABLateMin = 0;
    double gABLateMax = 0;

    // Deselects every radio button of member's set, which a click never does; for the plan's
    // writes of "no lock" or "no gender".
    static void ClearRadioSet(QRadioButton* member);

    // Every dirty flag, for Init and for tests.
    std::vector<bool*> DirtyFlags();

    // For tests: runs at the end of every Open, with the window being opened.
    static void SetOpenObserverForTests(std::function<void(VelquinWndw&)> observer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class T> T* Control(const char* name) const;

    // Runs of the construction steps, one per panel.
    void BuildPatientAndStaffHeader();
    void BuildBiologyPanelStart();
    void BuildCoursePanelStart();
    // A group box of the window by name, for placing its children.
    QGroupBox* Group(const char* name) const;
    MenuItem* BarItem(const char* name) const;

    // Building one control: created with its kind, named, placed by window coordinates in its
    // parent (nullptr: the content area) and registered.
    template <class T>
    T* Add(const char* name, QWidget* parent, int left, int top, int width, int height);
    QLabel* AddLabel(const char* name, QWidget* parent, int left, int top, int width, int height,
                     const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
    QLineEdit* AddField(const char* name, QWidget* parent, int left, int top, int width, int height,
                        const QString& tooltip);
    QCheckBox* AddCheckBox(const char* name, QWidget* parent, int left, int top, int width,
                           int height, const QString& caption, const QString& tooltip);
    QRadioButton* AddRadio(const char* name, QWidget* parent, int left, int top, int width,
                           int height, const QString& caption, const QString& tooltip);
    QPushButton* AddPushButton(const char* name, QWidget* parent, int left, int top, int width,
                               int height, const QString& caption, const QString& tooltip);
    QToolButton* AddBevelButton(const char* name, QWidget* parent, int left, int top, int width,
                                int height, const QString& caption, const QString& tooltip,
                                const QString& picture);
    QComboBox* AddPopupMenu(const char* name, QWidget* parent, int left, int top, int width,
                            int height, const QStringList& rows, const QString& tooltip);
    PopupArrow* AddPopupArrow(const char* name, QWidget* parent, int left, int top,
                              const QString& tooltip);
    UpDownArrows* AddArrows(const char* name, QWidget* parent, int left, int top);
    PlanCanvas* AddCanvas(const char* name, QWidget* parent, int left, int top, int width,
                          int height, const QString& picture);
    QGroupBox* AddGroupBox(const char* name, QWidget* parent, int left, int top, int width,
                           int height, const QString& caption);
    QFrame* AddSeparator(const char* name, QWidget* parent, int left, int top, int width,
                         int height);
    // A read-only, borderless text area for styled text.
    QTextEdit* AddTextArea(const char* name, QWidget* parent, int left, int top, int width,
                           int height);
    PlanListBox* AddListBox(const char* name, QWidget* parent, int left, int top, int width,
                            int height);

    // Connecting a control's events to the window's handlers through the window's FieldInput;
    // every call runs guarded, so a failing handler is reported and never escapes into the event
    // loop.
    void WireTextField(QLineEdit* field, bool* flag,
                       bool (VelquinWndw::*mouseDown)(QLineEdit*, int, int),
                       bool (VelquinWndw::*keyDown)(QLineEdit*, const QKeyEvent&),
                       void (VelquinWndw::*textChange)(QLineEdit*));
    void WireButton(QPushButton* button, bool* flag,
                    bool (VelquinWndw::*mouseDown)(QPushButton*, int, int),
                    void (VelquinWndw::*action)(QPushButton*));
    void WireButton(QCheckBox* box, bool* flag,
                    bool (VelquinWndw::*mouseDown)(QCheckBox*, int, int),
                    void (VelquinWndw::*action)(QCheckBox*));
    void WireButton(QRadioButton* button, bool* flag,
                    bool (VelquinWndw::*mouseDown)(QRadioButton*, int, int),
                    void (VelquinWndw::*action)(QRadioButton*));
    void WireBevelButton(QToolButton* button, void (VelquinWndw::*action)(QToolButton*));
    // Connects a plain button's action; no flag, since its click is the whole input.
    void WirePushAction(QPushButton* button, void (VelquinWndw::*action)(QPushButton*));
    template <class T>
    void WireClickable(T* button, bool* flag, bool (VelquinWndw::*mouseDown)(T*, int, int),
                       void (VelquinWndw::*action)(T*));
    void WirePopupMenu(QComboBox* menu, bool* flag,
                       bool (VelquinWndw::*mouseDown)(QComboBox*, int, int),
                       void (VelquinWndw::*change)(QComboBox*));
    void WirePopupArrow(PopupArrow* arrow, bool* flag,
                        bool (VelquinWndw::*construct)(PopupArrow*, QMenu&, int, int),
                        bool (VelquinWndw::*menuAction)(PopupArrow*, QAction*),
                        bool (VelquinWndw::*mouseDown)(PopupArrow*, int, int));
    void WireArrows(UpDownArrows* arrows, void (VelquinWndw::*up)(UpDownArrows*),
                    void (VelquinWndw::*down)(UpDownArrows*));
    void WireCanvas(PlanCanvas* canvas, void (VelquinWndw::*paint)(PlanCanvas*, QPainter&));
    void WireCourseListBox();
    void WireTotalsListBox();
    // The numeric fields' kinds and largest values, applied once the controls exist.
    void GuardNumericFields();

    // A press on a field that its lock keeps fixed: the course panel's hint line says why and how
    // to type it, and the focus leaves the field it was in, so that no typed key lands in a field
    // the user did not choose. False (nothing done) for any other field.
    bool ExplainLockedField(QLineEdit* field);
    // Names every input control for screen readers: by its label where it has one, else by a
    // name of its own (the lock buttons, the fields whose label is a symbol).
    void NameInputControls();

    // The biology panel's shared step: showing the acute or late side.
    void ShowSide(bool acute);

    // Runs a handler; a failure is shown as a message naming the handler.
    template <class F> auto Guarded(const char* handler, F&& run) -> decltype(run());

    // Built first: every control is wired through it while the window is constructed.
    FieldInput input_{this, "The plan window"};
    QWidget* content_ = nullptr;
    std::vector<QWidget*> controls_;
    QHash<QString, QWidget*> byName_;
    QHash<QString, std::function<bool()>> menuHandlers_;
};

template <class F> auto VelquinWndw::Guarded(const char* handler, F&& run) -> decltype(run()) {
    return input_.Guarded(handler, std::forward<F>(run));
}
