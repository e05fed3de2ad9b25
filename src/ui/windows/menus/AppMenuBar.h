#pragma once

#include "menus/StandardMenuBar.h"

// The application's own bar: File, Edit, Window and Help, each item numbered (Index 100 x menu +
// position). Windows without a bar of their own may show it.
class AppMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    AppMenuBar();

    // The bar of this run, built on first use.
    static AppMenuBar& Instance();
};
