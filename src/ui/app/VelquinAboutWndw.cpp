/*
 * Builds and runs the single About window, with its ticking clock and its update check. Showing or
 * activating the window starts a one-second timer, whose tick asks for a repaint that the event
 * filter turns into clock drawing. The check runs inside a button's click handler and shares
 * request_ and released_ with closeEvent(), so that closing the window in the middle of a check
 * ends the request first and leaves the deletion to the handler's end.
 */
#include "app/VelquinAboutWndw.h"

#include "app/ClockGeometry.h"
#include "app/DesktopHooks.h"
#include "app/UpdateServer.h"
#include "app/VersionInfoRequest.h"
#include "base/AppVersion.h"
#include "base/Palette.h"
#include "base/UserAlerts.h"
#include "kit/ModelValues.h"
#include "kit/Pictures.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/VersionReply.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <optional>
#include <string>

namespace {

// The window that Instance() hands out. It is cleared as soon as the window closes, before the
// object is deleted, so a closed window is not handed out again.
VelquinAboutWndw* gAboutWindow = nullptr;

const char* const kModelsText =
    "The biologically effective dose (BED) is a quantity by which radiotherapy fractionation "
    "regimens may be intercompared. Velquin implements linear-quadratic (LQ), hypothetical "
    "linear-quadratic-linear (LQ-L), and historic TDF (NSD) models for fitting radiation "
    "dose-response curves.";

constexpr int kModelsTextMargin = 14;

const char* const kMakerText = "Velquin is developed and distributed by Dravik Clinical "
                               "Software.\nRadiobiological planning of fractionated radiation "
                               "therapy for physicists, dosimetrists and physicians.";

const char* const kNoConnection = "This application has detected an error while trying to "
                                  "connect to the world wide web. Please check your settings and "
                                  "try again.";

// Makes a centred, wrapping label as a child of parent, which owns it. Plain text format keeps Qt
// from reading markup in the text, and points is applied as a pixel size.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  int points) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The layout counts font sizes in pixels, as the desktop did where it was drawn.
    QFont font = label->font();
    font.setPixelSize(points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 127));
    label->setPalette(palette);
    return label;
}

QPolygon ToPolygon(const ClockGeometry::Hand& hand) {
    QPolygon polygon;
    for (const ClockGeometry::Point& corner : hand) {
        polygon << QPoint(corner.x, corner.y);
    }
    return polygon;
}

} // namespace

VelquinAboutWndw* VelquinAboutWndw::Instance() {
    if (gAboutWindow == nullptr) {
        gAboutWindow = new VelquinAboutWndw();
    }
    return gAboutWindow;
}

VelquinAboutWndw::VelquinAboutWndw()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      NamedControls("The About window") {
    setObjectName(QStringLiteral("VelquinAboutWndw"));
    setWindowTitle(QStringLiteral("About Velquin"));
    // The size matches the backdrop, which paintEvent() draws unscaled from the top left corner.
    setFixedSize(550, 350);

    ClockCanvas = new QWidget(this);
    ClockCanvas->setObjectName(QStringLiteral("ClockCanvas"));
    ClockCanvas->setGeometry(28, 34, 128, 128);
    ClockCanvas->setFocusPolicy(Qt::NoFocus);
    ClockCanvas->setToolTip(QStringLiteral("Click to show regimen calendar"));
    // The canvas is a plain QWidget without a paint method of its own; eventFilter() catches its
    // paint events and draws the clock.
    ClockCanvas->installEventFilter(this);
    Register(ClockCanvas);

    Version = MakeLabel(this, "Version", QString(), QRect(179, 144, 329, 20), 12);
    Version->setWordWrap(false);
    Register(Version);
    // A word joiner after the hyphen keeps "LQ-L" on one line; the margins keep the long text
    // off the window's edges.
    QString models = QString::fromLatin1(kModelsText);
    models.replace(QStringLiteral("LQ-L"),
                   QStringLiteral("LQ-") + QChar(0x2060) + QLatin1Char('L'));
    QLabel* modelsText = MakeLabel(this, "StaticText2", models, QRect(20, 173, 510, 40), 10);
    modelsText->setContentsMargins(kModelsTextMargin, 0, kModelsTextMargin, 0);
    QLabel* makerText =
        MakeLabel(this, "StaticText1", QLatin1String(kMakerText), QRect(57, 216, 436, 82), 12);
    Register(modelsText);
    Register(makerText);

    URLBtn3 = new QPushButton(QStringLiteral("Check for updates"), this);
    URLBtn3->setObjectName(QStringLiteral("URLBtn3"));
    URLBtn3->setGeometry(156, 310, 150, 24);
    URLBtn3->setToolTip(QStringLiteral("Click this button to connect to the Velquin web site to "
                                       "see if your version of Velquin is up to date."));
    auto* web = new QPushButton(MakerWebCaption(), this);
    web->setObjectName(QStringLiteral("URLBtn"));
    web->setGeometry(313, 310, 217, 24);
    web->setToolTip(QStringLiteral("Click this button to connect to the Velquin web site."));

    ProgressWheel1 = new QWidget(this);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    ProgressWheel1->setGeometry(128, 314, 16, 16);
    ProgressWheel1->installEventFilter(this);
    ProgressWheel1->hide();
    wheelTimer_ = new QTimer(this);
    wheelTimer_->setInterval(80);
    // Twelve steps of 80 ms take the wheel round once in 960 ms.
    connect(wheelTimer_, &QTimer::timeout, this, [this] {
        wheelStep_ = (wheelStep_ + 1) % 12;
        ProgressWheel1->update();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &VelquinAboutWndw::Timer1_Action);

    connect(URLBtn3, &QPushButton::clicked, this, &VelquinAboutWndw::URLBtn3_Action);
    connect(web, &QPushButton::clicked, this, &VelquinAboutWndw::URLBtn_Action);
    // A build without an update server offers neither the check nor a page to visit.
    if (!HasUpdateServer()) {
        URLBtn3->hide();
        web->hide();
    }
    Register(URLBtn3);
    Register(web);
    Register(ProgressWheel1);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window: on a free area of 1920 by 1040 at the origin the centres are (959,
        // 519) and (274, 174), so the window goes to (685, 345).
        move(screen->availableGeometry().center() - rect().center());
    }
    Open();
}

// The comparison matters because a closed window is deleted later: by then Instance() may have
// made a new one, whose pointer must stay.
VelquinAboutWndw::~VelquinAboutWndw() {
    if (gAboutWindow == this) {
        gAboutWindow = nullptr;
    }
}

// Sets the version text and leaves the clock stopped; it starts in Activate() once the window is
// visible.
void VelquinAboutWndw::Open() {
    Timer1->stop();
    Version->setText(QStringLiteral("Velquin %1.%2.%3")
                         .arg(kAppMajorVersion)
                         .arg(kAppMinorVersion)
                         .arg(kAppPatchVersion));
}

// Called on showing as well as on activation. Starting a timer that already runs restarts its
// second, so repeated calls do no harm beyond delaying the next tick.
void VelquinAboutWndw::Activate() {
    if (isVisible()) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void VelquinAboutWndw::Show() {
    show();
    raise();
    activateWindow();
}

bool VelquinAboutWndw::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Activate();
    }
    return QWidget::event(event);
}

