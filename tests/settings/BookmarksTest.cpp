/*
 * Tests how bookmarks are read from, added to and deleted from an INI file in the settings folder.
 * Where a test needs a given start it plants raw bytes with WriteFile, then calls ReadBookmarks,
 * AddBookmark or DeleteBookmark and compares the outcome and the bytes left on disk; the file is
 * what carries state from one call to the next. A delete takes a row index together with the row
 * as last read, so the list is read before it. Later tests cover refused changes, settings files
 * that are links, and the name proposed for a new bookmark.
 */
#include "settings/Bookmarks.h"
#include "settings/DisplaySettings.h"

#include "common/Paths.h"
#include "common/SettingsPath.h"

#include "support/FullDisk.h"
#include "support/SettingsFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace {

class BookmarksTest : public SettingsFolderTest {
protected:
    QString FilePath() const { return SettingsFilePath("bookmark.ini"); }
    // A file that cannot be opened reads as a marker text, so a comparison does not mistake it for
    // an empty one.
    QByteArray ReadFile() const {
        QFile f(FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Replaces the whole content. The file is closed, and so flushed, when this returns. The
    // ASSERT ends only this helper, not the test that called it.
    void WriteFile(const QByteArray& bytes) const {
        QFile f(FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(BookmarksTest, TheFirstAddCreatesTheFile) {
    EXPECT_TRUE(ReadBookmarks().isEmpty());
    EXPECT_EQ(AddBookmark("Vol 01  5", "/c/Vol 01/p005.jpg", -250), BookmarkOutcome::Done);
    // The whole file is compared, so the order of sections and keys and the CRLF line ends are
    // checked too.
    EXPECT_EQ(ReadFile(), "[bookmark]\r\ncount=1\r\n[bookmark1]\r\nname=Vol 01  5\r\n"
                          "path=/c/Vol 01/p005.jpg\r\nsoffset=-250\r\n");
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, "Vol 01  5");
    EXPECT_EQ(list[0].offsetText, "-250");
}

TEST_F(BookmarksTest, AddingAppendsAndKeepsEverythingElse) {
    WriteFile("[bookmark]\r\ncount=2\r\n[bookmark1]\r\nname=a\r\n[bookmark2]\r\nname=b\r\n"
              "[mine]\r\nx=1\r\n");
    // Two sections are present, so the new one becomes number 3 and count goes from 2 to 3.
    AddBookmark("c", "/p", 7);
    const QByteArray file = ReadFile();
    EXPECT_TRUE(file.contains("count=3\r\n"));
    EXPECT_TRUE(file.contains("[bookmark3]\r\nname=c\r\npath=/p\r\nsoffset=7\r\n"));
    EXPECT_TRUE(file.contains("[mine]\r\nx=1\r\n"));
    EXPECT_EQ(ReadBookmarks().size(), 3);
}

TEST_F(BookmarksTest, DeletingRenumbersTheRest) {
    for (const char* name : {"one", "two", "three"}) AddBookmark(name, QString("/") + name, 1);
    // Rows count from 0 and sections from 1: row 1 is "two", kept in [bookmark2]. Once it is gone,
    // "three" moves from [bookmark3] to [bookmark2], which leaves no gap in the numbers.
    EXPECT_EQ(DeleteBookmark(1, ReadBookmarks().at(1)), BookmarkOutcome::Done);
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "one");
    EXPECT_EQ(list[1].name, "three");
    EXPECT_EQ(list[1].path, "/three");
    EXPECT_FALSE(ReadFile().contains("[bookmark3]"));
    EXPECT_TRUE(ReadFile().contains("count=2\r\n"));
    EXPECT_EQ(DeleteBookmark(-1, {}), BookmarkOutcome::Changed); // nothing chosen
    EXPECT_EQ(ReadBookmarks().size(), 2);
}

TEST_F(BookmarksTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder under the file's name makes opening fail without relying on permissions, which root
    // would pass. ReadBookmarks gives an empty list here, as it does for an absent file, so an add
    // that went by the list alone would start a new file.
    ASSERT_TRUE(QDir().mkpath(FilePath())); // there, but no file to read
    EXPECT_EQ(AddBookmark("x", "/x", 0), BookmarkOutcome::FileUnreadable);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
    EXPECT_TRUE(ReadBookmarks().isEmpty());
    EXPECT_EQ(DeleteBookmark(0, {}), BookmarkOutcome::FileUnreadable);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(BookmarksTest, NumbersAreReadAsTheirLeadingInteger) {
    // The count " 3x" reads as 3, so three rows are listed though [bookmark2] is absent; its empty
    // row keeps row 2 matched to [bookmark3]. An offset stays text until LeadingInteger turns it
    // into a number, 0 when no number leads.
    WriteFile("[bookmark]\r\ncount= 3x\r\n[bookmark1]\r\nsoffset=abc\r\n[bookmark3]\r\n");
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 3); // the second is missing: empty cells
    EXPECT_EQ(list[0].offsetText, "abc");
    EXPECT_EQ(LeadingInteger(list[0].offsetText), 0);
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(LeadingInteger(" -40px"), -40);
}

TEST_F(BookmarksTest, TheCountIsBelievedUpToTheLastSection) {
    // Three million are claimed but the last section is number 1, so one row is listed. The add
    // goes by that length too: it writes count=2, not 3000001.
    WriteFile("[bookmark]\r\ncount=3000000\r\n[bookmark1]\r\nname=only\r\npath=/p\r\n");
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, "only");
    EXPECT_EQ(AddBookmark("next", "/q", 0), BookmarkOutcome::Done);
    EXPECT_TRUE(ReadFile().contains("count=2\r\n[bookmark1]"));
    EXPECT_EQ(ReadBookmarks().size(), 2);

    // A few bytes that name a section far out make no list of that length.
    WriteFile("[bookmark]\r\ncount=999999999\r\n[bookmark999999999]\r\nname=far\r\n");
    // Here the last section bears out the count, so kMaxBookmarks is what bounds the list.
    EXPECT_EQ(ReadBookmarks().size(), kMaxBookmarks);
    // As many as are read: the next add is refused and the file stays.
    const QByteArray full = ReadFile();
    EXPECT_EQ(AddBookmark("one more", "/r", 0), BookmarkOutcome::Full);
    EXPECT_EQ(ReadFile(), full);

    // Sections without a count are listed, and an add goes after them.
    WriteFile("[bookmark1]\r\nname=a\r\npath=/a\r\n[bookmark2]\r\nname=b\r\npath=/b\r\n");
    ASSERT_EQ(ReadBookmarks().size(), 2);
    EXPECT_EQ(ReadBookmarks()[1].name, "b");
    EXPECT_EQ(AddBookmark("c", "/c", 0), BookmarkOutcome::Done);
    const QList<Bookmark> three = ReadBookmarks();
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].name, "a");
    EXPECT_EQ(three[2].name, "c");
}

