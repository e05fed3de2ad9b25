#pragma once

#include <QString>
#include <QStringList>

// The system's installed font families, asked of the font database once and kept until it says
// its fonts changed: windows look fonts up while painting and typing.
const QStringList& InstalledFontFamilies();

// The installed font family whose name equals name without regard to letter case, spelt as the
// system spells it; empty when none is installed.
QString GetInstalledFontName(const QString& name);

// Lets the model's FontExists see the system's installed font families. Start-up calls it once.
void InstallFontsProvider();
