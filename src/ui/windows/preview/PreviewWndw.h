#pragma once

#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "hub/PreviewView.h"
#include "kit/NamedControls.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>

class PreviewCanvas;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollBar;

// "Velquin Document Preview": one page of one of the six documents, drawn by the same page
// drawing as the printer at the printable page size of gPrinterSetup, scaled to the screen's
// resolution, with the document and page popups, scroll bars, Print and Page Setup. The page is
// rendered once into an image and painted from it, so scrolling costs no redrawing of the
// document; Validate, UpdateWindow and every change of page, document or page setup render it
// again. Its controls are reached by name: "Canvas1", "PageMenu", "StaticText1", "NumPagesText",
// "DocumentMenu", "StaticText2", "ScrollBarV", "ScrollBarH", "PrintBtn", "PrintBtn1" and
// "PageSetupBtn".
class PreviewWndw : public QMainWindow,
                    public PreviewView,
                    public MenuHandler,
                    public OpenEventHandler,
                    public NamedControls {
    Q_OBJECT
public:
    // The open preview window, created hidden when none is open.
    static PreviewWndw* Instance();
    // The open preview window, or nullptr; never creates one.
    static PreviewWndw* Existing();
    // The window as the registry's factory builds it; others use Instance().
    static QWidget* Create();
    // The Preview button of a document's window: shows the preview (restored, in front) and,
    // when it shows another document, switches it to `kind` (DocumentKind) and renders it anew.
    static void ShowDocument(int32_t kind);

    // Page shown, from 1, and pages of the document as last counted.
    int64_t pageNum = 0;
    int64_t numPages = 0;

    void Init();
    void AdjustToPrinter();
    void HandleResize();
    void UpdateWindow();
    void UpdateControls();
    void Validate() override;
    void UpdateDocumentMenu();
    void UpdatePageMenu();

    void Canvas1_Paint(QPainter& g);
    bool PageMenu_MouseDown();
    void PageMenu_Change();
    bool DocumentMenu_MouseDown();
    void DocumentMenu_Change();
    void ScrollBarV_ValueChanged();
    void ScrollBarH_ValueChanged();
    void PrintBtn_Action();
    void PageSetupBtn_Action();

    void Open() override;
    bool HandleMenuItem(const QString& itemName) override;
    void EnableMenuItems() override;

    // The size of the shown page on screen, in pixels, and the screen pixels per page dot.
    QSize PagePixels() const;
    double PreviewScale() const;
    // The width and height of the window's content (below the menu bar).
    QSize ContentSize() const;

    // Page `page` of `pages` of document kind `kind` at `scale` screen pixels per page dot,
    // rendered at `pixelRatio` device pixels per screen pixel; a null image when the document's
    // window is not available or the page is out of range.
    static QImage RenderPage(int32_t kind, int64_t page, int64_t pages, double scale,
                             double pixelRatio = 1.0);

protected:
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PreviewWndw();
    void Layout();
    void CreateControls();
    // Drops the rendered page, so that the next paint renders it again.
    void InvalidatePage();
    const QImage& CurrentPage();

    QWidget* content_ = nullptr;
    // The controls, made and registered once by CreateControls.
    PreviewCanvas* Canvas1 = nullptr;
    QComboBox* PageMenu = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* NumPagesText = nullptr;
    QComboBox* DocumentMenu = nullptr;
    QLabel* StaticText2 = nullptr;
    QScrollBar* ScrollBarV = nullptr;
    QScrollBar* ScrollBarH = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PrintBtn1 = nullptr;
    QPushButton* PageSetupBtn = nullptr;
    // Set while the user works a menu, so that its change handler tells the user's choice from
    // the program's own selection.
    bool pageNumDirty = false;
    bool previewWndwDirty = false;
    QImage page_;
    bool pageValid_ = false;
    bool pageFailed_ = false;
};
