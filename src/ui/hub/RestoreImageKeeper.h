#pragma once

class QObject;

// Keeps the restore image current while the program runs, so that a crash, a kill or the end of
// the user's session loses at most the last few seconds of the plan being edited:
// - a few seconds after a change to the plan (PlanEditedSinceImage, which the plan-change hub
//   calls: it only starts a timer when none runs; when it fires the plan's bytes are made and
//   handed to the image's writer, which writes and syncs them on a thread of its own, so that no
//   keystroke waits for the disk);
// - when the process is asked to end (SIGTERM, as a session's log-out sends, and SIGHUP): the
//   signal only wakes the event loop, which writes the image, waits for it and ends the program;
// - when the window system asks the session to save its work (commitDataRequest).
// Nothing is written before the plan window has read the previous run's image into this run. A
// write that fails (a full disk) is tried again every few seconds, and the user is told once.

// Installs the timer, the signal handlers and the session hook, owned by owner. Until then, and
// in programs that never call it, PlanEditedSinceImage does nothing.
void KeepRestoreImageCurrent(QObject* owner);
// Stops keeping it (the owner going): the last write handed over ends first, and the signals get
// their former actions again, unless KeepEndSignalsHandledUntilExit was called.
void StopKeepingRestoreImage();
// The program's way out has begun (its event loop has ended): from here on SIGTERM and SIGHUP
// change nothing, so that the windows, the database and the files are closed whole however often
// the session asks the program to end. The handlers stay until the process exits.
void KeepEndSignalsHandledUntilExit();
// Writes on the standard error the SIGTERM or SIGHUP that came while the program was ending, and
// its sender, as the first one's is written when the program takes it.
void TellOfEndSignalsWhileEnding();

// A change to the plan: the image follows within kRestoreImageDelayMs.
void PlanEditedSinceImage();
inline constexpr int kRestoreImageDelayMs = 2000;
// How soon an image whose write failed is tried again.
inline constexpr int kRestoreImageRetryMs = 5000;

// What a termination signal runs on the event loop: the image written, then the program ends.
void WriteRestoreImageAndEnd();
