#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program's fixed pictures, each known by its resource name. A picture is made on its first
// request, kept for the rest of the run and handed to every later caller as the same object;
// callers never change it. A picture of the "white transparent" kind has its pure white pixels
// made transparent once, when it is made. A request that finds no picture returns nullptr and
// leaves the slot empty, so the next request tries again.
class Pictures {
public:
    using Loader = std::function<std::optional<QImage>(const QString& resourceName)>;

    // The picture of that exact resource name, or nullptr.
    static const QPixmap* Get(const QString& resourceName);
    // The picture as an icon (empty when there is none); icons share the picture's pixels. The
    // picture is drawn when the icon is first painted or asked about, not when it is made.
    static QIcon Icon(const QString& resourceName);
    // The program icon in the sizes the desktop asks for.
    static QIcon AppIcon();

    // Whether the resource's white pixels are drawn transparent.
    static bool WhiteTransparent(const QString& resourceName);
    // Every resource name, in the order of the picture table.
    static QStringList Names();

    // For tests: replaces where pictures come from (an empty loader restores the program's own
    // artwork) and empties every slot.
    static void SetLoaderForTests(Loader loader);

    // The pictures the windows show by name; the parameter symbols are reached through Symbol.
    static const QPixmap* clock4();
    static const QPixmap* alpha();
    static const QPixmap* Beta();
    static const QPixmap* VelquinAboutBkgNew550x350();
    static const QPixmap* VelquinNewLaunchBkg500x225();
    static const QPixmap* DravikLogo200x200();
    static const QPixmap* VelquinLogo32x32();
    static const QPixmap* VelquinIcon16x16();
    static const QPixmap* CalculatorIcon16x16();
    static const QPixmap* ICalLogo16x16();
    static const QPixmap* DatabaseIcon16x16();
    static const QPixmap* PageIcon16x16();
    static const QPixmap* PlotIcon16x16();
    static const QPixmap* alphaBeta();
    static const QPixmap* alphaBetaGray();
    static const QPixmap* alphaBetaDark();
    static const QPixmap* twoAlphaBetaGrayDark();
    static const QPixmap* DT();
    static const QPixmap* gammaAlphaDark();
    static const QPixmap* VelquinServer();
    static const QPixmap* Network();
    static const QPixmap* VelquinAmpersand();

    // The symbol picture of a parameter canvas for the current appearance and enabled state:
    // symbol is "alphaBeta", "twoAlphaBeta", "DT" or "gammaAlpha". With grayWhenDisabled false
    // (the graph settings and tolerance windows) a disabled canvas shows the enabled picture.
    static const QPixmap* Symbol(const QString& symbol, bool enabled, bool grayWhenDisabled = true);
    // Whether the desktop shows its dark appearance now.
    static bool DarkAppearance();
};
