// The restore image is written and synced on a thread of its own. A disk slow to sync is played
// by a hook on the writer that holds each write until the test lets it go: while a write is held,
// the GUI thread takes keystrokes and hands further changes over without waiting; once the disk
// answers, the image holds the newest plan, a change handed over while the write was held giving
// way to a newer one and never landing after it; and a way out of the program waits for the last
// write.
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "hub/RestoreImageKeeper.h"
#include "state/Globals.h"
#include "storage/PlanFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// What the writer's hook saw, and the latch it waits on.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int writes = 0;
    int onGuiThread = 0;
    // A write held longer than any test waits: the GUI thread was waiting for it.
    bool heldTooLong = false;

    void Hook(QThread* gui) {
        std::unique_lock lock(mutex);
        ++writes;
        changed.notify_all();
        if (QThread::currentThread() == gui) {
            // A write on the GUI thread is the fault itself; holding it would only hang the test.
            ++onGuiThread;
            return;
        }
        if (!changed.wait_for(lock, std::chrono::seconds(30), [this] { return open; })) {
            heldTooLong = true;
        }
    }
    void Set(bool opened) {
        std::lock_guard lock(mutex);
        open = opened;
        changed.notify_all();
    }
    int Writes() {
        std::lock_guard lock(mutex);
        return writes;
    }
};

class RestoreImageWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home));
        InitGlobals();
        SetPlanDocumentFile({});
        gPatient.name = "Before";
        ASSERT_TRUE(LoadRestore()); // the first run makes its image
        owner = std::make_unique<QObject>();
        KeepRestoreImageCurrent(owner.get());
        QThread* gui = QThread::currentThread();
        SetRestoreImageWriteHook([this, gui] { disk.Hook(gui); });
    }
    void TearDown() override {
        disk.Set(true);
        StopKeepingRestoreImage();
        SetRestoreImageWriteHook({});
        owner.reset();
        SetPlanDocumentFile({});
    }

    std::string PatientInImage() {
        const std::string shown = gPatient.name;
        std::string patient;
        if (ReadPlanDocumentFile(home->filePath(QStringLiteral("config/Velquin/VelquinRestore"))) ==
            DocumentReadResult::kRead) {
            patient = gPatient.name;
        }
        gPatient.name = shown;
        return patient;
    }

    // Runs the event loop until the writer's hook has seen writes writes; false after 30 s.
    bool WaitForWrites(int writes) {
        QElapsedTimer waited;
        waited.start();
        while (disk.Writes() < writes) {
            if (waited.elapsed() > 30000) {
                return false;
            }
            gui::Wait(20);
        }
        return true;
    }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QObject> owner;
    HeldDisk disk;
};

TEST_F(RestoreImageWriter, KeystrokesGoOnWhileTheDiskHoldsTheImageAndTheNewestImageLands) {
    QLineEdit field;
    field.show();
    ASSERT_TRUE(gui::WaitExposed(&field));

    // A change: the keeper hands the plan over a little later, and the write is held.
    gPatient.name = "First change";
    PlanEditedSinceImage();
    ASSERT_TRUE(WaitForWrites(1));
    EXPECT_EQ(disk.onGuiThread, 0) << "the image was written on the GUI thread";

    gui::Type(&field, QStringLiteral("26"));
    EXPECT_EQ(field.text(), QStringLiteral("26")) << "a keystroke waited for the disk";
    // Two more changes handed over while the disk still holds the first.
    gPatient.name = "Second change";
    EXPECT_TRUE(QueueRestoreImageRefresh());
    gPatient.name = "Third change";
    EXPECT_TRUE(QueueRestoreImageRefresh());
    gui::Type(&field, QStringLiteral("5"));
    EXPECT_EQ(field.text(), QStringLiteral("265"));
    EXPECT_EQ(PatientInImage(), "Before");

    disk.Set(true);
    WaitForRestoreImageWrites();
    EXPECT_EQ(PatientInImage(), "Third change");
    EXPECT_EQ(disk.Writes(), 2) << "the second change, overtaken before it began, is not written";
    EXPECT_FALSE(disk.heldTooLong) << "the GUI thread waited for the held write";
    EXPECT_FALSE(RestoreImageWriteFailed());
}

// The way out (a SIGTERM, the end of the event loop) hands over the last plan and returns only
// once the held write has landed.
TEST_F(RestoreImageWriter, TheWayOutWaitsForTheLastImage) {
    gPatient.name = "At the end";
    std::thread disk_answers([this] {
        std::unique_lock lock(disk.mutex);
        disk.changed.wait_for(lock, std::chrono::seconds(30), [this] { return disk.writes >= 1; });
        disk.open = true;
        disk.changed.notify_all();
    });
    EXPECT_TRUE(RefreshRestoreImage());
    EXPECT_EQ(PatientInImage(), "At the end");
    disk_answers.join();
    EXPECT_EQ(disk.Writes(), 1);
    EXPECT_EQ(disk.onGuiThread, 0);
}

} // namespace
