#include "preview/PrintDriver.h"

#include "base/UserAlerts.h"
#include "hub/AppWindow.h"
#include "hub/ReadMeView.h"
#include "hub/WindowRegistry.h"
#include "preview/CompareCoursesDocument.h"
#include "preview/PageFrame.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintableWindow.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"
#include "state/WindowCodes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Far more pages than any document has; keeps a broken count from running a job for ever.
constexpr int32_t kMostPages = 10000;

bool Is(QWidget* w, AppWindow kind) {
    return w && w == WindowRegistry::Existing(kind);
}

int32_t Bounded(int32_t count) {
    return std::clamp(count, 1, kMostPages);
}

// The document's window when it exists; printing never builds a window.
PrintableWindow* Printable(AppWindow kind) {
    return dynamic_cast<PrintableWindow*>(WindowRegistry::Existing(kind));
}

int32_t PlanPages() {
    PrintableWindow* plan = Printable(AppWindow::Plan);
    return plan ? Bounded(plan->CountPages()) : 1;
}

// Whether the printer side can print w's document at all.
bool Printable(QWidget* w) {
    if (dynamic_cast<ReadMeView*>(w)) {
        return true;
    }
    for (AppWindow kind : {AppWindow::Plan, AppWindow::ESC, AppWindow::Calendar,
                           AppWindow::PatientDatabase, AppWindow::Plot}) {
        if (Is(w, kind)) {
            return dynamic_cast<PrintableWindow*>(w) != nullptr;
        }
    }
    return DocumentAvailable(gPreviewSource);
}

// How long a job prints before its progress is shown.
std::chrono::milliseconds gProgressDelay{1000};
// The clock of a job's time (SetPrintClock); empty: the steady clock.
std::function<int64_t()> gPrintClock;

int64_t PrintClockMilliseconds() {
    if (gPrintClock) {
        return gPrintClock();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The name a file is written under until it is complete: hidden, beside the file chosen, and
// this program's own.
QString PartialFileName(const QString& target) {
    static int jobs = 0;
    const QFileInfo file(target);
    return file.dir().filePath(QStringLiteral(".%1.%2-%3.part")
                                   .arg(file.fileName())
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(++jobs));
}

// The progress of a job that prints for longer than gProgressDelay: "Printing page n of m"
// with Cancel, over the window printed. It is shown once the job has run that long or, sooner,
// as soon as the pages printed so far say the job will: a job's time counts from the print
// dialog's answer, and a long job shows its progress within gProgressDelay of it. Until then,
// and between pages, the events waiting are let through, so the program goes on painting and its
// timers run.
class PrintProgress {
public:
    explicit PrintProgress(QWidget* over) : over_(over), start_(PrintClockMilliseconds()) {}

    // The pages the job prints, known once the document is laid out for the printer's page.
    void Expect(int pages) { pages_ = std::max(1, pages); }

    // One more page printed; false when the user cancelled the job.
    bool PagePrinted() {
        ++printed_;
        const qint64 elapsed = PrintClockMilliseconds() - start_;
        if (printed_ == 1) {
            firstPageDone_ = elapsed;
        }
        if (!dialog_ && printed_ < pages_ && ProjectedTime(elapsed) >= gProgressDelay.count()) {
            dialog_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("&Cancel"), 0,
                                                        pages_, over_ ? over_->window() : nullptr);
            dialog_->setWindowTitle(QStringLiteral("Printing"));
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            dialog_->setAutoReset(false);
            dialog_->setAutoClose(false);
            dialog_->show();
        }
        if (!dialog_) {
            // No window to answer yet: only what the window system and the timers have.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        dialog_->setLabelText(QStringLiteral("Printing page %1 of %2\u2026")
                                  .arg(std::min(printed_ + 1, pages_))
                                  .arg(pages_));
        dialog_->setValue(printed_);
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }

private:
    // How long the whole job will have taken, in milliseconds, at the pace of the pages after
    // the first (which also pays for opening the printer and loading the fonts). After the first
    // page only its own pace is known: it overstates the rest, so a long job is shown early
    // rather than a second late. Before any page is printed, the time so far.
    qint64 ProjectedTime(qint64 elapsed) const {
        if (printed_ < 1) {
            return elapsed;
        }
        if (printed_ < 2) {
            return elapsed * static_cast<qint64>(pages_);
        }
        const double perPage =
            static_cast<double>(elapsed - firstPageDone_) / static_cast<double>(printed_ - 1);
        return elapsed + static_cast<qint64>(perPage * static_cast<double>(pages_ - printed_));
    }

    QWidget* over_;
    int pages_ = 1;
    int printed_ = 0;
    qint64 firstPageDone_ = 0;
    int64_t start_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// For the length of a print job, the C library keeps the large blocks it is given back instead of
// returning them to the system at once. The PDF writer takes two buffers of megabytes for every
// page it finishes and frees them again; returned each time, every page cost the system a fresh
// mapping of them and more time than drawing the page. At the end of the job the library's
// usual limits hold again and the blocks kept are returned.
class KeepLargeBlocksDuringJob {
public:
    KeepLargeBlocksDuringJob() {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kLargest);
        mallopt(M_TRIM_THRESHOLD, 2 * kLargest);
#endif
    }
    ~KeepLargeBlocksDuringJob() {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kUsualLimit);
        mallopt(M_TRIM_THRESHOLD, kUsualLimit);
        malloc_trim(0);
#endif
    }
    KeepLargeBlocksDuringJob(const KeepLargeBlocksDuringJob&) = delete;
    KeepLargeBlocksDuringJob& operator=(const KeepLargeBlocksDuringJob&) = delete;

private:
    // The largest block the library will take from its heap rather than map on its own (its
    // ceiling on 64-bit systems), and its usual limit for both.
    static constexpr int kLargest = 32 * 1024 * 1024;
    static constexpr int kUsualLimit = 128 * 1024;
};


