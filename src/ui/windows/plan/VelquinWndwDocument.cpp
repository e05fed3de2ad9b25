// The plan window's document commands: the quit question and the restore image at close, New,
// and the File commands Open, Save and Save As.
#include "plan/VelquinWndw.h"

#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "hub/PlanChanges.h"
#include "hub/PlanNeighbours.h"
#include "hub/RestoreImageKeeper.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "schedule/HolidayHorizon.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"
#include "state/NoonDates.h"
#include "state/PlanChangeMark.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "state/ProgramDefaults.h"
#include "state/RegimenClass.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Closes every open window but the plan window; the list is taken once, before any closes.
void CloseOtherWindows(const QWidget* plan) {
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.emplace_back(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window && window != plan && window->isWindow() && window->isVisible()) {
            window->close();
        }
    }
}

} // namespace

// --- Life cycle ------------------------------------------------------------------------------

bool VelquinWndw::CancelClose(bool appQuitting) {
    if (appQuitting) {
        CloseOtherWindows(this);
        WindowRegistry::SetQuitting(true);
        return false;
    }
    MessageDialogRequest question;
    question.icon = DialogIcon::Question;
    question.actionCaption = "Quit";
    question.cancelCaption = "Don't quit";
    question.cancelVisible = true;
    question.alternateVisible = false;
    question.message = "Do you want to quit Velquin?";
    question.explanation = "If you close this window the application will quit.";
    if (AskDialog(question) == DialogButton::Action) {
        CloseOtherWindows(this);
        WindowRegistry::SetQuitting(true);
        return false;
    }
    // Only "Quit" ends the program: any other way out of the question keeps every window open.
    WindowRegistry::SetQuitting(false);
    return true;
}

void VelquinWndw::Close() {
    SaveRestore();
    if (WindowRegistry::Quitting()) {
        QCoreApplication::quit();
    }
}

// --- New -------------------------------------------------------------------------------------

// File > New starts the new plan at once. Only changes not yet saved are asked about (saved,
// discarded, or kept by Cancel, the one way to say no), so that a plan that was not saved is not
// lost to one menu command; a plan without such changes is not asked about, and what is typed
// straight after the command goes to the new plan rather than to a question.
bool VelquinWndw::_FileNew_Action() {
    Guarded("New", [this] {
        if (MayStartNewPlan()) {
            DoNew();
        }
    });
    return true;
}

void VelquinWndw::ResetBtn_Action(QPushButton*) {
    if (PlanChangedSinceMarked()) {
        // Changes not yet saved: saved, discarded or kept by cancelling, as before an Open.
        if (MayStartNewPlan()) {
            DoNew();
        }
        return;
    }
    MessageDialogRequest confirm;
    confirm.icon = DialogIcon::Caution;
    confirm.actionCaption = "Yes";
    confirm.cancelVisible = true;
    confirm.alternateCaption = "No";
    confirm.alternateVisible = true;
    confirm.message = "You are about to reset the calculators to default conditions. Proceed?";
    if (AskDialog(confirm) == DialogButton::Action) {
        DoNew();
    }
}

void VelquinWndw::DoNew() {
    const DateTime today = GetToday();
    gDocumentPath.clear();
    SetPlanDocumentFile({});
    gPatient.Init();
    gDoctorName.clear();
    gResidentName.clear();
    gPlannerName.clear();
    gDocSpareText = "none";
    gHolidaySet = gPrefs.holidays;
    FollowPlanHolidaySet();
    ClearPlanHolidays();

    gPlan.calendarChanged = true;
    // Unlike start-up, a new plan draws the NTCP graph over an automatic x range.
    ResetGraphRanges(true);
    ResetModelDefaults();
    ResetGraphAppearance();
    gOutlookAuto = true;
    gOutlookStart = today.SecondsFrom1970();

    SetDefaultAB();
    for (int32_t i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<std::size_t>(i)].Init(i, CourseStart::OfProgram(i, gPrefs));
    }
    gPlan.courses[0].include = true;

    gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
    gESCCourse.BID = false;
    gESCCourse.totalDose = gPlan.courses[0].totalDose;
    gESCCourse.numFractions = gPlan.courses[0].numFractions;
    gESCCourse.RxFrac = gPlan.courses[0].RxFrac;
    gESCCourse.numDays = CalcFractionDates(gESCCourse);
    gESCCourse.doseRate = 0;
    gESCCourse.time = 0;
    gESCCourse.matchTR = true;
    gESCCourse.autoStart = true;
    gESCCourse.targetBED = 0;
    gESCCourse.name = "Equivalent regimen";
    gESCCourse.type = CourseType::EBRT;

    UpdateABMenu();
    UpdateBtns();
    UpdateAllTreatment();
    PlanReplacedIn(*this, NeighbourReach::WhenExisting, true);
    MarkPlanUnchanged();
    ShowDocumentTitle();
}

