#pragma once

// The "Equivalent Single Course (ESC)" window: the calculator that designs one course of a
// chosen modality whose BED (or TDF) equals the plan's total or a typed target. The course is
// the program-wide gESCCourse; the model solves it (engine/EquivalentCourse.h) after every change
// of the plan whether or not this window exists, and after each of the window's own edits. The
// window writes the user's edits into the course, shows the solved course, offers the preset
// courses and a menu of course titles, copies the course to the course clipboard and draws the
// printed ESC page. One instance at a time, reached through the window registry; Hide keeps it,
// the close box ends it. Its controls are made from its layout table and reached by their names
// (NamedControls' Control), the object names the table gives.

#include "engine/ClinicalQuantities.h"
#include "hub/EscView.h"
#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "kit/FieldInput.h"
#include "kit/KeptText.h"
#include "kit/NamedControls.h"
#include "preview/PrintableWindow.h"

#include <QColor>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <span>

class QAction;
class QLineEdit;
class QMenu;
class QPainter;

// The window's layout table, one row per control in creation order (ESCWndwLayout.cpp).
std::span<const controls::Row> ESCWndwLayout();

class ESCWndw : public QMainWindow,
                public EscView,
                public PrintableWindow,
                public MenuHandler,
                public OpenEventHandler,
                public NamedControls {
    Q_OBJECT
public:
    // Content size below the menu bar; the window takes no other.
    static constexpr int kContentWidth = 466;
    static constexpr int kContentHeight = 680;

    ESCWndw();
    static void InstallFactory();
    // Whether the result display's last paint laid out a line anew, to measure or to draw it
    // (for tests).
    bool ResultLaidOutAgain() const;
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

    // --- Single refreshes of what UpdateAlt shows
    void UpdateAltDpF();
    void UpdateAltDays();
    void UpdateAltThalf();
    void UpdateAltPC();
    void EnablePC();

    // The preset the course was last set from, by menu name; "none" when it follows none.
    QString gPresetName;

    // Whether a control's input is still armed as the user's edit: false once the events of an
    // input are handled, so that no later write from the program is taken for an edit.
    bool InputArmed() const;

    // A title chosen from the title arrow's menu; applied only while a press on the arrow
    // armed it.
    bool AltTitlePopupArrow_ContextualMenuAction(QAction* item);

    // The parameter editor of "Repopulation Settings...": shown modal within this window and
    // returning once closed. Tests replace it; an empty runner restores the editor.
    using BiologyRunner = std::function<void(QWidget* parent)>;
    static void SetBiologyRunner(BiologyRunner runner);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The result display's heading, result and note, kept laid out between its paints.
    std::array<KeptText, 3> resultTexts_;
    // The same lines as measured for their places, in the font's own resolution: kept apart
    // from those drawn on the canvas, so that neither is laid out again while its text stays.
    std::array<KeptText, 3> resultMeasures_;

    // The dirty flags: set by the user's action on a control (FieldInput::Marks, MarksKey),
    // consumed by its handler within that same action.
    struct Armed {
        bool bid = false;
        bool courseType = false;
        bool isotope = false;
        bool matchTR = false;
        bool numFractions = false;
        bool presetMenu = false;
        bool rbe = false;
        bool targetBED = false;
        bool time = false;
        bool title = false;
        bool titleMenu = false;
        bool txDaysPerWk = false;
        bool startDay = false;
        bool doseRxPct = false;
        bool doseTxPct = false;
    };

    bool _EditCopyCourse_Action();
    void Init();
    void UpdateAltNF();
    void UpdateAltTime();
    void UpdateAltRBE();
    void UpdateAltTargetBED();
    void UpdateAltDoseRxPct();
    void UpdateAltDoseTxPct();
    void UpdateAltDoseRate();
    void UpdateAltMatchTR();
    void UpdateAltStartDay();
    void EnableAltNumF(bool fractions, bool bid);
    void EnableAltDpF(bool show);
    void EnableAltTargetBED();
    void SetPresetName(const QString& name);
    void GetPresetData();
    void InvalidatePreset();
    // Draws the result lines on the result canvas (or any painter of its size).
    void UpdateAlt2(QPainter& g);
    // What the result display shows of the equivalent course now, and that in one text with
    // the fonts and size it is drawn in (the canvas's look).
    struct ResultLines {
        QString heading;
        QString result;
        QString subscript;
        QColor resultColor;
    };
    static ResultLines ResultDisplayLines();
    QString ResultLook();

    // --- Handlers
    bool AltTitlePopupArrow_ConstructContextualMenu(QMenu& menu);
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

    void Layout();
    void CreateControls();
    void WireControls();
    // A numeric field's text change: text that is no number (a whole one where integer) or that
    // bounds refuse beeps (and, with restore, shows the course's value again); accepted text
    // under an armed flag is stored and the course re-solved.
    void NumericTextChange(QLineEdit* field, bool& flag, bool integer, const QuantityBounds& bounds,
                           const std::function<void()>& restore,
                           const std::function<void(double)>& store, bool invalidates,
                           int switchOff);
    // An arrow step: the new value, clamped on the side of the step, rewritten into the field
    // with its flag armed so that the field's own handler applies it.
    void ArrowStep(bool up, double step, double bigStep, double low, double high, double value,
                   bool& flag, QLineEdit* field, const std::function<void(double)>& write);
    // One click of a prescription quantity's arrows: the course's value stepped within this
    // window's bounds and stored by the quantity's rule (ApplyPrescriptionEdit), then
    // CourseEdited with every field shown anew.
    void StepPrescription(Quantity quantity, bool up, bool invalidates);
    // The end of every edit of the course: the preset given up (invalidates), the course solved,
    // its fields shown anew but for the one being typed in (switchOff, an UpdateAlt switch), the
    // change hub told (EquivalentCourseChangedIn), this window redrawn.
    void CourseEdited(bool invalidates, int switchOff = -1);
    void Solve();
    void RefreshAll(int switchOff = -1);
    // A new course title, typed or chosen: stored, the preset dropped, the change hub told.
    void ApplyTitle(const QString& title);

    FieldInput input_;
    QWidget* content_ = nullptr;
    // Which preset each row of AltPresetMenu installs (row 0 "none": -1).
    std::vector<int> presetOfRow_;

    // The preset of gPresetName's row (an index into gPresets), so that two presets of one
    // menu name each install themselves; -1 for none.
    int presetIndex = -1;
    Armed armed_;
};
