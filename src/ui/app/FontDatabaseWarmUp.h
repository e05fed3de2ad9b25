#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The font database is made on a helper thread while the main thread sets up the window system.
// Reading the font configuration (some fifty files of it) and listing the installed fonts took a
// tenth of the start-up to the plan window on the screen, and the first window needs both for its
// first line of text; the connection to the window system, made first, spends most of its time
// waiting for the server. Made at once, the helper reads the configuration; once told that the
// application object exists (ApplicationMade), it fills Qt's font database, whose functions may
// be called from any thread and wait for each other: the main thread's first text waits for the
// filling rather than doing it again. Finish (and the destructor) waits for the helper; it must
// run before the application object is destroyed.
class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    // The application object exists: the helper may fill the font database.
    void ApplicationMade();
    // Waits for the helper to end; without ApplicationMade it ends without touching Qt.
    void Finish();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool applicationMade_ = false;
    bool finishing_ = false;
    std::thread helper_;
};