void VelquinWndw::ShowDocumentTitle(const QString& untitled) {
    // "[*]" is where the platform draws its marker; a file name's own "[*]" is doubled to be
    // shown as it is.
    QString name = QString::fromStdString(gDocumentPath);
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle((name.isEmpty() ? untitled : QStringLiteral("Velquin: ") + name) +
                   QStringLiteral("[*]"));
    setWindowModified(PlanChangedSinceMarked());
}

void VelquinWndw::ShowChangeMark() {
    if (changeMarkPending_) {
        return;
    }
    changeMarkPending_ = true;
    QTimer::singleShot(0, this, [this] {
        changeMarkPending_ = false;
        setWindowModified(PlanChangedSinceMarked());
    });
}

// --- Open ------------------------------------------------------------------------------------

bool VelquinWndw::MayReplacePlan() {
    return !PlanChangedSinceMarked() ||
           AskToKeepChanges("This plan has changes that have not been saved. Save them before "
                            "another plan is opened?");
}

bool VelquinWndw::MayStartNewPlan() {
    return !PlanChangedSinceMarked() ||
           AskToKeepChanges("This plan has changes that have not been saved. Save them before "
                            "a new plan is started?");
}

bool VelquinWndw::AskToKeepChanges(const std::string& message) {
    MessageDialogRequest question;
    question.icon = DialogIcon::Caution;
    question.message = message;
    question.explanation = "If you discard them, the changes are lost.";
    question.actionCaption = "Save";
    question.cancelVisible = true;
    question.alternateCaption = "Discard";
    question.alternateVisible = true;
    switch (AskDialog(question)) {
    case DialogButton::Action:
        if (!SaveDocument()) {
            return false;
        }
        MarkPlanUnchanged();
        ShowDocumentTitle();
        PlanEditedSinceImage();
        return true;
    case DialogButton::Alternate:
        return true;
    case DialogButton::Cancel:
        break;
    }
    return false;
}

bool VelquinWndw::_FileOpen_Action() {
    Guarded("Open", [this] { DoOpenFile(); });
    return true;
}

void VelquinWndw::DoOpenFile() {
    const PlanFileHooks& hooks = InstalledPlanFileHooks();
    if (!hooks.chooseOpenFile || !MayReplacePlan()) {
        return;
    }
    PlanFileHooks::OpenFileRequest request;
    const QString folder = GetPatientsFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        request.initialFolder = folder;
    }
    request.prompt = QStringLiteral("Open a .vqn file...");
    request.title = QStringLiteral("Select a Velquin file");
    request.filter = QStringLiteral("vqn");
    const std::optional<QString> chosen = hooks.chooseOpenFile(request);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    OpenFile(*chosen);
}

namespace {

// The courses of a plan just read whose stored total their fractions do not carry, which the
// recalculation sets to 0 cGy: what the opening says of them, or "" when there are none.
std::string StoredTotalsNotCarried(const std::string& fileName) {
    std::string said;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        if (!StoredTotalNotCarried(course)) {
            continue;
        }
        said += " Course " + std::to_string(slot + 1) + ", \"" + course.name +
                "\", was stored with a total dose of " +
                Fmt(course.totalDose, "#####.0").toStdString() + " cGy in " +
                std::to_string(GetNumFractions(course)) + " fractions of " +
                Fmt(GetTxDpF(course), "####.0").toStdString() +
                " cGy, which is less than one fraction under its lock: it opens with a total "
                "dose of 0.0 cGy and adds nothing to the plan's BED.";
    }
    if (said.empty()) {
        return said;
    }
    return fileName + ":" + said +
           " Type the total dose, the number of fractions or the dose per fraction again.";
}

} // namespace

