/*
 * Supplies the desktop dialogs and services that the lower layers call through handlers.
 * InstallPlatformServices registers the functions of the anonymous namespace, together with the
 * secret store, fonts, staff database and windows host, and from then on the lower layers reach
 * them without knowing Qt's widgets. Each chooser turns a request into a modal dialog and its
 * outcome into an optional value, where nullopt means that the user chose nothing. Messages,
 * questions and the colour dialog share MessageParent, while the file and folder dialogs belong to
 * the active window.
 */
#include "app/PlatformServices.h"

#include "app/FileTypeRegistry.h"
#include "app/InstalledFonts.h"
#include "app/KeychainSecretStore.h"
#include "app/LaunchWndw.h"
#include "app/QtWindowsHost.h"
#include "app/WindowRegistry.h"
#include "settings/ProgramFolders.h"
#include "settings/StaffDatabase.h"
#include "settings/WindowsHost.h"
#include "state/UserAlerts.h"
#include "storage/PlanFileHooks.h"
#include "storage/SqlStaffDatabase.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// The window a message belongs to: a modal dialog, the active window, else the launch window
// while start-up shows it, so that no message hides behind it.
QWidget* MessageParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    LaunchWndw* launch = LaunchWndw::Existing();
    // A hidden launch window does not count: a null parent makes the message a top-level window of
    // its own.
    return launch && launch->isVisible() ? launch : nullptr;
}

void ShowMessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velquin"), QString::fromStdString(text),
                    QMessageBox::Ok, MessageParent());
    // Plain text keeps a message that contains characters such as "<" from being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Runs the save dialog and gives the chosen path, or nullopt on cancel. It writes nothing itself.
std::optional<QString> ChooseSaveFile(const PlanFileHooks::SaveFileRequest& request) {
    QString initial = request.initialFolder;
    if (!request.suggestedName.isEmpty()) {
        // The dialog takes a folder or a full path here: folder "/plans" and name "A.txt" open it
        // in "/plans" with "A.txt" filled in, while without a name only the folder is set.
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
    // The first pattern gives the suffix added to a name typed without one: "*.txt" loses its
    // first two characters and leaves "txt". A pattern of another form, such as "*", sets no
    // suffix.
    if (!patterns.isEmpty() && patterns.first().startsWith(QLatin1String("*."))) {
        dialog.setDefaultSuffix(patterns.first().mid(2));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

// Shows a question with one to three buttons and maps the clicked one back to DialogButton. The
// action button is there in every case; cancel and alternate appear only when the request asks for
// them.
DialogButton AskMessageDialog(const MessageDialogRequest& request) {
    // The value of request.icon indexes this table directly, so its order must stay that of the
    // icon enumeration.
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(kIcons[static_cast<int>(request.icon)], QStringLiteral("Velquin"),
                    QString::fromStdString(request.message), QMessageBox::NoButton,
                    MessageParent());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QString::fromStdString(request.explanation));
    QPushButton* action =
        box.addButton(QString::fromStdString(request.actionCaption), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (request.cancelVisible) {
        // An empty caption takes Qt's standard Cancel button, which brings its own text; otherwise
        // the given caption is used with the reject role.
        cancel = request.cancelCaption.empty()
                     ? box.addButton(QMessageBox::Cancel)
                     : box.addButton(QString::fromStdString(request.cancelCaption),
                                     QMessageBox::RejectRole);
    }
    QPushButton* alternate = nullptr;
    if (request.alternateVisible) {
        alternate = box.addButton(QString::fromStdString(request.alternateCaption),
                                  QMessageBox::DestructiveRole);
    }
    // Return triggers the action button, and Escape the cancel button when there is one.
    box.setDefaultButton(action);
    if (cancel) {
        box.setEscapeButton(cancel);
    }
    box.exec();
    if (box.clickedButton() == action) {
        return DialogButton::Action;
    }
    if (alternate && box.clickedButton() == alternate) {
        return DialogButton::Alternate;
    }
    // Every other outcome counts as Cancel, including a box closed without a click on action or
    // alternate, even if it had no cancel button.
    return DialogButton::Cancel;
}

// The counterpart of ChooseSaveFile for reading: the ExistingFile mode accepts only a single file
// that is there, so no default suffix is needed.
std::optional<QString> ChooseOpenFile(const PlanFileHooks::OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder,
                       FileTypeRegistry::NameFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.prompt.isEmpty()) {
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    }
    if (!request.suggestedName.isEmpty()) {
        // The suggestion is only preselected; the user may pick another file.
        dialog.selectFile(request.suggestedName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<std::filesystem::path> ChooseFolder(const SelectFolderRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialFolder.string()));
    // Directory mode makes the dialog return a folder instead of a file, and ShowDirsOnly leaves
    // files out of the list.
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
    // QColorDialog reports a cancelled choice as an invalid colour, which must not be turned into
    // red, green and blue values.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return Color{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                 static_cast<uint8_t>(chosen.blue())};
}

// Each call replaces or sets one program-wide handler, so this must run before lower-layer code
// asks for a dialog or service.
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
        // The window is looked up at each call rather than kept, so the hook holds no pointer to a
        // closed window; with no plan window the title is dropped.
        if (QWidget* plan = WindowRegistry::Existing(AppWindow::Plan)) {
            plan->setWindowTitle(title);
        }
    };
    SetPlanFileHooks(std::move(hooks));
}
