#include "app/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

FontDatabaseWarmUp::FontDatabaseWarmUp() : helper_([this] { Run(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
    Finish();
}

void FontDatabaseWarmUp::ApplicationMade() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        applicationMade_ = true;
    }
    changed_.notify_one();
}

void FontDatabaseWarmUp::Finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_one();
    if (helper_.joinable()) {
        helper_.join();
    }
}

void FontDatabaseWarmUp::Run() {
    // Qt's font database starts with FcInit too, which returns at once once this one has run.
    FcInit();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return applicationMade_ || finishing_; });
    if (!applicationMade_) {
        return;
    }
    lock.unlock();
    // Fills the whole database under Qt's own lock.
    QFontDatabase::families();
}
