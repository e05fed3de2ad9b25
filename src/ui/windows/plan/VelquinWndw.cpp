#include "plan/VelquinWndw.h"

#include "base/AppVersion.h"
#include "base/UserAlerts.h"
#include "engine/ClinicalQuantities.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/CourseEditing.h"
#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanListBox.h"
#include "kit/PlanListDelegate.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "schedule/HolidayHorizon.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "storage/PlanFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace {

std::function<void(VelquinWndw&)>& OpenObserver() {
    static std::function<void(VelquinWndw&)> observer;
    return observer;
}

// The clinical quantity whose plan-window field is named name, or nullptr for a field of text.
// Its field refuses typed or pasted text beyond the quantity's typed limit in this window, so an
// oversized number is never taken and shown as something else.
const QuantityDeclaration* QuantityOfField(const char* name) {
    for (const QuantityDeclaration& declared : AllQuantities()) {
        const QuantityView* view = declared.ViewIn(EditingWindow::Plan);
        if (view && std::strcmp(view->field, name) == 0) {
            return &declared;
        }
    }
    return nullptr;
}

NumericKeyKind KeyKindOf(const QuantityDeclaration& declared) {
    return declared.id == Quantity::Fractions ? NumericKeyKind::Integer : NumericKeyKind::Decimal;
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
    return qobject_cast<VelquinWndw*>(WindowRegistry::Get(AppWindow::Plan));
}

const QMetaObject* VelquinWndw::GetVelquinWndwClass() {
    return &VelquinWndw::staticMetaObject;
}

void VelquinWndw::SetOpenObserverForTests(std::function<void(VelquinWndw&)> observer) {
    OpenObserver() = std::move(observer);
}

VelquinWndw::VelquinWndw() : NamedControls("The plan window") {
    setObjectName(QStringLiteral("VelquinWndw"));
    Layout();
    CreateControls();
    GuardNumericFields();
    AddMenuHandlers();
    show();
}

VelquinWndw::~VelquinWndw() = default;

bool VelquinWndw::InputArmed() const {
    return armed_ != Armed{};
}

void VelquinWndw::GuardNumericFields() {
    for (const QuantityDeclaration& declared : AllQuantities()) {
        if (const QuantityView* view = declared.ViewIn(EditingWindow::Plan)) {
            input_.NumericField(Get<QLineEdit>(view->field), KeyKindOf(declared),
                                declared.TypedLargestIn(EditingWindow::Plan));
        }
    }
}

void ClearRadioSet(QRadioButton* member) {
    if (!member || !member->parentWidget()) {
        return;
    }
    const auto set =
        member->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* button : set) {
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
    if (const auto& observer = OpenObserver()) {
        observer(*this);
    }
}

void VelquinWndw::Init() {
    gVersionText = "Version " + std::to_string(kAppMajorVersion) + "." +
                   std::to_string(kAppMinorVersion) + "." + std::to_string(kAppPatchVersion);
    armed_ = Armed{};
}

void VelquinWndw::closeEvent(QCloseEvent* event) {
    const bool appQuitting = WindowRegistry::QuittingFromMenu();
    const bool keepOpen =
        Guarded("CancelClose", [this, appQuitting] { return CancelClose(appQuitting); });
    if (keepOpen) {
        event->ignore();
        return;
    }
    Guarded("Close", [this] { Close(); });
    event->accept();
}

void VelquinWndw::AddMenuHandlers() {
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
    const auto handler = menuHandlers_.constFind(itemName);
    if (handler == menuHandlers_.constEnd()) {
        return false;
    }
    return (*handler)();
}

// --- Wiring ------------------------------------------------------------------------------------

// A text field's press and key mark its flag as the user's input; a numeric field's key is also
// refused, with one beep, when its kind of number cannot hold it. mouseDown, where given, takes
// the press instead (a field its lock may keep fixed).
void VelquinWndw::WireField(const char* name, bool& flag,
                            void (VelquinWndw::*textChange)(QLineEdit*),
                            bool (VelquinWndw::*mouseDown)(QLineEdit*, int, int)) {
    auto* field = Get<QLineEdit>(name);
    FieldInput::KeyDown key = FieldInput::MarksKey(flag);
    if (const QuantityDeclaration* declared = QuantityOfField(name)) {
        key = FieldInput::MarksKey(flag, KeyKindOf(*declared));
    }
    FieldInput::MouseDown press = FieldInput::Marks(flag);
    if (mouseDown) {
        press = [this, field, mouseDown](int x, int y) { return (this->*mouseDown)(field, x, y); };
    }
    input_.TextField(field, &flag, std::move(press), std::move(key),
                     [this, field, textChange] { (this->*textChange)(field); });
}

