#pragma once

#include "hub/AppWindow.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

class QPainter;
class QWidget;

// Printing a window's document: the page count, the print dialog, the chosen pages and copies,
// and the dispatch of every page to the page drawing of the window that owns the document.
// The printable windows are the plan, equivalent single course, course calendar, patient
// database, graph and read-me windows; the preview window, and any other window or none,
// prints the document kind of gPreviewSource.

// Shows the print dialog over w and prints the chosen pages, each copy in turn. Cancelling
// prints nothing and says nothing; a document whose window is not available, or a printer that
// cannot be opened, is reported in a message. A job that prints for more than a second shows
// its progress with Cancel; the events waiting are let through between pages. A file is written
// under a temporary name beside it, flushed to the disk, read back and renamed only when it is
// a whole PDF file, so a cancelled or failed job (a full disk among them) leaves no half-written
// file and replaces none; a file that could not be written is reported with its name.
void PrintDocument(QWidget* w);

// Whether bytes are a whole PDF file as the printer's PDF writer ends one: the cross-reference
// table that "startxref" names stands where it says, every object it lists stands at its
// offset, and the trailer and "%%EOF" follow. A file that lost bytes anywhere (a write that
// failed on a full disk, a cut-off end) is not whole.
bool IsWholePdf(std::string_view bytes);

// How long a job prints before its progress is shown (a second); tests shorten it.
void SetPrintProgressDelay(std::chrono::milliseconds delay);
// The clock a job's time is read from, in milliseconds, once when the print dialog is answered
// and once after each page; empty (the default) is the steady clock. Tests give a clock that
// steps by a known time at each reading, so that what the job shows is the same on any machine.
void SetPrintClock(std::function<int64_t()> milliseconds);

// Pages of w's document, at least 1.
int32_t CountPrintPages(QWidget* w);

// Draws page `page` of `pages` of w's document into g at the printable page size of
// gPrinterSetup. A page outside 1 .. pages draws nothing. False when nothing was drawn.
bool DrawPrintPage(QPainter& g, QWidget* w, int64_t page, int64_t pages);

// Draws one page of document kind `kind` (gPreviewSource codes; any value outside 0 to 5 is the
// plan report) into the rectangle (x, y, width, height) of g. False when the kind's window is
// not available or the page is out of range, in which case nothing is drawn.
bool DrawDocumentPage(QPainter& g, int32_t kind, int64_t x, int64_t y, int64_t width,
                      int64_t height, int64_t page, int64_t pages);

// Pages of document kind `kind`: the plan report's count for 0, 5 and unknown kinds, else the
// count of the kind's own window.
int32_t CountDocumentPages(int32_t kind);

// Whether the window that draws document kind `kind` exists now. Counting, drawing and
// printing a document never create its window: a document whose window does not exist is not
// available, and says so.
bool DocumentAvailable(int32_t kind);

// The window that owns document kind `kind` (DocumentKind codes; any other value is the plan).
AppWindow DocumentSource(int32_t kind);
// Whether kind is the document of a window other than the plan (equivalent single course to
// graphs); each counts its own pages.
bool IsWindowDocument(int32_t kind);
// Creates, hidden, the window that owns document kind `kind`, when it does not exist yet. Only
// the preview's own choice of a document calls it. nullptr when this build lacks the window.
QWidget* CreateDocumentWindow(int32_t kind);

// The window that File > Print prints: the frontmost visible document window, or nullptr.
QWidget* FindWindowToPrint();
