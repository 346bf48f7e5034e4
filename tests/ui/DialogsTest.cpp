/*
 * Drives a self-closing message box and a path dialog through their widgets, the path dialog's
 * being found by numeric id. The box cases hold the box by QPointer and run the event loop with
 * Wait, so a null pointer shows that it was destroyed and not merely hidden. The path cases put a
 * callback in place of the folder picker and compare the edits, the dialog result and the returned
 * paths.
 */
#include "ui/CMsgBox.h"
#include "ui/CPathDlg.h"

#include "support/QtPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop for ms.
void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // With no exec() loop running, processEvents leaves DeferredDelete events queued; without
        // this line a box freed by deleteLater would stay alive and its QPointer non-null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(CMsgBox, ShowsWithoutBlockingOrTakingKeysAndClosesItself) {
    QWidget owner;
    owner.show();
    QElapsedTimer clock;
    clock.start();
    // The 200 ms time-out lies above the 150 ms bound below, so a Show that blocked until the box
    // closed would fail there.
    QPointer<QMessageBox> box = CMsgBox(&owner).Show("Moved.", "Action Done", 200);
    EXPECT_LT(clock.elapsed(), 150); // returned at once
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle() + "|" + box->text(), "Action Done|Moved.");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
    Wait(400);
    EXPECT_TRUE(box.isNull()); // closed and gone
}

TEST(CMsgBox, ClosedByHandItsTimerReachesNoOtherWindow) {
    QPointer<QMessageBox> first = CMsgBox(nullptr).Show("Copied.", "Action Done", 300);
    first->close(); // the user, early
    // The first time-out falls at about 300 ms and this one at 600: the look at 450 comes between
    // them, the one at 850 after both.
    QPointer<QMessageBox> other = CMsgBox(nullptr).Show("other", "Action Done", 600);
    Wait(450);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other && other->isVisible()); // past the first one's time-out
    Wait(400);
    EXPECT_TRUE(other.isNull());
}

TEST(CMsgBox, WithoutAutoCloseItWaitsForTheUser) {
    // The 10 ms time-out is long past after the 200 ms wait, so it is the false that keeps the box
    // open.
    QPointer<QMessageBox> box =
        CMsgBox(nullptr).Show("x", "y", 10, QMessageBox::Information, false);
    Wait(200);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    box->close();
}

class PathDialogTest : public ::testing::Test {
protected:
    PathDialogTest() {
        paths.openFolder = "/books/current";
        paths.targets.moveFileA = "/keep";
    }
    std::unique_ptr<CPathDlg> Dialog() {
        // Reads pickerAnswer when a Browse button is clicked, so a case may set it after the
        // dialog is built; left empty, it means a cancelled picker.
        return std::make_unique<CPathDlg>(paths, [this](const QString& start, QWidget*) {
            pickerStarts << start;
            return pickerAnswer;
        });
    }
    QLineEdit* Edit(CPathDlg& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
    void Click(CPathDlg& d, int id) { qobject_cast<QPushButton*>(d.Control(id))->click(); }

    PathRecord paths;
    QString pickerAnswer;
    QStringList pickerStarts;
};

TEST_F(PathDialogTest, FieldsShowTheMembersAndOkTakesTypedText) {
    auto d = Dialog();
    EXPECT_EQ(d->windowTitle(), "Path Setting");
    EXPECT_EQ(Edit(*d, 1006)->text(), "/books/current");
    EXPECT_EQ(Edit(*d, 1008)->text(), "/keep");
    EXPECT_TRUE(Edit(*d, 1010)->text().isEmpty());
    Edit(*d, 1014)->setText("/typed");
    Click(*d, 1);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Paths().targets.copyFileB, "/typed");
    EXPECT_EQ(d->Paths().targets.moveFileA, "/keep");
}

// A picked folder goes into the dialog's paths at once, while typed text waits for OK: Cancel
// loses the text in 1010 and keeps "/picked" from 1018.
TEST_F(PathDialogTest, CancelDropsTypedTextButKeepsPickedFolders) {
    auto d = Dialog();
    Edit(*d, 1010)->setText("/typed");
    pickerAnswer = "/picked";
    Edit(*d, 1018)->setText("/typed too");
    Click(*d, 1017); // the Browse button beside edit 1018
    EXPECT_EQ(pickerStarts, QStringList{"/typed too"});
    EXPECT_EQ(Edit(*d, 1018)->text(), "/picked");
    Click(*d, 2);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(d->Paths().targets.moveFileB.isEmpty());
    EXPECT_EQ(d->Paths().targets.moveFolderA, "/picked");
}

TEST_F(PathDialogTest, ACancelledPickerBringsBackTheMembersText) {
    auto d = Dialog();
    Edit(*d, 1020)->setText("/typed");
    Click(*d, 1019); // beside edit 1020; the picker is cancelled
    EXPECT_TRUE(Edit(*d, 1020)->text().isEmpty());
    Edit(*d, 1006)->setText("/typed");
    Click(*d, 1007);
    EXPECT_EQ(Edit(*d, 1006)->text(), "/books/current");
}

TEST_F(PathDialogTest, TabGoesDownTheLinesFieldThenButton) {
    auto d = Dialog();
    QStringList order;
    QWidget* w = d->Control(1006);
    // The focus chain is a ring, so the cap of 60 steps ends the walk if fewer than 15 tab stops
    // turn up.
    for (int i = 0; i < 60 && w && order.size() < 15; ++i, w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"1006", "1007", "1008", "1009", "1010", "1011", "1012", "1013",
                                  "1014", "1015", "1018", "1017", "1020", "1019", "1"}));
}

} // namespace
