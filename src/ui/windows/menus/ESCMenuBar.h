#pragma once

#include "menus/StandardMenuBar.h"

// The equivalent single course window's bar; its Edit menu ends with "Copy ESC".
class ESCMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    ESCMenuBar();

    // The bar of this run, built on first use.
    static ESCMenuBar& Instance();
};