// The file a job writes into, made here for the user alone and held open for the whole job: the
// printer's engine writes into it by its name, and once the job has ended the bytes are flushed
// to the disk and read back through this descriptor before the file takes the name chosen.
class PartialFile {
public:
    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void Create(const QString& path) {
        path_ = path;
        QFile::remove(path);
        // A printed page names the patient: the file is the user's alone from its first byte.
        // The printer's engine writes into the file made here, which keeps its mode.
        fd_ = ::open(QFile::encodeName(path).constData(),
                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }

    // Why the file the job wrote cannot take the name chosen; nothing when it is on the disk
    // whole.
    std::optional<std::string> Problem() const {
        if (fd_ < 0) {
            return std::string("its file could not be made beside it");
        }
        // The printer's engine does not say when a write fails: the disk is asked, then the
        // bytes are read back.
        if (::fsync(fd_) != 0) {
            return std::string(std::strerror(errno));
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            return std::string(std::strerror(errno));
        }
        std::string bytes(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got,
                                      static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return std::string("it could not be read back");
            }
            got += static_cast<std::size_t>(n);
        }
        if (IsWholePdf(bytes)) {
            return std::nullopt;
        }
        struct statvfs disk {};
        if (::fstatvfs(fd_, &disk) == 0 && disk.f_bavail == 0) {
            return std::string("the disk is full");
        }
        return std::string("it was not written whole");
    }

    void Remove() {
        if (!path_.isEmpty()) {
            QFile::remove(path_);
        }
    }

private:
    QString path_;
    int fd_ = -1;
};

// Reads a decimal number at bytes[at], moving at past it; false when there is none or it is
// larger than limit.
bool ReadNumber(std::string_view bytes, std::size_t& at, std::uint64_t limit,
                std::uint64_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(bytes[at] - '0');
        if (value > limit) {
            return false;
        }
        ++at;
    }
    return at > start;
}

void SkipSpace(std::string_view bytes, std::size_t& at) {
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t')) {
        ++at;
    }
}

} // namespace

