#include "ui/CfolvaneView.h"

#include "support/TempTree.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(CfolvaneView, OpensAFolderAtItsFirstUpdateAndPaintsBlack) {
    TempTree tree;
    tree.MakeImage("book/ch1/p1.png");
    tree.MakeImage("book/ch1/p2.png");
    CfolvaneView view;
    view.resize(200, 100);
    view.Core().InitialUpdate(tree.Path("book"));
    EXPECT_EQ(view.Core().State().count, 2);
    EXPECT_EQ(view.Core().State().page, tree.Path("book/ch1/p1.png"));

    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(Qt::black));
}

// Keys, pages arriving from the workers and a resize make the frame ready
// where they are handled: the window's paints only draw it, and draw the
// page each step went to.
TEST(CfolvaneView, APaintOnlyDrawsWhatTheEventsPrepared) {
    TempTree tree;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (int i = 0; i < 6; ++i)
        tree.MakeImage(QString("book/p%1.png").arg(i + 1), 200, 100, colours[i]);
    CfolvaneView view;
    view.resize(200, 100);
    view.show();
    const auto settle = [&view] {
        QDeadlineTimer deadline(10000);
        while (view.Core().State().busy && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::processEvents();
    };
    view.Core().InitialUpdate(tree.Path("book"));
    settle();
    EXPECT_EQ(view.grab().toImage().pixelColor(100, 50), colours[0]);
    for (int i = 1; i < 5; ++i) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&view, &right);
        // Decoded ahead: drawn by the key's own frame.
        EXPECT_EQ(view.grab().toImage().pixelColor(100, 50), colours[i]) << i;
        settle();
    }
    view.resize(100, 50);
    settle();
    EXPECT_EQ(view.Core().State().client, QSize(100, 50)); // prepared by the resize
    EXPECT_EQ(view.grab().toImage().pixelColor(50, 25), colours[4]);
    EXPECT_EQ(view.Core().State().paintsThatPrepared, 0);
}

} // namespace
