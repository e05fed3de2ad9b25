/*
 * Creates the plan window through the window registry, brings back the plan of the previous run
 * when the window opens, and routes menu items and list events to the window's own handlers. The
 * constructor builds the controls, wires the number fields, fills the menu table and shows the
 * window; Open then loads the plan and refreshes the views from it. Handlers run mostly inside
 * Guarded under the name of their event. The marks in armed_ are shared between the input wiring,
 * Init and InputArmed.
 */
#include "plan/VelquinWndw.h"

#include "base/AppVersion.h"
#include "base/UserAlerts.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/CourseEditing.h"
#include "kit/PlanListBox.h"
#include "kit/PlanListDelegate.h"
#include "plan/VelquinWndwWiring.h"
#include "schedule/HolidayHorizon.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QRadioButton>

#include <exception>
#include <string>
#include <utility>

namespace {

// A static inside a function is built on first use, so the observer can be installed without
// depending on the order in which globals are initialised.
std::function<void(VelquinWndw&)>& OpenObserver() {
    static std::function<void(VelquinWndw&)> observer;
    return observer;
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void VelquinWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::Plan, [] { return new VelquinWndw(); });
}

VelquinWndw* VelquinWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Plan)) {
        InstallFactory();
    }
    // The cast gives null when the registry returns null or a window of another class, so callers
    // should be ready for that.
    return qobject_cast<VelquinWndw*>(WindowRegistry::Get(AppWindow::Plan));
}

const QMetaObject* VelquinWndw::GetVelquinWndwClass() {
    return &VelquinWndw::staticMetaObject;
}

// Must be set before the window opens to see that opening; an empty function turns the observation
// off again.
void VelquinWndw::SetOpenObserverForTests(std::function<void(VelquinWndw&)> observer) {
    OpenObserver() = std::move(observer);
}

// The order matters: controls are created before their fields are wired, and the window is shown
// last, when everything in it is in place.
VelquinWndw::VelquinWndw() : NamedControls("The plan window") {
    setObjectName(QStringLiteral("VelquinWndw"));
    Layout();
    CreateControls();
    VelquinWndwWiring(*this).NumericFields();
    AddMenuHandlers();
    show();
}

VelquinWndw::~VelquinWndw() = default;

bool VelquinWndw::InputArmed() const {
    // True as soon as one mark differs from its default, so a field added to Armed takes part
    // without a change here, provided its comparison covers it.
    return armed_ != Armed{};
}

