#pragma once

// Qt's raster engine (Qt 6.4, the version this program is built with) cuts every fill of more than
// 96 spans (a gradient, a tall antialiased line, a stretched piece of a group box's frame) into
// pieces, hands the pieces to the global thread pool and waits until they are done. The program's
// windows are small: the hand-over and the two wake-ups of every such fill cost more than the
// fill, and the pool's thread, once started, makes each later change to the process's memory map
// reach a second processor. At start-up that was a tenth of the time to the plan window.
//
// Qt asks one question before handing a fill over: whether the painting thread is one of the
// pool's own threads, whose fills it makes in place. Once FillInPlaceOnTheGuiThread() has been
// called, the answer for the GUI thread and the global pool is yes; every other question gets
// Qt's own answer. The pixels are the same either way: only the thread that computes them
// differs. (Later Qt versions offer this as the environment variable QT_NO_GUI_THREADPOOL.)
void FillInPlaceOnTheGuiThread(bool inPlace = true);
bool FillsInPlaceOnTheGuiThread();
