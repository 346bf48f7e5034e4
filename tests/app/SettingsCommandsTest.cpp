/*
 * Drives the viewer's settings and bookmark commands with scripted dialogs, and checks which
 * changes take effect at once and which reach the config file. A test puts a script on dialogs and
 * then runs the command; the script gets the state the viewer hands over and returns how the
 * dialog ended. The checks read both the running viewer and the raw config bytes, since the two
 * can differ after Cancel. The script has to be in place before Run, which calls it.
 */
#include "app/Viewer.h"

#include "support/ViewerFixture.h"

namespace {

class SettingsCommandsTest : public ViewerFixture {
protected:
    // Opens the middle of three pages, so that index 1 has a neighbour on each side, and paints a
    // window 901 high, the height from which the scroll steps are worked out.
    void SetUp() override {
        ViewerFixture::SetUp();
        MakeBook({{400, 300}, {400, 300}, {400, 300}});
        Open(1);
        Paint({400, 901});
    }
    // The Display Setting dialog ends with the record changed by change.
    void DisplayDialogEnds(bool ok, std::function<void(DisplaySettings&)> change) {
        // change is captured by copy because the script runs later, inside Run, when this call has
        // returned. Only OK passes the edited record to displayStore; it is returned either way,
        // which is how a cancelled change still reaches the viewer.
        dialogs.displayScript = [this, ok, change](const DisplaySettings& record) {
            DisplaySettings edited = record;
            change(edited);
            if (ok) dialogs.displayStore(edited);
            return std::optional<DialogEnd<DisplaySettings>>({edited, ok});
        };
    }
};

TEST_F(SettingsCommandsTest, DisplaySettingsTakeEffectAfterOkAndCancel) {
    struct StepCase {
        double stored;
        double step;
    };
    // Half of 901 is 450.5, cut to 450; 1 gives the full 901; 1.5 is kept as it stands. The test
    // does not paint in between, so the command itself has to work out the step.
    for (const StepCase c : {StepCase{0.5, 450}, StepCase{1, 901}, StepCase{1.5, 1.5}}) {
        DisplayDialogEnds(true, [c](DisplaySettings& d) { d.scrollStep = c.stored; });
        viewer->Run(Cmd::DisplaySettings);
        EXPECT_EQ(viewer->Input().step, c.step) << c.stored;
    }
    EXPECT_TRUE(ReadConfig().contains("srcollstep=1.5\r\n"));

    // Nearest chosen, then Cancel: in force, not stored.
    const QByteArray before = ReadConfig();
    DisplayDialogEnds(false, [](DisplaySettings& d) {
        d.resizeMethod = 0;
        d.scalePercent = 60;
        d.scrollOverlap = 20;
    });
    viewer->Run(Cmd::SliderPage);
    viewer->Run(Cmd::DisplaySettings);
    EXPECT_FALSE(viewer->Pointer().SliderOn());
    EXPECT_EQ(viewer->Modes().ParamsFor({1, 1}).fit.resizeMethod, 0);
    EXPECT_EQ(viewer->Modes().ScalePercent(), 60);
    EXPECT_EQ(viewer->Input().overlap, 20);
    // Images already held were scaled with the old method and percentage, so they have to be
    // marked for reload.
    EXPECT_TRUE(viewer->Reading().Slots().NeedsReload());
    EXPECT_EQ(ReadConfig(), before);
}

TEST_F(SettingsCommandsTest, KeysCapturedAreInForceAfterCancelButNotStored) {
    dialogs.keysScript = [](const KeyDialogState& state) {
        KeyDialogState edited = state;
        edited.keys[KeyAction::NextImage] = 116; // F5 for NextImage
        return std::optional<DialogEnd<KeyDialogState>>({edited, false});
    };
    viewer->Run(Cmd::KeySettings);
    // The page moves from index 1 to 2, which shows that the new key already works in the running
    // viewer.
    viewer->DispatchKey(116);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 2);
    EXPECT_FALSE(ReadConfig().contains("[keysetting]"));
    MakeViewer(); // a restart: the old key is back
    EXPECT_EQ(viewer->Keys()[KeyAction::NextImage], 39u);

    dialogs.keysScript = [](const KeyDialogState& state) {
        KeyDialogState edited = state;
        edited.keys[KeyAction::ScrollUp] = 87;
        edited.armed[3] = true;
        return std::optional<DialogEnd<KeyDialogState>>({edited, true});
    };
    viewer->Run(Cmd::KeySettings);
    EXPECT_TRUE(ReadConfig().contains("su=87\r\n"));
    // What stays armed is handed to the next opening.
    bool armedSeen = false;
    // Returns no result at all: this opening only looks at the state it was given.
    dialogs.keysScript = [&armedSeen](const KeyDialogState& state) {
        armedSeen = state.armed[3];
        return std::optional<DialogEnd<KeyDialogState>>();
    };
    viewer->Run(Cmd::KeySettings);
    EXPECT_TRUE(armedSeen);
}

TEST_F(SettingsCommandsTest, BookmarksOpenAtTheStoredOffset) {
    viewer->Reading().ShowImageAt(1, -120);
    BookmarkFields seen;
    dialogs.bookmarksScript = [&seen, this](const BookmarkFields& fields) {
        seen = fields;
        BookmarkEnd end;
        end.fields = fields;
        end.load = true;
        end.path = PagePath(2);
        end.offset = -55;
        return end;
    };
    viewer->Run(Cmd::Bookmarks);
    EXPECT_EQ(seen.path, PagePath(1));
    EXPECT_EQ(seen.offset, -120);
    // The proposed name ends with the folder, two spaces and the page counted from one, so index 1
    // gives 2.
    EXPECT_TRUE(seen.name.endsWith("book  2"));
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(2));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -55);

    // A folder opens from its top; an empty path opens nothing.
    dialogs.bookmarksScript = [this](const BookmarkFields& fields) {
        BookmarkEnd end;
        end.fields = fields;
        end.load = true;
        end.path = tree.Path("book");
        // Has no effect for a folder: the offset checked after the command is 0.
        end.offset = -55;
        return end;
    };
    viewer->Run(Cmd::Bookmarks);
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(0));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 0);
    dialogs.bookmarksScript = [](const BookmarkFields& fields) {
        BookmarkEnd end;
        end.fields = fields;
        end.load = true;
        end.offset = 33;
        return end;
    };
    // A place that is gone (an empty path, a folder or a book moved away)
    // leaves the page, the offset and the walk exactly as they were.
    viewer->Reading().ShowImageAt(1, -20);
    const QString anchor = viewer->Reading().Images().AnchorPath();
    for (const QString& gone : {QString(), tree.Path("moved-away"), tree.Path("moved-away/p1.png"),
                                tree.Path("moved.cbz/ch1/p1.png")}) {
        dialogs.bookmarksScript = [&gone](const BookmarkFields& fields) {
            BookmarkEnd end;
            end.fields = fields;
            end.load = true;
            end.path = gone;
            // Differs from the -20 in force, so an offset taken over without its page would show
            // up.
            end.offset = 33;
            return end;
        };
        viewer->Run(Cmd::Bookmarks);
        EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(1)) << gone.toStdString();
        EXPECT_EQ(viewer->Reading().Scroll().Offset(), -20) << gone.toStdString();
        EXPECT_EQ(viewer->Reading().Images().AnchorPath(), anchor) << gone.toStdString();
    }
    viewer->Reading().NextImage();
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(2));
}

} // namespace
