// The tolerance doses window: layout, the tolerance list and the NTCP list, the parameter fields
// and their arrows, the check boxes and buttons. The arithmetic lives in
// engine/ToleranceEstimate; this file shows it and keeps the program-wide tolerance state.
#include "tolerance/ToleranceWndw.h"

#include "base/AppVersion.h"
#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "engine/ToleranceEstimate.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/AccessKeys.h"
#include "kit/ControlKey.h"
#include "kit/ModelValues.h"
#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/SymbolPainter.h"
#include "kit/UpDownArrows.h"
#include "settings/KeptFiles.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/KeyedDataFile.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"
#include "state/ToleranceClass.h"
#include "state/WindowCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numeric>
#include <string_view>

namespace {

constexpr int kColumns = 12;
// One row for each isodose level from 100 down to 5 percent in steps of 5. ShowEstimate indexes
// the estimate's rows by the same number, so the two must agree.
constexpr int kNTCPRows = 20;

// The chooser lives in a function-local static and is returned by reference, so that
// SetSaveFileChooser can assign it. While it is empty, DoSaveToleranceFile opens the file dialog.
ToleranceWndw::SaveFileChooser& Chooser() {
    static ToleranceWndw::SaveFileChooser chooser;
    return chooser;
}

// A quantity's value as this window's field shows it.
QString FieldText(Quantity quantity, double value) {
    // The quantity must declare a view for the tolerance window, because the result of ViewIn is
    // used without a test.
    return Fmt(value, Declared(quantity).ViewIn(EditingWindow::Tolerance)->mask);
}

// The entry's tissue values that the plan's late tissue refuses (a tolerance file may hold any),
// named for the message; empty when the plan takes them all. The DT is not taken while the late
// DT follows 2 x alpha/beta.
std::string RefusedLateTissue(const ToleranceClass& e) {
    std::string refused;
    const auto check = [&](Quantity quantity, double value, const char* shown) {
        const QuantityDeclaration& d = Declared(quantity);
        if (!d.bounds.Accepts(value)) {
            // Refusals are joined into one phrase: the first has no comma before it, the later
            // ones do, and a unit is added only when the quantity's unit text is not empty.
            refused += std::string(refused.empty() ? "" : ", ") + "the " + d.name + " of " +
                       FormatNumber(value, shown) + (*d.unit ? std::string(" ") + d.unit : "");
        }
    };
    check(Quantity::AlphaBeta, e.abRatio, "###.00");
    if (!gTissue.late.autoDT) {
        check(Quantity::TransitionDose, e.DT, "###.00");
    }
    check(Quantity::DTk, e.DTk, "#.000");
    return refused;
}

// The pointer leads into gToleranceItems and holds only until that vector is assigned or resized,
// so it is asked for again in each handler and not kept. An index of -1, or one past the end,
// gives nullptr, which callers treat as no entry chosen.
ToleranceClass* ChosenEntry() {
    if (gToleranceIndex < 0 ||
        static_cast<std::size_t>(gToleranceIndex) >= gToleranceItems.size()) {
        return nullptr;
    }
    return &gToleranceItems[static_cast<std::size_t>(gToleranceIndex)];
}

QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Cells painted by the window: a background colour per cell, black text on it (the fixed tints
// stay light in a dark appearance), the selection drawn over it, dotted vertical grid lines and,
// in the tolerance list, thick frames around the two groups of dose columns.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* parent, std::function<QColor(int, int)> color, bool groupBorders)
        : QStyledItemDelegate(parent), color_(std::move(color)), groupBorders_(groupBorders) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The pens and the font set below must not leak into the cells painted next with the same
        // painter; restore at the end puts them back.
        painter->save();
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(r, selected ? option.palette.color(QPalette::Highlight)
                                      : color_(index.row(), index.column()));
        painter->setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
        painter->drawLine(r.topRight(), r.bottomRight());
        if (groupBorders_) {
            painter->setPen(QPen(Qt::black, 2));
            const int c = index.column();
            // Columns 5 to 7 form one group and 8 to 10 the other, so a group's first column draws
            // the left edge and its last column the right. The lines run one pixel past the bottom
            // to join those of the next row, and the left one is moved in by a pixel to keep the
            // two-pixel pen inside the cell.
            if (c == 5 || c == 8) {
                painter->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom() + 1);
            }
            if (c == 7 || c == 10) {
                painter->drawLine(r.right(), r.top(), r.right(), r.bottom() + 1);
            }
        }
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : QColor(Qt::black));
        painter->setFont(option.font);
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment a =
            align.isValid() ? Qt::Alignment(align.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
        const QRect textRect = r.adjusted(3, 0, -3, 0);
        // Text wider than the cell less 3 pixels on each side ends in an ellipsis and does not run
        // into the next column.
        painter->drawText(textRect, int(a),
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                        textRect.width()));
        painter->restore();
    }

private:
    // Asked at each paint with the row and column, so a colour may depend on state that changes
    // while the items stay the same.
    std::function<QColor(int, int)> color_;
    bool groupBorders_;
};

QTableWidget* MakeList(QWidget* parent, const QStringList& headings, const QList<int>& percents,
                       int width) {
    auto* list = new QTableWidget(0, int(headings.size()), parent);
    list->setHorizontalHeaderLabels(headings);
    list->verticalHeader()->hide();
    list->setShowGrid(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The headings can be clicked but sort nothing: in the tolerance list a click chooses the dose
    // column, and the rows keep the order InitToleranceList gave them.
    list->setSortingEnabled(false);
    list->setWordWrap(false);
    list->horizontalHeader()->setSectionsClickable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setStretchLastSection(true);
    QFont font = PixelFont(list->font(), 11);
    list->setFont(font);
    list->horizontalHeader()->setFont(font);
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 3);
    // Widths are shares of the width inside the frame and a scroll bar.
    const int usable = width - 2 - 15;
    for (int c = 0; c < percents.size(); ++c) {
        // Whole-number division drops the fraction: with a width of 917, usable is 900 and a share
        // of 15 gives 135 pixels. The last column is stretched over what remains, so its own share
        // does not fix its width.
        list->setColumnWidth(c, usable * percents[c] / 100);
    }
    return list;
}

