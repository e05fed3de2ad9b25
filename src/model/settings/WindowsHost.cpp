/*
 * Holds the installed window host for the whole process; replacing it drops this holder's share of
 * the old one.
 */
#include "settings/WindowsHost.h"

#include <utility>

namespace {

std::shared_ptr<WindowsHost>& Installed() {
    static std::shared_ptr<WindowsHost> host;
    return host;
}

} // namespace

void SetWindowsHost(std::shared_ptr<WindowsHost> host) {
    Installed() = std::move(host);
}

WindowsHost* GetWindowsHost() {
    return Installed().get();
}