// Whatever stops a change, the file stays byte for byte and says why.
TEST_F(BookmarksTest, AChangeThatCannotBeStoredLeavesTheFileAsItWas) {
    const QByteArray two = "[bookmark]\r\ncount=2\r\n[bookmark1]\r\nname=first\r\npath=/1\r\n"
                           "soffset=0\r\n[bookmark2]\r\nname=second\r\npath=/2\r\nsoffset=0\r\n";
    // The field file is both what is planted before the change and what must still be there after
    // it.
    struct Row {
        const char* name;
        QByteArray file;
        std::function<BookmarkOutcome()> change;
        BookmarkOutcome outcome;
    };
    // Byte strings that hold NULs are given with a length, as QByteArray would otherwise stop at
    // the first one. With two bookmarks the rows are 0 and 1, so 2 is past the end; row 1 is
    // "second", so a delete that expects "third" there does not match.
    const Row rows[] = {
        {"a line break in the path", two, [] { return AddBookmark("x", "/a\nb", 0); },
         BookmarkOutcome::LineBreak},
        {"a line break in the name", two, [] { return AddBookmark("x\ry", "/a", 0); },
         BookmarkOutcome::LineBreak},
        {"random bytes", QByteArray("\x89\x01\xfe garbage\x00\x07 no sections", 26),
         [] { return AddBookmark("x", "/a", 0); }, BookmarkOutcome::NotBookmarks},
        {"a UTF-16 file", QByteArray("\xff\xfe[\0b\0o\0o\0k\0]\0", 14),
         [] { return AddBookmark("x", "/a", 0); }, BookmarkOutcome::NotBookmarks},
        {"a row that is no longer the one shown", two,
         [] { return DeleteBookmark(1, Bookmark{"third", "/3", "0"}); }, BookmarkOutcome::Changed},
        {"a row past the end", two, [] { return DeleteBookmark(2, Bookmark{}); },
         BookmarkOutcome::Changed},
    };
    for (const Row& row : rows) {
        // Planted anew for each row, so no result depends on the row before.
        WriteFile(row.file);
        EXPECT_EQ(row.change(), row.outcome) << row.name;
        EXPECT_EQ(ReadFile(), row.file) << row.name;
    }
}