// The flags leave out editing, so a value changes only through the fields. The caller gives the
// horizontal alignment alone; vertical centring is added here.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// An existing item keeps its alignment and its stored entry index, and only its text changes. A
// missing one is created, aligned left in the organ and end point columns (0 and 11) and right
// elsewhere. The NTCP list writes columns 1 to 6 through here, so its numbers are aligned right.
void SetCellText(QTableWidget* list, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = list->item(row, column)) {
        item->setText(text);
    } else {
        list->setItem(row, column,
                      Cell(text, column == 0 || column == 11 ? Qt::AlignLeft : Qt::AlignRight));
    }
}

// A tolerance dose as a list cell: cGy, or its BED ("—" when it gives no whole fraction). The
// tolerance file holds 0 where its source gives no dose: the cell shows nothing.
QString DoseCell(double dose, double alphaBeta) {
    // Written as a negated comparison so that a value that is not a number gives an empty cell
    // too.
    if (!(dose > 0)) {
        return {};
    }
    if (!gToleranceBED) {
        return Fmt(dose, "######");
    }
    const std::optional<double> bed =
        ToleranceDoseBED(dose, alphaBeta, gToleranceDpF, gTissue, gPlan);
    return bed ? Fmt(*bed, "###.00") : QStringLiteral("\u2014");
}

// Fills the cells an edit can change; InitToleranceList writes the organ and the end point.
// Columns 5 to 7 take the three 5% doses and 8 to 10 the three 50% doses, so v = 2 writes columns
// 7 and 10. Column 3 shows the alpha that belongs to gToleranceColumn.
void WriteEntryCells(QTableWidget* list, int row, const ToleranceClass& e) {
    SetCellText(list, row, 1, Fmt(e.abRatio, "###.00"));
    SetCellText(list, row, 2, Fmt(e.DT, "###.00"));
    SetCellText(list, row, 3, Fmt(GetToleranceValue(&e, gToleranceColumn), "##.0000"));
    SetCellText(list, row, 4, Fmt(e.LateRepair, "#.00"));
    for (int v = 0; v < 3; ++v) {
        SetCellText(list, row, 5 + v, DoseCell(e.TD5_5[std::size_t(v)], e.abRatio));
        SetCellText(list, row, 8 + v, DoseCell(e.TD50_5[std::size_t(v)], e.abRatio));
    }
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void ToleranceWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::Tolerance, [] { return new ToleranceWndw(); });
}

// The factory is installed on demand, so the window can be reached even when start-up has not
// registered it. The cast gives nullptr if the registry holds a window of another type.
ToleranceWndw* ToleranceWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Tolerance)) {
        InstallFactory();
    }
    return qobject_cast<ToleranceWndw*>(WindowRegistry::Get(AppWindow::Tolerance));
}

// Setting an empty chooser brings the file dialog back.
void ToleranceWndw::SetSaveFileChooser(SaveFileChooser chooser) {
    Chooser() = std::move(chooser);
}

// Builds and connects the controls but puts no values in them: Open must run before the window is
// of use. The flags ask for a title without a close button, which leaves the window's own buttons
// and Escape, and both ways of cancelling end in CancelButton_Action.
ToleranceWndw::ToleranceWndw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The tolerance window") {
    setObjectName(QStringLiteral("ToleranceWndw"));
    setWindowTitle(QStringLiteral("Tolerance Doses"));
    setModal(true);
    setFixedSize(950, 604);
    setFont(PixelFont(font(), 12));
    CreateControls();
}

// BuildControls calls this for the table's custom rows. Lists, canvases and the graph button are
// matched by their whole name, while the arrows are matched by the ending "Arrows", so a new pair
// needs no branch here but must be wired in CreateControls.
QWidget* ToleranceWndw::MakeControl(const controls::Row& row, QWidget* parent) {
    const auto named = [&row](const char* name) { return std::strcmp(row.name, name) == 0; };
    if (named("ToleranceList")) {
        QTableWidget* list = MakeList(
            parent,
            {QStringLiteral("Organ"), QStringLiteral("a/b"), QStringLiteral("DT"),
             QStringLiteral("Alpha"), QStringLiteral("Repair"), QStringLiteral("1/3 Vol. "),
             QStringLiteral("2/3 Vol. "), QStringLiteral("Whole    "), QStringLiteral("1/3 Vol. "),
             QStringLiteral("2/3 Vol. "), QStringLiteral("Whole    "), QStringLiteral("End Point")},
            {15, 5, 5, 7, 5, 6, 6, 6, 6, 6, 6, 28}, row.width);
        // The list owns the delegate as its parent. The colour function reads gToleranceColumn
        // when it paints, so choosing another column needs a repaint and no change to the items.
        list->setItemDelegate(new CellDelegate(
            list, [](int r, int column) { return ToleranceCellColor(r, column, gToleranceColumn); },
            true));
        return list;
    }
    if (named("NTCPList")) {
        QTableWidget* list =
            MakeList(parent,
                     {QStringLiteral("% Isodose"), QStringLiteral("Total Dose"),
                      QStringLiteral("# Frac."), QStringLiteral("Dose/Frac."),
                      QStringLiteral("a/b"), QStringLiteral("BED"), QStringLiteral("NTCP (%)")},
                     {15, 15, 10, 15, 15, 15, 15}, row.width);
        list->setItemDelegate(new CellDelegate(
            list, [](int r, int) { return NTCPCellColor(r); }, false));
        return list;
    }
    if (named("AlphaBetaCanvas") || named("DTCanvas")) {
        auto* canvas = new PlanCanvas(parent);
        const QString symbol =
            named("DTCanvas") ? QStringLiteral("DT") : QStringLiteral("alphaBeta");
        // The canvas holds the function that captures it, so the pointer is valid whenever the
        // function runs.
        canvas->paint = [canvas, symbol](QPainter& p) { PaintParameterSymbol(p, *canvas, symbol); };
        canvas->setFocusPolicy(Qt::NoFocus);
        return canvas;
    }
    if (named("GraphBtn")) {
        return controls::MakePictureButton(row, QStringLiteral("PlotIcon_16x16.tif"), parent);
    }
    if (std::string_view(row.name).ends_with("Arrows")) {
        auto* arrows = new UpDownArrows(parent);
        // Without focus of their own, the arrows leave it in the field being edited, so a click on
        // them does not send that field's editingFinished.
        arrows->setFocusPolicy(Qt::NoFocus);
        return arrows;
    }
    return nullptr; // a custom row nothing makes: BuildControls refuses the table
}

