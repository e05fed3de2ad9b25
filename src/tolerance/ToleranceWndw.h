#pragma once

// The "Tolerance Doses" window: the normal-tissue tolerance table with its six tolerance doses per
// organ in cGy or as BED, the chosen entry's parameters, the NTCP estimate of the active course
// against the chosen dose, saving the table and turning the active course into a tolerance
// course. Everything it edits is program-wide state (gToleranceItems, gToleranceIndex,
// gToleranceColumn, gToleranceDpF, gToleranceBED, gXAxisBED), so a window made later opens on the
// same choice. OK asks before it replaces a course that holds fractions or the plan's late
// tissue; Cancel puts back the table's values as they were when the window opened. One instance
// at a time, reached through the window registry; closing ends it.

#include "app/FieldInput.h"
#include "app/OpenEventHandler.h"
#include "engine/ToleranceClass.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class PlanCanvas;
class UpDownArrows;
struct NTCPEstimate;
struct TissueBounds;

class ToleranceWndw : public QDialog, public OpenEventHandler {
    Q_OBJECT
public:
    explicit ToleranceWndw(QWidget* parent = nullptr);

    static void InstallFactory();
    // The single instance, created (hidden, opening sequence run) when none exists.
    static ToleranceWndw* Instance();

    // Where "Save as..." asks for a file: given the folder and the suggested name, the chosen
    // path or an empty text for Cancel. Tests replace it; an empty chooser restores the dialog.
    using SaveFileChooser = std::function<QString(const QString& folder, const QString& name)>;
    static void SetSaveFileChooser(SaveFileChooser chooser);

    void Open() override; // Event_Open

