#include "settings/Bookmarks.h"

#include "common/Paths.h"
#include "common/SettingsPath.h"

#include "support/SettingsFolder.h"

#include <QDir>

namespace {

class BookmarksTest : public SettingsFolderTest {
protected:
    QString FilePath() const { return SettingsFilePath("bookmark.ini"); }
    QByteArray ReadFile() const {
        QFile f(FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void WriteFile(const QByteArray& bytes) const {
        QFile f(FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(BookmarksTest, TheFirstAddCreatesTheFile) {
    EXPECT_TRUE(ReadBookmarks().isEmpty());
    EXPECT_EQ(AddBookmark("Vol 01  5", "/c/Vol 01/p005.jpg", -250), AddOutcome::Added);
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
    AddBookmark("c", "/p", 7);
    const QByteArray file = ReadFile();
    EXPECT_TRUE(file.contains("count=3\r\n"));
    EXPECT_TRUE(file.contains("[bookmark3]\r\nname=c\r\npath=/p\r\nsoffset=7\r\n"));
    EXPECT_TRUE(file.contains("[mine]\r\nx=1\r\n"));
    EXPECT_EQ(ReadBookmarks().size(), 3);
}

TEST_F(BookmarksTest, DeletingRenumbersTheRest) {
    for (const char* name : {"one", "two", "three"}) AddBookmark(name, QString("/") + name, 1);
    DeleteBookmark(1);
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "one");
    EXPECT_EQ(list[1].name, "three");
    EXPECT_EQ(list[1].path, "/three");
    EXPECT_FALSE(ReadFile().contains("[bookmark3]"));
    EXPECT_TRUE(ReadFile().contains("count=2\r\n"));
    DeleteBookmark(-1); // nothing chosen
    EXPECT_EQ(ReadBookmarks().size(), 2);
}

TEST_F(BookmarksTest, AFileThatCannotBeReadIsNeverReplaced) {
    ASSERT_TRUE(QDir().mkpath(FilePath())); // there, but no file to read
    EXPECT_EQ(AddBookmark("x", "/x", 0), AddOutcome::FileUnreadable);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
    EXPECT_TRUE(ReadBookmarks().isEmpty());
    DeleteBookmark(0);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(BookmarksTest, NumbersAreReadAsTheirLeadingInteger) {
    WriteFile("[bookmark]\r\ncount= 2x\r\n[bookmark1]\r\nsoffset=abc\r\n");
    const QList<Bookmark> list = ReadBookmarks();
    ASSERT_EQ(list.size(), 2); // the second is missing: empty cells
    EXPECT_EQ(list[0].offsetText, "abc");
    EXPECT_EQ(LeadingInteger(list[0].offsetText), 0);
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(LeadingInteger(" -40px"), -40);
}

TEST(DefaultBookmarkName, TheTwoFoldersAboveAndThePosition) {
    const QString s(PathSeparator());
    EXPECT_EQ(DefaultBookmarkName(s + "comics" + s + "Series" + s + "Vol 01" + s + "p005.jpg", 4),
              "Series Vol 01  5");
    EXPECT_EQ(DefaultBookmarkName(s + "Vol" + s + "p.jpg", 0), "Vol  1");
    EXPECT_EQ(DefaultBookmarkName("p.jpg", 11), " 12");
}

} // namespace