// The controls must be built first, because Get finds them by name. Those used again and again are
// then kept in members, and the handlers are connected last.
void ToleranceWndw::CreateControls() {
    BuildControls(this, LayoutRows(), [this](const controls::Row& row, QWidget* parent) {
        return MakeControl(row, parent);
    });
    TDDpF_ = Get<QLineEdit>("TDDpF");
    abRatio_ = Get<QLineEdit>("abRatio");
    DT_ = Get<QLineEdit>("DT");
    lateRepair_ = Get<QLineEdit>("lateRepair");
    alpha_ = Get<QLineEdit>("alpha");
    ToleranceList_ = Get<QTableWidget>("ToleranceList");
    NTCPList_ = Get<QTableWidget>("NTCPList");
    GiveButtonsAccessKeys(this); // Alt+O, Alt+C, Alt+S
    auto* sentence = Get<QLabel>("NTCP");
    sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence->setWordWrap(true);

    // The fields act on the user's own edits. Their handlers judge the values; the fields refuse
    // only what is no number at all. The dose per fraction takes whole cGy from the keyboard but
    // shows its value with a decimal, which its text may therefore hold.
    const auto number = [this](QLineEdit* field, NumericKeyKind kind,
                               void (ToleranceWndw::*edited)()) {
        input_.EditField(field, FieldInput::NumericKeys(kind),
                         [this, edited] { (this->*edited)(); });
        input_.NumericField(field, NumericKeyKind::Decimal, std::numeric_limits<double>::max());
    };
    number(TDDpF_, NumericKeyKind::Integer, &ToleranceWndw::TDDpF_TextChange);
    number(abRatio_, NumericKeyKind::Decimal, &ToleranceWndw::abRatio_TextChange);
    number(DT_, NumericKeyKind::Decimal, &ToleranceWndw::DT_TextChange);
    number(lateRepair_, NumericKeyKind::Decimal, &ToleranceWndw::lateRepair_TextChange);
    number(alpha_, NumericKeyKind::Decimal, &ToleranceWndw::alpha_TextChange);
    // A typed alpha beyond 100 is stored as 100: the field shows that once editing ends.
    input_.Connect(alpha_, &QLineEdit::editingFinished, "alpha_EditingFinished",
                   [this] { UpdateAlpha(); });
    // A refused alpha/beta or DT left in its field beeps and gives way to the entry's value.
    auto restoreRefused = [this](QLineEdit* field, const QuantityBounds& bounds,
                                 void (ToleranceWndw::*writer)()) {
        // The handler keeps a reference to the bounds, so the caller must pass those of a
        // quantity's declaration, which outlive the window, and not a temporary.
        input_.Connect(
            field, &QLineEdit::editingFinished, "EditingFinished", [this, field, &bounds, writer] {
                double value = 0;
                // Completes EntryTextChange, which leaves a refused low value in the field while
                // the user types. If such a 0 is still there when editing ends, the entry's stored
                // value replaces it. With no entry chosen there is nothing to restore.
                if (ChosenEntry() && (!ParseNonNegativeDouble(field->text().toStdString(), value) ||
                                      !bounds.Accepts(value))) {
                    Beep();
                    (this->*writer)();
                }
            });
    };
    restoreRefused(abRatio_, Declared(Quantity::AlphaBeta).bounds, &ToleranceWndw::UpdateAB);
    restoreRefused(DT_, Declared(Quantity::TransitionDose).bounds, &ToleranceWndw::UpdateDT);
    auto wireArrows = [this](const char* name, void (ToleranceWndw::*step)(bool)) {
        // One step method serves both directions: true steps up and false steps down.
        auto* a = Get<UpDownArrows>(name);
        input_.Connect(a, &UpDownArrows::Up, "Up", [this, step] { (this->*step)(true); });
        input_.Connect(a, &UpDownArrows::Down, "Down", [this, step] { (this->*step)(false); });
    };
    wireArrows("TDNumFArrows", &ToleranceWndw::TDNumFArrows_Step);
    wireArrows("AlphaBetaArrows", &ToleranceWndw::AlphaBetaArrows_Step);
    wireArrows("DTArrows", &ToleranceWndw::DTArrows_Step);
    wireArrows("lateRepairArrows", &ToleranceWndw::lateRepairArrows_Step);
    wireArrows("AlphaArrows", &ToleranceWndw::AlphaArrows_Step);

    // A click on another row reaches two handlers: the press moves the selection and
    // ToleranceList_Change sets the entry, then the release sends the cell click, which sets the
    // column. Moving the selection with the keyboard reaches only the first.
    input_.Connect(ToleranceList_, &QTableWidget::cellClicked, "ToleranceList_CellClick",
                   [this](int row, int column) { ToleranceList_CellClick(row, column); });
    input_.Connect(ToleranceList_->horizontalHeader(), &QHeaderView::sectionClicked,
                   "ToleranceList_HeaderPressed",
                   [this](int column) { ToleranceList_HeaderPressed(column); });
    input_.Connect(ToleranceList_, &QTableWidget::itemSelectionChanged, "ToleranceList_Change",
                   [this] { ToleranceList_Change(); });
    // A box's click is the user's alone: writing its state from the model sends none.
    input_.Button(Get<QCheckBox>("BEDCheckBox"), nullptr, {}, [this] { BEDCheckBox_Action(); });
    input_.Button(Get<QCheckBox>("XBEDCheckBox"), nullptr, {}, [this] { XBEDCheckBox_Action(); });
    input_.Button(Get<QToolButton>("GraphBtn"), nullptr, {}, [this] { GraphBtn_Action(); });
    input_.Button(Get<QPushButton>("OKButton"), nullptr, {}, [this] { OKButton_Action(); });
    input_.Button(Get<QPushButton>("CancelButton"), nullptr, {}, [this] { CancelButton_Action(); });
    input_.Button(Get<QPushButton>("SaveButton"), nullptr, {}, [this] { SaveButton_Action(); });
}

