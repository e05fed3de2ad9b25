// The preferences dialog: construction from the description table, opening and closing, the
// frame's buttons, the page list, and the database, SMTP, scheduled e-mail and localization
// pages. The staff pages live in VelquinPrefsWndw1Staff.cpp.
#include "prefs/VelquinPrefsWndw1.h"

#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/Implants.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/FieldInput.h"
#include "kit/ModelValues.h"
#include "kit/NumericKeyFilters.h"
#include "kit/Pictures.h"
#include "patient/PlainTextFields.h"
#include "settings/PreferencesFile.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/HolidaysFile.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"
#include "storage/AppDatabase.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"
#include "storage/ServerProbe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Row n of the page list shows sheet n of the panel. This count sets how many sheets are built and
// holds gPrefsPage within 0 to 6, so the list's rows in the description table must agree with it.
constexpr int kPages = 7;
constexpr int kPageRowHeight = 64; // pixels, the page list's rows
// The page panel's corner in the window: page controls are placed relative to it.
constexpr QPoint kPanelOrigin(181, 18);

// Bounds of the numeric settings; outside them a stored value shows (and becomes) its default.
constexpr double kLargestTimeOut = 3600;   // seconds, update check
constexpr double kLargestHalfLife = 1.0e6; // days
// This bound is used twice: as the largest number the field lets the user type, and as the limit
// beyond which UpdateOtherRBE puts the default back. The half-life and update timeout bounds work
// the same way.
constexpr double kLargestRBE = 100;        //
constexpr int32_t kLargestAutoDeleteDays = 36500;
// An int, unlike the bounds around it, because the message about a bad timeout prints it:
// std::to_string of a double would read 600.000000.
constexpr int kLargestDatabaseTimeOut = 600; // seconds
constexpr double kLowestMakeupThreshold = 1; // percent
constexpr double kHighestMakeupThreshold = 200;
constexpr double kDefaultHalfLife = 10; // days
constexpr double kDefaultRBE = 1;
constexpr int32_t kDefaultTimeOut = 30; // seconds

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The text is kept exactly as typed, blanks included. The password fields are read through this
// function for that reason, while most other fields go through Trimmed.
std::string S(const QString& text) {
    return text.toStdString();
}

// A path or name typed into a field: surrounding blanks and line breaks are not part of it.
std::string Trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

// One line of a mail header: line breaks and other control characters become blanks.
std::string OneLine(const QString& text) {
    // Each control character is replaced by one blank, so a pasted carriage return and line feed
    // between two words leave two blanks. A line break left in place would end the mail header
    // early. Blanks at either end are then dropped.
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    return line.trimmed().toStdString();
}

// The number a text begins with ("15%" is 15, " 2.5 days" is 2.5); none when it begins with
// none or the number is not finite.
std::optional<double> LeadingNumber(const QString& text) {
    // The scan takes an optional sign, digits, one point and more digits, and stops at the first
    // character that does not fit. So "1.2.3" gives 1.2, "2,5" gives 2, and "1.5e3" gives 1.5,
    // since exponents are not read.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) {
        ++end;
    }
    int digits = 0;
    // isDigit also accepts the digits of other scripts; the test below 128 limits the scan to 0
    // through 9.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
        ++end;
        ++digits;
    }
    if (end < t.size() && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
            ++end;
            ++digits;
        }
    }
    // Digits are counted on both sides of the point, so ".5" passes with one digit, while a lone
    // sign, a lone point or an empty text gives no number.
    if (digits == 0) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    // A run of digits too long for a double fails here instead of giving infinity.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A file name with no folder in it, or none.
std::optional<std::string> PlainFileName(const QString& text) {
    // Both kinds of slash are refused whatever the platform, so "lists/a.txt" and "lists\a.txt"
    // give none. The caller then keeps the name it had.
    const QString name = text.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return std::nullopt;
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    return name.toStdString();
}

// Both ends belong to the range. NaN and infinity are outside it, so a damaged stored value fails
// the test like one that is merely too large.
bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The page list keeps one row selected: a press below the last row or a Ctrl+click on the
// selected row changes nothing.
class PageList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        // The view asks here what a press should do to the selection, and NoUpdate leaves it
        // alone. Without this, a Ctrl+click would take the selection off the current row while its
        // page stayed on show.
        if (!index.isValid() || index.row() == currentRow()) {
            return QItemSelectionModel::NoUpdate;
        }
        return QListWidget::selectionCommand(index, event);
    }
};

// A page list row: the page's picture centred near the top, its name centred near the foot,
// on the background and in the text colour the list gives the row.
class PageRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Rows 3 to 5 share the staff picture, and the last row falls to the default. The pointer is
    // tested by paint, which leaves the picture out when it is null.
    static const QPixmap* PictureOf(int row) {
        switch (row) {
        case 0:
            return Pictures::VelquinServer();
        case 1:
            return Pictures::Network();
        case 2:
            return Pictures::VelquinAmpersand();
        case 3:
        case 4:
        case 5:
            return Pictures::Get(QStringLiteral("VelquinStaff.png"));
        default:
            return Pictures::Get(QStringLiteral("VelquinLocalization.png"));
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // initStyleOption has just filled in the row's text and icon. They are emptied so that the
        // style draws only the background and selection; otherwise the text would appear twice,
        // once in the style's place and once below the picture.
        background.text.clear();
        background.icon = QIcon();
        const QWidget* list = option.widget;
        QStyle* style = list ? list->style() : nullptr;
        if (style) {
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, list);
        }
        // The view uses one painter for its rows, so the pen and font set here are put back at the
        // end.
        painter->save();
        const QRect r = option.rect;
        // The centre is a fixed distance from the row's left edge, not half its width. A picture
        // 40 pixels wide starts 49 pixels in: 69 less 20.
        const int centre = 69;
        if (const QPixmap* picture = PictureOf(index.row())) {
            // The size on screen is used, not the count of stored pixels: a double-density picture
            // has twice the pixels and would otherwise land too far left.
            const int w = int(picture->deviceIndependentSize().width());
            painter->drawPixmap(r.left() + centre - w / 2, r.top() + 8, *picture);
        }
        painter->setFont(option.font);
        const QFontMetricsF metrics(option.font);
        const int h = int(metrics.height());
        const int a = int(metrics.ascent());
        const QString text = index.data().toString();
        const double t = std::trunc(metrics.horizontalAdvance(text));
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // drawText takes the baseline, not the top of the text. With a font height of 15 and an
        // ascent of 12, the descent is 3, so the baseline lies at 64 - 3 - 4 = 57 pixels below the
        // row's top.
        painter->drawText(
            QPointF(r.left() + centre - t / 2, r.top() + kPageRowHeight - (h - a) - 4), text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // paint places the name from this same height. A different height here would move the text
        // away from the row's foot.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kPageRowHeight);
    }
};

// A course whose radionuclide is the user's own takes its RBE from the preferences.
bool UsesOtherRadionuclide(const RegimenClass& course) {
    // Both tests are needed: the isotope code counts only for a course of a brachytherapy type.
    return IsBrachytherapyType(course.type) && IsotopeCodeOf(course) == IsotopeCode::Other;
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void VelquinPrefsWndw1::InstallFactory() {
    // The registry is given a way to make the dialog, not a dialog. done deletes the instance, so
    // a later opening needs a new one made.
    WindowRegistry::SetFactory(AppWindow::Preferences, [] { return new VelquinPrefsWndw1(); });
}

VelquinPrefsWndw1* VelquinPrefsWndw1::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Preferences)) {
        InstallFactory();
    }
    // The cast gives null if the registry holds a window of another class, so the result must be
    // tested wherever that could happen.
    return qobject_cast<VelquinPrefsWndw1*>(WindowRegistry::Get(AppWindow::Preferences));
}

