#pragma once

class QPainter;

// What the print driver asks of the read-me window: its text as one document that starts its
// own pages.
class ReadMeView {
public:
    virtual ~ReadMeView() = default;
    // One document page for the driver; DrawPage prints all of the text.
    virtual int CountPages() const = 0;
    // Prints every page of the text onto g within the given area, starting new pages itself.
    virtual void DrawPage(QPainter* g, int left, int top, int width, int height) = 0;
};
