/*
 * Checks what the viewer takes from the config file at the start, what survives while it runs, and
 * what it writes back when destroyed. MakeViewer copies the stored settings, offset included;
 * InitialUpdate then picks the image, where an empty path goes back to the remembered one and a
 * document path opens from the top. Destroying the viewer stores the place again, so the tests
 * play a restart by making a new viewer on the same config.
 */
#include "app/Viewer.h"

#include "support/ViewerFixture.h"

#include <functional>
#include <string>

namespace {

class ViewerResumeTest : public ViewerFixture {};

TEST_F(ViewerResumeTest, ResumesTheLastImageAtTheLastOffset) {
    tree.MakeImage("book/p1.png");
    const QString second = tree.MakeImage("book/p2.png");
    MakeViewer();
    viewer->InitialUpdate(second);
    viewer->Reading().ShowImageAt(1, -250);
    // The place is written when the viewer is destroyed, so the config is read only after this.
    viewer.reset();
    EXPECT_TRUE(ReadConfig().contains("soffset=-250\r\n"));

    MakeViewer();
    // The remembered path is already set by construction, while the current image is checked only
    // once InitialUpdate has opened it.
    EXPECT_EQ(viewer->Reading().Images().AnchorPath(), second);
    viewer->InitialUpdate(QString());
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), second);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -250);
}

// A stored offset far out of range is brought back to the page when it first
// shows: at least a row of it in the window.
TEST_F(ViewerResumeTest, AnOffsetOutOfRangeIsBroughtToThePage) {
    const QString page = tree.MakeImage("book/p1.png", 40, 1000);
    // The page is 1000 high and the window 600: -999 leaves the page's last row at the top of the
    // window, 599 puts its first row at the bottom. -400 and 12 lie between these limits and stay.
    const struct {
        const char* stored;
        int offset; // in a window 600 high
    } rows[] = {{"1e300", 599},      {"-1e300", -999}, {"-2147483648", -999},
                {"2147483647", 599}, {"-400", -400},   {"12", 12}};
    for (const auto& row : rows) {
        WriteConfig(QByteArray("[displaysetting]\r\ncurrentimgpath=") + page.toUtf8() +
                    "\r\nsoffset=" + row.stored + "\r\n");
        MakeViewer();
        viewer->InitialUpdate(QString());
        // The upper limit depends on the window's height, so the offset is checked only after a
        // paint.
        Paint({40, 600});
        EXPECT_EQ(viewer->Reading().Scroll().Offset(), row.offset) << row.stored;
    }
}

TEST_F(ViewerResumeTest, ADocumentPathOpensFromItsTop) {
    const QString page = tree.MakeImage("book/p1.png");
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/elsewhere/x.png\r\nsoffset=-250\r\n");
    MakeViewer();
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -250); // copied when the window is made
    viewer->InitialUpdate(page);
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), page);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 0);
}

TEST_F(ViewerResumeTest, NothingIsStoredWithoutACurrentImage) {
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/gone/x.png\r\nsoffset=-3\r\n");
    const QByteArray before = ReadConfig();
    MakeViewer();
    viewer->InitialUpdate(QString()); // the remembered folder is gone
    EXPECT_TRUE(viewer->Reading().Images().IsEmpty());
    // With an empty list there is no place to store; writing one would lose the remembered path
    // and its offset of -3.
    viewer.reset();
    EXPECT_EQ(ReadConfig(), before);
}

TEST_F(ViewerResumeTest, CopiesTheRecordsIntoTheWorkingSettings) {
    WriteConfig("[displaysetting]\r\nfit_s=1\r\nmw=2\r\nsrcollstep=0.5\r\nsoffset=12\r\n"
                "resize_type=2\r\nScrollOverlapPx=7\r\n[keysetting]\r\nid=68\r\n");
    tree.MakeImage("book/p1.png");
    MakeViewer();
    EXPECT_TRUE(viewer->Modes().FitScreen());
    EXPECT_EQ(viewer->Input().wheelMode, 2);
    // Still the stored fraction: it becomes pixels only with a window height, and nothing has been
    // painted yet.
    EXPECT_EQ(viewer->Input().step, 0.5);
    EXPECT_EQ(viewer->Input().overlap, 7);
    EXPECT_EQ(viewer->Modes().ParamsFor({10, 10}).fit.resizeMethod, 2);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 12);
    EXPECT_EQ(viewer->Keys()[KeyAction::NextImage], 68u);
    viewer->InitialUpdate(tree.Path("book/p1.png")); // from the top
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 0);
}

// What the reader changed since the start stays when the Key Setting dialog
// closes or a document opens again: only the keys (or the offset of a new
// document) change.
TEST_F(ViewerResumeTest, ClosingKeySettingsOrOpeningAgainKeepsTheModes) {
    tree.MakeImage("book/p1.png", 40, 3000);
    tree.MakeImage("book/p2.png", 40, 3000);
    struct Row {
        const char* name;
        std::function<void(Viewer&)> action;
        int offset; // after it
    };
    const Row rows[] = {
        {"Key Setting, OK", [](Viewer& v) { v.Run(Cmd::KeySettings); }, -50},
        {"Key Setting, Cancel", [](Viewer& v) { v.Run(Cmd::KeySettings); }, -50},
        {"File New", [](Viewer& v) { v.InitialUpdate(QString()); }, -50},
        {"a document opened", [this](Viewer& v) { v.InitialUpdate(tree.Path("book/p2.png")); }, 0},
    };
    // Captured by reference and set anew for each row, so that one script serves both ways of
    // closing.
    bool ok = true;
    dialogs.keysScript = [&ok](const KeyDialogState& state) {
        KeyDialogState edited = state;
        edited.keys[KeyAction::NextImage] = 116;
        return std::optional<DialogEnd<KeyDialogState>>({edited, ok});
    };
    for (const Row& row : rows) {
        ok = std::string(row.name) != "Key Setting, Cancel";
        // The stored values differ from what the steps below set: fit on, wheel mode 2, offset
        // -12. An action that read the config again would bring these back, and the checks for fit
        // off and wheel mode 4 would fail.
        WriteConfig("[displaysetting]\r\nfit_s=1\r\nmw=2\r\nsoffset=-12\r\n");
        MakeViewer();
        viewer->InitialUpdate(tree.Path("book/p1.png"));
        viewer->Run(Cmd::FitScreen); // off: actual size
        viewer->Run(Cmd::WheelImage);
        viewer->Run(Cmd::SingleImage);
        viewer->Run(Cmd::SmoothScroll);
        viewer->Reading().ShowImageAt(0, -50);
        row.action(*viewer);
        EXPECT_FALSE(viewer->Modes().FitScreen()) << row.name;
        EXPECT_TRUE(viewer->IsChecked(Cmd::ActualSize)) << row.name;
        EXPECT_TRUE(viewer->Modes().SingleImage()) << row.name;
        EXPECT_EQ(viewer->Input().wheelMode, 4) << row.name;
        EXPECT_TRUE(viewer->Input().smoothScroll) << row.name;
        EXPECT_EQ(viewer->Reading().Scroll().Offset(), row.offset) << row.name;
        // Holds after Cancel too. The other two rows open no dialog, so the scripted key 116 does
        // not come into play there.
        if (std::string(row.name).starts_with("Key")) { // the dialog's keys are in force
            EXPECT_EQ(viewer->Keys()[KeyAction::NextImage], 116u) << row.name;
        }
    }
}

} // namespace