VelquinPrefsWndw1::VelquinPrefsWndw1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The preferences dialog"),
      input_(new FieldInput(this, "The preferences dialog")) {
    setObjectName(QStringLiteral("VelquinPrefsWndw1"));
    setWindowTitle(QStringLiteral("Velquin Preferences"));
    setModal(true);
    setFixedSize(800, 600);
    setSizeGripEnabled(false);
    // The layout's widths are for a 12-pixel system font: larger type would be clipped.
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    // The order matters. Create copies the dialog's font, so the font is set first; the wiring
    // looks controls up by name, so both groups of controls must exist before it; the tab order
    // and the accessible names need the finished set.
    CreateControls();
    CreateStaffControls();
    WireControls();
    // Tab walks the frame and the page shown in reading order; the pages not shown are skipped
    // by the focus chain itself.
    controls::ChainInReadingOrder(this);
    controls::NameByLabels(this);
    Get<QListWidget>("ListBox1")->setAccessibleName(QStringLiteral("Preferences page"));
}

VelquinPrefsWndw1::~VelquinPrefsWndw1() {
    // Hiding while the dialog goes away moves the focus out of a field: its end-of-editing
    // signal must not reach a half-destroyed window.
    for (QLineEdit* field :
         {Control<QLineEdit>("updatesTimeout"), Control<QLineEdit>("otherThalfText"),
          Control<QLineEdit>("otherRBE")}) {
        // The handlers behind these signals are the three Update methods, which look up controls
        // and write to gPrefs. The lookup used here may give null, hence the test.
        if (field) {
            field->disconnect(input_);
        }
    }
}

// --- Construction ------------------------------------------------------------------------------

QWidget* VelquinPrefsWndw1::Create(const ControlDescription& d) {
    // A control with page 0 sits on the dialog itself, and its corner stays (0, 0). A control with
    // page n sits on sheet n - 1 of the page panel.
    QWidget* parent = this;
    QPoint corner;
    if (d.page > 0) {
        auto* pages = Control<QStackedWidget>("PagePanel1");
        // The page panel must come before its controls in the description table. A control that
        // comes too early, or names a page beyond the last, stops the construction with an
        // exception naming it.
        if (!pages || d.page > pages->count()) {
            throw std::logic_error(std::string("No page for the control ") + d.name);
        }
        parent = pages->widget(d.page - 1);
        corner = kPanelOrigin;
    }
    const QString text = QString::fromUtf8(d.text);
    // Menus and lists write their rows in one text, split at line breaks. An empty text is handled
    // apart because splitting it would give one blank row instead of none.
    const QStringList rows = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    QWidget* w = nullptr;
    switch (d.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        w = label;
        break;
    }
    case ControlKind::TextField: {
        auto* field = new QLineEdit(text, parent);
        AcceptPlainTextOnly(field);
        w = field;
        break;
    }
    case ControlKind::TextArea: {
        auto* area = new PlainTextArea(parent);
        area->setPlainText(text);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Tab moves on to the next control, so the keyboard can leave the field and a tab typed
        // there does not become part of a path.
        area->setTabChangesFocus(true);
        w = area;
        break;
    }
    case ControlKind::PopupMenu: {
        auto* menu = new QComboBox(parent);
        menu->addItems(rows);
        menu->setCurrentIndex(rows.isEmpty() ? -1 : 0);
        w = menu;
        break;
    }
    case ControlKind::CheckBox:
        w = new QCheckBox(text, parent);
        break;
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // Neither Return nor Escape presses a button of this dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
        w = button;
        break;
    }
    case ControlKind::Listbox: {
        auto* list = new PageList(parent);
        list->addItems(rows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
        list->setItemDelegate(new PageRowDelegate(list));
        list->setDragEnabled(false);
        w = list;
        break;
    }
    case ControlKind::StaffList: {
        auto* table = new QTableWidget(parent);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w = table;
        break;
    }
    case ControlKind::PagePanel: {
        auto* panel = new QStackedWidget(parent);
        // Pages count from 1 in the description table and in the sheets' object names, but from 0
        // in the panel and in gPrefsPage.
        for (int page = 1; page <= kPages; ++page) {
            auto* sheet = new QWidget(panel);
            sheet->setObjectName(QStringLiteral("PagePanel1Page%1").arg(page));
            panel->addWidget(sheet);
        }
        panel->setCurrentIndex(0);
        w = panel;
        break;
    }
    }
    // The name is set before Register, which is handed the widget alone. The rest of the class
    // finds its controls by this name.
    w->setObjectName(QString::fromLatin1(d.name));
    // The table gives positions in window coordinates, and a sheet's children are placed relative
    // to the sheet. A page control at (200, 50) goes to (19, 32) on its sheet, after (181, 18) is
    // taken off.
    w->setGeometry(d.left - corner.x(), d.top - corner.y(), d.width, d.height);
    // An empty string means there is no tooltip. The pointers are read without a null test, so the
    // table's entries must point to a string, if only an empty one.
    if (*d.tooltip) {
        w->setToolTip(QString::fromUtf8(d.tooltip));
    }
    if (*d.accessibleName) {
        w->setAccessibleName(QString::fromUtf8(d.accessibleName));
    }
    if (*d.description) {
        w->setAccessibleDescription(QString::fromUtf8(d.description));
    }
    QFont font = this->font();
    // A size of 0 or less in the table stands for the dialog's usual 12 pixels.
    font.setPixelSize(d.fontSize > 0 ? d.fontSize : 12);
    font.setBold(d.bold);
    w->setFont(font);
    if (d.tabIndex < 0) {
        w->setFocusPolicy(Qt::NoFocus);
    }
    Register(w); // refuses a second control of one name
    return w;
}

