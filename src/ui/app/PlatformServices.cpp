/*
 * Puts Qt dialogs behind the handlers that other code calls through: a request goes in, and a
 * plain value or an empty optional comes back. InstallPlatformServices() registers these handlers
 * together with the stores and hosts. The dialogs run modally in a nested event loop and are read
 * once it ends, so the caller waits while timers and other events still run. Messages and the
 * colour dialog pick their parent through MessageParent(); the file and folder dialogs open over
 * the active window alone.
 */
#include "app/PlatformServices.h"

#include "app/KeychainSecretStore.h"
#include "app/LaunchWndw.h"
#include "app/QtWindowsHost.h"
#include "base/UserAlerts.h"
#include "hub/WindowRegistry.h"
#include "kit/AccessKeys.h"
#include "kit/FileTypeRegistry.h"
#include "kit/InstalledFonts.h"
#include "kit/ScreenFit.h"
#include "settings/ProgramFolders.h"
#include "settings/StaffDatabase.h"
#include "settings/WindowsHost.h"
#include "storage/PlanFileHooks.h"
#include "storage/SqlStaffDatabase.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// A message box presses the button whose access key a letter is also when the letter is typed
// without Alt. The user who types on, not knowing that a question came up (straight after
// Ctrl+N over changes not yet saved, say), would answer it: letters and digits typed without Alt,
// Control or Meta reach no button. Alt+letter, Return, Space and Escape answer as before.
class TypedCharactersAnswerNothing : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the box itself, it also catches a letter that the focused button ignored and Qt
    // passed up to its parent. Returning true ends the event before the box can match it with an
    // access key.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            // Shift is left out of the mask on purpose: Shift+Y is typed text as much as y is, and
            // is swallowed too.
            const bool plain = (key->modifiers() &
                                (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0;
            const int code = key->key();
            // The key codes cover A to Z and 0 to 9; the text test adds letters outside them, such
            // as é or a Cyrillic letter.
            const bool character =
                (code >= Qt::Key_A && code <= Qt::Key_Z) ||
                (code >= Qt::Key_0 && code <= Qt::Key_9) ||
                (!key->text().isEmpty() && key->text().front().isLetterOrNumber());
            if (plain && character) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The window a message belongs to, and opens over: a modal dialog, the active window, the
// launch window while start-up shows it, so that no message hides behind it, else the program's
// front-most window (a command run while another program has the desktop's focus).
QWidget* MessageParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // Existing() is used so that a message never creates the launch window. Its instance outlives
    // start-up hidden, so visibility has to be tested as well as the pointer.
    LaunchWndw* launch = LaunchWndw::Existing();
    return launch && launch->isVisible() ? launch : OwnerForDialog();
}

std::optional<QString> ChooseSaveFile(const PlanFileHooks::SaveFileRequest& request) {
    QString initial = request.initialFolder;
    if (!request.suggestedName.isEmpty()) {
        // QFileDialog splits such a path: "/plans" with "a.txt" opens the folder /plans with a.txt
        // filled in as the name. An absolute suggested name replaces the folder, since filePath()
        // returns it unchanged.
        initial = QDir(request.initialFolder).filePath(request.suggestedName);
    }
    QFileDialog dialog(QApplication::activeWindow(), request.title, initial,
                       FileTypeRegistry::NameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.prompt.isEmpty()) {
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    }
    const QStringList patterns = FileTypeRegistry::Patterns(request.filter);
    // The first pattern supplies the ending for a name typed without one: "*.txt" gives "txt", so
    // "plan" comes back as "plan.txt". A pattern of another form sets no ending.
    if (!patterns.isEmpty() && patterns.first().startsWith(QLatin1String("*."))) {
        dialog.setDefaultSuffix(patterns.first().mid(2));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace

void ShowMessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velquin"), QString::fromStdString(text),
                    QMessageBox::NoButton, MessageParent());
    // Without this Qt guesses the format, and a message containing something like "<b>" could be
    // shown as markup instead of as written.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

DialogButton AskMessageDialog(const MessageDialogRequest& request) {
    // Indexed by the numeric value of request.icon: the order must follow that enumeration, and a
    // value above 3 would read past the end.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(kIcons[static_cast<int>(request.icon)], QStringLiteral("Velquin"),
                    QString::fromStdString(request.message), QMessageBox::NoButton,
                    MessageParent());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QString::fromStdString(request.explanation));
    // Each button's caption with an access key of its own: Alt+letter presses it.
    const QString cancelCaption = request.cancelCaption.empty()
                                      ? QStringLiteral("Cancel")
                                      : QString::fromStdString(request.cancelCaption);
    QStringList captions = {QString::fromStdString(request.actionCaption)};
    if (request.cancelVisible) {
        captions << cancelCaption;
    }
    if (request.alternateVisible) {
        captions << QString::fromStdString(request.alternateCaption);
    }
    // All captions are marked in one call, because a key can only be kept unique among captions
    // that are known together.
    captions = MarkAccessKeys(captions);
    // Walks the captions in the order they were appended: action, cancel, alternate. With Cancel
    // hidden and the alternate shown, the alternate takes captions[1]; a change to one order must
    // be made in the other.
    qsizetype next = 0;
    QPushButton* action = box.addButton(captions[next++], QMessageBox::AcceptRole);
    QPushButton* cancel =
        request.cancelVisible ? box.addButton(captions[next++], QMessageBox::RejectRole) : nullptr;
    QPushButton* alternate = request.alternateVisible
                                 ? box.addButton(captions[next++], QMessageBox::DestructiveRole)
                                 : nullptr;
    box.setDefaultButton(action);
    // Escape and the close box answer Cancel. A box that shows no Cancel button gets a hidden
    // one for them: a message box without an escape button ignores both.
    if (!cancel) {
        QPushButton* hidden = box.addButton(QString(), QMessageBox::RejectRole);
        hidden->hide();
        box.setEscapeButton(hidden);
    } else {
        box.setEscapeButton(cancel);
    }
    TypedCharactersAnswerNothing typing;
    box.installEventFilter(&typing);
    box.exec();
    if (box.clickedButton() == action) {
        return DialogButton::Action;
    }
    if (alternate && box.clickedButton() == alternate) {
        return DialogButton::Alternate;
    }
    // Whatever is neither of the two buttons above counts as Cancel, the hidden button included,
    // so dismissing the box never triggers an action.
    return DialogButton::Cancel;
}

