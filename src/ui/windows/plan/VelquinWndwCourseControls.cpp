// The course editor's other controls: the arrows of the numeric fields, the eight course
// buttons, the modality, radionuclide and treatment-week menus, the inclusion and simulation
// boxes, the standard course titles and the course clipboard.
#include "plan/VelquinWndw.h"

#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "kit/ControlKey.h"
#include "kit/CourseEditing.h"
#include "kit/ModelValues.h"
#include "kit/UpDownArrows.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace {

// The arrow's one edit: the flag is set while the new text is written, so that the field's own
// handler applies its rule; it is cleared afterwards also when the text did not change (at a
// bound), so it never outlives the click.
template <class Write> void WriteAsEdit(bool& flag, Write write) {
    flag = true;
    write();
    flag = false;
}

struct TitleGroup {
    const char* head;
    std::vector<const char*> items;
};

const std::vector<TitleGroup>& StandardTitles() {
    static const std::vector<TitleGroup> titles = {
        {"Course #",
         {"Course #1", "Course #2", "Course #3", "Course #4", "Course #5", "Course #6", "Course #7",
          "Course #8"}},
        {"External Beam",
         {"Primary", "3D Conformal", "Arc", "Cone Down", "Electron", "EBRT", "IGRT", "IMRT",
          "Proton"}},
        {"Boosts",
         {"Boost 1", "Boost 2", "Concomitant Boost", "CyberKnife Boost", "Electron Boost",
          "IMRT Boost"}},
        {"Radiosurgery", {"Radiosurgery", "CyberKnife", "GammaKnife", "BrainLab"}},
        {"Brachytherapy", {"HDR", "LDR", "Mammosite", "Permanent Implant"}},
        {"Planning", {"Simulation", "CT", "MR", "PET"}},
        {"Misc", {"Hyperfractionation"}},
    };
    return titles;
}

} // namespace

bool VelquinWndw::ControlKeyDown() {
    return ControlKeyHeld();
}

void VelquinWndw::SetControlKeyProbeForTests(std::function<bool()> probe) {
    SetControlKeyProbe(std::move(probe));
}

void VelquinWndw::ClearCourseEditFlags() {
    for (bool* flag : {&armed_.courseTD,        &armed_.courseTDLock,
                       &armed_.courseNF,        &armed_.courseNFLock,
                       &armed_.courseRxF,       &armed_.courseRxFLock,
                       &armed_.courseTime,      &armed_.courseTimeLock,
                       &armed_.courseDR,        &armed_.courseDRLock,
                       &armed_.courseRBE,       &armed_.courseDoseRxPct,
                       &armed_.courseDoseTxPct, &armed_.courseType,
                       &armed_.courseIsotope,   &armed_.courseTxDaysPerWk,
                       &armed_.courseBID,       &armed_.courseInclude,
                       &armed_.courseSim,       &armed_.coursePlan,
                       &armed_.courseTitle,     &armed_.courseTitleDisclosure}) {
        *flag = false;
    }
}

// --- Arrows -------------------------------------------------------------------------------------

void VelquinWndw::StepPrescription(Quantity quantity, bool up) {
    RegimenClass& course = gPlan.ActiveCourse();
    if (quantity == Quantity::TotalDose && course.EBRTLockedField == LockedField::DosePerFraction &&
        IsFractionatedType(course.type)) {
        // Under the dose-per-fraction lock a total is whole fractions: one fraction's dose a
        // click, as the course will hold it.
        const std::optional<int32_t> fractions = FractionsAfterTotalDoseStep(course, up);
        RegimenClass stepped = course;
        if (fractions) {
            ApplyFractionsEdit(stepped, *fractions, UserRadionuclideOf(gPrefs));
        }
        if (!fractions || stepped.totalDose >
                              Declared(Quantity::TotalDose).BoundsIn(EditingWindow::Plan).largest) {
            Beep();
            return;
        }
        EditPrescription(Quantity::Fractions, *fractions, QuantityInput::Stepped);
        ShowCourseFields(CourseFields::TotalDose | CourseFields::Fractions);
        return;
    }
    const double value = CourseValue(quantity, course);
    const double stepped = ShownIn(EditingWindow::Plan, quantity,
                                   SteppedIn(EditingWindow::Plan, quantity, value, up,
                                             ControlKeyDown(), course.type == CourseType::Perm));
    // At an end of the arrows nothing changes.
    if (stepped == value) {
        return;
    }
    // Nor below the last whole fraction the lock can give: the course keeps its figures.
    if (quantity == Quantity::TotalDose &&
        RefusalOfTotalDose(course, stepped) != TotalDoseRefusal::None) {
        Beep();
        return;
    }
    // The step is the course's at once; the panel offers a field's arrows only where its lock
    // and modality let it be edited. The field shows the step, then its rule runs.
    switch (quantity) {
    case Quantity::TotalDose:
        course.totalDose = stepped;
        UpdateTD();
        break;
    case Quantity::Fractions:
        SetNumFractions(course, static_cast<int32_t>(stepped));
        UpdateNF();
        break;
    case Quantity::DosePerFraction:
        course.RxFrac = stepped;
        UpdateDpF();
        break;
    case Quantity::DoseRate:
        course.doseRate = stepped;
        UpdateDoseRate();
        break;
    case Quantity::Time:
        course.time = stepped;
        UpdateTime();
        break;
    case Quantity::RxIsodose:
        course.doseRxPct = stepped;
        UpdateDoseRxPct();
        break;
    case Quantity::TxIsodose:
        course.doseTxPct = stepped;
        UpdateDoseTxPct();
        break;
    default:
        return;
    }
    EditPrescription(quantity, stepped, QuantityInput::Stepped);
    // The field shows what the course holds once the rule has run, not the step it was given.
    switch (quantity) {
    case Quantity::TotalDose:
        ShowCourseFields(CourseFields::TotalDose);
        break;
    case Quantity::Fractions:
        ShowCourseFields(CourseFields::Fractions);
        break;
    case Quantity::DosePerFraction:
        ShowCourseFields(CourseFields::DosePerFraction);
        break;
    case Quantity::DoseRate:
        ShowCourseFields(CourseFields::DoseRate);
        break;
    case Quantity::Time:
        ShowCourseFields(CourseFields::Time);
        break;
    case Quantity::RxIsodose:
        UpdateDoseRxPct();
        break;
    case Quantity::TxIsodose:
        UpdateDoseTxPct();
        break;
    default:
        break;
    }
}