    // Controls.
    QGroupBox* GroupBox1() const { return groupBox1_; }
    QLineEdit* TDDpF() const { return TDDpF_; }
    UpDownArrows* TDNumFArrows() const { return TDNumFArrows_; }
    UpDownArrows* AlphaBetaArrows() const { return AlphaBetaArrows_; }
    QLineEdit* abRatio() const { return abRatio_; }
    UpDownArrows* DTArrows() const { return DTArrows_; }
    QLineEdit* DT() const { return DT_; }
    PlanCanvas* AlphaBetaCanvas() const { return AlphaBetaCanvas_; }
    PlanCanvas* DTCanvas() const { return DTCanvas_; }
    UpDownArrows* lateRepairArrows() const { return lateRepairArrows_; }
    QLineEdit* lateRepair() const { return lateRepair_; }
    UpDownArrows* AlphaArrows() const { return AlphaArrows_; }
    QLineEdit* alpha() const { return alpha_; }
    QToolButton* GraphBtn() const { return GraphBtn_; }
    QCheckBox* XBEDCheckBox() const { return XBEDCheckBox_; }
    QPushButton* OKButton() const { return OKButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QTableWidget* ToleranceList() const { return ToleranceList_; }
    QLabel* Label5_5() const { return Label5_5_; }
    QLabel* Label50_5() const { return Label50_5_; }
    QLabel* NTCP() const { return NTCP_; }
    QTableWidget* NTCPList() const { return NTCPList_; }
    QCheckBox* BEDCheckBox() const { return BEDCheckBox_; }
    QLabel* Selection() const { return Selection_; }
    QPushButton* SaveButton() const { return SaveButton_; }

    // Background of a tolerance list cell and an NTCP list cell.
    static QColor ToleranceCellColor(int row, int column, int chosenColumn);
    static QColor NTCPCellColor(int row);
    // Numeric comparison of two cell texts: 1, -1 or 0 (the numbers at their starts, 0 when none).
    static int CompareCellNumbers(const QString& a, const QString& b);

    // The window's operations.
    void InitToleranceList();
    void Init();
    void UpdateTDDpF();
    void UpdateSelection();
    // Makes the active course the tolerance course of the chosen dose and recomputes the plan.
    // False, with nothing changed, when the chosen dose gives less than one whole fraction.
    bool UpdateCourse();
    void SetTDColumn(int column);
    void ValidateTDColumn();
    void UpdateNTCP();
    void InitNTCPList();
    void UpdateBtns();
    void UpdateLabels();
    void UpdateAlpha();
    void UpdateAB();
    void UpdateDT();
    void DoSaveToleranceFile(const QString& defaultName);
    void UpdateLateRepair();
    void UpdateToleranceList(int index);
    void UpdateToleranceListAlpha();

    // The list row that shows table entry index, or -1.
    int RowOfEntry(int index) const;

    // Handlers.
    void TDDpF_TextChange();
    void abRatio_TextChange();
    void DT_TextChange();
    void lateRepair_TextChange();
    void alpha_TextChange();
    void TDNumFArrows_Step(bool up);
    void AlphaBetaArrows_Step(bool up);
    void DTArrows_Step(bool up);
    void lateRepairArrows_Step(bool up);
    void AlphaArrows_Step(bool up);
    void ToleranceList_CellClick(int row, int column);
    void ToleranceList_HeaderPressed(int column);
    void ToleranceList_Change();
    void BEDCheckBox_Action();
    void XBEDCheckBox_Action();
    void GraphBtn_Action();
    void OKButton_Action();
    void CancelButton_Action();
    void SaveButton_Action();

public slots:
    void reject() override;
    void done(int result) override;

private:
    void CreateControls();
    // One entry field's text change: parse, store into the chosen entry, refresh.
    // bounds, for the values OK writes into the plan's tissue: what the plan refuses is refused.
    void EntryTextChange(QLineEdit* field, const std::function<void(double)>& store,
                         const std::function<void()>& writer, const TissueBounds* bounds = nullptr);
    void EntryStep(bool up, double step, double bigStep, const std::function<double*()>& value,
                   const std::function<void()>& writer, const std::function<void()>& textChange,
                   double lower = 0, double upper = 100);
    // Asks before OK replaces a course that holds fractions or the plan's late tissue; true to
    // go on.
    bool MayReplacePlanValues();
    void ShowEstimate(const NTCPEstimate* estimate);
    void RedrawNTCPGraph();
    void RepaintToleranceList();

    // Built first: the controls are wired through it while the window is constructed.
    FieldInput input_{this, "The tolerance window"};
    QGroupBox* groupBox1_ = nullptr;
    QLineEdit* TDDpF_ = nullptr;
    QLabel* CourseNumFLabel_ = nullptr;
    QLabel* StaticText1_ = nullptr;
    UpDownArrows* TDNumFArrows_ = nullptr;
    UpDownArrows* AlphaBetaArrows_ = nullptr;
    QLineEdit* abRatio_ = nullptr;
    UpDownArrows* DTArrows_ = nullptr;
    QLineEdit* DT_ = nullptr;
    PlanCanvas* AlphaBetaCanvas_ = nullptr;
    PlanCanvas* DTCanvas_ = nullptr;
    UpDownArrows* lateRepairArrows_ = nullptr;
    QLineEdit* lateRepair_ = nullptr;
    QLabel* CourseNumFLabel11_ = nullptr;
    UpDownArrows* AlphaArrows_ = nullptr;
    QLineEdit* alpha_ = nullptr;
    QLabel* CourseNumFLabel1_ = nullptr;
    QToolButton* GraphBtn_ = nullptr;
    QCheckBox* XBEDCheckBox_ = nullptr;
    QPushButton* OKButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QTableWidget* ToleranceList_ = nullptr;
    QLabel* Label5_5_ = nullptr;
    QLabel* Label50_5_ = nullptr;
    QLabel* StaticText5_ = nullptr;
    QLabel* NTCP_ = nullptr;
    QTableWidget* NTCPList_ = nullptr;
    QLabel* StaticText6_ = nullptr;
    QCheckBox* BEDCheckBox_ = nullptr;
    QLabel* Selection_ = nullptr;
    QPushButton* SaveButton_ = nullptr;

    // The table as it was when the window opened: Cancel puts it back.
    std::optional<std::vector<ToleranceClass>> openedItems_;
};
