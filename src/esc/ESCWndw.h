#pragma once

// The "Equivalent Single Course (ESC)" window: the calculator that designs one course of a
// chosen modality whose BED (or TDF) equals the plan's total or a typed target. The course is
// the program-wide gESCCourse; the model solves it (engine/EquivalentCourse.h) after every change
// of the plan whether or not this window exists, and after each of the window's own edits. The
// window writes the user's edits into the course, shows the solved course, offers the preset
// courses and a menu of course titles, copies the course to the course clipboard and draws the
// printed ESC page. One instance at a time, reached through the window registry; Hide keeps it,
// the close box ends it.

#include "app/EscView.h"
#include "app/FieldInput.h"
#include "app/MenuHandler.h"
#include "app/OpenEventHandler.h"
#include "preview/PrintableWindow.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QToolButton;
class PlanCanvas;
class PopupArrow;
class PresetClass;
class UpDownArrows;

class ESCWndw : public QMainWindow,
                public EscView,
                public PrintableWindow,
                public MenuHandler,
                public OpenEventHandler {
    Q_OBJECT
public:
    // Content size below the menu bar; the window takes no other.
    static constexpr int kContentWidth = 466;
    static constexpr int kContentHeight = 680;

    ESCWndw();
    static void InstallFactory();
    // The single instance, created hidden (and opened) when none exists.
    static ESCWndw* Instance();

    // --- EscView
    void UpdateAltPresetMenu() override;
    void UpdateAltCourseBtns() override;
    void UpdateAlt(bool refreshNF, bool refreshTime, bool refreshRBE, bool refreshTarget,
                   bool refreshRxPct, bool refreshTxPct) override;
    void PlanReplaced() override;
    void ShowFractionCountApplied() override;
    // The equivalent course's number of fractions (bounded like a typed count) under the
    // course's rules (ApplyFractionCount, engine/CourseRules.h), solved and shown as one edit.
    void ApplyFractionCount(int numFractions);

    // --- PrintableWindow: the one-page ESC document.
    void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                  int64_t pages) override;

    // --- MenuHandler: "EditCopyCourse".
    bool HandleMenuItem(const QString& itemName) override;

    // --- Window events
    void Open() override; // Event_Open
    bool _EditCopyCourse_Action();

    // --- The window's operations
    void Init();
    void UpdateAltNF();
    void UpdateAltTime();
    void UpdateAltRBE();
    void UpdateAltTargetBED();
    void UpdateAltDoseRxPct();
    void UpdateAltDoseTxPct();
    void UpdateAltThalf();
    void UpdateAltDpF();
    void UpdateAltDoseRate();
    void UpdateAltDays();
    void UpdateAltMatchTR();
    void UpdateAltStartDay();
    void UpdateAltPC();
    void EnablePC();
    void EnableAltNumF(bool fractions, bool bid);
    void EnableAltDpF(bool show);
    void EnableAltTargetBED();
    void SetPresetName(const QString& name);
    void GetPresetData();
    void InvalidatePreset();
    void HandleESCChanged();
    void AltUpdateCalendarCourse();
    // Draws the result lines on the result canvas (or any painter of its size).
    void UpdateAlt2(QPainter& g);

    // The preset the course was last set from, by menu name; "none" when it follows none.
    QString gPresetName;
    // The preset of that row (an index into gPresets), so that two presets of one menu name
    // each install themselves; -1 for none.
    int presetIndex = -1;

    // Dirty flags: set by the user's action on a control, consumed by its handler within that
    // same action.
    bool altBIDDirty = false;
    bool altCourseTypeDirty = false;
    bool altIsotopeDirty = false;
    bool altMatchTRDirty = false;
    bool altNFDirty = false;
    bool altPresetMenuDirty = false;
    bool altRBEDirty = false;
    bool altTargetBEDDirty = false;
    bool altTimeDirty = false;
    bool altTitleDirty = false;
    bool altTitleDisclosureDirty = false;
    bool altTxDaysPerWkDirty = false;
    bool altStartDirty = false;
    bool altDoseRxPctDirty = false;
    bool altDoseTxPctDirty = false;

    // --- Controls, in creation order.
    QGroupBox* GroupBox2() const { return GroupBox2_; }
    QLabel* StaticText1() const { return StaticText1_; }
    PopupArrow* AltTitlePopupArrow() const { return AltTitlePopupArrow_; }
    QLabel* StaticText2() const { return StaticText2_; }
    QComboBox* AltPresetMenu() const { return AltPresetMenu_; }
    QLabel* AltDaysText() const { return AltDaysText_; }
    QLabel* AltNumFLabel() const { return AltNumFLabel_; }
    QLabel* StaticText3() const { return StaticText3_; }
    QLabel* AltTotalDose() const { return AltTotalDose_; }
    QCheckBox* AltBIDCheckBox() const { return AltBIDCheckBox_; }
    QLabel* AltDpfLabel() const { return AltDpfLabel_; }
    QComboBox* AltCourseTypemenu() const { return AltCourseTypemenu_; }
    QLabel* AltDRLabel() const { return AltDRLabel_; }
    QLabel* AltTimeLabel() const { return AltTimeLabel_; }
    QLabel* StaticText5() const { return StaticText5_; }
    QLabel* AltDoseRate() const { return AltDoseRate_; }
    QComboBox* AltIsotopeMenu() const { return AltIsotopeMenu_; }
    QLabel* StaticText6() const { return StaticText6_; }
    QLabel* AltRBELabel() const { return AltRBELabel_; }
    QComboBox* AltTxDaysPerWkMenu() const { return AltTxDaysPerWkMenu_; }
    QLabel* AltTxDaysLabel() const { return AltTxDaysLabel_; }
    QCheckBox* AltMatchTRCheckBox() const { return AltMatchTRCheckBox_; }
    QLabel* TargetLabel() const { return TargetLabel_; }
    QLabel* AltThalfText() const { return AltThalfText_; }
    QGroupBox* GroupBox1() const { return GroupBox1_; }
    QLabel* AltDosePerFraction() const { return AltDosePerFraction_; }
    QLabel* AltDpF2Label() const { return AltDpF2Label_; }
    QLineEdit* AltTargetBED() const { return AltTargetBED_; }
    QLineEdit* AltTitle() const { return AltTitle_; }
    QLineEdit* AltNumFractions() const { return AltNumFractions_; }
    QLineEdit* AltTime() const { return AltTime_; }
    QLineEdit* AltRBE() const { return AltRBE_; }
    QLabel* StaticText8() const { return StaticText8_; }
    QLabel* AltPCLabel() const { return AltPCLabel_; }
    QLabel* AltPC() const { return AltPC_; }
    QCheckBox* AltStartDayCheckBox() const { return AltStartDayCheckBox_; }
    QPushButton* AltBiologyBtn() const { return AltBiologyBtn_; }
    UpDownArrows* AltNumFracArrows() const { return AltNumFracArrows_; }
    UpDownArrows* AltTimeArrows() const { return AltTimeArrows_; }
    UpDownArrows* AltRBEArrows() const { return AltRBEArrows_; }
    UpDownArrows* AltTargetBEDArrows() const { return AltTargetBEDArrows_; }
    QLabel* AltTxPctLabel1() const { return AltTxPctLabel1_; }
    UpDownArrows* AltDoseTxPctArrows() const { return AltDoseTxPctArrows_; }
    QLineEdit* AltDoseTxPct() const { return AltDoseTxPct_; }
    QLabel* AltTxPctLabel() const { return AltTxPctLabel_; }
    UpDownArrows* AltDoseRxPctArrows() const { return AltDoseRxPctArrows_; }
    QLineEdit* AltDoseRxPct() const { return AltDoseRxPct_; }
    QLabel* AltRxPctLabel() const { return AltRxPctLabel_; }
    QPushButton* PrintBtn() const { return PrintBtn_; }
    QToolButton* VelquinWndwBtn() const { return VelquinWndwBtn_; }
    QPushButton* OKButton() const { return OKButton_; }
    QToolButton* PreviewBtn() const { return PreviewBtn_; }
    PlanCanvas* AltBEDCanvas() const { return AltBEDCanvas_; }

    // --- Handlers
    bool AltTitlePopupArrow_ConstructContextualMenu(QMenu& menu);
    bool AltTitlePopupArrow_ContextualMenuAction(QAction* item);
    void AltPresetMenu_Change();
    void AltTargetBED_TextChange();
    void AltTitle_TextChange();
    void AltNumFractions_TextChange();
    void AltTime_TextChange();
    void AltRBE_TextChange();
    void AltDoseTxPct_TextChange();
    void AltDoseRxPct_TextChange();
    void AltCourseTypemenu_Change();
    void AltIsotopeMenu_Change();
    void AltTxDaysPerWkMenu_Change();
    void AltBIDCheckBox_Action();
    void AltMatchTRCheckBox_Action();
    void AltStartDayCheckBox_Action();
    void AltBiologyBtn_Action();
    void AltNumFracArrows_Step(bool up);
    void AltTimeArrows_Step(bool up);
    void AltRBEArrows_Step(bool up);
    void AltTargetBEDArrows_Step(bool up);
    void AltDoseTxPctArrows_Step(bool up);
    void AltDoseRxPctArrows_Step(bool up);
    void PrintBtn_Action();
    void VelquinWndwBtn_Action();
    void OKButton_Action();
    void PreviewBtn_Action();

    // The parameter editor of "Repopulation Settings...": shown modal within this window and
    // returning once closed. Tests replace it; an empty runner restores the editor.
    using BiologyRunner = std::function<void(QWidget* parent)>;
    static void SetBiologyRunner(BiologyRunner runner);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void WireControls();
    // A numeric field's text change: refused text beeps (and, with restore, shows the course's
    // value again); accepted text under an armed flag is stored and the course re-solved.
    void NumericTextChange(QLineEdit* field, bool& flag, bool integer, bool refuseZero,
                           const std::function<void()>& restore,
                           const std::function<void(double)>& store, bool invalidates,
                           int switchOff);
    // An arrow step: the new value, clamped on the side of the step, rewritten into the field
    // with its flag armed so that the field's own handler applies it.
    void ArrowStep(bool up, double step, double bigStep, double low, double high, double value,
                   bool& flag, QLineEdit* field, const std::function<void(double)>& write);
    void Solve();
    void RefreshAll(int switchOff = -1);
    // A new course title, typed or chosen: stored, the preset dropped, the preview refreshed.
    void ApplyTitle(const QString& title);

    FieldInput input_;
    QWidget* content_ = nullptr;
    // Which preset each row of AltPresetMenu installs (row 0 "none": -1).
    std::vector<int> presetOfRow_;

    QGroupBox* GroupBox2_ = nullptr;
    QLabel* StaticText1_ = nullptr;
    PopupArrow* AltTitlePopupArrow_ = nullptr;
    QLabel* StaticText2_ = nullptr;
    QComboBox* AltPresetMenu_ = nullptr;
    QLabel* AltDaysText_ = nullptr;
    QLabel* AltNumFLabel_ = nullptr;
    QLabel* StaticText3_ = nullptr;
    QLabel* AltTotalDose_ = nullptr;
    QCheckBox* AltBIDCheckBox_ = nullptr;
    QLabel* AltDpfLabel_ = nullptr;
    QComboBox* AltCourseTypemenu_ = nullptr;
    QLabel* AltDRLabel_ = nullptr;
    QLabel* AltTimeLabel_ = nullptr;
    QLabel* StaticText5_ = nullptr;
    QLabel* AltDoseRate_ = nullptr;
    QComboBox* AltIsotopeMenu_ = nullptr;
    QLabel* StaticText6_ = nullptr;
    QLabel* AltRBELabel_ = nullptr;
    QComboBox* AltTxDaysPerWkMenu_ = nullptr;
    QLabel* AltTxDaysLabel_ = nullptr;
    QCheckBox* AltMatchTRCheckBox_ = nullptr;
    QLabel* TargetLabel_ = nullptr;
    QLabel* AltThalfText_ = nullptr;
    QGroupBox* GroupBox1_ = nullptr;
    QLabel* AltDosePerFraction_ = nullptr;
    QLabel* AltDpF2Label_ = nullptr;
    QLineEdit* AltTargetBED_ = nullptr;
    QLineEdit* AltTitle_ = nullptr;
    QLineEdit* AltNumFractions_ = nullptr;
    QLineEdit* AltTime_ = nullptr;
    QLineEdit* AltRBE_ = nullptr;
    QLabel* StaticText8_ = nullptr;
    QLabel* AltPCLabel_ = nullptr;
    QLabel* AltPC_ = nullptr;
    QCheckBox* AltStartDayCheckBox_ = nullptr;
    QPushButton* AltBiologyBtn_ = nullptr;
    UpDownArrows* AltNumFracArrows_ = nullptr;
    UpDownArrows* AltTimeArrows_ = nullptr;
    UpDownArrows* AltRBEArrows_ = nullptr;
    UpDownArrows* AltTargetBEDArrows_ = nullptr;
    QLabel* AltTxPctLabel1_ = nullptr;
    UpDownArrows* AltDoseTxPctArrows_ = nullptr;
    QLineEdit* AltDoseTxPct_ = nullptr;
    QLabel* AltTxPctLabel_ = nullptr;
    UpDownArrows* AltDoseRxPctArrows_ = nullptr;
    QLineEdit* AltDoseRxPct_ = nullptr;
    QLabel* AltRxPctLabel_ = nullptr;
    QPushButton* PrintBtn_ = nullptr;
    QToolButton* VelquinWndwBtn_ = nullptr;
    QPushButton* OKButton_ = nullptr;
    QToolButton* PreviewBtn_ = nullptr;
    PlanCanvas* AltBEDCanvas_ = nullptr;
};