void VelquinWndw::CourseTDArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::TotalDose, true);
}

void VelquinWndw::CourseTDArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::TotalDose, false);
}

void VelquinWndw::CourseNumFArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::Fractions, true);
}

void VelquinWndw::CourseNumFArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::Fractions, false);
}

void VelquinWndw::ApplyFractionCount(int numFractions) {
    ShowCourseFields(::ApplyFractionCount(gPlan.ActiveCourse(), numFractions,
                                          FractionCountRule::PlanCourse,
                                          UserRadionuclideOf(gPrefs)) |
                     CourseFields::Fractions);
    HandleTRChanged();
}

void VelquinWndw::CourseRxFArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::DosePerFraction, true);
}

void VelquinWndw::CourseRxFArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::DosePerFraction, false);
}

void VelquinWndw::CourseTimeArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::Time, true);
}

void VelquinWndw::CourseTimeArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::Time, false);
}

void VelquinWndw::CourseDRArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::DoseRate, true);
}

void VelquinWndw::CourseDRArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::DoseRate, false);
}

void VelquinWndw::CourseRBEArrows_Up(UpDownArrows*) {
    RegimenClass& course = gPlan.ActiveCourse();
    course.RBE = SteppedIn(EditingWindow::Plan, Quantity::RBE, course.RBE, true,
                           VelquinWndw::ControlKeyDown());
    WriteAsEdit(armed_.courseRBE, [this] { UpdateRBE(); });
}

void VelquinWndw::CourseRBEArrows_Down(UpDownArrows*) {
    RegimenClass& course = gPlan.ActiveCourse();
    course.RBE = SteppedIn(EditingWindow::Plan, Quantity::RBE, course.RBE, false,
                           VelquinWndw::ControlKeyDown());
    WriteAsEdit(armed_.courseRBE, [this] { UpdateRBE(); });
}

void VelquinWndw::CourseDoseRxPctArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::RxIsodose, true);
}

void VelquinWndw::CourseDoseRxPctArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::RxIsodose, false);
}

void VelquinWndw::CourseDoseTxPctArrows_Up(UpDownArrows*) {
    StepPrescription(Quantity::TxIsodose, true);
}

void VelquinWndw::CourseDoseTxPctArrows_Down(UpDownArrows*) {
    StepPrescription(Quantity::TxIsodose, false);
}

// --- Course buttons -----------------------------------------------------------------------------

// A course button acts only on the user's own click: the window's own writes never choose a course.
void VelquinWndw::CourseButton_Action(bool& flag, int course) {
    if (!flag) {
        return;
    }
    flag = false;
    SetActiveCourse(course);
}

// --- Modality, radionuclide, inclusion, simulation, treatment week ------------------------------

void VelquinWndw::CourseTypeMenu_Change(QComboBox* menu) {
    if (!armed_.courseType) {
        return;
    }
    armed_.courseType = false;
    const int row = menu->currentIndex();
    const std::optional<CourseType> type = CourseTypeOfMenuRow(row);
    if (!type) {
        return;
    }
    RegimenClass& course = gPlan.ActiveCourse();
    // The course takes its new total dose (and an implant its dose, rate and time) at once, and
    // the fields the new modality shows must hold this course's values, not those of the course
    // shown before.
    SetCourseType(course, *type);
    ClearCourseEditFlags();
    UpdateAllTreatment();
    UpdateTime();
    UpdateDoseRate();
    HandleTRChanged();
}

