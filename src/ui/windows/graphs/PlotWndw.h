#pragma once

#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "hub/PlotView.h"
#include "kit/FieldInput.h"
#include "kit/NamedControls.h"
#include "preview/PrintableWindow.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <span>

class QPainter;

// "Graphs": one of the ten radiobiology graphs on a canvas that fills most of the window, the
// plot-type popup and "Settings..." above it and the canvas size under it. The window holds no
// graph data: the type and every setting are program-wide, and each paint draws the graph
// again from them. Printed and previewed pages draw the same graph at its on-screen size,
// fitted into the page box. Its controls are the rows of LayoutRows(), reached by name.
class PlotWndw : public QMainWindow,
                 public NamedControls,
                 public PlotView,
                 public PrintableWindow,
                 public MenuHandler,
                 public OpenEventHandler {
    Q_OBJECT
public:
    // The window's single instance, created hidden when none exists.
    static PlotWndw* Instance();
    // Installs the registry's factory of the graph window.
    static void InstallFactory();

    // Content size at creation, which is also the least the window can take.
    static constexpr int kLayoutWidth = 490;
    static constexpr int kLayoutHeight = 560;

    // The window's controls, one row each in creation order (graphs/PlotWndwLayout.cpp): the
    // group box "GroupBoxTop" with "DocumentMenu", "StaticText1" and "SettingsBtn", the canvas
    // "Canvas1" and its size label "CanvasSize".
    static std::span<const controls::Row> LayoutRows();

    // PlotView
    void UpdateMenu() override;
    void UpdatePlots() override;
    // PrintableWindow: the graph page, always 1 of 1.
    void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                  int64_t pages) override;
    // MenuHandler
    bool HandleMenuItem(const QString& itemName) override;
    void EnableMenuItems() override;
    // OpenEventHandler
    void Open() override;

    void Init();
    void UpdateWindow();
    void HandleResize();
    void UpdateSizeDisplay();
    void UpdateWindowStates();

    void DocumentMenu_Change(int row);
    void SettingsBtn_Action();
    // Draws the graph of gGraph.plotType into the whole canvas (g paints on it), over the
    // canvas's picture of the graph's frame while that stays the same, then records its size.
    void Canvas1_Paint(QPainter& g, int width, int height);

    // The content area below the menu bar.
    QWidget* Content() const { return content_; }

    static const QStringList& PlotTypeRows();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A hidden window is not refreshed: shown again, it names and draws the graph of the plan.
    void showEvent(QShowEvent* event) override;

private:
    PlotWndw();
    void Layout();
    void CreateControls();

    // Built first: the controls are wired through it while the window is constructed.
    FieldInput input_{this, "The graph window"};
    QWidget* content_ = nullptr;
    QStringList fonts_;
};