TEST_F(BookmarksTest, AFileThatCannotBeWrittenRefusesTheChange) {
    const QByteArray one =
        "[bookmark]\r\ncount=1\r\n[bookmark1]\r\nname=first\r\npath=/1\r\nsoffset=0\r\n";
    WriteFile(one);
    // Read first because the delete must be given the row as it stands; otherwise it would end as
    // Changed and never reach the write.
    const Bookmark first = ReadBookmarks().at(0);
    {
        FullDisk full(8); // no write of the file gets through
        // Without the limit both changes could be stored, so the test stops here if it is not in
        // force.
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(AddBookmark("x", "/a", 0), BookmarkOutcome::NotStored);
        EXPECT_EQ(DeleteBookmark(0, first), BookmarkOutcome::NotStored);
    }
    EXPECT_EQ(ReadFile(), one);
}

// A settings file whose name is a link (to another's file, or to nothing) is
// never written through nor replaced: the file it points to stays byte for
// byte, nothing is made where a dangling one points, and the change is
// refused.
TEST_F(SettingsFolderTest, ASettingsFileThatIsALinkIsLeftAlone) {
    const QByteArray theirs = "[bookmark]\r\ncount=1\r\n[bookmark1]\r\nname=theirs\r\npath=/t\r\nsoffset=0\r\n";
    const struct {
        const char* file;
        // The row for StoreLastPosition answers a fixed false, so for it the checks on the link,
        // its target and the folder decide.
        std::function<bool()> change; // whether it says it was stored
    } files[] = {
        {kConfigFileName, [] { StoreLastPosition("/books/p2.png", -40); return false; }},
        {kBookmarkFileName, [] { return AddBookmark("mine", "/books/p2.png", 0) == BookmarkOutcome::Done; }},
    };
    for (const auto& f : files) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(f.file) + (dangling ? ", a link to nothing" : ", a link to a file"));
            // New in each round, so the target does not exist unless the branch below writes it.
            QTemporaryDir elsewhere;
            const QString target = elsewhere.filePath("theirs.ini"), link = SettingsFilePath(f.file);
            if (!dangling) {
                QFile t(target);
                ASSERT_TRUE(t.open(QIODevice::WriteOnly));
                t.write(theirs);
            }
            ASSERT_TRUE(QFile::link(target, link));
            EXPECT_FALSE(f.change());
            // Renaming a new file over this name would turn the link into a plain file, and the
            // target read here would be empty.
            EXPECT_EQ(QFile::symLinkTarget(link), target);
            if (dangling) {
                EXPECT_FALSE(QFile::exists(target));
            } else {
                QFile t(target);
                ASSERT_TRUE(t.open(QIODevice::ReadOnly));
                EXPECT_EQ(t.readAll(), theirs);
            }
            // The link must be the only entry, with no temporary file left beside it. Without
            // QDir::System a dangling link would not be listed.
            EXPECT_EQ(QDir(SettingsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{f.file});
            // This removes the link, not its target. QFile::link does not overwrite, so the next
            // round needs the name free.
            QFile::remove(link);
        }
    }
}

TEST(DefaultBookmarkName, TheTwoFoldersAboveAndThePosition) {
    const QString s(PathSeparator());
    // Positions count from 0 and are shown from 1, in these cases in three characters: 4 gives "
    // 5" and 11 gives " 12". The third folder up, comics, is dropped, and a path without folders
    // leaves just the number.
    EXPECT_EQ(DefaultBookmarkName(s + "comics" + s + "Series" + s + "Vol 01" + s + "p005.jpg", 4),
              "Series Vol 01  5");
    EXPECT_EQ(DefaultBookmarkName(s + "Vol" + s + "p.jpg", 0), "Vol  1");
    EXPECT_EQ(DefaultBookmarkName("p.jpg", 11), " 12");
}

} // namespace
