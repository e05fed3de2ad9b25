/*
 * Keeps one replaceable dialogs object, built lazily when first asked for.
 */
#include "preview/PrintDialogs.h"

#include "preview/QtPrintDialogs.h"

#include <utility>

namespace {

std::unique_ptr<PrintDialogs>& Installed() {
    static std::unique_ptr<PrintDialogs> dialogs;
    return dialogs;
}

} // namespace

PrintDialogs& PrintDialogs::Current() {
    if (!Installed()) {
        Installed() = std::make_unique<QtPrintDialogs>();
    }
    return *Installed();
}

void PrintDialogs::SetForTests(std::unique_ptr<PrintDialogs> dialogs) {
    // The replaced object is destroyed here, so references from earlier Current() calls must not
    // be kept.
    Installed() = std::move(dialogs);
}