bool IsWholePdf(std::string_view bytes) {
    if (!bytes.starts_with("%PDF-")) {
        return false;
    }
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r' || bytes[end - 1] == ' ')) {
        --end;
    }
    constexpr std::string_view kEnd = "%%EOF";
    if (end < kEnd.size() || bytes.substr(end - kEnd.size(), kEnd.size()) != kEnd) {
        return false;
    }
    constexpr std::string_view kStart = "startxref";
    const std::size_t startxref = bytes.rfind(kStart, end - kEnd.size());
    if (startxref == std::string_view::npos) {
        return false;
    }
    std::size_t at = startxref + kStart.size();
    SkipSpace(bytes, at);
    std::uint64_t table = 0;
    if (!ReadNumber(bytes, at, startxref, table)) {
        return false;
    }
    SkipSpace(bytes, at);
    if (at != end - kEnd.size()) {
        return false;
    }
    at = static_cast<std::size_t>(table);
    if (bytes.substr(at, 4) != "xref") {
        return false;
    }
    at += 4;
    bool listed = false;
    for (;;) {
        SkipSpace(bytes, at);
        if (bytes.substr(at, 7) == "trailer") {
            break;
        }
        std::uint64_t first = 0;
        std::uint64_t count = 0;
        if (!ReadNumber(bytes, at, bytes.size(), first) || bytes.substr(at, 1) != " ") {
            return false;
        }
        ++at;
        if (!ReadNumber(bytes, at, bytes.size(), count)) {
            return false;
        }
        SkipSpace(bytes, at);
        // Each entry is 20 bytes: ten digits of offset, five of generation, n or f, a line end.
        for (std::uint64_t i = 0; i < count; ++i, at += 20) {
            if (at + 20 > startxref) {
                return false;
            }
            const std::string_view entry = bytes.substr(at, 20);
            std::size_t field = 0;
            std::uint64_t offset = 0;
            std::uint64_t generation = 0;
            if (!ReadNumber(entry, field, bytes.size(), offset) || field != 10 ||
                entry[10] != ' ') {
                return false;
            }
            field = 11;
            if (!ReadNumber(entry, field, 65535, generation) || field != 16 || entry[16] != ' ') {
                return false;
            }
            if (entry[17] == 'f') {
                continue;
            }
            if (entry[17] != 'n') {
                return false;
            }
            const std::string object = std::to_string(first + i) + " " +
                                       std::to_string(generation) + " obj";
            if (bytes.substr(static_cast<std::size_t>(offset), object.size()) != object) {
                return false;
            }
        }
        listed = true;
    }
    return listed && at < startxref;
}

AppWindow DocumentSource(int32_t kind) {
    switch (kind) {
    case kDocumentEquivalentCourse:
        return AppWindow::ESC;
    case kDocumentCalendar:
        return AppWindow::Calendar;
    case kDocumentPatientDatabase:
        return AppWindow::PatientDatabase;
    case kDocumentGraphs:
        return AppWindow::Plot;
    default:
        return AppWindow::Plan;
    }
}

bool IsWindowDocument(int32_t kind) {
    return kind >= kDocumentEquivalentCourse && kind <= kDocumentGraphs;
}

QWidget* CreateDocumentWindow(int32_t kind) {
    return WindowRegistry::Get(DocumentSource(kind));
}

bool DocumentAvailable(int32_t kind) {
    QWidget* source = WindowRegistry::Existing(DocumentSource(kind));
    if (kind == kDocumentCompareCourses) {
        return dynamic_cast<CompareCoursesDocument*>(source) != nullptr &&
               dynamic_cast<PrintableWindow*>(source) != nullptr;
    }
    return dynamic_cast<PrintableWindow*>(source) != nullptr;
}

int32_t CountDocumentPages(int32_t kind) {
    if (kind == kDocumentCompareCourses) {
        auto* report =
            dynamic_cast<CompareCoursesDocument*>(WindowRegistry::Existing(DocumentSource(kind)));
        return report ? Bounded(report->CountCCPages()) : 1;
    }
    if (IsWindowDocument(kind)) {
        auto* source =
            dynamic_cast<PrintableWindow*>(WindowRegistry::Existing(DocumentSource(kind)));
        return source ? Bounded(source->CountPages()) : 1;
    }
    return PlanPages();
}

bool DrawDocumentPage(QPainter& g, int32_t kind, int64_t x, int64_t y, int64_t width,
                      int64_t height, int64_t page, int64_t pages) {
    if (page < 1 || page > pages) {
        return false;
    }
    QWidget* source = WindowRegistry::Existing(DocumentSource(kind));
    if (kind == kDocumentCompareCourses) {
        auto* report = dynamic_cast<CompareCoursesDocument*>(source);
        if (!report) {
            return false;
        }
        report->DrawCCPage(g, x, y, width, height, page, pages);
        return true;
    }
    auto* printable = dynamic_cast<PrintableWindow*>(source);
    if (!printable) {
        return false;
    }
    printable->DrawPage(g, x, y, width, height, page, pages);
    return true;
}

