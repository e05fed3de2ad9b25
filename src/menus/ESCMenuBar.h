#pragma once

#include "menus/MenuBar.h"

// The equivalent single course window's bar; its Edit menu ends with "Copy ESC".
class ESCMenuBar : public MenuBar {
    Q_OBJECT
public:
    ESCMenuBar();

    // The bar of this run, built on first use.
    static ESCMenuBar& Instance();

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
};
