/*
 * Connects the plan window's controls to their handlers and follows the user's input on them. The
 * Wire functions store flags and callbacks in wiring_ under the widget that receives the events.
 * eventFilter looks that widget up, runs its mouseDown or keyDown, and has ClearFlagsAfterInput
 * reset the flags once the input is over. Completed changes arrive separately, through Qt signals
 * or callbacks set on the control. The constructor builds everything before showing the window;
 * Open then restores the last plan, refreshes all views and marks the plan unchanged.
 */
#include "plan/VelquinWndw.h"

#include "app/App.h"
#include "app/AppWindow.h"
#include "app/MenuDispatcher.h"
#include "app/RefreshOperations.h"
#include "app/WindowRegistry.h"
#include "plan/PlanCanvas.h"
#include "plan/PlanListBox.h"
#include "plan/PlanListDelegate.h"
#include "plan/PlanNeighbours.h"
#include "plan/PopupArrow.h"
#include "plan/UpDownArrows.h"
#include "state/AppVersion.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/UserAlerts.h"
#include "storage/PlanFiles.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <string>
#include <utility>

namespace {

// A static inside the function exists from its first use on, so it can be set before any window
// has been created.
std::function<void(VelquinWndw&)>& OpenObserver() {
    static std::function<void(VelquinWndw&)> observer;
    return observer;
}

// Tells whether a key press can open a popup menu or change its row. eventFilter treats such a key
// like a click on the menu.
bool IsComboKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    // A key without text, such as Shift, or with a control character, such as Tab, does not count.
    default:
        // Typing a letter selects the row it begins.
        return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void VelquinWndw::InstallFactory() {
    // The registry creates the window through this function. The lambda only constructs it, and
    // the constructor itself shows it.
    WindowRegistry::SetFactory(AppWindow::Plan, [] { return new VelquinWndw(); });
}

VelquinWndw* VelquinWndw::Instance() {
    // A factory that is already installed is kept, so Instance can be called without any earlier
    // set-up.
    if (!WindowRegistry::HasFactory(AppWindow::Plan)) {
        InstallFactory();
    }
    // Null when the registry's window is of another class, so callers must check.
    return qobject_cast<VelquinWndw*>(WindowRegistry::Get(AppWindow::Plan));
}

const QMetaObject* VelquinWndw::GetVelquinWndwClass() {
    return &VelquinWndw::staticMetaObject;
}

// Replaces any earlier observer; an empty function turns it off, since Open tests it before the
// call.
void VelquinWndw::SetOpenObserverForTests(std::function<void(VelquinWndw&)> observer) {
    OpenObserver() = std::move(observer);
}

VelquinWndw::VelquinWndw() {
    setObjectName(QStringLiteral("VelquinWndw"));
    // The controls must exist before the menu handlers and show, because showing the window can
    // bring events and painting at once.
    Layout();
    CreateControls();
    AddMenuHandlers();
    show();
}

VelquinWndw::~VelquinWndw() = default;

// Addresses of the window's flags, valid as long as the window lives. Init clears exactly the
// flags listed here, so a new flag must be added or it is not reset with the others.
std::vector<bool*> VelquinWndw::DirtyFlags() {
    return {&abRatioDirty,
            &proliferationDirty,
            &acuteDirty,
            &lateDirty,
            &abMenuDirty,
            &namedDataDirty,
            &bioModelDirty,
            &genericDirty,
            &DTDirty,
            &use2abDirty,
            &lqModelDirty,
            &useTangentDirty,
            &gaRatioDirty,
            &courseTDDirty,
            &courseTDLockDirty,
            &courseNFDirty,
            &courseNFLockDirty,
            &CourseRxFDirty,
            &CourseRxFLockDirty,
            &courseTimeDirty,
            &courseTimeLockDirty,
            &courseDRDirty,
            &courseDRLockDirty,
            &courseRBEDirty,
            &courseDoseRxPctDirty,
            &courseDoseTxPctDirty,
            &courseTypeDirty,
            &courseIsotopeDirty,
            &courseTxDaysPerWkDirty,
            &courseBIDDirty,
            &courseIncludeDirty,
            &courseSimDirty,
            &coursePlanDirty,
            &courseTitleDirty,
            &courseTitleDisclosureDirty,
            &course0BtnDirty,
            &course1BtnDirty,
            &course2BtnDirty,
            &course3BtnDirty,
            &course4BtnDirty,
            &course5BtnDirty,
            &course6BtnDirty,
            &course7BtnDirty,
            &courseListDirty,
            &nameDirty,
            &idDirty,
            &patientSiteDirty,
            &sitePopupDirty,
            &miscDirty,
            &revisionDirty,
            &maleDirty,
            &femaleDirty,
            &patientDisclosureDirty,
            &doctorDirty,
            &doctorDisclosureDirty,
            &residentDirty,
            &residentDisclosureDirty,
            &plannerNameDirty,
            &plannerDisclosureDirty};
}

// Leaves a radio set with no button chosen. The set is every radio button with the same direct
// parent, which is how Qt forms an auto-exclusive group; a null or parentless button is ignored.
void VelquinWndw::ClearRadioSet(QRadioButton* member) {
    if (!member || !member->parentWidget()) {
        return;
    }
    const auto set =
        member->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* button : set) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment of the change and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// --- Window events -----------------------------------------------------------------------------

void VelquinWndw::Open() {
    Guarded("Open", [this] {
        const App* app = App::Instance();
        // While the application quits, nothing is restored or computed. The return leaves only
        // this lambda, so the observer below is still called.
        if (app && app->quitting) {
            return;
        }
        // Comes before the restore, so that the restored plan meets cleared flags.
        Init();
        // A missing or unreadable image leaves the start-up defaults; LoadRestore says why.
        LoadRestore();
        // Init has already cleared this flag, so the line matters only when LoadRestore raised it.
        namedDataDirty = false;
        // The restored plan shown and computed: the model re-applied (which runs the hub once),
        // the list's columns, every control, then the hub again for the views.
        UpdateABMenu();
        SetBioModel(gBioModel);
        InitCourseList();
        UpdateAllTreatment();
        HandleTRChanged();
        RefreshEquivalentCourse(NeighbourReach::WhenExisting, false);
        UpdatePreviewFrom(this);
        UpdateBEDGraph();
        // The plan of the previous run is where this run starts from.
        MarkPlanUnchanged();
    });
    // Called after all the start-up work, so an observer sees the finished window.
    if (const auto& observer = OpenObserver()) {
        observer(*this);
    }
}

// Builds the version text from its three parts, such as "Version 1.9.0" from 1, 9 and 0, and
// resets every flag in DirtyFlags.
void VelquinWndw::Init() {
    gVersionText = "Version " + std::to_string(kAppMajorVersion) + "." +
                   std::to_string(kAppMinorVersion) + "." + std::to_string(kAppPatchVersion);
    for (bool* flag : DirtyFlags()) {
        *flag = false;
    }
}

// Asks first and closes second: CancelClose may keep the window open, and Close runs only once the
// closing is settled.
void VelquinWndw::closeEvent(QCloseEvent* event) {
    const App* app = App::Instance();
    // False without an App instance, so CancelClose then treats it as the closing of this window
    // alone.
    const bool appQuitting = app && app->QuittingFromMenu();
    const bool keepOpen =
        Guarded("CancelClose", [this, appQuitting] { return CancelClose(appQuitting); });
    if (keepOpen) {
        // An ignored close event keeps the window open, and Close is not run.
        event->ignore();
        return;
    }
    Guarded("Close", [this] { Close(); });
    event->accept();
}

void VelquinWndw::AddMenuHandlers() {
    // Starting from an empty table means that a second call leaves no outdated entries. The keys
    // are the item names HandleMenuItem receives and must match them exactly, letter case
    // included.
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
    // False tells the caller that this window has no handler for the item; otherwise the handler's
    // own answer is passed on.
    if (handler == menuHandlers_.constEnd()) {
        return false;
    }
    return (*handler)();
}

// --- Handlers, guarded ---------------------------------------------------------------------------

VelquinWndw::Wiring& VelquinWndw::WiringOf(QWidget* control) {
    // Finds or creates the entry of a widget and installs the event filter once, on creation. The
    // entry is keyed by the widget that gets the events, while its control field can later be
    // pointed at another widget. The returned reference holds only until the next insertion into
    // wiring_, so finish with it before wiring another widget.
    auto found = wiring_.find(control);
    if (found == wiring_.end()) {
        Wiring wiring;
        wiring.control = control;
        found = wiring_.insert(control, wiring);
        control->installEventFilter(this);
    }
    return *found;
}

void VelquinWndw::ClearFlagsAfterInput(QWidget* control) {
    std::vector<bool*> flags;
    // Goes through all entries instead of looking one up, because a control can be named by an
    // entry with another key: a popup menu also by its list's window, the course list by its
    // viewport.
    for (const Wiring& wiring : std::as_const(wiring_)) {
        if (wiring.control == control) {
            flags.insert(flags.end(), wiring.flags.begin(), wiring.flags.end());
        }
    }
    // Controls wired without flags, such as plain push buttons, need no timer.
    if (flags.empty()) {
        return;
    }
    // The control can be destroyed before the timer fires; the QPointer then turns null and the
    // flags are left alone.
    QPointer<QWidget> alive(control);
    // A zero timer runs once control is back in the event loop, after the control has handled the
    // present event and sent its signals. Handlers called by those signals still find the flags
    // set; clearing them here directly would be too early. With the window as context, the call is
    // dropped if the window is gone.
    QTimer::singleShot(0, this, [flags, alive] {
        if (!alive) {
            return;
        }
        if (auto* menu = qobject_cast<QComboBox*>(alive.data())) {
            // A menu that the keyboard opened clears its flags when it closes.
            if (menu->view()->isVisible()) {
                return;
            }
        }
        for (bool* flag : flags) {
            *flag = false;
        }
    });
}

// Sees the events of every wired widget before the widget does. Returning true swallows the event;
// all other paths hand it to QMainWindow and so on to the widget.
bool VelquinWndw::eventFilter(QObject* watched, QEvent* event) {
    // Sorts out the event types of no interest first, so that frequent ones such as paint and
    // mouse move cost no table search.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Hide:
        break;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
    const auto found = wiring_.constFind(watched);
    if (found == wiring_.constEnd()) {
        return QMainWindow::eventFilter(watched, event);
    }
    // A copy, so that the callbacks stay usable even if a handler changes wiring_ while it runs.
    const Wiring wiring = *found;
    QWidget* control = wiring.control;
    // True only for the window that holds a menu's list, whose entry names the menu as its
    // control. Clicks and keys in the list pass through without mouseDown.
    if (watched != control && qobject_cast<QComboBox*>(control)) {
        // The list of a popup menu: the choice ends when it closes, chosen or not.
        if (event->type() == QEvent::Hide) {
            ClearFlagsAfterInput(control);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (wiring.mouseDown && mouse->button() == Qt::LeftButton) {
            QPoint at = mouse->position().toPoint();
            // Handlers expect positions relative to the control, but the course list's presses
            // arrive at its viewport and are converted here.
            if (watched != control) {
                at = static_cast<QWidget*>(watched)->mapTo(control, at);
            }
            // Remembered because the later cellClicked signal gives a row and column but no
            // position.
            if (qobject_cast<PlanListBox*>(control)) {
                lastListPress_ = at;
            }
            // A handler that answers true has dealt with the press, so the control never receives
            // it.
            if (wiring.mouseDown(at.x(), at.y())) {
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // For these two the release does not end the input, as a menu may still be open. A popup
        // menu's flags are cleared when its list hides, an arrow's by its pressDone callback.
        if (!qobject_cast<QComboBox*>(control) && !qobject_cast<PopupArrow*>(control)) {
            ClearFlagsAfterInput(control);
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Text fields have a keyDown handler and stop here. A refused key never reaches the field,
        // and the flags are cleared afterwards in either case.
        if (wiring.keyDown) {
            const bool refused = wiring.keyDown(*key);
            ClearFlagsAfterInput(control);
            if (refused) {
                return true;
            }
            break;
        }
        // A key that is held down counts as one press for buttons and menus.
        if (!wiring.mouseDown || key->isAutoRepeat()) {
            break;
        }
        // Keyboard input is user input as much as a click.
        if (qobject_cast<QComboBox*>(control)) {
            if (IsComboKey(*key)) {
                // The position -1, -1 stands for input without a mouse position. The answer is not
                // used, so the key goes on to the menu in any case.
                wiring.mouseDown(-1, -1);
                ClearFlagsAfterInput(control);
            }
        } else if (qobject_cast<QRadioButton*>(control) && IsArrowKey(key->key())) {
            // The arrows select a neighbour of the set, which then acts as if clicked.
            for (const Wiring& other : std::as_const(wiring_)) {
                // The filter runs before Qt moves the selection, so the button about to be chosen
                // is not known yet. Each wired radio button with the same parent, this one
                // included, therefore gets mouseDown, and the flags of each are cleared after the
                // event.
                if (qobject_cast<QRadioButton*>(other.control) &&
                    other.control->parentWidget() == control->parentWidget() && other.mouseDown) {
                    other.mouseDown(-1, -1);
                    ClearFlagsAfterInput(other.control);
                }
            }
        } else if (key->key() == Qt::Key_Space) {
            // Space presses a button and the click follows on release, so the flags stay until the
            // KeyRelease case clears them.
            wiring.mouseDown(-1, -1);
        }
        break;
    }
    case QEvent::KeyRelease:
        ClearFlagsAfterInput(control);
        break;
    case QEvent::Wheel:
        if (qobject_cast<QComboBox*>(control) && wiring.mouseDown) {
            // Turning the wheel over a closed menu can change its row at once, so it counts as a
            // complete input with no position.
            wiring.mouseDown(-1, -1);
            ClearFlagsAfterInput(control);
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Wiring ------------------------------------------------------------------------------------

void VelquinWndw::WireTextField(QLineEdit* field, bool* flag,
                                bool (VelquinWndw::*mouseDown)(QLineEdit*, int, int),
                                bool (VelquinWndw::*keyDown)(QLineEdit*, const QKeyEvent&),
                                void (VelquinWndw::*textChange)(QLineEdit*)) {
    // Wires a field in three ways: mouse and key input through the event filter, the flag through
    // textEdited, and textChange through textChanged.
    Wiring& wiring = WiringOf(field);
    wiring.flags = {flag};
    wiring.mouseDown = [this, field, mouseDown](int x, int y) {
        return Guarded("MouseDown", [&] { return (this->*mouseDown)(field, x, y); });
    };
    wiring.keyDown = [this, field, keyDown](const QKeyEvent& key) {
        return Guarded("KeyDown", [&] { return (this->*keyDown)(field, key); });
    };
    // Pasting, dropping and undoing edit the text without a key of their own.
    connect(field, &QLineEdit::textEdited, this, [flag] { *flag = true; });
    // Unlike textEdited, this signal also comes when code writes the text, so textChange runs in
    // both cases while only the user's edits set the flag above.
    connect(field, &QLineEdit::textChanged, this, [this, field, textChange] {
        Guarded("TextChange", [&] { (this->*textChange)(field); });
    });
}

// Shared wiring of push buttons, check boxes and radio buttons. The flag and mouseDown may be
// null; the entry then stays without them, and only the click action is connected.
template <class T, class Handler>
void VelquinWndw::WireClickable(T* button, bool* flag, bool (VelquinWndw::*mouseDown)(T*, int, int),
                                Handler action) {
    Wiring& wiring = WiringOf(button);
    if (flag) {
        wiring.flags = {flag};
    }
    if (mouseDown) {
        wiring.mouseDown = [this, button, mouseDown](int x, int y) {
            return Guarded("MouseDown", [&] { return (this->*mouseDown)(button, x, y); });
        };
    }
    // clicked comes from the user alone; writing the state from the plan sends none.
    connect(button, &QAbstractButton::clicked, this,
            [this, button, action] { Guarded("Action", [&] { (this->*action)(button); }); });
}

// The three WireButton overloads differ only in control type and all end in WireClickable.
void VelquinWndw::WireButton(QPushButton* button, bool* flag,
                             bool (VelquinWndw::*mouseDown)(QPushButton*, int, int),
                             void (VelquinWndw::*action)(QPushButton*)) {
    WireClickable(button, flag, mouseDown, action);
}

void VelquinWndw::WireButton(QCheckBox* box, bool* flag,
                             bool (VelquinWndw::*mouseDown)(QCheckBox*, int, int),
                             void (VelquinWndw::*action)(QCheckBox*)) {
    WireClickable(box, flag, mouseDown, action);
}

void VelquinWndw::WireButton(QRadioButton* button, bool* flag,
                             bool (VelquinWndw::*mouseDown)(QRadioButton*, int, int),
                             void (VelquinWndw::*action)(QRadioButton*)) {
    WireClickable(button, flag, mouseDown, action);
}

void VelquinWndw::WirePushAction(QPushButton* button, void (VelquinWndw::*action)(QPushButton*)) {
    // The type is spelled out because it cannot be deduced from a null mouseDown pointer.
    WireClickable<QPushButton>(button, nullptr, nullptr, action);
}

void VelquinWndw::WireBevelButton(QToolButton* button, void (VelquinWndw::*action)(QToolButton*)) {
    // Has no entry in wiring_: a bevel button needs neither a flag nor mouse handling, only its
    // click.
    connect(button, &QToolButton::clicked, this,
            [this, button, action] { Guarded("Action", [&] { (this->*action)(button); }); });
}

void VelquinWndw::WirePopupMenu(QComboBox* menu, bool* flag,
                                bool (VelquinWndw::*mouseDown)(QComboBox*, int, int),
                                void (VelquinWndw::*change)(QComboBox*)) {
    // Finish filling this entry before the popup below is wired, since that insertion can make the
    // reference invalid.
    Wiring& wiring = WiringOf(menu);
    wiring.flags = {flag};
    wiring.mouseDown = [this, menu, mouseDown](int x, int y) {
        return Guarded("MouseDown", [&] { return (this->*mouseDown)(menu, x, y); });
    };
    // The choice ends when the list closes, whether or not a row was chosen.
    QWidget* popup = menu->view()->parentWidget();
    // The view's parent is the window that drops down with the list, and its Hide event marks the
    // end of the choice.
    if (popup) {
        Wiring& popupWiring = WiringOf(popup);
        // Points the entry at the menu instead of the popup, which is how eventFilter recognises
        // the list and how ClearFlagsAfterInput finds the menu's flags.
        popupWiring.control = menu;
        popupWiring.flags = {flag};
    }
    // activated comes from the user alone; selecting a row from the plan sends none.
    connect(menu, &QComboBox::activated, this,
            [this, menu, change] { Guarded("Change", [&] { (this->*change)(menu); }); });
}

void VelquinWndw::WirePopupArrow(PopupArrow* arrow, bool* flag,
                                 bool (VelquinWndw::*construct)(PopupArrow*, QMenu&, int, int),
                                 bool (VelquinWndw::*menuAction)(PopupArrow*, QAction*),
                                 bool (VelquinWndw::*mouseDown)(PopupArrow*, int, int)) {
    // Only the flag goes into wiring_. The callbacks are set on the arrow itself, so the filter
    // finds no mouseDown here and lets presses through without handling them twice.
    Wiring& wiring = WiringOf(arrow);
    wiring.flags = {flag};
    arrow->mouseDown = [this, arrow, mouseDown](int x, int y) {
        return Guarded("MouseDown", [&] { return (this->*mouseDown)(arrow, x, y); });
    };
    // Fills the menu that the arrow passes in; the item chosen from it comes back through
    // menuAction.
    arrow->constructMenu = [this, arrow, construct](QMenu& menu, int x, int y) {
        return Guarded("ConstructContextualMenu",
                       [&] { return (this->*construct)(arrow, menu, x, y); });
    };
    arrow->menuAction = [this, arrow, menuAction](QAction* item) {
        return Guarded("ContextualMenuAction", [&] { return (this->*menuAction)(arrow, item); });
    };
    // Clears the flags in place of the mouse release, which eventFilter skips for arrows.
    arrow->pressDone = [this, arrow] { ClearFlagsAfterInput(arrow); };
}

// Up and down have no flag and no entry in wiring_; they act only through the two signals.
void VelquinWndw::WireArrows(UpDownArrows* arrows, void (VelquinWndw::*up)(UpDownArrows*),
                             void (VelquinWndw::*down)(UpDownArrows*)) {
    connect(arrows, &UpDownArrows::Up, this,
            [this, arrows, up] { Guarded("Up", [&] { (this->*up)(arrows); }); });
    connect(arrows, &UpDownArrows::Down, this,
            [this, arrows, down] { Guarded("Down", [&] { (this->*down)(arrows); }); });
}

void VelquinWndw::WireCanvas(PlanCanvas* canvas,
                             void (VelquinWndw::*paint)(PlanCanvas*, QPainter&)) {
    // PlanCanvas calls this after drawing its backdrop, so the handler paints over the picture.
    canvas->paint = [this, canvas, paint](QPainter& g) {
        Guarded("Paint", [&] { (this->*paint)(canvas, g); });
    };
}

void VelquinWndw::WireCourseListBox() {
    PlanListBox* list = CourseListBox();
    // A scroll area receives mouse events on its viewport, so the entry is keyed by the viewport,
    // while control names the list so that positions and flags refer to it.
    Wiring& wiring = WiringOf(list->viewport());
    wiring.control = list;
    wiring.flags = {&courseListDirty};
    wiring.mouseDown = [this, list](int x, int y) {
        return Guarded("MouseDown", [&] { return CourseListBox_MouseDown(list, x, y); });
    };
    // The delegate calls these two while painting each cell, and the returned bool is the
    // handler's own answer to it.
    list->Delegate()->backgroundPaint = [this, list](QPainter& g, int row, int column) {
        return Guarded("CellBackgroundPaint",
                       [&] { return CourseListBox_CellBackgroundPaint(list, g, row, column); });
    };
    list->Delegate()->textPaint = [this, list](QPainter& g, int row, int column, int x, int y) {
        return Guarded("CellTextPaint",
                       [&] { return CourseListBox_CellTextPaint(list, g, row, column, x, y); });
    };
    // SortRows uses this order. When the handler answers false for a column, the list compares the
    // cell texts instead.
    list->compareRows = [this, list](int row1, int row2, int column, int& result) {
        return Guarded("CompareRows",
                       [&] { return CourseListBox_CompareRows(list, row1, row2, column, result); });
    };
    connect(list, &QTableWidget::cellClicked, this, [this, list](int row, int column) {
        Guarded("CellClick", [&] {
            // Uses the position saved by the last press in eventFilter, already relative to the
            // list.
            return CourseListBox_CellClick(list, row, column, lastListPress_.x(),
                                           lastListPress_.y());
        });
    });
    // A cell's check box toggled.
    connect(list, &QTableWidget::itemChanged, this, [this, list](QTableWidgetItem* item) {
        // itemChanged reports any change of an item's data, made by the user or by code. Items
        // without a check box are passed over.
        if (!item || !(item->flags() & Qt::ItemIsUserCheckable)) {
            return;
        }
        Guarded("CellAction", [&] { CourseListBox_CellAction(list, item->row(), item->column()); });
    });
    // Follows the selection however it changes, by mouse, by keyboard or from code.
    connect(list, &QTableWidget::itemSelectionChanged, this,
            [this, list] { Guarded("Change", [&] { CourseListBox_Change(list); }); });
}

// The totals are for display: only the painting is wired, with no flag, no mouse handling and no
// row comparison, so SortRows would order this list by its texts.
void VelquinWndw::WireTotalsListBox() {
    PlanListBox* list = TotalsListBox();
    list->Delegate()->backgroundPaint = [this, list](QPainter& g, int row, int column) {
        return Guarded("CellBackgroundPaint",
                       [&] { return TotalsListBox_CellBackgroundPaint(list, g, row, column); });
    };
    list->Delegate()->textPaint = [this, list](QPainter& g, int row, int column, int x, int y) {
        return Guarded("CellTextPaint",
                       [&] { return TotalsListBox_CellTextPaint(list, g, row, column, x, y); });
    };
}
