#pragma once

#include "GuiInput.h"
#include "TemporaryHome.h"

#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "state/Globals.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// The title as the desktop shows it: "[*]" is the platform's modified marker, "*" while the
// window is marked modified and nothing otherwise; "[*][*]" is a "[*]" of the title's own.
inline QString ShownTitle(const QWidget* window) {
    const QString title = window->windowTitle();
    QString shown;
    for (qsizetype i = 0; i < title.size();) {
        if (title.mid(i, 6) == QLatin1String("[*][*]")) {
            shown += QLatin1String("[*]");
            i += 6;
        } else if (title.mid(i, 3) == QLatin1String("[*]")) {
            if (window->isWindowModified()) {
                shown += QLatin1Char('*');
            }
            i += 3;
        } else {
            shown += title[i++];
        }
    }
    return shown;
}

// A fresh plan window over the program-wide defaults, with the home and settings folders in a
// temporary folder.
class PlanWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        window_ = VelquinWndw::Instance();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override {
        VelquinWndw::SetOpenObserverForTests({});
        WindowRegistry::Reset();
    }

    // A control's rectangle in window (content) coordinates.
    QRect WindowRect(const QWidget* control) const {
        return QRect(control->mapTo(window_->Content(), QPoint(0, 0)), control->size());
    }

    template <class T> T* Find(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<QTemporaryDir> home_;
    VelquinWndw* window_ = nullptr;
};

// A plan window as its constructor leaves it, before its open event shows and computes the
// plan: the construction-time captions, rows, states and tab order are judged on it.
class ConstructedPlanWindowTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        constructed_ = std::make_unique<VelquinWndw>();
        window_ = constructed_.get();
    }

    void TearDown() override {
        constructed_.reset();
        PlanWindowTest::TearDown();
    }

    std::unique_ptr<VelquinWndw> constructed_;
};
