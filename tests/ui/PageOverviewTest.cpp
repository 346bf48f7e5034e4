/*
 * Drives the thumbnail grid dialog and the page number dialog with simulated keys and clicks, then
 * reads back which page was chosen. The grid tests share a fixture that supplies page paths and
 * keeps the thumbnail caches in a temporary tree; a test that only needs the list of pages creates
 * no images. Pages count from 0 in the code but from 1 in file names and in the number field, so
 * the two forms differ by one throughout.
 */
#include "ui/GoToPageDlg.h"
#include "ui/PageOverview.h"

#include "app/Thumbnailer.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>

namespace {

class PageOverviewTest : public ::testing::Test {
protected:
    // Runs before a test body, so the cache folders are set before a dialog is given the
    // thumbnailer.
    void SetUp() override {
        thumbnails.SetCacheRoots(tree.Path("cache/thumbnails"), tree.Path("cache/own"));
    }
    // Builds paths only and creates no file: index 2 gives book/p3.png whether or not it exists.
    QStringList Pages(int count) {
        QStringList pages;
        for (int i = 0; i < count; ++i) pages << tree.Path(QString("book/p%1.png").arg(i + 1));
        return pages;
    }
    // Declared before the thumbnailer, so the tree is destroyed after it.
    TempTree tree;
    Thumbnailer thumbnails;
};

TEST_F(PageOverviewTest, TheKeysMoveTheSelectionAndReturnChoosesIt) {
    PageOverviewDlg dialog(Pages(1000), 500, thumbnails);
    dialog.resize(1280, 900);
    dialog.show();
    ThumbGrid& grid = dialog.Grid();
    // At least a dozen pages in view at once in a window this size.
    ASSERT_GE(grid.Columns() * grid.RowsShown(), 12);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.CellRect(500))); // the current page in view
    // The column count depends on the window's width, so the expected values are computed from it.
    // The steps build on each other: with 6 columns and 4 rows the selection goes 501, 507, 506,
    // 500, 524, 500, 999, 0.
    const int columns = grid.Columns();
    const struct {
        int key;
        int expected;
    } steps[] = {
        {Qt::Key_Right, 501},
        {Qt::Key_Down, 501 + columns},
        {Qt::Key_Left, 500 + columns},
        {Qt::Key_Up, 500},
        {Qt::Key_PageDown, 500 + columns * grid.RowsShown()},
        {Qt::Key_PageUp, 500},
        {Qt::Key_End, 999},
        {Qt::Key_Home, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&grid, Qt::Key(step.key));
        EXPECT_EQ(grid.Selected(), step.expected) << "key " << step.key;
        // The selection is always in view.
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.CellRect(grid.Selected()))) << step.key;
    }
    // Home left the selection at 0, so one step right makes the choice 1.
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 1);
}

TEST_F(PageOverviewTest, AClickChoosesAndEscapeChoosesNothing) {
    for (int i = 0; i < 3; ++i) tree.MakeImage(QString("book/p%1.png").arg(i + 1), 300, 400);
    PageOverviewDlg dialog(Pages(3), 0, thumbnails);
    dialog.resize(800, 600);
    dialog.show();
    QTest::mouseClick(dialog.Grid().viewport(), Qt::LeftButton, {}, dialog.Grid().CellRect(2).center());
    EXPECT_EQ(dialog.Chosen(), 2);

    // Opened on page 1, so a current page exists and Escape must still not report it as chosen.
    PageOverviewDlg escaped(Pages(3), 1, thumbnails);
    escaped.show();
    QTest::keyClick(&escaped.Grid(), Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
    EXPECT_FALSE(escaped.Chosen());
}

// The grid asks for the thumbnails it shows and draws them as they come in:
// a page at its place, a page that does not decode as a crossed frame.
TEST_F(PageOverviewTest, ThumbnailsAreDrawnAsTheyComeIn) {
    tree.MakeImage("book/p1.png", 300, 400, Qt::red);
    tree.MakeFile("book/p2.png", "broken");
    PageOverviewDlg dialog(Pages(2), 0, thumbnails);
    dialog.resize(600, 400);
    dialog.show();
    // Results come in through the event loop, which therefore has to run during the wait. The
    // limit turns decoding that does not end into a failed assertion instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (thumbnails.Busy() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_FALSE(thumbnails.Busy());
    const QImage shown = dialog.Grid().viewport()->grab().toImage();
    const QRect first = dialog.Grid().CellRect(0), second = dialog.Grid().CellRect(1);
    EXPECT_EQ(QColor(shown.pixel(first.center().x(), first.top() + 8 + 64)), QColor(Qt::red));
    EXPECT_EQ(thumbnails.StateOf(Pages(2)[1]), Thumbnailer::State::Broken);
    // The cross runs through the middle of the second page's frame.
    EXPECT_NE(shown.pixel(second.center().x(), second.top() + 8 + 64),
              shown.pixel(second.center().x() + 20, second.top() + 8 + 64));
}

TEST(GoToPageDlg, RefusesWhatIsNoPageAndStaysOpen) {
    GoToPageDlg dialog(3, 40);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "4"); // the page read, 1-based
    const struct {
        const char* typed;
        const char* said;
    } refused[] = {{"abc", "\"abc\" is not a page number."},
                   {"41", "There is no page 41: the pages are 1 to 40."}};
    for (const auto& r : refused) {
        field->setText(r.typed);
        // Calling accept() directly shows that the refusal sits there and not in a button's
        // handler.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << r.typed;
        EXPECT_FALSE(dialog.Chosen());
        bool said = false;
        // The label must be visible as well as hold the text, so a message left in a hidden label
        // does not count.
        for (QLabel* label : dialog.findChildren<QLabel*>()) said |= label->isVisible() && label->text() == r.said;
        EXPECT_TRUE(said) << r.typed;
    }
    // The same dialog still takes a valid entry after two refusals; 27 as typed is index 26.
    field->setText("27");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Chosen(), 26);
}

} // namespace
