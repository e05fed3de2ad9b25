// The patient database window over more stored plans than a few pages of the list: the rows are
// counted at once, so the scroll bar spans the whole list; a page is read when a row of it is
// shown or asked for, wherever that is (Ctrl+End, the scroll bar dragged), and pages far from
// those asked for are dropped; the selection, the printout and the e-mail buttons still work on
// every listed patient.

#include "DatabaseWindowFixture.h"
#include "ManyPatients.h"
#include "storage/PatientDatabaseFixture.h"
#include "support/GuiInput.h"

#include "database/PatientListLoad.h"
#include "database/PatientListPage.h"
#include "storage/PatientList.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>

#include <algorithm>
#include <string>

namespace {

QTableView* ListOf(PatientDatabaseWndw* window) {
    return window->Control<QTableView>("PatientDBListBox");
}

// The rows the list view shows from its top to its bottom, by their patients' names as painted.
QStringList ShownNames(QTableView* list) {
    QStringList names;
    const int top = list->rowAt(0);
    int bottom = list->rowAt(list->viewport()->height() - 1);
    if (bottom < 0) {
        bottom = list->model()->rowCount() - 1;
    }
    for (int row = top; row >= 0 && row <= bottom; ++row) {
        names << list->model()->index(row, 0).data().toString();
    }
    return names;
}

QStringList ExpectedNames(int first, int count) {
    QStringList names;
    for (int row = first; row < first + count; ++row) {
        names << ManyPatientsName(row);
    }
    return names;
}

// The scroll bar's handle pressed, dragged to a place of its groove (0 its top, 1 its bottom)
// and let go.
void DragScrollBar(QScrollBar* bar, double fraction) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarGroove, bar);
    const QPoint from = handle.center();
    // Past either end of the groove at 0 and 1, so the handle reaches it.
    const int y = groove.top() - 2 + handle.height() / 2 +
                  static_cast<int>((groove.height() - handle.height() + 4) * fraction);
    const QPoint to(from.x(), y);
    gui::Press(bar, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    gui::Release(bar, to);
    QApplication::processEvents();
}

// The view shows rows in a row, from its top row on, each with its own patient; the row at its
// top.
int ExpectShownInOrder(QTableView* list) {
    const int top = list->rowAt(0);
    const QStringList shown = ShownNames(list);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, ExpectedNames(top, static_cast<int>(shown.size())));
    return top;
}

class PatientListPaging : public DatabaseWindowTest {
protected:
    // Twelve pages and a part, more than the pages the list keeps.
    static constexpr int kTotal = 12 * PatientListModel::kPageRows + 150;

    PatientDatabaseWndw* ShownWindow() {
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->resize(1100, 700);
        window->show();
        EXPECT_TRUE(gui::WaitExposed(window));
        window->Control<QPushButton>("ListBtn")->click();
        QApplication::processEvents();
        return window;
    }
};

// Walked forward, backward and by jumps, every row reads as the whole list's row there, and no
// more pages are held than the list keeps.
TEST_F(PatientListPaging, EveryRowReadsItsPageWhicheverWayTheListIsWalked) {
    ASSERT_TRUE(StoreManyPatients(*database, kTotal)) << alerts.Text();
    PatientDatabaseWndw* window = ShownWindow();
    PatientListModel& model = window->ListModel();
    ASSERT_EQ(model.RowCount(), kTotal);
    EXPECT_FALSE(model.HoldsAll());
    // The first page, read with the count; the view shows its first rows.
    EXPECT_EQ(model.PagesHeld(), 1);
    EXPECT_EQ(ShownNames(ListOf(window)).front(), ManyPatientsName(0));

    int most = 0;
    const auto walk = [&](const std::vector<int>& rows) {
        for (int row : rows) {
            ASSERT_EQ(model.CellText(row, 0), ManyPatientsName(row)) << row;
            ASSERT_EQ(model.Row(row)->key.startsWith('k'), true) << row;
            most = std::max(most, model.PagesHeld());
        }
    };
    std::vector<int> forward(kTotal);
    for (int row = 0; row < kTotal; ++row) {
        forward[static_cast<std::size_t>(row)] = row;
    }
    walk(forward);
    std::vector<int> backward(forward.rbegin(), forward.rend());
    walk(backward);
    // Jumps: each page by itself, far from any page held, near either end and across the
    // page boundaries.
    walk({kTotal / 2, 7, kTotal - 1, 3 * PatientListModel::kPageRows - 1,
          3 * PatientListModel::kPageRows, kTotal - PatientListModel::kPageRows - 1, 0});
    EXPECT_LE(most, PatientListModel::kPagesKept);
    EXPECT_EQ(model.RowCount(), kTotal);
    EXPECT_TRUE(messages.empty()) << alerts.Text();
}