void VelquinPrefsWndw1::CreateControls() {
    // Controls are made in the table's order, so that order decides whether a page control finds
    // its panel.
    for (const ControlDescription& d : Controls()) {
        Create(d);
    }
    // The frame's labels are opaque.
    for (QLabel* label :
         {Get<QLabel>("VersionLabel"), Get<QLabel>("VersionText"), Get<QLabel>("VersionLabel1")}) {
        label->setAutoFillBackground(true);
    }

    Get<QLabel>("Connection")->setWordWrap(true);
    Get<QLabel>("Connection")->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Passwords show as bullets and are never copied out of their fields.
    for (QLineEdit* secret : {Get<QLineEdit>("databasePassword"), Get<QLineEdit>("smtpPassword")}) {
        secret->setEchoMode(QLineEdit::Password);
    }

    // These are the labels StaticText28 (k = 0) to StaticText34 (k = 6).
    for (int k = 0; k < 7; ++k) {
        Get<QLabel>(("StaticText" + std::to_string(28 + k)).c_str())
            ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

QCheckBox* VelquinPrefsWndw1::DayBox(int day) const {
    // The days run from 0 to 6, giving the names daybox0 to daybox6. The built-up name is a
    // temporary that lasts until the lookup returns, so its characters may be passed on here.
    return Get<QCheckBox>(("daybox" + std::to_string(day)).c_str());
}

void VelquinPrefsWndw1::WireControls() {
    // A setting's control has its own flag, which a press or key raises. The control's handler
    // acts only when it finds the flag up, and so tells the user's change from a value the program
    // wrote. Push buttons have no flag, since the program does not click them.
    const auto press = &FieldInput::Marks;
    // The three number fields take digits and the point only.
    const auto decimalKey = [](bool& flag) {
        return FieldInput::MarksKey(flag, NumericKeyKind::Decimal);
    };
    const auto anyKey = [](bool& flag) { return FieldInput::MarksKey(flag); };

    input_->Button(Get<QPushButton>("DefaultBtn"), nullptr, {}, [this] { DefaultBtn_Action(); });
    input_->Button(Get<QPushButton>("OKButton"), nullptr, {}, [this] { OKButton_Action(); });
    input_->Button(Get<QPushButton>("CancelButton"), nullptr, {},
                   [this] { CancelButton_Action(); });
    input_->Button(Get<QPushButton>("SaveButton"), nullptr, {}, [this] { SaveButton_Action(); });
    // No flag guards this signal, so the handler also runs when Init sets the row. It must
    // therefore give the same result for a program's change as for the user's.
    input_->Connect(Get<QListWidget>("ListBox1"), &QListWidget::currentRowChanged,
                    "ListBox1_Change", [this] { ListBox1_Change(); });

    input_->TextArea(Get<QPlainTextEdit>("databaseFile"), &databaseFileDirty,
                     press(databaseFileDirty), anyKey(databaseFileDirty),
                     [this] { databaseFile_TextChange(); });
    input_->Button(Get<QPushButton>("databaseBrowseBtn"), nullptr, {},
                   [this] { databaseBrowseBtn_Action(); });
    input_->PopupMenu(Get<QComboBox>("DatabaseMenu"), &databaseMenuDirty, press(databaseMenuDirty),
                      [this] { DatabaseMenu_Change(); });
    input_->Button(Get<QCheckBox>("autoDeleteCheckbox"), &autoDeleteDirty, press(autoDeleteDirty),
                   [this] { autoDeleteCheckbox_Action(); });
    input_->Button(Get<QCheckBox>("SaveLocalCheckBox"), &saveLocalDirty, press(saveLocalDirty),
                   [this] { SaveLocalCheckBox_Action(); });
    input_->Button(Get<QPushButton>("DatabaseConnectBtn"), nullptr, {},
                   [this] { DatabaseConnectBtn_Action(); });

    input_->Button(Get<QCheckBox>("smtpAuthenticateBox"), &smtpAuthenticateDirty,
                   press(smtpAuthenticateDirty), [this] { smtpAuthenticateBox_Action(); });
    input_->PopupMenu(Get<QComboBox>("smtpSecurityMenu"), &smtpSecurityDirty,
                      press(smtpSecurityDirty), [this] { smtpSecurityMenu_Change(); });
    input_->PopupMenu(Get<QComboBox>("EmailTimeMenu"), &emailTimeMenuDirty,
                      press(emailTimeMenuDirty), [this] { EmailTimeMenu_Change(); });
    input_->PopupMenu(Get<QComboBox>("EmailDaysMenu"), &emailDaysMenuDirty,
                      press(emailDaysMenuDirty), [this] { EmailDaysMenu_Change(); });
    input_->Button(Get<QCheckBox>("emailEnableBox"), &emailOKDirty, press(emailOKDirty),
                   [this] { emailEnableBox_Action(); });

    input_->PopupMenu(Get<QComboBox>("HolidaysMenu"), &holidaysMenuDirty, press(holidaysMenuDirty),
                      [this] { HolidaysMenu_Change(); });
    input_->Button(Get<QPushButton>("BrowseBtn"), nullptr, {}, [this] { BrowseBtn_Action(); });
    input_->Button(Get<QPushButton>("DataBrowseBtn"), nullptr, {},
                   [this] { DataBrowseBtn_Action(); });
    // k is captured by value because the callbacks outlive the loop; each box is tied to its own
    // element of dayDirty.
    for (int k = 0; k < 7; ++k) {
        input_->Button(DayBox(k), &dayDirty[k], press(dayDirty[k]),
                       [this, k] { daybox_Action(k); });
    }
    input_->Button(Get<QCheckBox>("UpdatesCheckbox"), &checkUpdatesDirty, press(checkUpdatesDirty),
                   [this] { UpdatesCheckbox_Action(); });
    input_->PopupMenu(Get<QComboBox>("TxDaysPerWkMenu"), &TxDaysPerWkDirty, press(TxDaysPerWkDirty),
                      [this] { TxDaysPerWkMenu_Change(); });
    input_->TextField(Get<QLineEdit>("updatesTimeout"), &updatesTimeoutDirty,
                      press(updatesTimeoutDirty), decimalKey(updatesTimeoutDirty),
                      [this] { updatesTimeout_TextChange(); });
    // The limit is applied while typing. NumericTextChange checks the same limit again, so the
    // stored value does not depend on the key filter alone.
    input_->NumericField(Get<QLineEdit>("updatesTimeout"), NumericKeyKind::Decimal,
                         kLargestTimeOut);
    input_->TextField(Get<QLineEdit>("otherThalfText"), &otherThalfDirty, press(otherThalfDirty),
                      decimalKey(otherThalfDirty), [this] { otherThalfText_TextChange(); });
    input_->NumericField(Get<QLineEdit>("otherThalfText"), NumericKeyKind::Decimal,
                         kLargestHalfLife);
    input_->TextField(Get<QLineEdit>("otherRBE"), &otherRBEDirty, press(otherRBEDirty),
                      decimalKey(otherRBEDirty), [this] { otherRBE_TextChange(); });
    input_->NumericField(Get<QLineEdit>("otherRBE"), NumericKeyKind::Decimal, kLargestRBE);
    // A text on its way to a number (a zero before its decimals) shows the setting again once
    // the user leaves the field.
    input_->Connect(Get<QLineEdit>("updatesTimeout"), &QLineEdit::editingFinished,
                    "updatesTimeout_LostFocus", [this] { UpdateUpdatesTimeout(); });
    input_->Connect(Get<QLineEdit>("otherThalfText"), &QLineEdit::editingFinished,
                    "otherThalfText_LostFocus", [this] { UpdateOtherThalf(); });
    input_->Connect(Get<QLineEdit>("otherRBE"), &QLineEdit::editingFinished, "otherRBE_LostFocus",
                    [this] { UpdateOtherRBE(); });
}

// --- Opening and closing -----------------------------------------------------------------------

void VelquinPrefsWndw1::Open() {
    // The snapshot is taken straight after Init, before the Update methods can replace stored
    // values that are out of range. The holidays menu is built next, and the settings are written
    // into the controls last.
    Init();
    PushPrefs();
    UpdatePrefsMenus();
    InitPrefsLists();
    UpdatePrefsBtns();
    UpdateSQLBtns();
    UpdatePrefsStuff();
}

void VelquinPrefsWndw1::Init() {
    // The flags are lowered before anything is written to the controls. One left up from earlier
    // would make a handler take the program's first write for the user's input.
    savePrefs = PrefsClass();
    prefsDirty = false;
    holidaysMenuDirty = false;
    databaseMenuDirty = false;
    emailTimeMenuDirty = false;
    emailDaysMenuDirty = false;
    smtpAuthenticateDirty = false;
    smtpSecurityDirty = false;
    emailOKDirty = false;
    saveLocalDirty = false;
    autoDeleteDirty = false;
    std::fill(std::begin(dayDirty), std::end(dayDirty), false);
    checkUpdatesDirty = false;
    TxDaysPerWkDirty = false;
    updatesTimeoutDirty = false;
    databaseFileDirty = false;
    databaseNameDirty = false;
    otherThalfDirty = false;
    otherRBEDirty = false;
    InitStaff();
    // A remembered page outside 0 to 6 is moved to the nearest one, so 9 opens page 6.
    gPrefsPage = std::clamp<int32_t>(gPrefsPage, 0, kPages - 1);
    Get<QListWidget>("ListBox1")->setCurrentRow(gPrefsPage);
    // The sheet is set here as well as in the list's handler, because the list sends no signal
    // when the row asked for is already current.
    Get<QStackedWidget>("PagePanel1")->setCurrentIndex(gPrefsPage);
}

void VelquinPrefsWndw1::PushPrefs() {
    // The handlers write to gPrefs as soon as a control changes, so Cancel needs this copy to
    // bring back the settings in force when the dialog opened.
    savePrefs.Copy(gPrefs);
}

void VelquinPrefsWndw1::PopPrefs() {
    gPrefs.Copy(savePrefs);
}

void VelquinPrefsWndw1::ClosePrefs() {
    ReadPreferencesFields();
}

bool VelquinPrefsWndw1::InputArmed() const {
    // True while a press or key has raised a flag that no handler has taken yet. A new flag has to
    // be added to this list to be seen; the day flags are tested apart because they form an array.
    const bool flags[] = {
        holidaysMenuDirty,     databaseMenuDirty, emailTimeMenuDirty, emailDaysMenuDirty,
        smtpAuthenticateDirty, smtpSecurityDirty, emailOKDirty,       saveLocalDirty,
        autoDeleteDirty,       checkUpdatesDirty, TxDaysPerWkDirty,   updatesTimeoutDirty,
        databaseFileDirty,     databaseNameDirty, otherThalfDirty,    otherRBEDirty,
        doctorsSQLDirty,       residentsSQLDirty, plannersSQLDirty};
    return std::ranges::any_of(flags, [](bool up) { return up; }) ||
           std::ranges::any_of(dayDirty, [](bool up) { return up; });
}

void VelquinPrefsWndw1::reject() {
    // Escape and the window's close box end the dialog as its Cancel button does.
    if (closing_) {
        return;
    }
    // Qt calls reject directly, not through the input object's wiring, so the guard against a
    // failing handler has to be added here.
    input_->Guarded("CancelButton_Action", [this] { CancelButton_Action(); });
}

void VelquinPrefsWndw1::done(int result) {
    // Deletion is deferred, so the dialog can be asked to close again before it is gone. The
    // second request is dropped, and the fields are read and the change announced once only.
    if (closing_) {
        return;
    }
    closing_ = true;
    // The fields without a change handler reach gPrefs here. This comes before PreferencesChanged,
    // so whoever hears of the change finds the final settings.
    ClosePrefs();
    QDialog::done(result);
    PreferencesChanged();
    // A closed dialog's instance is gone: the next opening makes a fresh one.
    deleteLater();
}

// --- The frame's buttons -----------------------------------------------------------------------

void VelquinPrefsWndw1::OKButton_Action() {
    // A location chosen in the menu is connected now; when that fails the dialog stays open, so
    // the settings can be mended or the choice cancelled.
    if (connectionPending) {
        // The connection is made from gPrefs, so a host or port just typed has to be stored first.
        ReadPreferencesFields();
        const bool connected = ResetDatabaseConnection();
        UpdatePrefsBtns();
        if (!connected) {
            // connectionPending is still up at this point, so the label goes on saying that the
            // chosen database is not connected.
            Get<QLabel>("Connection")->setText(ConnectionText());
            return;
        }
        connectionPending = false;
    }
    // The name lists are updated before the question is asked, since answering Yes also saves the
    // staff.
    UpdateNameLists();
    ValidateChanges();
    done(QDialog::Accepted);
}

void VelquinPrefsWndw1::ValidateChanges() {
    // The question is asked only when prefsDirty is up, which choosing another holiday set does.
    // The other setting handlers on these pages do not raise it.
    if (!prefsDirty) {
        return;
    }
    // Lowered before the question, so a refusal is not asked about again.
    prefsDirty = false;
    MessageDialogRequest question;
    question.icon = DialogIcon::Caution;
    question.message = "The current preference settings are limited to this instance of Velquin "
                       "unless they are saved. Do you want to save the current settings to make "
                       "changes permanent?";
    question.actionCaption = "Yes";
    question.alternateCaption = "No";
    question.alternateVisible = true;
    question.cancelVisible = true;
    // No and Cancel have the same effect: nothing is written to disk, and the settings stay in
    // force for this run.
    if (AskDialog(question) == DialogButton::Action) {
        // The staff lists were edited too: they are kept with the settings.
        DoSavePrefsAndStaff();
    }
}

std::string VelquinPrefsWndw1::SavePrefsWords() {
    // The fields are read first, so text typed but not yet taken by a handler is saved too.
    ReadPreferencesFields();
    const bool saved = SavePreferences();
    UpdateVersion();
    if (saved) {
        // Lowered only on success. After a failed save the flag keeps its value, so OK can still
        // ask about the changes.
        prefsDirty = false;
        return "Preferences saved.";
    }
    return "An error occurred while saving Preferences.";
}

void VelquinPrefsWndw1::DoSavePrefs() {
    ShowMessage(SavePrefsWords());
}

void VelquinPrefsWndw1::DoSavePrefsAndStaff() {
    // The result's words are passed on with the staff save instead of being shown here, unlike in
    // DoSavePrefs.
    DoSaveAllStaff(SavePrefsWords());
}

void VelquinPrefsWndw1::CancelButton_Action() {
    // A half-life or RBE typed in the dialog has already changed the plan. The values are noted
    // before the snapshot comes back, so that the plan is computed again only if one of them
    // really moves.
    const double thalf = gPrefs.otherThalf;
    const double rbe = gPrefs.otherRBE;
    PopPrefs();
    // The restored settings must be written back into the fields, because done reads the fields
    // once more on closing. Without this step the text the user wanted to drop would return to
    // gPrefs.
    UpdatePrefsStuff();
    if (gPrefs.otherThalf != thalf || gPrefs.otherRBE != rbe) {
        UpdateVelquinBrachy();
    }
    done(QDialog::Rejected);
}

void VelquinPrefsWndw1::SaveButton_Action() {
    DoSavePrefsAndStaff();
}

void VelquinPrefsWndw1::DefaultBtn_Action() {
    const double thalf = gPrefs.otherThalf;
    const double rbe = gPrefs.otherRBE;
    // Only the page on show goes back to its defaults; settings on the other pages keep their
    // values. Cancel still restores the snapshot taken at opening.
    gPrefs.InitPage(std::clamp<int32_t>(gPrefsPage, 0, kPages - 1));
    // Building the menu again also selects the row of the default holiday set.
    BuildHolidaysMenu();
    UpdatePrefsBtns();
    UpdateSQLBtns();
    UpdatePrefsStuff();
    // The comparison comes after UpdatePrefsStuff, which may itself correct the two values. The
    // plan is recomputed only when a value differs in the end.
    if (gPrefs.otherThalf != thalf || gPrefs.otherRBE != rbe) {
        UpdateVelquinBrachy();
    }
}

void VelquinPrefsWndw1::UpdateVersion() {
    // The version is one number whose last two digits are the second and third parts: 253 shows as
    // 2.5.3, and 1234 as 12.3.4. A negative number shows as 0.0.0.
    const int32_t v = std::max<int32_t>(gPrefs.version, 0);
    const int32_t major = v / 100;
    const int32_t minor = (v - 100 * major) / 10;
    const int32_t third = v - 100 * major - 10 * minor;
    Get<QLabel>("VersionText")
        ->setText(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(third));
}

void VelquinPrefsWndw1::ListBox1_Change() {
    const int row = Get<QListWidget>("ListBox1")->currentRow();
    if (row < 0 || row >= kPages) {
        return;
    }
    // The page being left is still on show at this point, so its staff lists are sorted before the
    // panel switches. Choosing the same page again sorts nothing.
    if (Get<QStackedWidget>("PagePanel1")->currentIndex() != row) {
        SortStaffListsOnPage(Get<QStackedWidget>("PagePanel1")->currentIndex());
    }
    gPrefsPage = row;
    Get<QStackedWidget>("PagePanel1")->setCurrentIndex(row);
}

// --- Settings shown in the controls ------------------------------------------------------------

void VelquinPrefsWndw1::UpdatePrefsBtns() {
    // Program writes: no flag is left for a handler to take as the user's.
    Get<QComboBox>("DatabaseMenu")
        ->setCurrentIndex(gPrefs.databaseLocation == kDatabaseServer ? 1 : 0);
    Get<QCheckBox>("autoDeleteCheckbox")->setChecked(gPrefs.autoDelete);
    Get<QCheckBox>("SaveLocalCheckBox")->setChecked(gPrefs.saveLocalPatient);
    Get<QCheckBox>("smtpAuthenticateBox")->setChecked(gPrefs.smtpAuthenticate);
    // A stored value outside the menu's range shows as StartTls; the setting itself is not changed
    // here.
    Get<QComboBox>("smtpSecurityMenu")
        ->setCurrentIndex(gPrefs.smtpSecurity >= kSmtpStartTls && gPrefs.smtpSecurity <= kSmtpNoTls
                              ? gPrefs.smtpSecurity
                              : kSmtpStartTls);
    // The limit applies to the row shown, not to the setting: a stored 30 shows the last row, 23,
    // and stays 30 until the user chooses.
    Get<QComboBox>("EmailTimeMenu")->setCurrentIndex(std::clamp<int32_t>(gPrefs.emailTime, 0, 23));
    Get<QComboBox>("EmailDaysMenu")->setCurrentIndex(std::clamp<int32_t>(gPrefs.numDays, 0, 14));
    Get<QCheckBox>("emailEnableBox")->setChecked(gPrefs.emailEnable);
    // Rows count from 0 and days from 1, so 5 days a week is row 4. TxDaysPerWkMenu_Change adds
    // the 1 back.
    Get<QComboBox>("TxDaysPerWkMenu")
        ->setCurrentIndex(std::clamp<int32_t>(gPrefs.TxDaysPerWk, 1, 7) - 1);
    Get<QCheckBox>("UpdatesCheckbox")->setChecked(gPrefs.checkForUpdates);
    UpdateStaffBtns();
    UpdateDayBoxes();
}

void VelquinPrefsWndw1::ShowFoldersInUse() {
    // A field left blank stands for the program's default: it names, greyed, what that is now.
    const QString data = QString::fromStdString(GetDataFolder().string());
    // Qt shows a placeholder only while the field is empty, and toPlainText does not return it, so
    // the greyed path is not stored as a setting.
    Get<QPlainTextEdit>("dataFolder")->setPlaceholderText(data);
    Get<QPlainTextEdit>("patientsFolder")->setPlaceholderText(GetPatientsFolder());
    Get<QPlainTextEdit>("databaseFile")
        ->setPlaceholderText(QDir(data).filePath(QStringLiteral("VelquinDatabase.sqlite")));
}

void VelquinPrefsWndw1::UpdatePrefsStuff() {
    UpdateVersion();
    // These writes set off the text-change handlers of the fields that have one. With their flags
    // down, those handlers store nothing.
    Get<QPlainTextEdit>("databaseFile")->setPlainText(Q(gPrefs.databaseFile));
    Get<QLineEdit>("databaseName")->setText(Q(gPrefs.databaseName));
    Get<QLineEdit>("databaseHost")->setText(Q(gPrefs.databaseHost));
    Get<QLineEdit>("databasePort")->setText(Q(gPrefs.databasePort));
    Get<QLineEdit>("databaseUsername")->setText(Q(gPrefs.databaseUsername));
    Get<QLineEdit>("databasePassword")->setText(Q(gPrefs.databasePassword));
    Get<QLineEdit>("databaseTimeout")->setText(Q(gPrefs.databaseTimeOut));
    // Here the setting itself is mended, not only what is shown: a value outside 1 to 36500 days
    // becomes 60.
    if (gPrefs.autoDeleteDays < 1 || gPrefs.autoDeleteDays > kLargestAutoDeleteDays) {
        gPrefs.autoDeleteDays = 60;
    }
    Get<QLineEdit>("autoDeleteDays")->setText(QString::number(gPrefs.autoDeleteDays));
    Get<QLabel>("Connection")->setText(ConnectionText());

    Get<QLineEdit>("smtpServer")->setText(Q(gPrefs.smtpServer));
    Get<QLineEdit>("smtpPort")->setText(Q(gPrefs.smtpPort));
    Get<QLineEdit>("smtpUsername")->setText(Q(gPrefs.smtpUsername));
    Get<QLineEdit>("smtpPassword")->setText(Q(gPrefs.smtpPassword));
    Get<QLineEdit>("emailFromAddress")->setText(Q(gPrefs.emailFromAddress));
    Get<QLineEdit>("emailSubject")->setText(Q(gPrefs.emailSubject));
    Get<QCheckBox>("emailEnableBox")->setChecked(gPrefs.emailEnable);

    Get<QLabel>("HolidaysText")->setText(Q(gPrefs.holidays));
    Get<QLineEdit>("clinicName")->setText(Q(gPrefs.clinicName));
    Get<QLineEdit>("billingCode")->setText(Q(gPrefs.billingCode));
    Get<QLineEdit>("toleranceFile")->setText(Q(gPrefs.toleranceFile));
    Get<QPlainTextEdit>("patientsFolder")->setPlainText(Q(gPrefs.patientsFolder));
    Get<QPlainTextEdit>("dataFolder")->setPlainText(Q(gPrefs.dataFolder));
    ShowFoldersInUse();
    // A threshold that is out of range or not a number becomes 15 percent before it is shown. Text
    // typed by the user is treated differently: reading the field moves it to the nearest bound.
    if (!InRange(gPrefs.makeupThreshold, kLowestMakeupThreshold, kHighestMakeupThreshold)) {
        gPrefs.makeupThreshold = 15;
    }
    Get<QLineEdit>("makeupThreshold")->setText(Fmt(gPrefs.makeupThreshold, "###.0"));
    UpdateOtherThalf();
    UpdateOtherRBE();
    UpdateUpdatesTimeout();
}

void VelquinPrefsWndw1::ReadPreferencesFields() {
    // Most of these fields have no change handler, so typing in them alters nothing until this
    // method runs. It is called on closing, saving and connecting, and before OK makes a pending
    // connection.
    gPrefs.databaseHost = Trimmed(Get<QLineEdit>("databaseHost")->text());
    gPrefs.databasePort = Trimmed(Get<QLineEdit>("databasePort")->text());
    gPrefs.databaseUsername = Trimmed(Get<QLineEdit>("databaseUsername")->text());
    // Passwords are not trimmed, since a blank at either end may be part of one.
    gPrefs.databasePassword = S(Get<QLineEdit>("databasePassword")->text());
    gPrefs.databaseTimeOut = Trimmed(Get<QLineEdit>("databaseTimeout")->text());
    gPrefs.databaseName = Trimmed(Get<QLineEdit>("databaseName")->text());
    gPrefs.databaseFile = Trimmed(Get<QPlainTextEdit>("databaseFile")->toPlainText());
    gPrefs.smtpServer = Trimmed(Get<QLineEdit>("smtpServer")->text());
    gPrefs.smtpPort = Trimmed(Get<QLineEdit>("smtpPort")->text());
    gPrefs.smtpUsername = Trimmed(Get<QLineEdit>("smtpUsername")->text());
    gPrefs.smtpPassword = S(Get<QLineEdit>("smtpPassword")->text());
    gPrefs.emailFromAddress = OneLine(Get<QLineEdit>("emailFromAddress")->text());
    gPrefs.emailSubject = OneLine(Get<QLineEdit>("emailSubject")->text());
    gPrefs.emailEnable = Get<QCheckBox>("emailEnableBox")->isChecked();
    gPrefs.clinicName = Trimmed(Get<QLineEdit>("clinicName")->text());
    gPrefs.billingCode = Trimmed(Get<QLineEdit>("billingCode")->text());
    // An empty name, or one with a folder in it, is passed over, and the earlier file name stays.
    if (const std::optional<std::string> name =
            PlainFileName(Get<QLineEdit>("toleranceFile")->text())) {
        gPrefs.toleranceFile = *name;
    }
    // Whole days from 1 to 100 years; any other text keeps the setting.
    if (const std::optional<double> days = LeadingNumber(Get<QLineEdit>("autoDeleteDays")->text());
        days && std::trunc(*days) >= 1 && std::trunc(*days) <= kLargestAutoDeleteDays) {
        // The fraction is cut off, not rounded: "2.9 days" stores 2. A text such as "0.5" is cut
        // to 0, fails the range test and leaves the setting as it was.
        gPrefs.autoDeleteDays = int32_t(std::trunc(*days));
    }
    gPrefs.patientsFolder = Trimmed(Get<QPlainTextEdit>("patientsFolder")->toPlainText());
    gPrefs.dataFolder = Trimmed(Get<QPlainTextEdit>("dataFolder")->toPlainText());
    if (const std::optional<double> seconds =
            LeadingNumber(Get<QLineEdit>("updatesTimeout")->text());
        seconds && std::trunc(*seconds) >= 1 && std::trunc(*seconds) <= kLargestTimeOut) {
        // The half-life and RBE are not read in this method. Their own text handlers store them,
        // because a change in either also has to reach the plan.
        gPrefs.updatesTimeout = int32_t(std::trunc(*seconds));
    }
    // The number the text begins with ("15%" is 15), none counting as 0, held within 1 to 200.
    gPrefs.makeupThreshold =
        std::clamp(LeadingNumber(Get<QLineEdit>("makeupThreshold")->text()).value_or(0),
                   kLowestMakeupThreshold, kHighestMakeupThreshold);
}

QString VelquinPrefsWndw1::ConnectionText() const {
    // A pending choice is reported first. Until it is carried out, the connection flags do not
    // describe a connection made for this choice.
    if (connectionPending) {
        return QStringLiteral("Not connected yet: Connect, or OK, connects to the database "
                              "chosen.");
    }
    if (gPrefs.databaseLocation == kDatabaseServer) {
        if (!gRemoteConnected) {
            return QStringLiteral("No remote connection");
        }
        // The three texts are filled in by one call. Chained calls would look for place marks
        // again in the text already inserted, so a user name containing "%2" would be altered.
        return QStringLiteral("Remote connection: username = %1 @ %2, ID = %3")
            .arg(Q(gRemoteUsername), Q(gRemoteAddress), Q(gRemoteConnectionID));
    }
    return gLocalConnected ? QStringLiteral("Local connection")
                           : QStringLiteral("No local connection");
}

// --- Database page -----------------------------------------------------------------------------

std::string VelquinPrefsWndw1::ServerSettingsProblem() {
    // Blank fields take the defaults; anything else must be a whole number in range.
    const auto wholeNumberIn = [](const std::string& text, int low, int high) {
        // Letters after the digits make the conversion fail, so "54a" is a problem here, whereas
        // LeadingNumber would read it as 54.
        const QString t = Q(text).trimmed();
        if (t.isEmpty()) {
            return true;
        }
        bool ok = false;
        const int value = t.toInt(&ok);
        return ok && value >= low && value <= high;
    };
    if (!wholeNumberIn(gPrefs.databasePort, 1, 65535)) {
        return "The database server port must be a whole number from 1 to 65535.";
    }
    if (!wholeNumberIn(gPrefs.databaseTimeOut, 1, kLargestDatabaseTimeOut)) {
        return "The database server timeout must be a whole number of seconds from 1 to " +
               std::to_string(kLargestDatabaseTimeOut) + ".";
    }
    // An empty text means the settings can be used. Otherwise only the first problem found is
    // returned, the port coming before the timeout.
    return {};
}

bool VelquinPrefsWndw1::ResetDatabaseConnection() {
    AppDatabase* database = AppDatabase::Instance();
    if (!database) {
        return false;
    }
    // The port and timeout matter only for a server. With a local file chosen, a bad port does not
    // stand in the way of connecting.
    if (gPrefs.databaseLocation == kDatabaseServer) {
        if (const std::string problem = ServerSettingsProblem(); !problem.empty()) {
            ShowMessage(problem);
            return false;
        }
    }
    // A server that does not answer is found out before anything is closed.
    if (gPrefs.databaseLocation == kDatabaseServer && !ServerAnswers()) {
        return false;
    }
    const bool connected = database->ResetConnections();
    if (connected) {
        // The staff lists come from the database, so they are loaded again once the new connection
        // stands. After a failure they are left as they are.
        ReloadDatabaseStaffLists();
    }
    return connected;
}

bool VelquinPrefsWndw1::ServerAnswers() {
    const std::string host = Trimmed(Q(gPrefs.databaseHost));
    // With no host, or with a path in its place, there is no server name to probe. The answer is
    // true, and the connection attempt itself then decides.
    if (host.empty() || host.front() == '/') {
        return true;
    }
    const QString portText = Q(gPrefs.databasePort).trimmed();
    // The client library's own port when the setting is blank.
    const int port = portText.isEmpty() ? 5432 : portText.toInt();
    const int seconds = AppDatabase::ActionTimeOutSeconds();
    // The probe gets the same time limit that the database's own actions use, and the message
    // after a failure names that number of seconds.
    ServerProbe probe(host, port, std::chrono::seconds(seconds));
    WaitForProbe(probe, host, port);
    // The wait ends in one of two ways, with an answer or by the Cancel button, so an unfinished
    // probe here means the user gave up.
    if (!probe.Finished()) {
        // Cancelled: nothing is told and nothing changes.
        return false;
    }
    const ServerAnswer answer = probe.Answer();
    if (answer == ServerAnswer::Answered) {
        return true;
    }
    if (answer != ServerAnswer::Cancelled) {
        ShowMessage(ServerAnswerText(answer, host, port, seconds));
    }
    return false;
}

void VelquinPrefsWndw1::WaitForProbe(const ServerProbe& probe, const std::string& host, int port) {
    // The progress window lives only as long as the wait: a progress dialog starts a timer of
    // its own that shows it some seconds after it is made, which hiding does not stop, so one
    // kept alive past the answer would open over the message that tells it.
    QProgressDialog dialog(QStringLiteral("Connecting to the database server %1, port %2\u2026")
                               .arg(Q(host))
                               .arg(port),
                           QStringLiteral("Cancel"), 0, 0, this);
    dialog.setWindowTitle(QStringLiteral("Connecting\u2026"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    // The dialog must not close or reset by itself. Its range of 0 to 0 gives no count to reach
    // the end of, so this method alone decides when it goes.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    connecting = &dialog;
    QEventLoop waiting;
    QTimer look;
    look.setInterval(20);
    // The probe is looked at every 20 milliseconds from the event loop, so the window keeps
    // painting and the Cancel button works during the wait.
    QObject::connect(&look, &QTimer::timeout, &waiting, [&] {
        if (probe.Finished()) {
            waiting.quit();
        }
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &waiting, &QEventLoop::quit);
    // A server that answers at once shows no window at all.
    QTimer::singleShot(150, &dialog, [&dialog, &probe] {
        // The probe is tested again when the 150 milliseconds are over, since the answer may have
        // come in between. The dialog is the timer's context object, so the call is dropped once
        // the dialog is gone.
        if (!probe.Finished()) {
            dialog.show();
        }
    });
    look.start();
    // An answer that is already there skips the loop altogether.
    if (!probe.Finished()) {
        waiting.exec();
    }
    look.stop();
    dialog.hide();
    // The member points at a local dialog, so it has to be emptied before that dialog goes out of
    // scope.
    connecting = nullptr;
}

void VelquinPrefsWndw1::DatabaseMenu_Change() {
    // The pattern of the flagged handlers below: with the flag down, the signal came from a
    // program write and is ignored. With it up, the flag is lowered first, so writes made further
    // on are not taken for input.
    if (!databaseMenuDirty) {
        return;
    }
    databaseMenuDirty = false;
    const int row = Get<QComboBox>("DatabaseMenu")->currentIndex();
    if (row < 0) {
        return;
    }
    const int32_t location = row == 1 ? kDatabaseServer : kDatabaseLocalFile;
    if (location == gPrefs.databaseLocation) {
        return; // the row already chosen: the connection stays as it is
    }
    if (location == kDatabaseServer) {
        // Settings the server cannot take leave the location as it was.
        const int32_t previous = gPrefs.databaseLocation;
        gPrefs.databaseLocation = location;
        if (const std::string problem = ServerSettingsProblem(); !problem.empty()) {
            gPrefs.databaseLocation = previous;
            ShowMessage(problem);
            // The menu already shows the row the user picked; this puts it back to the location
            // still in force.
            UpdatePrefsBtns();
            return;
        }
    }
    gPrefs.databaseLocation = location;
    // Choosing connects nothing: the host and port may not be typed yet. Connect, or OK, makes
    // the connection; the fields keep what was typed.
    connectionPending = !(location == kDatabaseServer ? gRemoteConnected : gLocalConnected);
    UpdatePrefsBtns();
    // Only the label is written. UpdatePrefsStuff would fill the fields from gPrefs and so wipe
    // out a host or port typed but not yet read.
    Get<QLabel>("Connection")->setText(ConnectionText());
}

void VelquinPrefsWndw1::DatabaseConnectBtn_Action() {
    // The fields are read before UpdatePrefsStuff rewrites them from gPrefs; in the other order
    // the typed server settings would be lost.
    ReadPreferencesFields();
    // Lowered whatever comes of the attempt, so the label written below tells the real state of
    // the connection.
    connectionPending = false;
    ResetDatabaseConnection();
    UpdatePrefsBtns();
    UpdatePrefsStuff();
}

void VelquinPrefsWndw1::autoDeleteCheckbox_Action() {
    if (!autoDeleteDirty) {
        return;
    }
    autoDeleteDirty = false;
    // The setting is turned over instead of read from the box, which works because the two agreed
    // before the click. UpdatePrefsBtns then sets the boxes from the settings, so they agree
    // again.
    gPrefs.autoDelete = !gPrefs.autoDelete;
    UpdatePrefsBtns();
}

void VelquinPrefsWndw1::SaveLocalCheckBox_Action() {
    if (!saveLocalDirty) {
        return;
    }
    saveLocalDirty = false;
    gPrefs.saveLocalPatient = !gPrefs.saveLocalPatient;
    UpdatePrefsBtns();
}

void VelquinPrefsWndw1::databaseBrowseBtn_Action() {
    const PlanFileHooks& hooks = InstalledPlanFileHooks();
    // Without an installed file chooser the button does nothing. A cancelled choice or a blank
    // path also leaves the setting alone.
    if (!hooks.chooseOpenFile) {
        return;
    }
    PlanFileHooks::OpenFileRequest request;
    request.prompt = QStringLiteral("Select the local database file");
    request.title = QStringLiteral("Local database file");
    request.filter = QStringLiteral("sqlite");
    const std::optional<QString> chosen = hooks.chooseOpenFile(request);
    if (!chosen || chosen->trimmed().isEmpty()) {
        return;
    }
    gPrefs.databaseFile = Trimmed(*chosen);
    // The field's handler runs on this write but finds its flag down, so the path is stored once,
    // by the line above.
    Get<QPlainTextEdit>("databaseFile")->setPlainText(Q(gPrefs.databaseFile));
}

void VelquinPrefsWndw1::databaseFile_TextChange() {
    if (!databaseFileDirty) {
        return;
    }
    databaseFileDirty = false;
    gPrefs.databaseFile = Trimmed(Get<QPlainTextEdit>("databaseFile")->toPlainText());
}

// --- SMTP and scheduled e-mail pages -----------------------------------------------------------

void VelquinPrefsWndw1::smtpAuthenticateBox_Action() {
    if (!smtpAuthenticateDirty) {
        return;
    }
    smtpAuthenticateDirty = false;
    gPrefs.smtpAuthenticate = !gPrefs.smtpAuthenticate;
}

void VelquinPrefsWndw1::smtpSecurityMenu_Change() {
    if (!smtpSecurityDirty) {
        return;
    }
    smtpSecurityDirty = false;
    const int row = Get<QComboBox>("smtpSecurityMenu")->currentIndex();
    // The menu's rows are numbered like the security constants, so a row in that range is the
    // setting itself.
    if (row >= kSmtpStartTls && row <= kSmtpNoTls) {
        gPrefs.smtpSecurity = row;
    }
}

void VelquinPrefsWndw1::EmailTimeMenu_Change() {
    if (!emailTimeMenuDirty) {
        return;
    }
    emailTimeMenuDirty = false;
    // A menu with no row chosen gives -1, which is not stored. Otherwise the row number is the
    // setting, as in the days menu below.
    if (Get<QComboBox>("EmailTimeMenu")->currentIndex() >= 0) {
        gPrefs.emailTime = Get<QComboBox>("EmailTimeMenu")->currentIndex();
    }
}

void VelquinPrefsWndw1::EmailDaysMenu_Change() {
    if (!emailDaysMenuDirty) {
        return;
    }
    emailDaysMenuDirty = false;
    if (Get<QComboBox>("EmailDaysMenu")->currentIndex() >= 0) {
        gPrefs.numDays = Get<QComboBox>("EmailDaysMenu")->currentIndex();
    }
}

void VelquinPrefsWndw1::emailEnableBox_Action() {
    if (!emailOKDirty) {
        return;
    }
    emailOKDirty = false;
    gPrefs.emailEnable = !gPrefs.emailEnable;
}

// --- Localization page -------------------------------------------------------------------------

void VelquinPrefsWndw1::UpdatePrefsMenus() {
    BuildHolidaysMenu();
}

void VelquinPrefsWndw1::BuildHolidaysMenu() {
    Get<QComboBox>("HolidaysMenu")->clear();
    Get<QComboBox>("HolidaysMenu")->addItem(QStringLiteral("none"));
    // Row 0, "none", stays selected when the stored set is not among the sets found.
    int selected = 0;
    for (const std::string& name : ListHolidaySets()) {
        if (name.empty() || name[0] == '.') {
            continue; // a hidden file
        }
        Get<QComboBox>("HolidaysMenu")->addItem(Q(name));
        if (Q(name).compare(Q(gPrefs.holidays), Qt::CaseInsensitive) == 0) {
            // The row is taken from the menu's count, since the names passed over would put a loop
            // counter out of step with the rows.
            selected = Get<QComboBox>("HolidaysMenu")->count() - 1;
        }
    }
    Get<QComboBox>("HolidaysMenu")->setCurrentIndex(selected);
}

void VelquinPrefsWndw1::HolidaysMenu_Change() {
    if (!holidaysMenuDirty) {
        return;
    }
    holidaysMenuDirty = false;
    if (Get<QComboBox>("HolidaysMenu")->currentIndex() < 0) {
        return;
    }
    const std::string chosen = S(Get<QComboBox>("HolidaysMenu")->currentText());
    // Choosing the same set again leaves prefsDirty down, so OK does not ask about saving when
    // nothing has changed.
    if (chosen == gPrefs.holidays) {
        return; // the set already chosen: nothing to save
    }
    gPrefs.holidays = chosen;
    prefsDirty = true;
    Get<QLabel>("HolidaysText")->setText(Q(gPrefs.holidays));
    update();
}

void VelquinPrefsWndw1::UpdateDayBoxes() {
    for (int k = 0; k < 7; ++k) {
        DayBox(k)->setChecked(gPrefs.dayEnabled[std::size_t(k)]);
    }
}

void VelquinPrefsWndw1::daybox_Action(int day) {
    // The range is tested before the flag, so dayDirty is not read outside its seven elements.
    if (day < 0 || day > 6 || !dayDirty[day]) {
        return;
    }
    dayDirty[day] = false;
    gPrefs.SetDayEnabled(day, !gPrefs.dayEnabled[std::size_t(day)]);
    // The boxes are set from gPrefs again, so they show what SetDayEnabled stored and not merely
    // what was clicked.
    UpdateDayBoxes();
}

void VelquinPrefsWndw1::TxDaysPerWkMenu_Change() {
    if (!TxDaysPerWkDirty) {
        return;
    }
    TxDaysPerWkDirty = false;
    if (Get<QComboBox>("TxDaysPerWkMenu")->currentIndex() >= 0) {
        gPrefs.TxDaysPerWk = Get<QComboBox>("TxDaysPerWkMenu")->currentIndex() + 1;
    }
}

void VelquinPrefsWndw1::UpdatesCheckbox_Action() {
    if (!checkUpdatesDirty) {
        return;
    }
    checkUpdatesDirty = false;
    gPrefs.checkForUpdates = !gPrefs.checkForUpdates;
}

void VelquinPrefsWndw1::BrowseBtn_Action() {
    // The folder dialog opens on the patients folder in use; Cancel changes nothing.
    const QString start = GetPatientsFolder();
    const std::filesystem::path startFolder = start.toStdString();
    const std::filesystem::path chosen = SelectFolder(startFolder);
    // Accepting the folder already in use changes nothing. A blank setting, which stands for the
    // default folder, thus stays blank and does not become a fixed path.
    if (chosen.empty() || chosen == startFolder) {
        return;
    }
    gPrefs.patientsFolder = chosen.string();
    Get<QPlainTextEdit>("patientsFolder")->setPlainText(Q(gPrefs.patientsFolder));
}

void VelquinPrefsWndw1::DataBrowseBtn_Action() {
    const std::filesystem::path startFolder = GetDataFolder();
    const std::filesystem::path chosen = SelectFolder(startFolder);
    // As for the patients folder: cancelling gives an empty path, and choosing the folder in use
    // keeps a blank setting blank.
    if (chosen.empty() || chosen == startFolder) {
        return;
    }
    gPrefs.dataFolder = chosen.string();
    Get<QPlainTextEdit>("dataFolder")->setPlainText(Q(gPrefs.dataFolder));
}

void VelquinPrefsWndw1::UpdateUpdatesTimeout() {
    // A value outside 1 to 3600 is replaced in gPrefs, not only on screen. The method then writes
    // the field, which makes it fit both for leaving the field and for undoing a refused text.
    if (gPrefs.updatesTimeout < 1 || gPrefs.updatesTimeout > kLargestTimeOut) {
        gPrefs.updatesTimeout = kDefaultTimeOut;
    }
    Get<QLineEdit>("updatesTimeout")->setText(Fmt(gPrefs.updatesTimeout, "###"));
}

void VelquinPrefsWndw1::UpdateOtherThalf() {
    // InRange counts 0 as inside, so the second test is what keeps a half-life of 0 out. NaN
    // already fails the first.
    if (!InRange(gPrefs.otherThalf, 0, kLargestHalfLife) || !(gPrefs.otherThalf > 0)) {
        gPrefs.otherThalf = kDefaultHalfLife;
    }
    Get<QLineEdit>("otherThalfText")->setText(Fmt(gPrefs.otherThalf, "####.000"));
}

void VelquinPrefsWndw1::UpdateOtherRBE() {
    // A stored 0, a negative number or one above 100 becomes 1 here, and the field then shows it
    // with two decimals.
    if (!InRange(gPrefs.otherRBE, 0, kLargestRBE) || !(gPrefs.otherRBE > 0)) {
        gPrefs.otherRBE = kDefaultRBE;
    }
    Get<QLineEdit>("otherRBE")->setText(Fmt(gPrefs.otherRBE, "##.00"));
}

// Gives a number only when the user typed one that may be stored. restore is the Update method of
// the same field, used to put the setting back after a refused text. The caller stores the result
// and does whatever the change calls for.
std::optional<double> VelquinPrefsWndw1::NumericTextChange(QLineEdit* field, bool& flag,
                                                           double lowest, double largest,
                                                           void (VelquinPrefsWndw1::*restore)()) {
    double value = 0;
    const std::string text = field->text().trimmed().toStdString();
    if (!ParseNonNegativeDouble(text, value) || !std::isfinite(value) || value > largest) {
        // Refused: one beep, and the field shows the setting again.
        flag = false;
        // The flag is already down when restore writes the field. That write brings this method in
        // again, and with the flag up it would count as the user's input.
        Beep();
        (this->*restore)();
        return std::nullopt;
    }
    // Take 0.5 typed as an RBE, whose least value is 0.01. "0" is below it, so nothing is stored
    // and the flag stays as it is; "0.5" passes and is returned. Refusing the first "0" would make
    // such numbers impossible to type.
    if (!flag || value < lowest) {
        // A program write, or a text on its way to a number ("0" before "0.5"): nothing is
        // stored, and leaving the field shows the setting again.
        return std::nullopt;
    }
    flag = false;
    return value;
}

void VelquinPrefsWndw1::updatesTimeout_TextChange() {
    if (const std::optional<double> value =
            NumericTextChange(Get<QLineEdit>("updatesTimeout"), updatesTimeoutDirty, 1,
                              kLargestTimeOut, &VelquinPrefsWndw1::UpdateUpdatesTimeout)) {
        // The fraction is cut off, so 45.9 stores 45 seconds. The lowest value accepted is 1, so
        // the result cannot become 0.
        gPrefs.updatesTimeout = int32_t(std::trunc(*value));
    }
}

void VelquinPrefsWndw1::otherThalfText_TextChange() {
    // A half-life of 0 would make the decay constant infinite: the least is one thousandth of a
    // day, what the field shows.
    if (const std::optional<double> value =
            NumericTextChange(Get<QLineEdit>("otherThalfText"), otherThalfDirty, 0.001,
                              kLargestHalfLife, &VelquinPrefsWndw1::UpdateOtherThalf)) {
        // Changing "2" to "2.0" gives the same number, and the plan is then not computed again.
        if (*value != gPrefs.otherThalf) {
            gPrefs.otherThalf = *value;
            UpdateVelquinBrachy();
        }
    }
}

void VelquinPrefsWndw1::otherRBE_TextChange() {
    if (const std::optional<double> value =
            NumericTextChange(Get<QLineEdit>("otherRBE"), otherRBEDirty, 0.01, kLargestRBE,
                              &VelquinPrefsWndw1::UpdateOtherRBE)) {
        // The new RBE is stored before UpdateVelquinBrachy is called, because that method takes
        // its values from gPrefs.
        if (*value != gPrefs.otherRBE) {
            gPrefs.otherRBE = *value;
            UpdateVelquinBrachy();
        }
    }
}

void VelquinPrefsWndw1::UpdateVelquinBrachy() {
    // Both of the user's values are read from gPrefs once, so the courses below are given the same
    // pair. Callers must have stored the new half-life or RBE by now.
    const UserRadionuclide own = UserRadionuclideOf(gPrefs);
    for (RegimenClass& course : gPlan.courses) {
        // Courses with a listed isotope, and courses that are not brachytherapy, keep the RBE they
        // have.
        if (UsesOtherRadionuclide(course)) {
            course.RBE = GetIsotopeRBE(IsotopeCodeOf(course), own);
        }
    }
    // gESCCourse is held apart from the plan's list of courses, so the loop does not reach it and
    // it needs the same step of its own.
    if (UsesOtherRadionuclide(gESCCourse)) {
        gESCCourse.RBE = GetIsotopeRBE(IsotopeCodeOf(gESCCourse), own);
    }
    // The plan is computed again through its change hub, which also solves the derived courses
    // and refreshes the windows that show them.
    PlanValuesChanged();
}