namespace {

std::optional<QString> ChooseOpenFile(const PlanFileHooks::OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder,
                       FileTypeRegistry::NameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.prompt.isEmpty()) {
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    }
    if (!request.suggestedName.isEmpty()) {
        // Selected after the file mode is set, and looked up in the initial folder when the name
        // is relative.
        dialog.selectFile(request.suggestedName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

// Directory mode makes the selection a folder; a cancelled dialog or an empty selection gives
// nullopt, so the caller never receives an empty path.
std::optional<std::filesystem::path> ChooseFolder(const SelectFolderRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialFolder.string()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.actionCaption.empty()) {
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.actionCaption));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

} // namespace

std::optional<Color> ChooseColorInDialog(const ColorDialogRequest& request) {
    const QColor initial(request.initial.r, request.initial.g, request.initial.b);
    const QColor chosen =
        QColorDialog::getColor(initial, MessageParent(), QString::fromStdString(request.prompt));
    // getColor() reports a cancel as an invalid colour. Black is valid, so choosing it is not
    // mistaken for a cancel.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return Color{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                 static_cast<uint8_t>(chosen.blue())};
}

void InstallPlatformServices() {
    SetUserAlertHandlers({ShowMessageBox, [] { QApplication::beep(); }});
    SetMessageDialogHandler(AskMessageDialog);
    SetColorDialogHandler(ChooseColorInDialog);
    InstallPlatformSecretStore();
    InstallFontsProvider();
    SetStaffDatabase(std::make_shared<SqlStaffDatabase>());
    SetWindowsHost(std::make_shared<QtWindowsHost>());
    QtWindowsHost::PlaceWindowsWhenCreated();
    SetSelectFolderDialog(ChooseFolder);

    PlanFileHooks hooks;
    hooks.chooseSaveFile = ChooseSaveFile;
    hooks.chooseOpenFile = ChooseOpenFile;
    hooks.setPlanWindowTitle = [](const QString& title) {
        // A title that arrives while no plan window exists is dropped here, not kept for later.
        if (QWidget* plan = WindowRegistry::Existing(AppWindow::Plan)) {
            plan->setWindowTitle(title);
        }
    };
    SetPlanFileHooks(std::move(hooks));
}