TEST_F(PatientListPaging, CtrlEndAndTheScrollBarShowTheRowsThereAtOnce) {
    ASSERT_TRUE(StoreManyPatients(*database, kTotal)) << alerts.Text();
    PatientDatabaseWndw* window = ShownWindow();
    QTableView* list = ListOf(window);
    PatientListModel& model = window->ListModel();
    const int shown = static_cast<int>(ShownNames(list).size());
    ASSERT_GT(shown, 5);

    // The scroll bar spans the whole list from the start.
    QScrollBar* bar = list->verticalScrollBar();
    EXPECT_NEAR(bar->maximum(), kTotal - shown, 1);

    list->setFocus();
    gui::KeyClick(list, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(list->currentIndex().row(), kTotal - 1);
    ExpectShownInOrder(list);
    EXPECT_EQ(ShownNames(list).last(), ManyPatientsName(kTotal - 1));
    // The first page and the last one.
    EXPECT_EQ(model.PagesHeld(), 2);

    // Dragged halfway, then to the top and to the bottom: the rows there, read by their page
    // alone.
    DragScrollBar(bar, 0.5);
    const int top = ExpectShownInOrder(list);
    EXPECT_GT(top, kTotal / 4);
    EXPECT_LT(top, 3 * kTotal / 4);
    EXPECT_LE(model.PagesHeld(), 4);
    DragScrollBar(bar, 0);
    EXPECT_EQ(ExpectShownInOrder(list), 0);
    DragScrollBar(bar, 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    ExpectShownInOrder(list);
    EXPECT_EQ(ShownNames(list).last(), ManyPatientsName(kTotal - 1));

    // Across the boundary of the last page, read when the last page was dropped: the rows join
    // without a gap.
    for (double fraction = 0.1; fraction < 0.95; fraction += 0.1) {
        DragScrollBar(bar, fraction);
        ExpectShownInOrder(list);
    }
    EXPECT_LE(model.PagesHeld(), PatientListModel::kPagesKept);
    bar->setValue(kTotal - 150 - shown / 2);
    QApplication::processEvents();
    EXPECT_EQ(ExpectShownInOrder(list), kTotal - 150 - shown / 2);
    EXPECT_TRUE(messages.empty()) << alerts.Text();
}

// Ctrl+End and Ctrl+Home go to the last and the first patient in the column of the current cell
// (the first column before any), so the names stay in sight; the row the key comes to is the
// one selected.
TEST_F(PatientListPaging, CtrlEndAndCtrlHomeKeepTheColumnInSight) {
    ASSERT_TRUE(StoreManyPatients(*database, kTotal)) << alerts.Text();
    PatientDatabaseWndw* window = ShownWindow();
    window->activateWindow();
    ASSERT_TRUE(gui::WaitActive(window));
    QTableView* list = ListOf(window);
    // The list is the window's first Tab stop.
    for (int press = 0; press < 40 && QApplication::focusWidget() != list; ++press) {
        gui::KeyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                      Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_LE(list->currentIndex().column(), 0);
    // The columns are wider than the view: it scrolls across.
    QScrollBar* across = list->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int column;
    } steps[] = {
        {Qt::Key_End, Qt::ControlModifier, kTotal - 1, 0},
        {Qt::Key_Right, {}, kTotal - 1, 1},
        {Qt::Key_Right, {}, kTotal - 1, 2},
        {Qt::Key_Home, Qt::ControlModifier, 0, 2},
        {Qt::Key_End, Qt::ControlModifier, kTotal - 1, 2},
        {Qt::Key_Left, {}, kTotal - 1, 1},
        {Qt::Key_Home, Qt::ControlModifier, 0, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.modifiers | step.key).toString().toStdString() + " to " +
                     std::to_string(step.row) + "," + std::to_string(step.column));
        gui::KeyClick(list, step.key, step.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(list->currentIndex().row(), step.row);
        EXPECT_EQ(list->currentIndex().column(), step.column);
        ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(list->selectionModel()->selectedRows().front().row(), step.row);
        // The name column in sight, and the row there shown.
        EXPECT_EQ(across->value(), 0);
        EXPECT_EQ(list->columnViewportPosition(0), 0);
        EXPECT_TRUE(ShownNames(list).contains(ManyPatientsName(step.row)));
    }
    EXPECT_TRUE(messages.empty()) << alerts.Text();
}

// The selected row keeps its patient when its page is dropped and read again: Delete asks about
// that patient's key.
TEST_F(PatientListPaging, TheSelectionKeepsItsPatientWhenItsPageIsDropped) {
    ASSERT_TRUE(StoreManyPatients(*database, kTotal)) << alerts.Text();
    PatientDatabaseWndw* window = ShownWindow();
    QTableView* list = ListOf(window);
    list->setFocus();
    gui::KeyClick(list, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(window->Control<QPushButton>("DeleteBtn")->isEnabled());
    const QString key = window->ListModel().Row(kTotal - 1)->key;
    // Row r has the name (i * 7919) mod kTotal of its key k<i>.
    EXPECT_EQ((key.mid(1, key.size() - 5).toLongLong() * 7919) % kTotal, kTotal - 1);

    // Scrolled all over the list by the scroll bar, the selection where it was: the last
    // page is dropped on the way.
    for (double fraction = 0; fraction < 0.95; fraction += 0.1) {
        DragScrollBar(list->verticalScrollBar(), fraction);
    }
    EXPECT_LE(window->ListModel().PagesHeld(), PatientListModel::kPagesKept);
    ASSERT_TRUE(window->Control<QPushButton>("DeleteBtn")->isEnabled());
    answer = DialogButton::Alternate;
    window->Control<QPushButton>("DeleteBtn")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), "Delete " + key.toStdString() + " from database?");
}

TEST_F(PatientListPaging, ThePrintoutAndTheEmailButtonsCountEveryListedPatient) {
    const int total = PatientListModel::kPageRows + 50;
    ASSERT_TRUE(StoreManyPatients(*database, total)) << alerts.Text();
    // The one patient of Ames, who takes e-mail, sorts last: beyond the first page.
    SqlInsertRow last = {
        {"Filename", "zz.vqn"}, {"Name", "Zz"}, {"Doctor", "Ames"}, {"EmailOK", true}};
    ASSERT_TRUE(database->MyInsertRecord("Patients", last));
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), total + 1);
    ASSERT_EQ(window->ListModel().PagesHeld(), 1);
    EXPECT_TRUE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());

    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList(PatientListFilter{}, QDate(2024, 2, 26), rows, nullptr));
    PatientListModel whole;
    whole.SetToday(QDate(2024, 2, 26));
    whole.SetRows(rows);
    const int pages = CountPatientListPages(whole);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(window->CountPages(), pages);
    EXPECT_TRUE(window->ListModel().HoldsAll());
    EXPECT_EQ(window->ListModel().RowCount(), total + 1);
    EXPECT_EQ(ListNames(window).last(), "Zz");

    // Ames's patient filtered out: nobody listed takes e-mail.
    PatientListFilter baker;
    baker.doctor = QStringLiteral("Baker");
    ASSERT_TRUE(LoadPatientList(window->ListModel(), baker, QDate(2024, 2, 26)));
    EXPECT_EQ(window->ListModel().RowCount(), total);
    ASSERT_EQ(window->ListModel().ConsentingStaff().size(), 1u);
    EXPECT_EQ(window->ListModel().ConsentingStaff().front().doctor, "Baker");
}

