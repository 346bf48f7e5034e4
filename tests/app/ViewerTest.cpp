#include "app/Viewer.h"

#include "support/ViewerFixture.h"

namespace {

class ViewerResumeTest : public ViewerFixture {};

TEST_F(ViewerResumeTest, ResumesTheLastImageAtTheLastOffset) {
    tree.MakeImage("book/p1.png");
    const QString second = tree.MakeImage("book/p2.png");
    MakeViewer();
    viewer->InitialUpdate(second);
    viewer->ShowImageAt(1, -250);
    viewer.reset();
    EXPECT_TRUE(ReadConfig().contains("soffset=-250\r\n"));

    MakeViewer();
    EXPECT_EQ(viewer->Reading().Images().AnchorPath(), second);
    viewer->InitialUpdate(QString());
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), second);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -250);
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
    viewer.reset();
    EXPECT_EQ(ReadConfig(), before);
}

TEST_F(ViewerResumeTest, CopiesTheRecordsIntoTheWorkingSettings) {
    WriteConfig("[displaysetting]\r\nfit_s=1\r\nmw=2\r\nsrcollstep=0.5\r\nsoffset=12\r\n"
                "resize_type=2\r\nScrollOverlapPx=7\r\n[keysetting]\r\nid=68\r\n");
    tree.MakeImage("book/p1.png");
    MakeViewer();
    viewer->InitialUpdate(tree.Path("book/p1.png")); // from the top: offset 0
    viewer->Run(Cmd::FitScreen);                     // fit_s off
    ASSERT_FALSE(viewer->Modes().FitScreen());
    viewer->CopySettingsToView();
    EXPECT_TRUE(viewer->Modes().FitScreen());
    EXPECT_EQ(viewer->Input().wheelMode, 2);
    EXPECT_EQ(viewer->Input().step, 0.5);
    EXPECT_EQ(viewer->Input().overlap, 7);
    EXPECT_EQ(viewer->Modes().ParamsFor({10, 10}).fit.resizeMethod, 2);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 12);
    EXPECT_EQ(viewer->Keys()[KeyAction::NextImage], 68u);
}

} // namespace
