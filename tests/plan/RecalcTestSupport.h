#pragma once

#include "PlanWindowFixture.h"
#include "RecordingPaintDevice.h"
#include "VelquinWndwProbe.h"

#include "base/UserAlerts.h"
#include "kit/PlanListBox.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "support/Alerts.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTableWidgetItem>

#include <vector>

// The plan window over a plan whose first course (6000 cGy in 30 fractions of 200 cGy) is
// included, computed once as the window's opening computes it. Beeps are counted.
class RecalcWindowTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        alerts_.Install();
        gPlan.courses[0].include = true;
        Refresh();
    }

    void TearDown() override {
        alerts_.Remove();
        PlanWindowTest::TearDown();
    }

    RegimenClass& Course(int slot) { return gPlan.courses[static_cast<std::size_t>(slot)]; }

    // The whole model written into the window and recomputed.
    void Refresh() {
        window_->InitCourseList();
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
    }

    // Runs the events the last input left queued, such as the end of its edit.
    static void Settle() { QCoreApplication::processEvents(); }

    QString CourseCell(int row, int column) const {
        const QTableWidgetItem* cell =
            window_->Control<PlanListBox>("CourseListBox")->item(row, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }
    QString TotalsCell(int column) const {
        const QTableWidgetItem* cell =
            window_->Control<PlanListBox>("TotalsListBox")->item(0, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }

    // Every text the BED display draws.
    std::vector<QString> BEDTexts() const {
        RecordingPaintDevice device(426, 84);
        QPainter g(&device);
        VelquinWndwProbe::DrawBEDDisplay(*window_, g);
        g.end();
        std::vector<QString> texts;
        for (const auto& run : device.Texts()) {
            texts.push_back(run.text);
        }
        return texts;
    }
    bool BEDShows(const QString& text) const {
        for (const QString& shown : BEDTexts()) {
            if (shown == text) {
                return true;
            }
        }
        return false;
    }

    // The formula line as drawn on a canvas of that width.
    QString FormulaShown(int width = 426) const {
        RecordingPaintDevice device(width, 12);
        QPainter g(&device);
        VelquinWndwProbe::DrawFormula(*window_, g);
        g.end();
        return device.Texts().empty() ? QString() : device.Texts().front().text;
    }

    gui::Alerts alerts_{gui::Alerts::Later{}};
    int& beeps_ = alerts_.beeps;
};
