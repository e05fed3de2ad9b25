#pragma once

#include "menus/MenuBar.h"

// The graphs window's bar, with the Font and Size menus.
class PlotMenuBar : public MenuBar {
    Q_OBJECT
public:
    PlotMenuBar();

    // The bar of this run, built on first use.
    static PlotMenuBar& Instance();

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
    void Untitled4() override;
    void Untitled5() override;
};