// --- Opening -----------------------------------------------------------------------------------

void ToleranceWndw::Open() {
    // Taken before anything can be edited: CancelButton_Action puts this copy back.
    openedItems_ = gToleranceItems;
    // The column is brought into range first, because the alpha cells, the selection text and the
    // estimate below all read it.
    Init();
    // The rows must exist before UpdateNTCP fills them, since a table takes no item in a row it
    // does not have.
    InitNTCPList();
    UpdateTDDpF();
    // Runs before the steps that show the chosen entry, as it resets an index that no longer fits
    // the table.
    InitToleranceList();
    UpdateSelection();
    UpdateNTCP();
    UpdateLabels();
    UpdateBtns();
    UpdateAlpha();
    UpdateAB();
    UpdateDT();
    UpdateLateRepair();
}

void ToleranceWndw::Init() {
    ValidateTDColumn();
}

void ToleranceWndw::UpdateTDDpF() {
    TDDpF_->setText(Fmt(gToleranceDpF, "###.0"));
}

void ToleranceWndw::InitToleranceList() {
    const int last = int(gToleranceItems.size()) - 1;
    // For an empty table last is -1, so whatever index was kept becomes -1, no entry chosen.
    if (gToleranceIndex < 0 || gToleranceIndex > last) {
        gToleranceIndex = -1;
    }
    // Rows by organ, entries of equal organ by table index; each row keeps its entry's index.
    std::vector<int> order(gToleranceItems.size());
    // Indexes are sorted in place of the entries, because gToleranceIndex and the saved file
    // depend on the table's own order. With "Skin" at 0 and "Brain" at 1, order becomes 1, 0, and
    // the first row shows Brain while holding index 1.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return QString::fromStdString(gToleranceItems[std::size_t(a)].organ)
                   .compare(QString::fromStdString(gToleranceItems[std::size_t(b)].organ),
                            Qt::CaseInsensitive) < 0;
    });
    {
        // Clearing the list would otherwise send a selection change, and ToleranceList_Change
        // would set gToleranceIndex to -1 before the chosen row is looked up below. Selecting the
        // row again would also run the whole update once more.
        const QSignalBlocker blocker(ToleranceList_);
        ToleranceList_->clearContents();
        ToleranceList_->setRowCount(int(order.size()));
        for (int row = 0; row < int(order.size()); ++row) {
            const ToleranceClass& e = gToleranceItems[std::size_t(order[std::size_t(row)])];
            QTableWidgetItem* organ = Cell(QString::fromStdString(e.organ), Qt::AlignLeft);
            organ->setData(Qt::UserRole, order[std::size_t(row)]);
            ToleranceList_->setItem(row, 0, organ);
            WriteEntryCells(ToleranceList_, row, e);
            SetCellText(ToleranceList_, row, 11, QString::fromStdString(e.endpoint));
        }
        ToleranceList_->clearSelection();
        const int row = RowOfEntry(gToleranceIndex);
        if (row >= 0) {
            ToleranceList_->selectRow(row);
            ToleranceList_->scrollToItem(ToleranceList_->item(row, 0));
        }
    }
    ToleranceList_->viewport()->update();
}

// Turns an index in gToleranceItems into a row of the sorted list by searching the indexes stored
// in column 0. Gives -1 for a negative index or one that no row holds, so callers test the result
// before they use it.
int ToleranceWndw::RowOfEntry(int index) const {
    if (index < 0) {
        return -1;
    }
    for (int row = 0; row < ToleranceList_->rowCount(); ++row) {
        const QTableWidgetItem* item = ToleranceList_->item(row, 0);
        if (item && item->data(Qt::UserRole).toInt() == index) {
            return row;
        }
    }
    return -1;
}

void ToleranceWndw::InitNTCPList() {
    NTCPList_->clearContents();
    NTCPList_->setRowCount(kNTCPRows);
    for (int i = 0; i < kNTCPRows; ++i) {
        // Row 0 shows 100.0, row 1 shows 95.0 and row 19 shows 5.0. The other columns stay empty
        // until ShowEstimate writes them.
        QTableWidgetItem* level = Cell(Fmt(100.0 - 5.0 * i, "###.0"), Qt::AlignRight);
        level->setData(Qt::UserRole, i);
        NTCPList_->setItem(i, 0, level);
    }
}

// --- Showing the state -------------------------------------------------------------------------

void ToleranceWndw::UpdateSelection() {
    Get<QLabel>("Selection")
        ->setText(QString::fromStdString(
            ToleranceSelectionText(gToleranceItems, gToleranceIndex, gToleranceColumn)));
}

// A click may come from any of the twelve columns, so what is stored is the result of
// ClampToleranceColumn and not always the column clicked.
void ToleranceWndw::SetTDColumn(int column) {
    gToleranceColumn = ClampToleranceColumn(column);
}

// Applies the same clamp to the value already stored, which belongs to the whole program and may
// have been set before this window opened.
void ToleranceWndw::ValidateTDColumn() {
    gToleranceColumn = ClampToleranceColumn(gToleranceColumn);
}

