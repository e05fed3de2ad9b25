#pragma once

// "Plot Settings": the modal dialog of the graph window that edits, in place, the program-wide
// settings the ten graphs read each time they draw (curves shown, axes, grids, survival-curve
// components, the plan's alpha, alpha/beta, DT and k, sixteen stored iso-effect curves, the
// background picture, colours and line styles). Every accepted edit is written into its setting
// at once and the graph redraws behind the dialog; alpha, alpha/beta, DT and k also recompute
// the plan. OK closes; Cancel first writes back the settings copied at opening (the plan's
// radiobiology whole) and leaves every other edit in force; Defaults resets ten axis and curve
// settings and keeps the dialog open.
//
// The dialog is built from the tables of graphs/PlotSettingsTables.h: one layout row per
// control, one descriptor per numeric field. A new instance is made for each opening (the graph
// window's "Settings..."), shown application-modal and destroyed when it closes. Its controls
// are registered under their layout rows' names (`Control`, `Controls`).
#include "graphs/PlotSettingsTables.h"
#include "kit/FieldInput.h"
#include "kit/NamedControls.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <map>
#include <string>
#include <vector>

class QLineEdit;

class PlotSettingsWndw : public QDialog, public NamedControls {
    Q_OBJECT
public:
    static constexpr int kWidth = 801;
    static constexpr int kHeight = 661;

    explicit PlotSettingsWndw(QWidget* parent = nullptr);
    ~PlotSettingsWndw() override;

    // The open dialog, or nullptr: at most one exists at a time.
    static PlotSettingsWndw* Current();

    // The dirty flag of that name ("HiBEDDirty", "BEDHeavyDirty[3]").
    bool Dirty(const std::string& flag) const;
    const plotsettings::SavedSettings& Saved() const { return saved_; }

    // Opening: Init, PushSettings, UpdateAll.
    void Event_Open();
    void Init();
    void PushSettings();
    // Writes the copies back; refreshes the plan when its radiobiology changed.
    void PopSettings();
    void UpdateAll();
    void UpdateBtns();
    // Writes a field's setting into it through its mask.
    void UpdateField(int index);
    void UpdateField(const char* name) { UpdateField(plotsettings::FieldIndex(name)); }
    void UpdateGamma();
    void UpdateDTState();
    void UpdateXaxisLabel();
    void UpdateColors();
    void ResetColors();
    void SetAllBlack();
    void UpdateDataIndexEnableCheckBox();
    // Stores the current radiobiology and looks into the selected stored curve; false (with a
    // message) when the values make no curve.
    bool SavePlotData();
    // Puts the selected stored curve back into force; false (with a message) for a slot that
    // holds no usable parameters.
    bool RecoverPlotData();
    void InitBkgPicture();
    // Repaints the dialog at once.
    void UpdateWindow();

    // Handlers, by control (index into the tables).
    void Field_TextChange(int index);
    // The field lost the focus: a value its domain refuses gives way to the setting, with a beep.
    void Field_Left(int index);
    void Arrows_Step(int index, bool up, bool control);
    void CheckBox_Action(int index);
    void Radio_Action(int index);
    void DataIndexMenu_Change();
    void Swatch_MouseDown(int index);
    void DataIndexCopy_Action();
    void DataIndexRecover_Action();
    void DataIndexReset_Action();
    void DataButton_Action();
    void PictureButton_Action();
    void InitPictureBtn_Action();
    void PictureSaveSettings_Action();
    void PictureLoadSettings_Action();
    void OKButton_Action();
    void CancelButton_Action();
    void DefaultButton_Action();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // The window manager's close, like Escape, is Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void WireControls();
    QLineEdit* FieldAt(int index) const;
    bool& Flag(const char* name);
    void Apply(int index, double value, QuantityInput input);

    FieldInput input_{this, "The graph settings dialog"};
    // Node-based, so that the addresses FieldInput holds stay valid.
    std::map<std::string, bool> flags_;
    plotsettings::SavedSettings saved_;
    // Line edits by field index.
    QHash<const QObject*, int> fieldOf_;
    bool closing_ = false;
};
