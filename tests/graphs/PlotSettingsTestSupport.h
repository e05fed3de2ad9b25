#pragma once

#include "GraphsTestSupport.h"
#include "GuiInput.h"

#include "graphs/PlotSettingsWndw.h"
#include "hub/PlotView.h"
#include "kit/UpDownArrows.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>

// A graph window that counts its redraws: UpdatePlots, and UpdateMenu (which UpdateBEDGraph
// runs first while the window is visible).
class CountingPlot : public QWidget, public PlotView {
public:
    void UpdateMenu() override { ++menus; }
    void UpdatePlots() override { ++plots; }
    int menus = 0;
    int plots = 0;
};

// The "Plot Settings" dialog shown over a visible counting graph window, from the start-up
// settings with one course of 60 Gy in 30 fractions (acute BED 72, late 100). Beeps and
// messages are recorded.
class PlotSettingsTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        WindowRegistry::SetFactory(AppWindow::Plot, [] { return new CountingPlot(); });
        plot = dynamic_cast<CountingPlot*>(WindowRegistry::Get(AppWindow::Plot));
        ASSERT_NE(plot, nullptr);
        plot->resize(200, 200);
        plot->show();
        OpenDialog();
    }
    void TearDown() override {
        dialog.reset();
        GraphsTest::TearDown();
    }

    void OpenDialog() {
        dialog.reset();
        dialog = std::make_unique<PlotSettingsWndw>(plot);
        dialog->show();
        gui::Settle();
        plot->plots = 0;
        plot->menus = 0;
        beeps = 0;
    }

    QLineEdit* Field(const char* name) const { return dialog->Control<QLineEdit>(name); }
    QString Text(const char* name) const { return Field(name)->text(); }

    // Replaces a field's text as the user does, key by key.
    void TypeInto(const char* name, const QString& text) {
        gui::TypeInto(Field(name), text);
        gui::Settle();
    }
    // A click on one arrow of a pair, with or without Control held.
    void Arrow(const char* arrows, bool up, bool control = false) {
        auto* pair = dialog->Control<UpDownArrows>(arrows);
        ASSERT_NE(pair, nullptr) << arrows;
        gui::DesktopClick(up ? pair->UpButton() : pair->DownButton(),
                          control ? Qt::ControlModifier : Qt::NoModifier);
        gui::Settle();
    }
    void Click(const char* name) {
        QWidget* w = dialog->Control(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        gui::Click(w);
        gui::Settle();
    }

    CountingPlot* plot = nullptr;
    std::unique_ptr<PlotSettingsWndw> dialog;
    int& beeps = alerts.beeps;
};
