#pragma once

#include "menus/StandardMenuBar.h"

// The graphs window's bar, with the Font and Size menus.
class PlotMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    PlotMenuBar();

    // The bar of this run, built on first use.
    static PlotMenuBar& Instance();
};