// A row stored or deleted after the count: the printout reads the list as it is now.
TEST_F(PatientListPaging, ThePrintoutListsTheRowsStoredSinceTheCount) {
    ASSERT_TRUE(StoreManyPatients(*database, 30));
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), 30);
    SqlInsertRow late = {{"Filename", "zz.vqn"}, {"Name", "Zz"}, {"Doctor", "Baker"}};
    ASSERT_TRUE(database->MyInsertRecord("Patients", late));
    ASSERT_TRUE(window->ListModel().FetchAll());
    EXPECT_EQ(window->ListModel().RowCount(), 31);
    EXPECT_EQ(window->ListModel().CellText(30, 0), "Zz");
    // Eleven rows deleted (k1, k10 to k19) after the list was counted again.
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), 31);
    ASSERT_TRUE(database->MySQLExecute("DELETE FROM Patients WHERE Filename LIKE 'k1%'"));
    ASSERT_TRUE(window->ListModel().FetchAll());
    EXPECT_EQ(window->ListModel().RowCount(), 20);
    EXPECT_EQ(window->ListModel().CellText(19, 0), "Zz");
}

// A page that cannot be read leaves its rows blank; the database layer says so once, not once
// for every row painted.
TEST_F(PatientListPaging, APageThatCannotBeReadLeavesItsRowsBlankAndSaysSoOnce) {
    ASSERT_TRUE(StoreManyPatients(*database, kTotal));
    PatientDatabaseWndw* window = ShownWindow();
    ASSERT_TRUE(messages.empty()) << alerts.Text();
    ASSERT_TRUE(database->MySQLExecute("ALTER TABLE Patients RENAME TO Elsewhere"));
    QTableView* list = ListOf(window);
    list->setFocus();
    gui::KeyClick(list, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    list->verticalScrollBar()->setValue(kTotal / 2);
    QApplication::processEvents();
    EXPECT_EQ(ShownNames(list).join(QString()), QString());
    EXPECT_EQ(window->ListModel().Row(kTotal - 1), nullptr);
    EXPECT_EQ(messages.size(), 1u) << alerts.Text();
    // The first page, read before, still shows.
    EXPECT_EQ(window->ListModel().CellText(0, 0), ManyPatientsName(0));
}

// A hundred thousand stored plans on the local file and on the test server: Ctrl+End in the
// list view shows the last patient's row, and only the first and the last page are read.
class PatientListJump : public PatientDatabaseFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
        WindowRegistry::Reset();
        PatientDatabaseWndw::InstallFactory();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        gLocalConnected = false;
        gRemoteConnected = false;
        PatientDatabaseFixture::TearDown();
    }
};