// The boxes are written from the state and not read: their handlers flip the flag and then call
// this, so box and flag cannot drift apart.
void ToleranceWndw::UpdateBtns() {
    Get<QCheckBox>("XBEDCheckBox")->setChecked(gGraph.xAxisBED);
    Get<QCheckBox>("BEDCheckBox")->setChecked(gToleranceBED);
}

// The unit named here must match what DoseCell writes. Both follow gToleranceBED, so a change of
// that flag calls for this and for a rebuilt list.
void ToleranceWndw::UpdateLabels() {
    Get<QLabel>("Label5_5")
        ->setText(gToleranceBED ? QStringLiteral("5%/5yr  BED Gy(a/b)")
                                : QStringLiteral("5%/5yr  (cGy)"));
    Get<QLabel>("Label50_5")
        ->setText(gToleranceBED ? QStringLiteral("50%/5yr  BED Gy(a/b)")
                                : QStringLiteral("50%/5yr  (cGy)"));
}

// An entry's value in its field; with no entry chosen the field is empty, so that neither the
// eye nor a screen reader takes a 0 for a chosen tissue's value.
void ToleranceWndw::ShowEntryValue(QLineEdit* field, const QString& text) {
    field->setText(text);
}

// Alpha is kept by dose column, unlike alpha/beta, DT and repair, so this field must be written
// again when the column changes and not only when the entry does.
void ToleranceWndw::UpdateAlpha() {
    const ToleranceClass* e = ChosenEntry();
    ShowEntryValue(alpha_, e ? Fmt(GetToleranceValue(e, gToleranceColumn), "##.0000") : QString());
}

void ToleranceWndw::UpdateAB() {
    const ToleranceClass* e = ChosenEntry();
    ShowEntryValue(abRatio_, e ? FieldText(Quantity::AlphaBeta, e->abRatio) : QString());
}

void ToleranceWndw::UpdateDT() {
    const ToleranceClass* e = ChosenEntry();
    ShowEntryValue(DT_, e ? FieldText(Quantity::TransitionDose, e->DT) : QString());
}

void ToleranceWndw::UpdateLateRepair() {
    const ToleranceClass* e = ChosenEntry();
    ShowEntryValue(lateRepair_, e ? FieldText(Quantity::LateRepair, e->LateRepair) : QString());
}

// Takes an index into gToleranceItems, not a row. The row is rewritten in place, which keeps the
// selection and the scroll position; an index outside the table does nothing.
void ToleranceWndw::UpdateToleranceList(int index) {
    if (index < 0 || index >= int(gToleranceItems.size())) {
        return;
    }
    const int row = RowOfEntry(index);
    if (row >= 0) {
        WriteEntryCells(ToleranceList_, row, gToleranceItems[std::size_t(index)]);
    }
}

// Rewrites the alpha cell alone, for a change of column or entry. It does nothing when no entry is
// chosen.
void ToleranceWndw::UpdateToleranceListAlpha() {
    const ToleranceClass* e = ChosenEntry();
    const int row = e ? RowOfEntry(gToleranceIndex) : -1;
    if (row >= 0) {
        SetCellText(ToleranceList_, row, 3, Fmt(GetToleranceValue(e, gToleranceColumn), "##.0000"));
    }
}

QColor ToleranceWndw::ToleranceCellColor(int row, int column, int chosenColumn) {
    int r = 255, g = 255, b = 255;
    if (column >= 5 && column <= 7) {
        b = 240;
    } else if (column >= 8 && column <= 10) {
        r = 240;
    }
    const int odd = (row % 2 == 1) ? 16 : 0;
    const int chosen = (column >= 5 && column <= 10 && column == chosenColumn) ? 64 : 0;
    // The tints are subtracted from white: 16 for an odd row and 64 for the chosen dose column.
    // Row 1, column 8, when chosen, gives red 240 - 16 - 64 = 160 and green and blue 255 - 80 =
    // 175. No channel can fall below 160, so black text stays readable.
    return QColor(r - odd - chosen, g - odd - chosen, b - odd - chosen);
}

QColor ToleranceWndw::NTCPCellColor(int row) {
    // 239 is 255 - 16, the same step that darkens the odd rows of the tolerance list.
    return row % 2 == 1 ? QColor(239, 239, 239) : QColor(255, 255, 255);
}

