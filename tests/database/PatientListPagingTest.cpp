// The patient database window over more stored plans than one page of the list: the first page
// shows at once, the rest comes as the list is scrolled, and what needs the whole list (the
// printout, the e-mail buttons) still counts every listed patient.

#include "DatabaseWindowFixture.h"

#include "database/PatientListLoad.h"
#include "database/PatientListPage.h"
#include "storage/PatientList.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

class PatientListPaging : public DatabaseWindowTest {
protected:
    // count plans of Baker, who takes no e-mail, in an order other than their keys'.
    void StoreMany(int count) {
        ASSERT_TRUE(database->MySQLExecute("begin transaction"));
        for (int i = 0; i < count; ++i) {
            const int shuffled = (i * 7) % count;
            SqlInsertRow row = {{"Filename", QStringLiteral("k%1.vqn").arg(i)},
                                {"Name", QStringLiteral("Patient %1").arg(shuffled, 4, 10, QChar('0'))},
                                {"Doctor", "Baker"},
                                {"EmailOK", true}};
            for (int n = 1; n <= 8; ++n) {
                row.emplace_back(QStringLiteral("Course%1Name").arg(n),
                                 n == 1 ? "Lung" : "not included");
                row.emplace_back(QStringLiteral("Course%1Date").arg(n), "2024-02-27");
            }
            ASSERT_TRUE(database->MyInsertRecord("Patients", row));
        }
        ASSERT_TRUE(database->MySQLCommit());
    }

    static QStringList Expected() {
        std::vector<PatientListRow> rows;
        EXPECT_TRUE(FetchPatientList(PatientListFilter{}, QDate(2024, 2, 26), rows, nullptr));
        QStringList names;
        for (const PatientListRow& row : rows) {
            names << row.name;
        }
        return names;
    }
};

TEST_F(PatientListPaging, TheFirstPageShowsAtOnceAndTheRestAsTheListScrolls) {
    const int total = 2 * PatientListModel::kPageRows + 150;
    StoreMany(total);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->resize(1100, 700);
    window->show();
    window->Control<QPushButton>("ListBtn")->click();
    QApplication::processEvents();
    PatientListModel& model = window->ListModel();
    EXPECT_EQ(model.RowCount(), PatientListModel::kPageRows);
    EXPECT_TRUE(model.HasMore());
    const QStringList expected = Expected();
    ASSERT_EQ(expected.size(), total);
    EXPECT_EQ(ListNames(window), expected.mid(0, PatientListModel::kPageRows));

    // Scrolled to the end of what is read, the list reads the next page, until none is left.
    QTableView* list = window->Control<QTableView>("PatientDBListBox");
    for (int turn = 0; turn < 10 && model.HasMore(); ++turn) {
        list->scrollToBottom();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_FALSE(model.HasMore());
    EXPECT_EQ(ListNames(window), expected);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PatientListPaging, ThePrintoutAndTheEmailButtonsCountEveryListedPatient) {
    const int total = PatientListModel::kPageRows + 50;
    StoreMany(total);
    // The one patient of Ames, who takes e-mail, sorts last: beyond the first page.
    SqlInsertRow last = {{"Filename", "zz.vqn"}, {"Name", "Zz"}, {"Doctor", "Ames"},
                         {"EmailOK", true}};
    ASSERT_TRUE(database->MyInsertRecord("Patients", last));
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), PatientListModel::kPageRows);
    EXPECT_TRUE(window->Control<QPushButton>("EmailDoctorBtn")->isEnabled());

    std::vector<PatientListRow> rows;
    ASSERT_TRUE(FetchPatientList(PatientListFilter{}, QDate(2024, 2, 26), rows, nullptr));
    PatientListModel whole;
    whole.SetToday(QDate(2024, 2, 26));
    whole.SetRows(rows);
    const int pages = CountPatientListPages(whole);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(window->CountPages(), pages);
    EXPECT_EQ(window->ListModel().RowCount(), total + 1);
    EXPECT_EQ(ListNames(window).last(), "Zz");

    // Ames's patient filtered out: nobody listed takes e-mail.
    window->ListModel().Clear();
    PatientListFilter baker;
    baker.doctor = QStringLiteral("Baker");
    ASSERT_TRUE(LoadPatientList(window->ListModel(), baker, QDate(2024, 2, 26)));
    EXPECT_TRUE(window->ListModel().ConsentingStaff().size() == 1u);
    EXPECT_EQ(window->ListModel().ConsentingStaff().front().doctor, "Baker");
}

} // namespace
