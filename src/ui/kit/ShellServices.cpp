/*
 * Holds the program's single set of shell callbacks; installing another replaces every member,
 * empty ones included.
 */
#include "kit/ShellServices.h"

#include <utility>

namespace {

ShellServices& Installed() {
    static ShellServices services;
    return services;
}

} // namespace

void SetShellServices(ShellServices services) {
    Installed() = std::move(services);
}

const ShellServices& GetShellServices() {
    return Installed();
}