void VelquinAboutWndw::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Activate();
}

void VelquinAboutWndw::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so that closeEvent() does the same clean-up as for the title
    // bar's button. With a modifier held, the key is left to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Ends the window in one of two ways. With no request under way it schedules its own deletion;
// during a check it sets released_ and aborts, and the Finish guard in CheckVersion() schedules
// the deletion instead. Deleting it earlier would leave that handler running on a destroyed
// object.
void VelquinAboutWndw::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    if (gAboutWindow == this) {
        gAboutWindow = nullptr;
    }
    event->accept();
    if (request_ != nullptr) {
        // The check waits inside this window's click handler: end it, and let the handler
        // release the window once it has returned.
        released_ = true;
        request_->Abort();
        return;
    }
    deleteLater();
}

void VelquinAboutWndw::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter g(this);
    // Where the picture is not available, a plain fill in the palette's window colour takes its
    // place.
    if (const QPixmap* backdrop = Pictures::VelquinAboutBkgNew550x350()) {
        g.drawPixmap(0, 0, *backdrop);
    } else {
        g.fillRect(rect(), palette().window());
    }
}

// Paints the two child widgets on their behalf. A painter may be opened on them here because the
// filter runs while their paint event is being delivered. Returning true ends the event, so the
// widget's own handler does not run after it.
bool VelquinAboutWndw::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && (watched == ClockCanvas || watched == ProgressWheel1)) {
        try {
            QPainter g(static_cast<QWidget*>(watched));
            if (watched == ClockCanvas) {
                ClockCanvas_Paint(g);
            } else {
                PaintWheel(g);
            }
        } catch (...) {
            // A failed paint leaves the canvas as it was; the next tick tries again.
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VelquinAboutWndw::ClockCanvas_Paint(QPainter& g) {
    if (!isVisible()) {
        return;
    }
    // DrawClock lays the face down first; the canvas is transparent over the backdrop.
    DrawClock(g, ClockCanvas->width(), ClockCanvas->height());
}

// Draws in layers, each over the last: face, hour and minute hands, the two letter pictures,
// second hand, hub. The time is read once, so that all hands show the same moment, and a picture
// that is missing is left out without stopping the rest.
void VelquinAboutWndw::DrawClock(QPainter& g, int width, int height) {
    const QTime now = QTime::currentTime();
    const ClockGeometry geometry =
        ClockGeometry::Compute(width, height, now.hour(), now.minute(), now.second());
    g.setRenderHint(QPainter::Antialiasing, false);
    if (const QPixmap* face = Pictures::clock4()) {
        g.drawPixmap(0, 0, *face);
    }
    const QColor hands = ToQColor(palette::kLightSteelBlue);
    g.setPen(hands);
    g.setBrush(hands);
    g.drawPolygon(ToPolygon(geometry.hourHand));
    g.drawPolygon(ToPolygon(geometry.minuteHand));
    if (const QPixmap* beta = Pictures::Beta()) {
        g.drawPixmap(geometry.betaCorner.x, geometry.betaCorner.y, *beta);
    }
    if (const QPixmap* alpha = Pictures::alpha()) {
        g.drawPixmap(geometry.alphaCorner.x, geometry.alphaCorner.y, *alpha);
    }
    g.setPen(ToQColor(palette::kOrange));
    g.drawLine(geometry.secondFrom.x, geometry.secondFrom.y, geometry.secondTo.x,
               geometry.secondTo.y);
    // Smoothing is on for the round hub alone; the hands are drawn without it.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(ToQColor(palette::kSteelBlue));
    // A width of 5 starting 2 before the centre reaches 2 to either side of it; the inner disc of
    // 3 starts 1 before, so the two share one centre.
    g.drawEllipse(geometry.centreX - 2, geometry.centreY - 2, 5, 5);
    g.setBrush(ToQColor(palette::kTeal));
    g.drawEllipse(geometry.centreX - 1, geometry.centreY - 1, 3, 3);
}

void VelquinAboutWndw::PaintWheel(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing);
    for (int spoke = 0; spoke < 12; ++spoke) {
        QColor color = ToQColor(palette::kSteelBlue);
        // Opacity rises from 40 to 238 around the wheel. At step 0, spoke 0 gets 40 and spoke 11
        // gets 40 + 11 * 18 = 238; at step 1, spoke 0 is the brightest, so the bright end moves on
        // by one spoke a tick. Adding 12 keeps the remainder from going negative.
        color.setAlpha(40 + ((spoke - wheelStep_ + 12) % 12) * 18);
        g.save();
        // The origin moves to the middle of the 16 by 16 widget, and each spoke is the same short
        // upright line turned by 30 degrees; save and restore keep the turns from adding up.
        g.translate(8, 8);
        g.rotate(spoke * 30.0);
        g.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -3.5), QPointF(0, -6.5));
        g.restore();
    }
}