template <class T>
void VelquinWndw::WireButton(const char* name, bool* flag, void (VelquinWndw::*action)(T*)) {
    T* button = Get<T>(name);
    input_.Button(button, flag, flag ? FieldInput::Marks(*flag) : FieldInput::MouseDown(),
                  [this, button, action] { (this->*action)(button); });
}

template void VelquinWndw::WireButton(const char*, bool*, void (VelquinWndw::*)(QPushButton*));
template void VelquinWndw::WireButton(const char*, bool*, void (VelquinWndw::*)(QCheckBox*));
template void VelquinWndw::WireButton(const char*, bool*, void (VelquinWndw::*)(QRadioButton*));

void VelquinWndw::WireBevelButton(const char* name, void (VelquinWndw::*action)(QToolButton*)) {
    auto* button = Get<QToolButton>(name);
    input_.Button(button, nullptr, {}, [this, button, action] { (this->*action)(button); });
}

void VelquinWndw::WirePopupMenu(const char* name, bool& flag,
                                void (VelquinWndw::*change)(QComboBox*),
                                FieldInput::MouseDown press) {
    auto* menu = Get<QComboBox>(name);
    input_.PopupMenu(menu, &flag, press ? std::move(press) : FieldInput::Marks(flag),
                     [this, menu, change] { (this->*change)(menu); });
}

void VelquinWndw::WirePopupArrow(const char* name, bool& flag,
                                 bool (VelquinWndw::*construct)(PopupArrow*, QMenu&, int, int),
                                 bool (VelquinWndw::*menuAction)(PopupArrow*, QAction*)) {
    auto* arrow = Get<PopupArrow>(name);
    // The arrow runs its own press and menu, and says when both are done.
    input_.Watch(arrow, {&flag}, {}, nullptr, false);
    arrow->mouseDown = FieldInput::Marks(flag);
    arrow->constructMenu = [this, arrow, construct](QMenu& menu, int x, int y) {
        return Guarded("ConstructContextualMenu",
                       [&] { return (this->*construct)(arrow, menu, x, y); });
    };
    arrow->menuAction = [this, arrow, menuAction](QAction* item) {
        return Guarded("ContextualMenuAction", [&] { return (this->*menuAction)(arrow, item); });
    };
    arrow->pressDone = [this, arrow] { input_.ClearFlagsAfterInput(arrow); };
}

void VelquinWndw::WireArrows(const char* name, void (VelquinWndw::*up)(UpDownArrows*),
                             void (VelquinWndw::*down)(UpDownArrows*)) {
    auto* arrows = Get<UpDownArrows>(name);
    input_.Connect(arrows, &UpDownArrows::Up, "Up", [this, arrows, up] { (this->*up)(arrows); });
    input_.Connect(arrows, &UpDownArrows::Down, "Down",
                   [this, arrows, down] { (this->*down)(arrows); });
}

void VelquinWndw::WireCanvas(const char* name, void (VelquinWndw::*paint)(PlanCanvas*, QPainter&)) {
    auto* canvas = Get<PlanCanvas>(name);
    canvas->paint = [this, canvas, paint](QPainter& g) {
        Guarded("Paint", [&] { (this->*paint)(canvas, g); });
    };
}

void VelquinWndw::WireCourseListBox() {
    auto* list = Get<PlanListBox>("CourseListBox");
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
    list->compareRows = [this, list](int row1, int row2, int column, int& result) {
        return Guarded("CompareRows",
                       [&] { return CourseListBox_CompareRows(list, row1, row2, column, result); });
    };
    // The start and end dates keep their year when the locale's date is wider than its column.
    list->Delegate()->middleCutColumns = {7, 8};
    input_.Connect(list, &QTableWidget::cellClicked, "CellClick",
                   [this, list](int row, int column) {
                       const QPoint at = input_.LastPress(list);
                       CourseListBox_CellClick(list, row, column, at.x(), at.y());
                   });
    // A cell's check box toggled.
    input_.Connect(list, &QTableWidget::itemChanged, "CellAction",
                   [this, list](QTableWidgetItem* item) {
                       if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
                           CourseListBox_CellAction(list, item->row(), item->column());
                       }
                   });
    input_.Connect(list, &QTableWidget::itemSelectionChanged, "Change",
                   [this, list] { CourseListBox_Change(list); });
}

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
    list->Delegate()->middleCutColumns = {7, 8};
}
