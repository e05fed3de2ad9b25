/*
 * Hands out the program's pictures by resource name and keeps each one once it is made. A request
 * goes to the cache first, then to a test loader if one is set, otherwise through the picture
 * table to PictureArtist; white is cleared where the table says so, and the result is stored as a
 * pixmap. Icons put the same request off until Qt first asks them for something. The cache and the
 * loader are one shared store without a lock, and it holds QPixmaps, so it belongs to the GUI
 * thread of a running QGuiApplication.
 */
#include "kit/Pictures.h"

#include "kit/PictureArtist.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

#include <map>
#include <memory>
#include <utility>

namespace {

// With whiteTransparent set, opaque white pixels of the picture become clear before it is cached.
// A new picture needs a row here and a painter of the same name in PictureArtist.
struct PictureRow {
    const char* name;
    bool whiteTransparent;
};

// The picture table: resource names exactly as written, blanks and letter case included.
constexpr PictureRow kPictures[] = {
    {"clock4.tif", true},
    {"alpha.tif", true},
    {"Beta.tif", true},
    {"VelquinAboutBkgNew550x350.tif", false},
    {"VelquinNewLaunchBkg500x225.tif", false},
    {"DravikLogo200x200.tif", true},
    {"Velquin logo_32x32.png", false},
    {"VelquinIcon_16x16.tif", true},
    {"CalculatorIcon_16x16.tif", true},
    {"ICal logo_16x16.tif", true},
    {"DatabaseIcon_16x16.tif", true},
    {"PageIcon_16x16.tif", true},
    {"PlotIcon_16x16.tif", true},
    {"BeveledBlue426x84.tif", false},
    {"alphaBeta.tif", true},
    {"alphaBetaGray.tif", true},
    {"alphaBeta_Dark.png", false},
    {"alphaBetaGray_Dark.png", false},
    {"twoAlphaBeta.tif", true},
    {"twoAlphaBetaGray.tif", true},
    {"twoAlphaBeta_Dark.png", false},
    {"twoAlphaBetaGray_Dark.png", false},
    {"DT.tif", true},
    {"DTGray.tif", true},
    {"DT_Dark.png", false},
    {"DTGray_Dark.png", false},
    {"gammaAlpha.tif", true},
    {"gammaAlphaGray.tif", true},
    {"gammaAlpha_Dark.png", false},
    {"gammaAlphaGray_Dark.png", false},
    {"VelquinServer.png", true},
    {"Network.png", true},
    {"VelquinAmpersand.png", true},
    {"VelquinStaff.png", true},
    {"VelquinLocalization.png", true},
};

// The pixmaps sit behind unique_ptr, so the addresses that Get gives out stay the same while the
// cache grows.
struct Store {
    std::map<QString, std::unique_ptr<QPixmap>> cache;
    Pictures::Loader loader;
};

Store& TheStore() {
    static Store store;
    return store;
}

const PictureRow* FindRow(const QString& name) {
    for (const PictureRow& row : kPictures) {
        if (name == QLatin1String(row.name)) {
            return &row;
        }
    }
    return nullptr;
}

QImage WhiteToTransparent(const QImage& source) {
    // Unpremultiplied ARGB allows white to be compared as a single number. Only exact opaque white
    // matches: 0xFFFEFFFF stays as it is, and so does a half transparent white at a smoothed edge.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == 0xFFFFFFFFu) {
                line[x] = 0x00FFFFFFu;
            }
        }
    }
    return image;
}

// An icon whose picture is drawn when the icon is first painted or asked about, not when the
// icon is made: a menu or button made at start-up draws nothing until it is shown.
class DeferredPictureEngine final : public QIconEngine {
public:
    // Stores the name only, so making an icon neither draws nor fails, even for an unknown name.
    explicit DeferredPictureEngine(QString resourceName) : name_(std::move(resourceName)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The scale is passed on as the device pixel ratio.
        return Made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    // Asking this already draws the picture; the answer is true as long as none is found.
    bool isNull() override { return Made().isNull(); }
    QString key() const override { return QStringLiteral("VelquinDeferredPicture"); }
    // The copy takes along the icon already made, if there is one, and belongs to the caller.
    QIconEngine* clone() const override { return new DeferredPictureEngine(*this); }

private:
    // A picture not found yet is looked for again at the next use, as Get does.
    const QIcon& Made() {
        if (made_.isNull()) {
            if (const QPixmap* picture = Pictures::Get(name_)) {
                made_ = QIcon(*picture);
            }
        }
        return made_;
    }

    QString name_;
    // Null until Made finds the picture. It then holds its own copy of the pixmap, so it outlives
    // a cleared cache.
    QIcon made_;
};

} // namespace

// The pointer stays owned by the cache; callers must not delete it. A failure returns nullptr and
// is not cached, so the next call tries again.
const QPixmap* Pictures::Get(const QString& resourceName) {
    Store& store = TheStore();
    if (const auto found = store.cache.find(resourceName); found != store.cache.end()) {
        return found->second.get();
    }
    std::optional<QImage> image;
    // A loader that is set replaces the artist entirely: it is asked for names outside the table
    // too, and when it gives nothing there is no second try with the artist.
    if (store.loader) {
        image = store.loader(resourceName);
    } else if (FindRow(resourceName) != nullptr) {
        image = PictureArtist::Draw(resourceName);
    }
    if (!image || image->isNull()) {
        return nullptr;
    }
    // This applies to a loader's pictures as well; a name without a row is left unchanged.
    if (WhiteTransparent(resourceName)) {
        *image = WhiteToTransparent(*image);
    }
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(*image));
    // Taken before the move, which leaves pixmap empty.
    const QPixmap* result = pixmap.get();
    store.cache.emplace(resourceName, std::move(pixmap));
    return result;
}