void VelquinWndw::CourseIsotopeMenu_Change(QComboBox* menu) {
    if (!armed_.courseIsotope) {
        return;
    }
    armed_.courseIsotope = false;
    RegimenClass& course = gPlan.ActiveCourse();
    SetCourseIsotope(course, menu->currentIndex());
    ClearCourseEditFlags();
    UpdateAllTreatment();
    UpdateRBE();
    HandleTRChanged();
}

void VelquinWndw::CourseIncludeCheckBox_Action(QCheckBox* box) {
    if (!armed_.courseInclude) {
        return;
    }
    armed_.courseInclude = false;
    gPlan.ActiveCourse().include = box->isChecked();
    HandleTRChanged();
}

void VelquinWndw::CourseSimCheckBox_Action(QCheckBox* box) {
    if (!armed_.courseSim) {
        return;
    }
    armed_.courseSim = false;
    SetSimulation(gPlan.ActiveCourse(), box->isChecked());
    update();
}

void VelquinWndw::CourseTxDaysPerWkMenu_Change(QComboBox* menu) {
    if (!armed_.courseTxDaysPerWk) {
        return;
    }
    armed_.courseTxDaysPerWk = false;
    const int row = menu->currentIndex();
    if (row < 0 || row > 6) {
        return;
    }
    RegimenClass& course = gPlan.ActiveCourse();
    SetTxDaysPerWk(course, row + 1);
    course.numDays = CalcFractionDates(course);
    ClearCourseEditFlags();
    UpdateAllTreatment();
    HandleTRChanged();
}

// --- Standard course titles ---------------------------------------------------------------------

bool VelquinWndw::CourseTitlePopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int,
                                                                int) {
    for (const TitleGroup& group : StandardTitles()) {
        QMenu* parent = base.addMenu(QString::fromLatin1(group.head));
        for (const char* item : group.items) {
            parent->addAction(QString::fromLatin1(item));
        }
    }
    return true;
}

bool VelquinWndw::CourseTitlePopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    if (!armed_.courseTitleDisclosure) {
        return false;
    }
    armed_.courseTitleDisclosure = false;
    if (!hitItem || hitItem->menu()) {
        return false;
    }
    WriteAsEdit(armed_.courseTitle,
                [&] { Get<QLineEdit>("CourseTitle")->setText(hitItem->text()); });
    update();
    return false;
}

// --- Course clipboard ---------------------------------------------------------------------------

bool VelquinWndw::_EditCopyCourse_Action() {
    gPlan.ActiveCourse().Copy(gCourseClipboard, true);
    gCourseClipboardFull = true;
    gCourseClipboardCut = false;
    return true;
}

bool VelquinWndw::_EditCutCourse_Action() {
    // The course is kept in the clipboard: nothing to ask.
    _EditCopyCourse_Action();
    gCourseClipboardCut = true;
    ClearActiveCourse();
    return true;
}

bool VelquinWndw::_EditPasteCourse_Action() {
    if (!gCourseClipboardFull) {
        return false;
    }
    // The first paste of a cut course moves it, under its own title; every other paste makes a
    // copy, titled as one.
    gCourseClipboard.Copy(gPlan.ActiveCourse(), gCourseClipboardCut);
    gCourseClipboardCut = false;
    ClearCourseEditFlags();
    UpdateAllTreatment();
    HandleTRChanged();
    return true;
}

bool VelquinWndw::_EditClearCourse_Action() {
    const RegimenClass& course = gPlan.ActiveCourse();
    if (course.include) {
        // A course whose fractions count in the plan is not cleared without a word.
        MessageDialogRequest question;
        question.icon = DialogIcon::Caution;
        const std::string label = "Course #" + std::to_string(gPlan.ActiveSlot() + 1);
        question.message =
            "Clear " + label +
            (course.name.empty() || course.name == label ? std::string()
                                                         : " (" + course.name + ")") +
            "?";
        question.explanation =
            "Its " + std::to_string(course.numFractions) +
            (course.numFractions == 1 ? " fraction leaves" : " fractions leave") +
            " the plan, and the course goes back to its defaults.";
        question.actionCaption = "Clear";
        question.cancelVisible = true;
        question.alternateVisible = false;
        if (AskDialog(question) != DialogButton::Action) {
            return true;
        }
    }
    ClearActiveCourse();
    return true;
}

void VelquinWndw::ClearActiveCourse() {
    gPlan.ActiveCourse().Init(gPlan.ActiveSlot(),
                              CourseStart::OfProgram(gPlan.ActiveSlot(), gPrefs));
    ClearCourseEditFlags();
    UpdateAllTreatment();
    HandleTRChanged();
}
