#pragma once

#include <functional>
#include <string>
#include <vector>

// The model cannot ask the window system for its fonts: the user interface installs a provider
// of the installed font family names at start-up, tests install a fake. Without a provider no
// font counts as installed.
using InstalledFontsProvider = std::function<std::vector<std::string>()>;
void SetInstalledFontsProvider(InstalledFontsProvider provider);

// True when name equals an installed font family name, ignoring letter case. The provider is
// asked once and its answer kept (windows ask on every paint) until the provider is replaced or
// InstalledFontsChanged says the system's fonts changed.
bool FontExists(const std::string& name);

// Forgets the kept answer: the next FontExists asks the provider again.
void InstalledFontsChanged();