int32_t CountPrintPages(QWidget* w) {
    if (Is(w, AppWindow::Plan)) {
        return PlanPages();
    }
    if (auto* help = dynamic_cast<ReadMeView*>(w)) {
        return Bounded(help->CountPages());
    }
    if (dynamic_cast<PreviewWndw*>(w)) {
        return CountDocumentPages(gPreviewSource);
    }
    for (int32_t kind : {kDocumentEquivalentCourse, kDocumentCalendar, kDocumentPatientDatabase,
                         kDocumentGraphs}) {
        if (Is(w, DocumentSource(kind))) {
            return CountDocumentPages(kind);
        }
    }
    return 1;
}

bool DrawPrintPage(QPainter& g, QWidget* w, int64_t page, int64_t pages) {
    if (!gPrinterSetup || page < 1 || page > pages) {
        return false;
    }
    const int64_t width = gPrinterSetup->PrintableWidth();
    const int64_t height = gPrinterSetup->PrintableHeight();
    if (Is(w, AppWindow::Plan)) {
        return DrawDocumentPage(g, 0, 0, 0, width, height, page, pages);
    }
    const struct {
        AppWindow window;
        int32_t kind;
    } windowDocuments[] = {{AppWindow::ESC, kDocumentEquivalentCourse},
                           {AppWindow::Calendar, kDocumentCalendar},
                           {AppWindow::PatientDatabase, kDocumentPatientDatabase},
                           {AppWindow::Plot, kDocumentGraphs}};
    for (const auto& entry : windowDocuments) {
        if (Is(w, entry.window)) {
            return DrawDocumentPage(g, entry.kind, 0, 0, width, height, page, pages);
        }
    }
    if (auto* help = dynamic_cast<ReadMeView*>(w)) {
        help->DrawPage(&g, 0, 0, static_cast<int>(width), static_cast<int>(height));
        return true;
    }
    // The preview, any other window, or none: the document kind the preview shows.
    return DrawDocumentPage(g, gPreviewSource, 0, 0, width, height, page, pages);
}