void VelquinAboutWndw::Timer1_Action() {
    // update() only schedules a paint event, which comes back through eventFilter().
    ClockCanvas->update();
}

void VelquinAboutWndw::URLBtn3_Action() {
    try {
        CheckVersion();
    } catch (...) {
        ShowMessage("The update check failed unexpectedly.");
    }
}

void VelquinAboutWndw::URLBtn_Action() {
    OpenInBrowser(QUrl(MakerWebAddress()));
}

// Fetches the server's version reply and tells the user how it compares with the installed
// version. The window can be closed while Fetch() waits, so nothing may be shown after it before
// released_ has been tested.
void VelquinAboutWndw::CheckVersion() {
    // A check is already waiting further up the call stack, and request_ has room for one alone.
    if (request_ != nullptr) {
        return;
    }
    const int64_t installed = RunningVersionNumber();
    ProgressWheel1->show();
    wheelTimer_->start();
    URLBtn3->setEnabled(false);
    // Its destructor runs on every way out, early returns and exceptions included. It puts the
    // wheel and the button back and, if the window was closed meanwhile, schedules the deletion
    // that closeEvent() left to it.
    struct Finish {
        VelquinAboutWndw* window;
        ~Finish() {
            window->wheelTimer_->stop();
            window->ProgressWheel1->hide();
            window->URLBtn3->setEnabled(true);
            if (window->released_) {
                window->deleteLater();
            }
        }
    } finish{this};

    if (!HasNetworkConnection()) {
        ShowMessage(kNoConnection);
        return;
    }
    std::optional<QByteArray> body;
    {
        VersionInfoRequest request;
        request_ = &request;
        body = request.Fetch(gPrefs.updatesTimeout);
        // Cleared while the request still exists, so that a close from here on does not call
        // Abort() on an object that has gone out of scope.
        request_ = nullptr;
    }
    // The user closed the window during the wait, so the result is dropped without a message; the
    // guard above releases the window.
    if (released_) {
        return;
    }
    // No body and a body that cannot be parsed both end as an empty reply and so give the same
    // message. The explicit size keeps the string from depending on a closing zero byte.
    const std::optional<VersionReply> reply =
        body ? ParseVersionReply(std::string(body->constData(), static_cast<size_t>(body->size())))
             : std::nullopt;
    if (!reply) {
        ShowMessage(kNoConnection);
        return;
    }
    // The numbers decide which message appears, while the text sent by the server is what the user
    // reads.
    if (installed < reply->version) {
        ShowStopAlert(
            QStringLiteral("A newer version (") + QString::fromStdString(reply->versionText) +
                QStringLiteral(") of this application is available for download"),
            QStringLiteral("You can download it at ") + MakerWebAddress() + QStringLiteral("."));
    } else if (reply->version < installed) {
        ShowMessage("Your version is prerelease, the current release is " + reply->versionText);
    } else {
        ShowMessage("Your version is up-to-date");
    }
}
