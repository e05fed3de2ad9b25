#pragma once

#include <QString>

// The installed font family whose name equals name without regard to letter case, spelt as the
// system spells it; empty when none is installed.
QString GetInstalledFontName(const QString& name);

// Lets the model's FontExists see the system's installed font families. Start-up calls it once.
void InstallFontsProvider();
