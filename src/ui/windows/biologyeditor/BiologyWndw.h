#pragma once

// The "LQ and TDF Parameters" editor of one course's tissue and time parameters (alpha, Tpot,
// T 1/2, k and Tk, the rest between brachytherapy fractions, late repair, Tx-1 and the two TDF
// exponents) and of the DTk factor of the tissue the plan window shows. Every edit goes straight
// into the bound course; Cancel puts back the nine values taken when the editor opened. Two
// classes share the one layout and behaviour: BiologyWndw edits the plan course handed over in
// gBiologyCourse, AltBiologyWndw the equivalent single course. One instance of each at a time;
// closing ends it.

#include "base/Color.h"
#include "hub/OpenEventHandler.h"
#include "kit/FieldInput.h"
#include "kit/NamedControls.h"

#include <QDialog>
#include <QPointer>

#include <span>

class QCheckBox;
class QLineEdit;
class RegimenClass;

// What Copy to All Courses says it did, in the editor's own words for the fields. DTk is the
// tissue's, one value for every course, so there is nothing of it to copy.
inline constexpr const char* kCopiedToAllCoursesText =
    "These settings have been copied to the ESC course and all other IMR courses: Alpha, Tpot, "
    "T 1/2, k with its Auto box, Tk, Tx-1, Rest, Late repair with its Enable box, and the powers "
    "of d and T/N. Not copied: the title. DTk belongs to the tissue and holds for every course "
    "already.";

class BiologyEditor : public QDialog, public OpenEventHandler, public NamedControls {
    Q_OBJECT
public:
    // How the last showing of an editor ended, for its opener: whether the course or the plan's
    // tissue still differ from what they were when it opened (after OK always, after Cancel when
    // late repair, its box, Tx-1, DTk or a copy to all courses stayed).
    static bool LastCloseChangedPlan();

    void Open() override; // Event_Open: Init, PushBio, UpdateAll

    RegimenClass* Course() const { return pCourse; }

    // The editor's controls, one row each in the order they are made (BiologyWndwLayout.cpp):
    // the window and its tests reach a control by its row's name. Tab follows reading order.
    static std::span<const controls::Row> ControlRows();

    void Init();
    void ValidateCourse();
    void PushBio();
    void PopBio();
    void UpdateAll();
    void UpdateAlpha();
    void UpdateTpot();
    void UpdateThalf();
    void Updatek();
    void UpdateTk();
    void UpdateTx();
    void UpdateTgap();
    void UpdateLateRepair();
    void UpdateUseK();
    void UpdateUseLateRepair();
    void UpdateUseTminus1();
    void UpdateDTk();
    void UpdateTDFdPower();
    void UpdateTDFTNPower();

    void PushButton1_Action();
    void PushButton2_Action();
    void DefaultBtn_Action();
    void CopyToAllBtn_Action();
    virtual void CopyToAllCourses() = 0;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    explicit BiologyEditor(QWidget* parent);
    virtual RegimenClass* BoundCourse() const = 0;
    virtual Color FieldBackground() const = 0;
    virtual Color FieldText() const = 0;
    // Copies the copy set from the bound course into every plan course and the ESC course: the
    // fields kCopiedToAllCoursesText names.
    void CopyToOtherCourses();
    void showEvent(QShowEvent* event) override;

    RegimenClass* pCourse = nullptr;
    bool copiedToAll_ = false;

private:
    struct Snapshot {
        double Tpot = 0, Thalf = 0, k = 0, Tk = 0, Alpha = 0, Tgap = 0;
        bool useK = false;
        double TDFdPower = 0, TDFTNPower = 0;
    };
    // What Cancel does not put back, as it was at the opening.
    struct Lasting {
        double LateRepair = 0;
        bool useLateRepair = false, useTminus1 = false;
        double acuteDTk = 0, lateDTk = 0;
    };
    Lasting LastingNow() const;
    static Snapshot SnapshotOf(const RegimenClass& course);
    static void Restore(RegimenClass& course, const Snapshot& saved);

    void CreateControls();
    void NumberEdited(QLineEdit* field);
    void BoxClicked(QCheckBox* box);

    Snapshot save_;
    Lasting opened_;

    // Built before the controls, which are wired through it.
    FieldInput input_{this, "The biology editor"};
};

// The editor of the plan course handed over in gBiologyCourse.
class BiologyWndw : public BiologyEditor {
    Q_OBJECT
public:
    static BiologyWndw* Instance(); // created hidden, opened, when none exists
    static BiologyWndw* Existing();
    void CopyToAllCourses() override;

protected:
    RegimenClass* BoundCourse() const override;
    Color FieldBackground() const override;
    Color FieldText() const override;

private:
    explicit BiologyWndw(QWidget* parent = nullptr);
};

// The editor of the equivalent single course gESCCourse.
class AltBiologyWndw : public BiologyEditor {
    Q_OBJECT
public:
    static AltBiologyWndw* Instance();
    static AltBiologyWndw* Existing();
    void CopyToAllCourses() override;

protected:
    RegimenClass* BoundCourse() const override;
    Color FieldBackground() const override;
    Color FieldText() const override;

private:
    explicit AltBiologyWndw(QWidget* parent = nullptr);
};