TEST_P(PatientListJump, CtrlEndShowsTheLastOfAHundredThousandPatients) {
    constexpr int kCount = 100000;
    ASSERT_TRUE(StoreManyPatients(*database, kCount)) << Messages();
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->resize(1100, 700);
    window->show();
    ASSERT_TRUE(gui::WaitExposed(window));
    window->Control<QPushButton>("ListBtn")->click();
    QApplication::processEvents();
    QTableView* list = ListOf(window);
    ASSERT_EQ(window->ListModel().RowCount(), kCount);
    list->setFocus();
    gui::KeyClick(list, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(list->currentIndex().row(), kCount - 1);
    ExpectShownInOrder(list);
    EXPECT_EQ(ShownNames(list).last(), ManyPatientsName(kCount - 1));
    EXPECT_EQ(window->ListModel().PagesHeld(), 2);
    // Just above the last page: the page before it, joined to it.
    list->verticalScrollBar()->setValue(kCount - PatientListModel::kPageRows - 3);
    QApplication::processEvents();
    EXPECT_EQ(ExpectShownInOrder(list), kCount - PatientListModel::kPageRows - 3);
    EXPECT_TRUE(messages.empty()) << Messages();
}

INSTANTIATE_TEST_SUITE_P(Database, PatientListJump,
                         ::testing::Values(Where::LocalFile, Where::Server), WhereName);

} // namespace
