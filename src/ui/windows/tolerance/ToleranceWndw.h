#pragma once

// The "Tolerance Doses" window: the normal-tissue tolerance table with its six tolerance doses per
// organ in cGy or as BED, the chosen entry's parameters, the NTCP estimate of the active course
// against the chosen dose, saving the table and turning the active course into a tolerance
// course. Everything it edits is program-wide state (gToleranceItems, gToleranceIndex,
// gToleranceColumn, gToleranceDpF, gToleranceBED, gGraph.xAxisBED), so a window made later opens on
// the same choice. OK asks before it replaces a course that holds fractions or the plan's late
// tissue; Cancel puts back the table's values as they were when the window opened. One instance
// at a time, reached through the window registry; closing ends it.

#include "engine/ClinicalQuantities.h"
#include "hub/OpenEventHandler.h"
#include "kit/FieldInput.h"
#include "kit/NamedControls.h"
#include "state/ToleranceClass.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QLineEdit;
class QTableWidget;
struct NTCPEstimate;

class ToleranceWndw : public QDialog, public NamedControls, public OpenEventHandler {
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

    // The window's controls, one row each in creation order (tolerance/ToleranceWndwLayout.cpp),
    // reached by their names: the lists "ToleranceList" and "NTCPList", the fields "TDDpF",
    // "abRatio", "DT", "lateRepair" and "alpha" with their arrows, the check boxes
    // "BEDCheckBox" and "XBEDCheckBox", "GraphBtn", "OKButton", "CancelButton", "SaveButton",
    // and the labels "Selection", "NTCP", "Label5_5" and "Label50_5" that show the state.
    static std::span<const controls::Row> LayoutRows();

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
    void ShowEntryValue(QLineEdit* field, const QString& text);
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
    // Makes a custom row's control: the two lists, the symbol canvases, the graph button and
    // the fields' arrows.
    static QWidget* MakeControl(const controls::Row& row, QWidget* parent);
    // One entry field's text change: parse, store into the chosen entry, refresh.
    // bounds, for the values OK writes into the plan's tissue: what the plan refuses is refused.
    void EntryTextChange(QLineEdit* field, const std::function<void(double)>& store,
                         const std::function<void()>& writer,
                         const QuantityBounds* bounds = nullptr);
    // An arrow of an entry field: the quantity's step in this window, within its arrow ends.
    void EntryStep(bool up, Quantity quantity, const std::function<double*()>& value,
                   const std::function<void()>& writer, const std::function<void()>& textChange);
    // Asks before OK replaces a course that holds fractions or the plan's late tissue; true to
    // go on.
    bool MayReplacePlanValues();
    void ShowEstimate(const NTCPEstimate* estimate);
    void RedrawNTCPGraph();
    void RepaintToleranceList();

    // Built first: the controls are wired through it while the window is constructed.
    FieldInput input_{this, "The tolerance window"};
    // The controls the handlers read most, taken once from the registry.
    QLineEdit* TDDpF_ = nullptr;
    QLineEdit* abRatio_ = nullptr;
    QLineEdit* DT_ = nullptr;
    QLineEdit* lateRepair_ = nullptr;
    QLineEdit* alpha_ = nullptr;
    QTableWidget* ToleranceList_ = nullptr;
    QTableWidget* NTCPList_ = nullptr;

    // The table as it was when the window opened: Cancel puts it back.
    std::optional<std::vector<ToleranceClass>> openedItems_;
};