// Compares by value, giving 1, -1 or 0: "12.50" against "9.00" gives 1, although as text it would
// come first. Surrounding spaces are trimmed before the number is read.
int ToleranceWndw::CompareCellNumbers(const QString& a, const QString& b) {
    // The number a cell begins with, read with "." as the point in every locale.
    auto leading = [](const QString& text) { return LenientNumber(text.trimmed().toStdString()); };
    const double x = leading(a);
    const double y = leading(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

// --- The NTCP estimate -------------------------------------------------------------------------

void ToleranceWndw::ShowEstimate(const NTCPEstimate* est) {
    // Each cell is written even without an estimate, so that the numbers of an earlier entry do
    // not remain. The estimate's rows are read only when its status is Estimated, and column 0
    // keeps its isodose levels.
    for (int i = 0; i < kNTCPRows; ++i) {
        for (int c = 1; c <= 6; ++c) {
            QString text;
            if (est && est->status == NTCPStatus::Estimated) {
                const NTCPRow& row = est->rows[std::size_t(i)];
                switch (c) {
                case 1:
                    text = Fmt(row.totalDose, "####.0");
                    break;
                case 2:
                    text = Fmt(row.fractions, "###");
                    break;
                case 3:
                    text = Fmt(row.txDpF, "####.0");
                    break;
                case 4:
                    text = Fmt(row.alphaBeta, "##.00");
                    break;
                case 5:
                    text = Fmt(row.effect, "###.00");
                    break;
                default:
                    // The estimate holds a fraction, shown as a percentage: 0.05 appears as 5.00%.
                    text = Fmt(100 * row.ntcp, "###.00") + QStringLiteral("%");
                    break;
                }
            }
            SetCellText(NTCPList_, i, c, text);
        }
    }
    // Shown whatever the status is, so an estimate that gave no numbers still has its sentence
    // under the empty list.
    Get<QLabel>("NTCP")->setText(est ? QString::fromStdString(est->sentence) : QString());
}

void ToleranceWndw::UpdateNTCP() {
    if (const ToleranceClass* e = ChosenEntry()) {
        // The BED model and the automatic DT setting come from the plan, the dose per fraction
        // from this window, and the organ's own values from the entry passed beside them.
        const NTCPTissue tissue{gTissue.late.bedModel, gTissue.late.autoDT, gToleranceDpF};
        const NTCPEstimate est =
            EstimateNTCP(gPlan.ActiveCourse(), *e, gToleranceColumn, tissue, gTissue.bioModel,
                         gTissue, UserRadionuclideOf(gPrefs), gPlan);
        // Stored in the active course before RedrawNTCPGraph announces the change, so that whoever
        // draws on that notice finds the new estimate.
        StoreNTCP(gPlan.ActiveCourse(), est);
        ShowEstimate(&est);
    } else {
        ShowEstimate(nullptr);
    }
    RedrawNTCPGraph();
}

void ToleranceWndw::RedrawNTCPGraph() {
    ToleranceEstimateChanged();
}

// --- The tolerance course ----------------------------------------------------------------------

bool ToleranceWndw::UpdateCourse() {
    const ToleranceClass* e = ChosenEntry();
    if (!e || gToleranceColumn < 5 || gToleranceColumn > 10) {
        return true;
    }
    // Tested before the course is touched, so a refused tissue leaves the plan as it was.
    // OKButton_Action has already reported this case, which leaves a dose below one fraction as
    // the reason for its later message.
    if (!RefusedLateTissue(*e).empty()) {
        return false;
    }
    RegimenClass& course = gPlan.ActiveCourse();
    if (!MakeToleranceCourse(course, *e, gToleranceColumn, gToleranceDpF)) {
        return false;
    }
    // The entry's tissue becomes the plan's late tissue through the quantities' rules; the hub
    // follows (ActiveCourseReplaced).
    ApplyTissueQuantity(Quantity::AlphaBeta, gTissue, false, e->abRatio);
    ApplyTissueQuantity(Quantity::TransitionDose, gTissue, false, e->DT);
    ApplyTissueQuantity(Quantity::DTk, gTissue, false, e->DTk);
    // The late tissue now holds the entry's values, so the name of the tissue chosen before must
    // not stay beside them.
    gLateTissueName = "none";
    // Without the plan window the course stays as the entry made it, so that OK on it again
    // finds nothing to lose.
    if (ExistingPlanView() == nullptr) {
        return true;
    }
    ApplyCourseType(course, CourseType::EBRT, UserRadionuclideOf(gPrefs));
    // Sent last, so that listeners find the course, its type and the late tissue already replaced.
    ActiveCourseReplaced();
    return true;
}

// --- Saving ------------------------------------------------------------------------------------

void ToleranceWndw::DoSaveToleranceFile(const QString& defaultName) {
    namespace fs = std::filesystem;
    const fs::path dataFolder = GetDataFolder();
    if (dataFolder.empty()) {
        return;
    }
    const fs::path folder = dataFolder / "VelquinData";
    std::error_code ec;
    // A folder that already exists is no error here, and the error code keeps a failure from
    // throwing. The directory test that follows decides whether saving can go on.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        return;
    }
    const QString folderText = QString::fromStdString(folder.string());
    QString chosen;
    // An installed chooser takes the dialog's place. In both cases an empty name means that the
    // user cancelled.
    if (Chooser()) {
        chosen = Chooser()(folderText, defaultName);
    } else {
        QFileDialog dialog(this, QStringLiteral("Save a Velquin tolerance file"), folderText,
                           QStringLiteral("Text files (*.txt)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save as..."));
        // A name typed without an extension is given .txt.
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(defaultName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
        }
    }
    if (chosen.isEmpty()) {
        // Cancelling counts as success: gSaveOK turns false only when a write was tried and
        // failed.
        gSaveOK = true;
        return;
    }
    const fs::path path(chosen.toStdString());
    // The table read at start-up or saved here, changed since by another program: replaced only
    // when the user says so. Keeping it is the user's choice, not a failed save.
    if (!MayReplaceKeptFile(path)) {
        gSaveOK = true;
        return;
    }
    // The file takes the table with the edits made so far, in the table's own order and not the
    // list's. A later Cancel restores the entries in memory and leaves this file as written.
    const std::string text = ToleranceFileText(gToleranceItems, AppVersionWord());
    FileIdentity written;
    // A table opened through a link is saved into the file the link names; the link stays.
    gSaveOK = WriteFileAtomically(KeptFileWritePath(path), text, std::nullopt, &written);
    if (!gSaveOK) {
        ShowMessage("The tolerance file could not be saved: " + chosen.toStdString() +
                    ". Any file of that name is unchanged.");
        return;
    }
    // Remembers the file as just written, so that the next save does not take this write for a
    // change by another program and ask about it.
    KeepFileIdentity(path, written);
}

// --- Fields and arrows -------------------------------------------------------------------------

void ToleranceWndw::EntryTextChange(QLineEdit* field, const std::function<void(double)>& store,
                                    const std::function<void()>& writer,
                                    const QuantityBounds* bounds) {
    double value = 0;
    if (!ChosenEntry() && field->text().isEmpty()) {
        // The empty field of no entry: nothing typed, nothing to judge.
        UpdateNTCP();
        return;
    }
    if (!ParseNonNegativeDouble(field->text().toStdString(), value)) {
        Beep();
        writer();
        UpdateNTCP();
        return;
    }
    if (bounds && ChosenEntry() && !bounds->Accepts(value)) {
        // Not stored. Above the largest it beeps and the entry's value is shown again; a 0 may
        // be the start of "0.5": it is judged when the field is left.
        if (value > bounds->most) {
            Beep();
            writer();
        }
        // The entry has not changed, so neither its row nor the estimate needs an update.
        return;
    }
    // The entry is stored first, because both the list row and the estimate are then read from it.
    // A number typed with no entry chosen is kept nowhere.
    if (ChosenEntry()) {
        store(value);
        UpdateToleranceList(gToleranceIndex);
    }
    UpdateNTCP();
}

void ToleranceWndw::TDDpF_TextChange() {
    double value = 0;
    // Below one cGy a tolerance dose would have no finite number of fractions.
    if (!ParseNonNegativeDouble(TDDpF_->text().toStdString(), value) || value < 1) {
        Beep();
        UpdateTDDpF();
        UpdateNTCP();
        return;
    }
    // The field is not rewritten after a good value, which would reformat the text under the
    // user's cursor: typing 180 leaves "180" and not "180.0".
    gToleranceDpF = value;
    UpdateNTCP();
}

// The store function uses ChosenEntry without a test, as do those of the next three fields.
// EntryTextChange must therefore call it only while an entry is chosen.
void ToleranceWndw::abRatio_TextChange() {
    EntryTextChange(
        abRatio_, [](double v) { ChosenEntry()->abRatio = v; }, [this] { UpdateAB(); },
        &Declared(Quantity::AlphaBeta).bounds);
}

void ToleranceWndw::DT_TextChange() {
    EntryTextChange(
        DT_, [](double v) { ChosenEntry()->DT = v; }, [this] { UpdateDT(); },
        &Declared(Quantity::TransitionDose).bounds);
}

void ToleranceWndw::lateRepair_TextChange() {
    EntryTextChange(
        lateRepair_, [](double v) { ChosenEntry()->LateRepair = v; },
        [this] { UpdateLateRepair(); });
}

void ToleranceWndw::alpha_TextChange() {
    // The value goes to the alpha of the chosen column. What was stored may differ from the text
    // typed, which the alpha field's editingFinished handler then corrects on screen.
    EntryTextChange(
        alpha_, [](double v) { SetToleranceValue(ChosenEntry(), v, gToleranceColumn); },
        [this] { UpdateAlpha(); });
}

// Steps the number, shows it, then runs the field's own handler as if the text had been typed, so
// storing, the list row and the estimate follow one path. With no entry, value gives nullptr,
// writer empties the field and the handler takes its empty-field branch without a beep.
void ToleranceWndw::EntryStep(bool up, Quantity quantity, const std::function<double*()>& value,
                              const std::function<void()>& writer,
                              const std::function<void()>& textChange) {
    if (double* v = value()) {
        *v = SteppedIn(EditingWindow::Tolerance, quantity, *v, up, ControlKeyHeld());
    }
    writer();
    // The stepped value is stored as the field shows it.
    textChange();
}

void ToleranceWndw::TDNumFArrows_Step(bool up) {
    const double s = ControlKeyHeld() ? 5 : 1;
    // Steps by 1 cGy, or by 5 with the control key, and stops at 1 and 999: from 200 it goes to
    // 205, from 998 to 999, and from 3 down to 1. The lower limit matches the smallest value
    // TDDpF_TextChange accepts, so a step down is not refused.
    gToleranceDpF = up ? std::min(gToleranceDpF + s, 999.0) : std::max(gToleranceDpF - s, 1.0);
    UpdateTDDpF();
    TDDpF_TextChange();
}

void ToleranceWndw::AlphaBetaArrows_Step(bool up) {
    EntryStep(
        up, Quantity::AlphaBeta, [] { return ChosenEntry() ? &ChosenEntry()->abRatio : nullptr; },
        [this] { UpdateAB(); }, [this] { abRatio_TextChange(); });
}

void ToleranceWndw::DTArrows_Step(bool up) {
    EntryStep(
        up, Quantity::TransitionDose, [] { return ChosenEntry() ? &ChosenEntry()->DT : nullptr; },
        [this] { UpdateDT(); }, [this] { DT_TextChange(); });
}

void ToleranceWndw::lateRepairArrows_Step(bool up) {
    EntryStep(
        up, Quantity::LateRepair,
        [] { return ChosenEntry() ? &ChosenEntry()->LateRepair : nullptr; },
        [this] { UpdateLateRepair(); }, [this] { lateRepair_TextChange(); });
}

// Alpha is reached through GetToleranceValue and SetToleranceValue by column and not as one number
// in the entry, so EntryStep cannot serve it. The steps are 0.0001, or 0.0005 with the control
// key: 0.0312 becomes 0.0313 or 0.0317.
void ToleranceWndw::AlphaArrows_Step(bool up) {
    if (ToleranceClass* e = ChosenEntry()) {
        const double s = ControlKeyHeld() ? 0.0005 : 0.0001;
        SetToleranceValue(e, GetToleranceValue(e, gToleranceColumn) + (up ? s : -s),
                          gToleranceColumn);
    }
    UpdateAlpha();
    alpha_TextChange();
}

// --- Lists -------------------------------------------------------------------------------------

void ToleranceWndw::RepaintToleranceList() {
    // The chosen column's tint is worked out while painting, so moving it changes no item and the
    // view would not redraw by itself.
    ToleranceList_->viewport()->update();
}

// The row is ignored because the selection change has already set the entry. The column must be
// stored before the rest, since the tint, the alpha values, the selection text and the estimate
// all read it.
void ToleranceWndw::ToleranceList_CellClick(int /*row*/, int column) {
    SetTDColumn(column);
    ValidateTDColumn();
    RepaintToleranceList();
    UpdateToleranceListAlpha();
    UpdateAlpha();
    UpdateAB();
    UpdateDT();
    UpdateLateRepair();
    UpdateSelection();
    UpdateNTCP();
}

// Chooses the dose column and leaves the entry alone. It works with no row chosen too: the fields
// then stay empty and the column is kept for the next entry.
void ToleranceWndw::ToleranceList_HeaderPressed(int column) {
    SetTDColumn(column);
    ValidateTDColumn();
    RepaintToleranceList();
    // The alpha cell of the chosen row follows the new volume, as for a cell click.
    UpdateToleranceListAlpha();
    UpdateAlpha();
    UpdateAB();
    UpdateDT();
    UpdateSelection();
    UpdateNTCP();
}

void ToleranceWndw::ToleranceList_Change() {
    const QList<QTableWidgetItem*> selected = ToleranceList_->selectedItems();
    int index = -1;
    for (const QTableWidgetItem* item : selected) {
        // Whole rows are selected, so the selection holds a cell for each column; the organ cell
        // is the one that carries the entry's index.
        if (item->column() == 0) {
            index = item->data(Qt::UserRole).toInt();
            break;
        }
    }
    // When the organ cell is not among the selected ones, the index is taken from column 0 of the
    // first selected cell's row.
    if (index < 0 && !selected.isEmpty()) {
        if (const QTableWidgetItem* first = ToleranceList_->item(selected.first()->row(), 0)) {
            index = first->data(Qt::UserRole).toInt();
        }
    }
    // An empty selection stores -1, which empties the fields and the estimate. The index must be
    // set before the updates below, because they find the entry through it.
    gToleranceIndex = index;
    UpdateToleranceListAlpha();
    UpdateAlpha();
    UpdateAB();
    UpdateDT();
    UpdateLateRepair();
    UpdateSelection();
    UpdateNTCP();
}

// --- Check boxes and buttons -------------------------------------------------------------------

void ToleranceWndw::BEDCheckBox_Action() {
    // The flag is flipped and not read from the box, so this must run exactly once for each click.
    gToleranceBED = !gToleranceBED;
    UpdateLabels();
    UpdateBtns();
    // The dose cells of all rows change between cGy and BED, so the whole list is filled again;
    // the chosen entry is then selected anew.
    InitToleranceList();
    PlanSettingChanged();
}

void ToleranceWndw::XBEDCheckBox_Action() {
    // The flag belongs to the graph's settings, so the change is announced to the graph and the
    // lists here need no update.
    gGraph.xAxisBED = !gGraph.xAxisBED;
    UpdateBtns();
    GraphDrawingChanged();
}

void ToleranceWndw::GraphBtn_Action() {
    // The graph type and automatic ranges are set before the window is shown, so that it opens on
    // the NTCP graph and not with the ranges of the graph drawn before.
    gGraph.xRangeAuto = true;
    gGraph.yRangeAuto = true;
    gGraph.plotType = kPlotNTCP;
    ShowWindow(WindowRegistry::Get(AppWindow::Plot));
    // An already shown window names the graph it now draws.
    GraphTypeChosen();
}

// Asks before OK overwrites values in the plan. With no entry, or when ToleranceCourseReplacement
// finds nothing to replace, it agrees without a question.
bool ToleranceWndw::MayReplacePlanValues() {
    const ToleranceClass* e = ChosenEntry();
    if (!e) {
        return true;
    }
    const std::optional<ToleranceReplacement> replaced = ToleranceCourseReplacement(
        gPlan.ActiveCourse(), gPlan.ActiveSlot(), *e, gToleranceColumn, gToleranceDpF,
        {gTissue.late.abRatio, gTissue.late.DT, gTissue.late.DTk});
    if (!replaced) {
        return true;
    }
    MessageDialogRequest question;
    question.icon = DialogIcon::Caution;
    question.message = replaced->message;
    question.explanation = replaced->explanation;
    question.actionCaption = "Replace";
    question.cancelVisible = true;
    // Only the Replace button agrees; any other answer keeps the plan, and OKButton_Action then
    // leaves this window open.
    return AskDialog(question) == DialogButton::Action;
}

void ToleranceWndw::OKButton_Action() {
    if (const ToleranceClass* e = ChosenEntry()) {
        // Checked before the question about replacing values, so that the user is not asked to
        // give something up for a course that cannot be made.
        const std::string refused = RefusedLateTissue(*e);
        if (!refused.empty()) {
            ShowMessage("No tolerance course was made: the plan's late tissue cannot take " +
                        refused + " of " + e->organ + ".");
            return;
        }
    }
    if (!MayReplacePlanValues()) {
        return;
    }
    // The tissue was accepted above, so a failure here means that the dose does not fill one
    // fraction, such as 150 cGy at 200 cGy per fraction. The window stays open for another dose
    // per fraction or column.
    if (!UpdateCourse()) {
        const ToleranceClass* e = ChosenEntry();
        const double dose = e ? ToleranceDoseOf(*e, gToleranceColumn).TD : 0;
        ShowMessage("No tolerance course was made: " + FormatNumber(dose, "#####") +
                    " cGy is less than one fraction of " + FormatNumber(gToleranceDpF, "###.0") +
                    " cGy.");
        return;
    }
    done(QDialog::Accepted);
}

void ToleranceWndw::CancelButton_Action() {
    // The entries' edits are undone; the choice of entry and column stays, as the estimate does.
    if (openedItems_) {
        // The whole table is put back, and the estimate is then worked out again from the restored
        // entry, because the edits had already changed the one stored in the active course.
        gToleranceItems = *openedItems_;
        UpdateNTCP();
    }
    done(QDialog::Rejected);
}

void ToleranceWndw::SaveButton_Action() {
    DoSaveToleranceFile(QStringLiteral("MyVelquinTolerance.txt"));
}

// Escape arrives here. QDialog's own version would close the window without restoring the entries.
void ToleranceWndw::reject() {
    CancelButton_Action();
}

// Both OK and Cancel end here. Deletion waits for the event loop because this runs inside a click
// handler of one of the window's own buttons, which must not be destroyed while its signal is
// being delivered.
void ToleranceWndw::done(int result) {
    QDialog::done(result);
    // A closed window's instance is gone: the next access makes a new one on the same state.
    deleteLater();
}
