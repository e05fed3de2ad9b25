#pragma once

#include "menus/StandardMenuBar.h"

// The document preview window's bar.
class PreviewMenuBar : public StandardMenuBar {
    Q_OBJECT
public:
    PreviewMenuBar();

    // The bar of this run, built on first use.
    static PreviewMenuBar& Instance();

    // The print item names the document the preview shows (gPreviewSource).
    void UpdatePrintCaption(int previewSource);
};