void PrintDocument(QWidget* w) {
    EnsurePageSetup();
    const int32_t count = CountPrintPages(w);
    if (!gPrinterSetup) {
        return;
    }
    if (!Printable(w)) {
        // Only the document kind of gPreviewSource can be missing: a printable window prints
        // its own. Printing never opens the window; the user is told to.
        ShowMessage(WindowRegistry::HasFactory(DocumentSource(gPreviewSource))
                        ? "This document cannot be printed: its window is not open. Open it "
                          "from the Window menu, then print again."
                        : "This document cannot be printed: its window is not part of this "
                          "program.");
        return;
    }
    QPrinter& printer = gPrinterSetup->Printer();
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    if (!PrintDialogs::Current().RunPrint(printer, count, w)) {
        return;
    }
    // The job's time, for its progress, starts with the dialog's answer.
    PrintProgress progress(w);
    gPrinterSetup->UseLayoutResolution();
    // The dialog may have changed the paper or its orientation: the pages are laid out again
    // for the page the printer now has.
    const int32_t laidOut = CountPrintPages(w);

    int32_t first = 1;
    int32_t last = laidOut;
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::clamp(printer.fromPage(), 1, laidOut);
        last = std::clamp(printer.toPage(), 1, laidOut);
    }
    // Copies are printed here, one after another; the printing system is asked for one.
    const int copies = std::clamp(printer.copyCount(), 1, 999);
    printer.setCopyCount(1);

    // A file is written under a name of its own beside the one chosen and takes that name only
    // once it is complete: a cancelled or failed job leaves no part of a file behind, and a file
    // the job would have replaced stays as it was.
    const QString target = printer.outputFileName();
    const QString partial = target.isEmpty() ? QString() : PartialFileName(target);
    const bool replacing = !target.isEmpty() && QFileInfo::exists(target);
    PartialFile file;
    // A file is written by a PDF writer of the job's own, laid out as the page setup is: the
    // writer stops writing for good at its first refused write, so one that had run out of disk
    // would leave every later file of the page setup empty.
    std::optional<QPrinter> fileJob;
    if (!partial.isEmpty()) {
        file.Create(partial);
        // Made for no printer: a file job never asks the printing service for its default.
        fileJob.emplace(QPrinterInfo(), QPrinter::HighResolution);
        fileJob->setOutputFormat(QPrinter::PdfFormat);
        fileJob->setPdfVersion(printer.pdfVersion());
        fileJob->setColorMode(printer.colorMode());
        fileJob->setFullPage(printer.fullPage());
        fileJob->setResolution(printer.resolution());
        fileJob->setPageLayout(printer.pageLayout());
        fileJob->setDocName(printer.docName());
        fileJob->setCreator(printer.creator());
        fileJob->setOutputFileName(partial);
    }
    QPrinter& out = fileJob ? *fileJob : printer;
    const auto endJob = [&printer] {
        // The range and copies belong to one job; the page setup carries over.
        printer.setPrintRange(QPrinter::AllPages);
    };

    const KeepLargeBlocksDuringJob keepBlocks;
    QPainter g;
    if (!g.begin(&out)) {
        endJob();
        file.Remove();
        ShowMessage("The document could not be printed: \"" +
                    (target.isEmpty() ? printer.printerName() : target).toStdString() +
                    "\" could not be opened.");
        return;
    }
    progress.Expect((last - first + 1) * copies);
    bool cancelled = false;
    // A page drawing that fails ends the job here, with the printer closed and a message,
    // whoever started the print.
    try {
        bool firstPage = true;
        for (int copy = 1; copy <= copies && !cancelled; ++copy) {
            for (int32_t page = first; page <= last; ++page) {
                if (!firstPage) {
                    out.newPage();
                }
                firstPage = false;
                DrawPrintPage(g, w, page, laidOut);
                if (!progress.PagePrinted()) {
                    cancelled = true;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        out.abort();
        g.end();
        endJob();
        file.Remove();
        ShowMessage(std::string("The document could not be printed: ") + e.what());
        return;
    }
    if (cancelled) {
        // Nothing reaches the printer; the file written so far goes.
        out.abort();
        g.end();
        endJob();
        file.Remove();
        return;
    }
    const bool ended = g.end();
    endJob();
    if (partial.isEmpty()) {
        if (!ended) {
            ShowMessage("The document could not be printed: \"" +
                        printer.printerName().toStdString() + "\" did not take the job.");
        }
        return;
    }
    // The file takes the name chosen only when it is on the disk whole: a write the disk
    // refused leaves no file under that name, and the one that was there as it was.
    std::optional<std::string> problem =
        ended ? file.Problem() : std::optional<std::string>("the PDF could not be finished");
    std::error_code failure;
    if (!problem) {
        std::filesystem::permissions(std::filesystem::path(partial.toStdString()),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, failure);
        failure.clear();
        std::filesystem::rename(std::filesystem::path(partial.toStdString()),
                                std::filesystem::path(target.toStdString()), failure);
        if (failure) {
            problem = failure.message();
        }
    }
    if (problem) {
        file.Remove();
        ShowMessage("The printed pages could not be saved as \"" + target.toStdString() +
                    "\": " + *problem + ". " +
                    (replacing ? "The file of that name is unchanged."
                               : "No file was saved under that name."));
    }
}

void SetPrintProgressDelay(std::chrono::milliseconds delay) {
    gProgressDelay = delay;
}

void SetPrintClock(std::function<int64_t()> milliseconds) {
    gPrintClock = std::move(milliseconds);
}

QWidget* FindWindowToPrint() {
    auto isDocument = [](QWidget* window) {
        return window && window->isWindow() && window->isVisible() &&
               window->windowType() == Qt::Window;
    };
    if (QWidget* active = QApplication::activeWindow(); isDocument(active)) {
        return active;
    }
    // No document window in front: the printable windows in the order the program lists them.
    for (AppWindow kind :
         {AppWindow::Plan, AppWindow::ESC, AppWindow::Calendar, AppWindow::PatientDatabase,
          AppWindow::Preview, AppWindow::Plot, AppWindow::ReadMe}) {
        if (QWidget* window = WindowRegistry::Existing(kind); isDocument(window)) {
            return window;
        }
    }
    return nullptr;
}