bool VelquinWndw::OpenFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo file(path);
    const std::string fileName = file.fileName().toStdString();
    try {
        if (!file.exists() || file.isDir()) {
            return false;
        }
        const bool databaseImage = IsFetchedPlanImageName(file.fileName());
        // Nothing of the plan changes unless the whole document was read.
        FileIdentity read;
        const DocumentReadResult result = ReadPlanDocumentFile(file.absoluteFilePath(), &read);
        if (result != DocumentReadResult::kRead) {
            ShowMessage(DocumentReadProblem(result, fileName));
            return false;
        }
        gDocumentPath = databaseImage ? MakePlanFileName(GetPatientName(), GetPatientID(),
                                                         GetPatientSite(), gPatient.revision)
                                      : fileName;
        // A plan fetched from the database has no file of its own until it is saved.
        // The file as it was read: a later Save asks before it replaces what another writer
        // saves there meanwhile.
        SetPlanDocumentFile(databaseImage ? QString() : file.absoluteFilePath(), read);
        // Read before the recalculation replaces the totals.
        const std::string notCarried = StoredTotalsNotCarried(fileName);
        armed_.namedData = false;
        // The days the plan was saved with, before the holidays in force lay it again.
        const SavedCourseDates saved = SavedCourseDates::Of(gPlan);
        UpdateBtns();
        UpdateAllTreatment();
        PlanReplacedIn(*this, NeighbourReach::OnlyWhenVisible, false);
        MarkPlanUnchanged();
        TellOfMovedCourseDates(saved, false);
        ShowDocumentTitle();
        if (!notCarried.empty()) {
            TellOfOpenedPlanChange(notCarried, false);
        }
        return true;
    } catch (const std::exception&) {
        ShowMessage(fileName + " an IO exception occurred in OpenFile");
    }
    return false;
}

bool VelquinWndw::TellOfMovedCourseDates(const SavedCourseDates& saved, bool later) {
    // The set whose rules laid the plan: the plan's own, or the rules kept when it could not be
    // loaded.
    const std::string set = HolidayRulesInForce().empty() ? gHolidaySet : HolidayRulesInForce();
    const std::string notice = MovedCourseDatesNotice(saved, gPlan, set, gHolidays);
    if (notice.empty()) {
        return false;
    }
    TellOfOpenedPlanChange(notice, later);
    return true;
}

void VelquinWndw::TellOfOpenedPlanChange(const std::string& notice, bool later) {
    // Saving the plan as it now is (its new days, the totals its fractions give) is the user's
    // choice.
    MarkPlanChanged();
    PlanEditedSinceImage();
    ShowDocumentTitle();
    if (later) {
        QTimer::singleShot(0, this, [notice] { ShowMessage(notice); });
    } else {
        ShowMessage(notice);
    }
}

bool VelquinWndw::DoOpenPatient(const QString& fileName) {
    const QString folder = GetPatientsFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    // A name from data must not lead out of the patients folder.
    const QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty() || name != fileName) {
        return false;
    }
    const QFileInfo file(QDir(folder).filePath(name));
    if (!file.exists()) {
        return false;
    }
    return OpenFile(file.canonicalFilePath());
}

// --- Save ------------------------------------------------------------------------------------

bool VelquinWndw::_FileSave_Action() {
    Guarded("Save", [this] {
        if (SaveDocument()) {
            MarkPlanUnchanged();
            ShowDocumentTitle();
            // The image no longer holds unsaved changes.
            PlanEditedSinceImage();
        }
    });
    return true;
}

bool VelquinWndw::_FileSaveAs_Action() {
    Guarded("Save As", [this] {
        if (SaveDocumentAs()) {
            MarkPlanUnchanged();
            ShowDocumentTitle();
            // The image no longer holds unsaved changes.
            PlanEditedSinceImage();
        }
    });
    return true;
}
