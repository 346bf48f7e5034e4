#include "app/Viewer.h"

#include "support/FakeHost.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

namespace {

class ViewerResumeTest : public SettingsFolderTest {
protected:
    FakeHost host;
    TempTree tree;
};

TEST_F(ViewerResumeTest, ResumesTheLastImageAtTheLastOffset) {
    tree.MakeImage("book/p1.png");
    const QString second = tree.MakeImage("book/p2.png");
    {
        Viewer first(host);
        first.InitialUpdate(second);
        first.scrollOffset = -250;
    }
    EXPECT_TRUE(ReadConfig().contains("soffset=-250\r\n"));

    Viewer again(host);
    EXPECT_EQ(again.images.anchorPath, second);
    again.InitialUpdate(QString());
    EXPECT_EQ(again.images.CurrentPath(), second);
    EXPECT_EQ(again.scrollOffset, -250);
}

TEST_F(ViewerResumeTest, ADocumentPathOpensFromItsTop) {
    const QString page = tree.MakeImage("book/p1.png");
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/elsewhere/x.png\r\nsoffset=-250\r\n");
    Viewer viewer(host);
    EXPECT_EQ(viewer.scrollOffset, -250); // copied when the window is made
    viewer.InitialUpdate(page);
    EXPECT_EQ(viewer.images.CurrentPath(), page);
    EXPECT_EQ(viewer.scrollOffset, 0);
}

TEST_F(ViewerResumeTest, NothingIsStoredWithoutACurrentImage) {
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/gone/x.png\r\nsoffset=-3\r\n");
    const QByteArray before = ReadConfig();
    {
        Viewer viewer(host);
        viewer.InitialUpdate(QString()); // the remembered folder is gone
        EXPECT_TRUE(viewer.images.IsEmpty());
    }
    {
        tree.MakeImage("book/p1.png");
        Viewer viewer(host);
        viewer.InitialUpdate(tree.Path("book/P1.PNG")); // not listed: one past the end
        EXPECT_FALSE(viewer.images.HasCurrent());
    }
    EXPECT_EQ(ReadConfig(), before);
}

TEST_F(ViewerResumeTest, CopiesTheRecordsIntoTheWorkingFields) {
    WriteConfig("[displaysetting]\r\nfit_s=1\r\nmw=2\r\nsrcollstep=0.5\r\nsoffset=12\r\n"
                "[keysetting]\r\nid=68\r\n");
    Viewer viewer(host);
    viewer.settings.fit_s = false;
    viewer.keys.id = 1;
    viewer.scrollOffset = 0;
    viewer.CopySettingsToView();
    EXPECT_TRUE(viewer.settings.fit_s);
    EXPECT_EQ(viewer.settings.mw, 2);
    EXPECT_EQ(viewer.settings.srcollstep, 0.5);
    EXPECT_EQ(viewer.settings.resize_type, 0);
    EXPECT_EQ(viewer.scrollOffset, 12);
    EXPECT_EQ(viewer.keys.id, 68u);
}

} // namespace
