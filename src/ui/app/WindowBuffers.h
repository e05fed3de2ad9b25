#pragma once

class QApplication;
class QWidget;

// A window's pixels are painted into a buffer that the window system shares with the program (on
// X, a shared memory segment as large as the window; elsewhere an image in the program's
// memory). The first paint of a new window touches every page of that buffer for the first
// time, and each of those first touches is a page fault of its own: on a virtual machine, where a
// fault is dear, the faults of one full-size window cost more than its paint. A window given its
// buffer when it is shown, with all the buffer's pages made at once in one system call, paints
// the same pixels without them.

// Gives a shown top-level window its buffer at the window's size and makes the buffer's pages;
// false when the window has no buffer yet, the buffer is not an image in memory, or the system
// does not make pages ahead (Linux before 5.14): the window then paints as it would have.
bool MakeWindowBuffer(QWidget* window);

class QObject;

// Every top-level window of the application gets its buffer made as it is shown. The watcher
// returned belongs to the application; deleting it ends the watching.
QObject* MakeWindowBuffersWhenShown(QApplication& application);
