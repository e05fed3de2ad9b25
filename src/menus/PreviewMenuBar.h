#pragma once

#include "menus/MenuBar.h"

// The document preview window's bar.
class PreviewMenuBar : public MenuBar {
    Q_OBJECT
public:
    PreviewMenuBar();

    // The bar of this run, built on first use.
    static PreviewMenuBar& Instance();

    // The print item names the document the preview shows (gPreviewSource).
    void UpdatePrintCaption(int previewSource);

protected:
    void Untitled0() override;
    void Untitled1() override;
    void Untitled2() override;
    void Untitled3() override;
};
