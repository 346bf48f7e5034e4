#include "fileops/FileMoves.h"

#include "support/FullDisk.h"
#include "support/TempTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A folder on another file system than the test tree, or none.
std::unique_ptr<QTemporaryDir> OtherFileSystem(const TempTree& tree) {
    auto other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/folvane-XXXXXX"));
    struct stat a {
    }, b{};
    if (!other->isValid() || ::stat(QFile::encodeName(tree.Path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(other->path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        return nullptr;
    return other;
}

TEST(MoveFileNoReplace, MovesAndNeverReplaces) {
    TempTree tree;
    const QString source = tree.MakeFile("in/p07.jpg", "page seven");
    tree.MakeDir("keep");
    EXPECT_TRUE(MoveFileNoReplace(source, tree.Path("keep/p07.jpg")));
    EXPECT_EQ(Read(tree.Path("keep/p07.jpg")), "page seven");
    EXPECT_FALSE(QFile::exists(source));

    const QString again = tree.MakeFile("in/p07.jpg", "another seven");
    EXPECT_FALSE(MoveFileNoReplace(again, tree.Path("keep/p07.jpg")));
    EXPECT_EQ(Read(again), "another seven");
    EXPECT_EQ(Read(tree.Path("keep/p07.jpg")), "page seven");
    EXPECT_FALSE(MoveFileNoReplace(again, tree.Path("missing/p07.jpg")));
    EXPECT_EQ(Read(again), "another seven");
}

TEST(MoveFileNoReplace, AcrossFileSystemsByAFlushedCopy) {
    TempTree tree;
    auto other = OtherFileSystem(tree);
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    const QByteArray bytes(300000, 'p');
    const QString source = tree.MakeFile("in/p1.jpg", bytes);
    const QString target = other->filePath("p1.jpg");
    EXPECT_TRUE(MoveFileNoReplace(source, target));
    EXPECT_EQ(Read(target), bytes);
    EXPECT_FALSE(QFile::exists(source));

    // An existing name over there: refused, both as they were, nothing left.
    const QString second = tree.MakeFile("in/p1.jpg", "second");
    EXPECT_FALSE(MoveFileNoReplace(second, target));
    EXPECT_EQ(Read(second), "second");
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(Entries(other->path()), QStringList{"p1.jpg"});

    // A full disk half-way: the source stays, no partial file.
    const QString big = tree.MakeFile("in/big.jpg", bytes);
    {
        FullDisk full(100000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(MoveFileNoReplace(big, other->filePath("big.jpg")));
    }
    EXPECT_EQ(Read(big), bytes);
    EXPECT_EQ(Entries(other->path()), QStringList{"p1.jpg"});
}

TEST(CopyFileNoReplace, CopiesWholeOrNotAtAll) {
    TempTree tree;
    const QByteArray bytes(200000, 'c');
    const QString source = tree.MakeFile("in/p1.jpg", bytes);
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    tree.MakeDir("copies");
    EXPECT_TRUE(CopyFileNoReplace(source, tree.Path("copies/p1.jpg")));
    EXPECT_EQ(Read(tree.Path("copies/p1.jpg")), bytes);
    EXPECT_EQ(QFile::permissions(tree.Path("copies/p1.jpg")), QFile::permissions(source));
    EXPECT_EQ(Read(source), bytes);

    EXPECT_FALSE(CopyFileNoReplace(tree.MakeFile("in/p2.jpg", "two"), tree.Path("copies/p1.jpg")));
    EXPECT_EQ(Read(tree.Path("copies/p1.jpg")), bytes);

    tree.MakeDir("full");
    {
        FullDisk full(100000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(CopyFileNoReplace(source, tree.Path("full/p1.jpg")));
    }
    EXPECT_TRUE(Entries(tree.Path("full")).isEmpty()); // no partial file, no temporary
    EXPECT_FALSE(CopyFileNoReplace(tree.Path("in/none.jpg"), tree.Path("full/none.jpg")));
    EXPECT_FALSE(CopyFileNoReplace(tree.Path("in"), tree.Path("full/in"))); // not a file
    EXPECT_TRUE(Entries(tree.Path("full")).isEmpty());
}

TEST(MoveFolderNoReplace, RenamesOnOneFileSystemOnly) {
    TempTree tree;
    tree.MakeFile("scan/vol1/p1.jpg", "1");
    tree.MakeDir("done");
    const QString sep(PathSeparator());
    EXPECT_TRUE(MoveFolderNoReplace(tree.Path("scan/vol1") + sep, tree.Path("done/vol1") + sep));
    EXPECT_EQ(Read(tree.Path("done/vol1/p1.jpg")), "1");

    tree.MakeFile("scan/vol1/p1.jpg", "new");
    EXPECT_FALSE(MoveFolderNoReplace(tree.Path("scan/vol1"), tree.Path("done/vol1")));
    tree.MakeDir("scan/vol1/inner");
    EXPECT_FALSE(MoveFolderNoReplace(tree.Path("scan/vol1"), tree.Path("scan/vol1/inner/vol1")));
    EXPECT_EQ(Read(tree.Path("scan/vol1/p1.jpg")), "new");

    auto other = OtherFileSystem(tree);
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    EXPECT_FALSE(MoveFolderNoReplace(tree.Path("scan/vol1"), other->filePath("vol1")));
    EXPECT_EQ(Read(tree.Path("scan/vol1/p1.jpg")), "new");
    EXPECT_TRUE(Entries(other->path()).isEmpty());
}

} // namespace
