#pragma once

// The "Makeup" calculator: a fixed-size dialog, shown modal within the plan window, that proposes
// a course making up missed treatment. The user picks the reactions (acute or late), the plan
// course holding the intended regimen, the start date (in the date picker), the slot that
// receives the makeup and its number of fractions; every change recomputes the proposal
// (engine/MakeupCourse), with the intended course's time and tissue parameters that the makeup
// carries, and shows it in a warning colour when its dose per fraction strays from
// the intended one by more than the threshold. "Accept Proposed Makeup" installs the proposal
// into the receiving slot and has the plan window select and recompute it.
//
// The window edits no plan value until Accept, and never the tissue the plan window shows
// (gAcute): after OK or Cancel the plan window shows and edits what it did before. One instance,
// made by the window registry when first shown and hidden when it closes; each showing opens it
// again on the plan as it is then. Escape and every close other than Accept are Cancel.

#include "engine/MakeupCourse.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class DateTime;
class FieldInput;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RegimenClass;
class UpDownArrows;

class MakeupWndw : public QDialog {
    Q_OBJECT
public:
    explicit MakeupWndw(QWidget* parent = nullptr);
    ~MakeupWndw() override;

    // Installs the factory of AppWindow::Makeup.
    static void InstallFactory();

    // Controls.
    QPushButton* OKBtn() const { return OKBtn_; }
    QPushButton* CancelBtn() const { return CancelBtn_; }
    QPushButton* DefaultBtn() const { return DefaultBtn_; }
    QRadioButton* AcuteBtn() const { return AcuteBtn_; }
    QRadioButton* LateBtn() const { return LateBtn_; }
    QComboBox* IntendedCourseMenu() const { return IntendedCourseMenu_; }
    QLabel* IntendedCourseInfo() const { return IntendedCourseInfo_; }
    QLabel* IntendedBEDLabel() const { return IntendedBEDLabel_; }
    QLabel* DeliveredBEDLabel() const { return DeliveredBEDLabel_; }
    QLabel* MakeupBEDLabel() const { return MakeupBEDLabel_; }
    QLabel* IntendedBEDText() const { return IntendedBEDText_; }
    QLabel* DeliveredBEDText() const { return DeliveredBEDText_; }
    QLabel* MakeupBEDText() const { return MakeupBEDText_; }
    QComboBox* MakeupCourseMenu() const { return MakeupCourseMenu_; }
    QPushButton* ChooseDateButton() const { return ChooseDateButton_; }
    QFrame* SelectedDateRectangle() const { return SelectedDateRectangle_; }
    QLabel* SelectedDateLabel() const { return SelectedDateLabel_; }
    QLineEdit* NumFractions() const { return NumFractions_; }
    UpDownArrows* NumFracArrows() const { return NumFracArrows_; }
    QFrame* MakeupRectangle() const { return MakeupRectangle_; }
    QLabel* MakeupCourseInfo() const { return MakeupCourseInfo_; }
    QLineEdit* makeupThresholdField() const { return makeupThresholdField_; }
    QLabel* MakeupBiologyInfo() const { return MakeupBiologyInfo_; }

    // The choices and the last calculation.
    const MakeupChoices& Choices() const { return choices_; }
    const MakeupResult& Result() const { return result_; }

    // Where the date button's picker comes from; tests answer with a day instead of a dialog.
    // Given the date shown and the calling window, the chosen day in seconds since 1970.
    using DateChooser = std::function<double(double shown, QWidget* caller)>;
    static void SetDateChooser(DateChooser chooser);

    // Operations.
    void Init();
    void HandleIntendedChanged();
    void HandleReactionsChanged();
    void CalculateMakeup();
    void InstallMakeup();
    void UpdateBtns();
    void UpdateFields();
    void UpdateNF();
    void UpdateMakeupCourseMenu();
    void UpdateIntendedCourseMenu();
    void UpdateMakeupThreshold();
    void UpdateWindow();

    // Handlers.
    void OKBtn_Action();
    void CancelBtn_Action();
    void DefaultBtn_Action();
    void AcuteBtn_Action();
    void LateBtn_Action();
    void IntendedCourseMenu_Change();
    void MakeupCourseMenu_Change();
    void ChooseDateButton_Action();
    void NumFractions_TextChange();
    void NumFracArrows_Step(bool up);
    void makeupThresholdField_TextChange();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Dirty flags: set by the user's press or key on a control, consumed by its handler.
    bool acuteDirty = false;
    bool lateDirty = false;
    bool NFDirty = false;
    bool makeupCourseDirty = false;
    bool intendedCourseDirty = false;
    bool makeupThresholdDirty = false;

    void CreateControls();
    void OpenOnPlan();
    void WireControls();

    FieldInput* input_ = nullptr;
    MakeupChoices choices_;
    MakeupResult result_;
    bool typingThreshold_ = false;
    // Opened on the plan since it was last closed.
    bool opened_ = false;

    QPushButton* OKBtn_ = nullptr;
    QPushButton* CancelBtn_ = nullptr;
    QPushButton* DefaultBtn_ = nullptr;
    QPlainTextEdit* TextArea1_ = nullptr;
    QGroupBox* GroupBox1_ = nullptr;
    QRadioButton* AcuteBtn_ = nullptr;
    QRadioButton* LateBtn_ = nullptr;
    QGroupBox* GroupBox2_ = nullptr;
    QComboBox* IntendedCourseMenu_ = nullptr;
    QLabel* IntendedCourseInfo_ = nullptr;
    QLabel* IntendedBEDLabel_ = nullptr;
    QLabel* DeliveredBEDLabel_ = nullptr;
    QLabel* MakeupBEDLabel_ = nullptr;
    QLabel* IntendedBEDText_ = nullptr;
    QLabel* DeliveredBEDText_ = nullptr;
    QLabel* MakeupBEDText_ = nullptr;
    QGroupBox* GroupBox3_ = nullptr;
    QComboBox* MakeupCourseMenu_ = nullptr;
    QGroupBox* GroupBox4_ = nullptr;
    QPushButton* ChooseDateButton_ = nullptr;
    QFrame* SelectedDateRectangle_ = nullptr;
    QLabel* SelectedDateLabel_ = nullptr;
    QGroupBox* GroupBox5_ = nullptr;
    QLineEdit* NumFractions_ = nullptr;
    UpDownArrows* NumFracArrows_ = nullptr;
    QGroupBox* GroupBox6_ = nullptr;
    QFrame* MakeupRectangle_ = nullptr;
    QLabel* MakeupCourseInfo_ = nullptr;
    QGroupBox* GroupBox7_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLineEdit* makeupThresholdField_ = nullptr;
    QGroupBox* GroupBox8_ = nullptr;
    QLabel* MakeupBiologyInfo_ = nullptr;
};

// The start date as the window shows it: the locale's abbreviated month, the day and the year.
QString MakeupDateText(double secondsFrom1970);
// What the date picker says of a day for the makeup of course, after its date: the clinic's
// closed day by its name, the plan's skip day, a day the course does not treat on.
QString MakeupDayWords(const RegimenClass& course, const DateTime& day);