// Leaves a whole set of radio buttons with none chosen. The set is the direct children of the
// member's parent, so buttons in nested containers keep their state; a null or parentless member
// does nothing.
void ClearRadioSet(QRadioButton* member) {
    if (!member || !member->parentWidget()) {
        return;
    }
    const auto set =
        member->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* button : set) {
        // Qt does not let the checked button of an exclusive set be unchecked, so exclusivity is
        // lifted for the change and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// --- Window events -----------------------------------------------------------------------------

void VelquinWndw::Open() {
    Guarded("Open", [this] {
        if (WindowRegistry::Quitting()) {
            return;
        }
        Init();
        // A missing or unreadable image leaves the start-up defaults; LoadRestore says why.
        bool restoredChanged = false;
        // RestoreImageRead is asked only after a successful load. The result later decides whether
        // moved course dates are reported.
        const bool restored = LoadRestore(&restoredChanged) && RestoreImageRead();
        // The days the plan was kept with, before the holidays in force lay it again.
        const SavedCourseDates saved = SavedCourseDates::Of(gPlan);
        armed_.namedData = false;
        // The restored plan shown and computed: its biological model's controls, the list's
        // columns, every control, then the hub once for the plan and every view of it.
        UpdateABMenu();
        UpdateBioModel();
        UpdateLQMode();
        UpdateBtns();
        InitCourseList();
        UpdateAllTreatment();
        PlanRestoredIn(*this);
        update();
        // The plan of the previous run is where this run starts from; changes it held unsaved
        // when that run ended are still unsaved.
        MarkPlanUnchanged();
        // Set after the clearing above, since the other order would lose it. The flag was taken at
        // load time, so the refreshes in between cannot alter it.
        if (restoredChanged) {
            MarkPlanChanged();
        }
        // The restored plan keeps the name of its file, and its mark of changes not saved.
        ShowDocumentTitle(kUntitledPlanTitle);
        // Told once start-up is done, as the other notices of the plan brought back are.
        if (restored && TellOfMovedCourseDates(saved, true)) {
            ShowDocumentTitle(kUntitledPlanTitle);
        }
    });
    // Outside the guarded block, so the observer is told even when the opening stopped early
    // because the program is quitting.
    if (const auto& observer = OpenObserver()) {
        observer(*this);
    }
}

void VelquinWndw::Init() {
    gVersionText = "Version " + std::to_string(kAppMajorVersion) + "." +
                   std::to_string(kAppMinorVersion) + "." + std::to_string(kAppPatchVersion);
    // Drops marks left from earlier, so InputArmed answers false until something arms an input
    // again.
    armed_ = Armed{};
}

void VelquinWndw::closeEvent(QCloseEvent* event) {
    const bool appQuitting = WindowRegistry::QuittingFromMenu();
    // CancelClose decides first and Close runs only once closing is settled, so a window that
    // stays open is never put through Close.
    const bool keepOpen =
        Guarded("CancelClose", [this, appQuitting] { return CancelClose(appQuitting); });
    if (keepOpen) {
        // An ignored close event makes Qt leave the window open.
        event->ignore();
        return;
    }
    Guarded("Close", [this] { Close(); });
    event->accept();
}

void VelquinWndw::AddMenuHandlers() {
    // Emptied first, so a repeated call rebuilds the table from nothing. The handlers capture this
    // window and must not outlive it.
    menuHandlers_.clear();
    menuHandlers_.insert(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    menuHandlers_.insert(QStringLiteral("FileExport"), [this] { return _FileExport_Action(); });
    menuHandlers_.insert(QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
    menuHandlers_.insert(QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
    menuHandlers_.insert(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    menuHandlers_.insert(QStringLiteral("EditClearCourse"),
                         [this] { return _EditClearCourse_Action(); });
    menuHandlers_.insert(QStringLiteral("EditCutCourse"),
                         [this] { return _EditCutCourse_Action(); });
    menuHandlers_.insert(QStringLiteral("EditCopyCourse"),
                         [this] { return _EditCopyCourse_Action(); });
    menuHandlers_.insert(QStringLiteral("EditPasteCourse"),
                         [this] { return _EditPasteCourse_Action(); });
}

bool VelquinWndw::HandleMenuItem(const QString& itemName) {
    // Names must match a key exactly, including case. An unknown name such as "FilePrint" returns
    // false, the same answer as a handler that returns false, so the caller cannot tell the two
    // apart.
    const auto handler = menuHandlers_.constFind(itemName);
    if (handler == menuHandlers_.constEnd()) {
        return false;
    }
    return (*handler)();
}

// --- Wiring ------------------------------------------------------------------------------------

void VelquinWndw::WireCourseListBox() {
    auto* list = Get<PlanListBox>("CourseListBox");
    // The viewport is passed along because an item view receives its mouse presses there and not
    // on the list itself.
    input_.Watch(list, {&armed_.courseList}, FieldInput::Marks(armed_.courseList),
                 list->viewport());
    list->Delegate()->backgroundPaint = [this, list](QPainter& g, int row, int column) {
        return Guarded("CellBackgroundPaint",
                       [&] { return CourseListBox_CellBackgroundPaint(list, g, row, column); });
    };
    list->Delegate()->textPaint = [this, list](QPainter& g, int row, int column, int x, int y) {
        return Guarded("CellTextPaint",
                       [&] { return CourseListBox_CellTextPaint(list, g, row, column, x, y); });
    };
    list->rowLook = [this, list](int row) {
        return Guarded("RowLook", [&] { return CourseListBox_RowLook(list, row); });
    };
    // The ordering travels back through result, while the returned value is a separate answer to
    // the list.
    list->compareRows = [this, list](int row1, int row2, int column, int& result) {
        return Guarded("CompareRows",
                       [&] { return CourseListBox_CompareRows(list, row1, row2, column, result); });
    };
    // The start and end dates keep their year when the locale's date is wider than its column.
    list->Delegate()->middleCutColumns = {7, 8};
    input_.Connect(list, &QTableWidget::cellClicked, "CellClick",
                   [this, list](int row, int column) {
                       // The cellClicked signal carries only row and column, so the point inside
                       // the list comes from the last press that input_ recorded.
                       const QPoint at = input_.LastPress(list);
                       CourseListBox_CellClick(list, row, column, at.x(), at.y());
                   });
    // A cell's check box toggled.
    input_.Connect(list, &QTableWidget::itemChanged, "CellAction",
                   [this, list](QTableWidgetItem* item) {
                       // Qt raises itemChanged for every kind of change to an item, including its
                       // text, so cells without a user check box are filtered out here.
                       if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
                           CourseListBox_CellAction(list, item->row(), item->column());
                       }
                   });
    input_.Connect(list, &QTableWidget::itemSelectionChanged, "Change",
                   [this, list] { CourseListBox_Change(list); });
}

// Only painting is hooked up for the totals; unlike the course list, no clicks, check boxes,
// selection or sorting are connected here.
void VelquinWndw::WireTotalsListBox() {
    auto* list = Get<PlanListBox>("TotalsListBox");
    list->Delegate()->backgroundPaint = [this, list](QPainter& g, int row, int column) {
        return Guarded("CellBackgroundPaint",
                       [&] { return TotalsListBox_CellBackgroundPaint(list, g, row, column); });
    };
    list->Delegate()->textPaint = [this, list](QPainter& g, int row, int column, int x, int y) {
        return Guarded("CellTextPaint",
                       [&] { return TotalsListBox_CellTextPaint(list, g, row, column, x, y); });
    };
    // The same column numbers as in the course list; if the date columns move, both places have to
    // follow.
    list->Delegate()->middleCutColumns = {7, 8};
}
