#pragma once

#include "menus/MenuBar.h"

#include <span>

// The bars whose File, Edit, Window and Help menus differ only in a few items: the File menu's
// first entries and its print item's caption, the Edit menu's Clear caption and what follows
// it, and the names of the separators; between Edit and Window a bar may have two menus of its
// own, the Font and Size menus or two it builds itself (Untitled2 and Untitled3). One builder
// makes them from a table of those items (Items); the application, ESC, preview, calendar,
// graphs and patient database bars are such tables.
class StandardMenuBar : public MenuBar {
    Q_OBJECT
public:
    using MenuBar::Entry;
    struct Items {
        const char* printCaption;                   // "Print..."
        const char* fileSeparators[2];              // before "About Velquin..." and before "Quit"
        const char* clearCaption;                   // the Edit menu's Clear item
        std::span<const Entry> editAfterClear = {}; // appended to the Edit menu
        const char* helpSeparators[2];
        std::span<const Entry> fileFirst = {}; // before "Page Setup..."
        bool fontAndSizeMenus = false;         // the Font and Size menus after Edit
    };

protected:
    // items must outlive the bar.
    explicit StandardMenuBar(const Items& items) : items_(items) {}

    void Untitled0() final;
    void Untitled1() final;
    // The bar's own two menus: the Font and Size menus where the table asks for them, else
    // none unless the bar builds them.
    void Untitled2() override;
    void Untitled3() override;
    void Untitled4() final;
    void Untitled5() final;

private:
    const Items& items_;
};
