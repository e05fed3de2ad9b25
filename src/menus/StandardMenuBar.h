#pragma once

#include "menus/MenuBar.h"

#include <span>

// The bars of four menus, File, Edit, Window and Help, that differ only in a few items: the
// print item's caption, the Edit menu's Clear caption and what follows it, and the names of the
// separators. One builder makes them from a table of those items (Items); the application, ESC
// and preview bars are such tables.
class StandardMenuBar : public MenuBar {
    Q_OBJECT
public:
    using MenuBar::Entry;
    struct Items {
        const char* printCaption;              // "Print..."
        const char* fileSeparators[2];         // before "About Velquin..." and before "Quit"
        const char* clearCaption;              // the Edit menu's Clear item
        std::span<const Entry> editAfterClear; // appended to the Edit menu
        const char* helpSeparators[2];
    };

protected:
    // items must outlive the bar.
    explicit StandardMenuBar(const Items& items) : items_(items) {}

    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;

private:
    const Items& items_;
};