QIcon Pictures::Icon(const QString& resourceName) {
    // QIcon takes ownership of the engine.
    return QIcon(new DeferredPictureEngine(resourceName));
}

// Drawn at four sizes so that Qt can pick a near one instead of scaling a single picture. Built
// once, outside the cache, so a test loader has no effect on it.
QIcon Pictures::AppIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (const int size : {16, 32, 48, 256}) {
            made.addPixmap(QPixmap::fromImage(PictureArtist::DrawAppIcon(size)));
        }
        return made;
    }();
    return icon;
}

bool Pictures::WhiteTransparent(const QString& resourceName) {
    const PictureRow* row = FindRow(resourceName);
    return row != nullptr && row->whiteTransparent;
}

QStringList Pictures::Names() {
    QStringList names;
    for (const PictureRow& row : kPictures) {
        names << QLatin1String(row.name);
    }
    return names;
}

// Clearing the cache makes the next Get use the new loader, but it also destroys the pixmaps, so
// pointers obtained earlier must no longer be used. An empty loader brings the artist back.
void Pictures::SetLoaderForTests(Loader loader) {
    TheStore().loader = std::move(loader);
    TheStore().cache.clear();
}

bool Pictures::DarkAppearance() {
    // Lightness runs from 0 to 255, so a window colour in the darker half counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// Builds the name from the state: "DT", disabled and to be grayed, gives DTGray_Dark.png on a dark
// window; enabled on a light one it gives DT.tif. The palette is read at every call, so a caller
// that keeps the pointer does not follow a change of appearance.
const QPixmap* Pictures::Symbol(const QString& symbol, bool enabled, bool grayWhenDisabled) {
    const bool gray = !enabled && grayWhenDisabled;
    const QString name = symbol + (gray ? QStringLiteral("Gray") : QString()) +
                         (DarkAppearance() ? QStringLiteral("_Dark.png") : QStringLiteral(".tif"));
    return Get(name);
}

// clang-format off
const QPixmap* Pictures::clock4() { return Get(QStringLiteral("clock4.tif")); }
// These shortcuts go through Get and can return nullptr as it does. The compiler does not check
// the strings, which must match the table exactly.
const QPixmap* Pictures::alpha() { return Get(QStringLiteral("alpha.tif")); }
const QPixmap* Pictures::Beta() { return Get(QStringLiteral("Beta.tif")); }
const QPixmap* Pictures::VelquinAboutBkgNew550x350() { return Get(QStringLiteral("VelquinAboutBkgNew550x350.tif")); }
const QPixmap* Pictures::VelquinNewLaunchBkg500x225() { return Get(QStringLiteral("VelquinNewLaunchBkg500x225.tif")); }
const QPixmap* Pictures::DravikLogo200x200() { return Get(QStringLiteral("DravikLogo200x200.tif")); }
const QPixmap* Pictures::VelquinLogo32x32() { return Get(QStringLiteral("Velquin logo_32x32.png")); }
const QPixmap* Pictures::VelquinIcon16x16() { return Get(QStringLiteral("VelquinIcon_16x16.tif")); }
const QPixmap* Pictures::CalculatorIcon16x16() { return Get(QStringLiteral("CalculatorIcon_16x16.tif")); }
const QPixmap* Pictures::ICalLogo16x16() { return Get(QStringLiteral("ICal logo_16x16.tif")); }
const QPixmap* Pictures::DatabaseIcon16x16() { return Get(QStringLiteral("DatabaseIcon_16x16.tif")); }
const QPixmap* Pictures::PageIcon16x16() { return Get(QStringLiteral("PageIcon_16x16.tif")); }
const QPixmap* Pictures::PlotIcon16x16() { return Get(QStringLiteral("PlotIcon_16x16.tif")); }
const QPixmap* Pictures::alphaBeta() { return Get(QStringLiteral("alphaBeta.tif")); }
const QPixmap* Pictures::alphaBetaGray() { return Get(QStringLiteral("alphaBetaGray.tif")); }
// Names with Dark ask for that variant whatever the window's colour; Symbol is the one that
// chooses.
const QPixmap* Pictures::alphaBetaDark() { return Get(QStringLiteral("alphaBeta_Dark.png")); }
const QPixmap* Pictures::twoAlphaBetaGrayDark() { return Get(QStringLiteral("twoAlphaBetaGray_Dark.png")); }
const QPixmap* Pictures::DT() { return Get(QStringLiteral("DT.tif")); }
const QPixmap* Pictures::gammaAlphaDark() { return Get(QStringLiteral("gammaAlpha_Dark.png")); }
const QPixmap* Pictures::VelquinServer() { return Get(QStringLiteral("VelquinServer.png")); }
const QPixmap* Pictures::Network() { return Get(QStringLiteral("Network.png")); }
const QPixmap* Pictures::VelquinAmpersand() { return Get(QStringLiteral("VelquinAmpersand.png")); }
// clang-format on
