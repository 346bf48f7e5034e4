/*
 * Checks that moving or copying files and moving folders either succeeds whole or leaves source
 * and target as they were. The first tests work in a temporary tree, with a second file system at
 * /dev/shm where there is one. The parameterised tests repeat the main cases on a tmpfs and a FAT
 * volume, adding modification times and permission bits. Each refusal is checked by its error
 * number, then by reading both files back and listing the target folder for leftovers. Cases that
 * need a volume the machine cannot provide are skipped.
 */
#include "fileops/FileMoves.h"

#include "support/FullDisk.h"
#include "support/Volumes.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <memory>

// Done, or the reason it was not.
#define EXPECT_DONE(call)                                                                          \
    do {                                                                                           \
        const FileOpResult result_ = (call);                                                       \
        EXPECT_EQ(result_.error, 0) << std::strerror(result_.error);                               \
    } while (false)

namespace {

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty file.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden names are listed too, so a leftover temporary file that starts with a dot still fails the
// test.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A folder on another file system than the test tree, or none.
std::unique_ptr<QTemporaryDir> OtherFileSystem(const TempTree& tree) {
    auto other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/folvane-XXXXXX"));
    struct stat a {
    }, b{};
    // The device numbers must differ. On the same device a plain rename would do, and the tests
    // for moves between file systems would pass without copying anything.
    if (!other->isValid() || ::stat(QFile::encodeName(tree.Path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(other->path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        return nullptr;
    // The caller must hold on to the result, because the folder is deleted along with it.
    return other;
}

TEST(MoveFileNoReplace, MovesAndNeverReplaces) {
    TempTree tree;
    const QString source = tree.MakeFile("in/p07.jpg", "page seven");
    tree.MakeDir("keep");
    EXPECT_DONE(MoveFileNoReplace(source, tree.Path("keep/p07.jpg")));
    EXPECT_EQ(Read(tree.Path("keep/p07.jpg")), "page seven");
    EXPECT_FALSE(QFile::exists(source));

    // The first move freed this name, so a second file with other contents can be made there.
    // Different contents show which file ended up where.
    const QString again = tree.MakeFile("in/p07.jpg", "another seven");
    EXPECT_EQ(MoveFileNoReplace(again, tree.Path("keep/p07.jpg")).error, EEXIST);
    EXPECT_EQ(Read(again), "another seven");
    EXPECT_EQ(Read(tree.Path("keep/p07.jpg")), "page seven");
    // A missing target folder is an error and the source stays in place.
    EXPECT_EQ(MoveFileNoReplace(again, tree.Path("missing/p07.jpg")).error, ENOENT);
    EXPECT_EQ(Read(again), "another seven");
}

TEST(MoveFileNoReplace, AcrossFileSystemsByAFlushedCopy) {
    TempTree tree;
    auto other = OtherFileSystem(tree);
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    // The size is three times the 100000 given to FullDisk below, so the copy has to fail after
    // part of the data.
    const QByteArray bytes(300000, 'p');
    const QString source = tree.MakeFile("in/p1.jpg", bytes);
    const QString target = other->filePath("p1.jpg");
    EXPECT_DONE(MoveFileNoReplace(source, target));
    EXPECT_EQ(Read(target), bytes);
    EXPECT_FALSE(QFile::exists(source));

    // An existing name over there: refused, both as they were, nothing left.
    const QString second = tree.MakeFile("in/p1.jpg", "second");
    EXPECT_EQ(MoveFileNoReplace(second, target).error, EEXIST);
    EXPECT_EQ(Read(second), "second");
    EXPECT_EQ(Read(target), bytes);
    // The listing must hold just the first page, which also rules out a temporary file left by the
    // refused move.
    EXPECT_EQ(Entries(other->path()), QStringList{"p1.jpg"});

    // A full disk half-way: the source stays, no partial file.
    const QString big = tree.MakeFile("in/big.jpg", bytes);
    {
        FullDisk full(100000);
        // If the limit were not in force the move would succeed, so the test stops here and does
        // not report a misleading failure.
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(MoveFileNoReplace(big, other->filePath("big.jpg")).error, ENOSPC);
    }
    EXPECT_EQ(Read(big), bytes);
    EXPECT_EQ(Entries(other->path()), QStringList{"p1.jpg"});
}

TEST(CopyFileNoReplace, CopiesWholeOrNotAtAll) {
    TempTree tree;
    const QByteArray bytes(200000, 'c');
    const QString source = tree.MakeFile("in/p1.jpg", bytes);
    // These bits need not match what a newly created file gets, so the comparison below shows that
    // they were copied.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    tree.MakeDir("copies");
    EXPECT_DONE(CopyFileNoReplace(source, tree.Path("copies/p1.jpg")));
    EXPECT_EQ(Read(tree.Path("copies/p1.jpg")), bytes);
    EXPECT_EQ(QFile::permissions(tree.Path("copies/p1.jpg")), QFile::permissions(source));
    EXPECT_EQ(Read(source), bytes);

    // The copy is refused although the source is a different, readable file; the taken name alone
    // decides.
    EXPECT_EQ(CopyFileNoReplace(tree.MakeFile("in/p2.jpg", "two"), tree.Path("copies/p1.jpg")).error,
              EEXIST);
    EXPECT_EQ(Read(tree.Path("copies/p1.jpg")), bytes);

    tree.MakeDir("full");
    {
        FullDisk full(100000);
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(CopyFileNoReplace(source, tree.Path("full/p1.jpg")).error, ENOSPC);
    }
    // The folder was made empty for this step, so anything in it now comes from the failed copy.
    EXPECT_TRUE(Entries(tree.Path("full")).isEmpty()); // no partial file, no temporary
    EXPECT_EQ(CopyFileNoReplace(tree.Path("in/none.jpg"), tree.Path("full/none.jpg")).error, ENOENT);
    EXPECT_FALSE(CopyFileNoReplace(tree.Path("in"), tree.Path("full/in")).Done()); // not a file
    EXPECT_TRUE(Entries(tree.Path("full")).isEmpty());
}

TEST(MoveFolderNoReplace, RenamesOnOneFileSystemOnly) {
    TempTree tree;
    tree.MakeFile("scan/vol1/p1.jpg", "1");
    tree.MakeDir("done");
    const QString sep(PathSeparator());
    // Both paths end in a separator here, and the calls below leave it out; the move accepts
    // either form.
    EXPECT_DONE(MoveFolderNoReplace(tree.Path("scan/vol1") + sep, tree.Path("done/vol1") + sep));
    EXPECT_EQ(Read(tree.Path("done/vol1/p1.jpg")), "1");

    // The folder has moved away, so this builds a new one under the old name, with other contents
    // to tell the two apart.
    tree.MakeFile("scan/vol1/p1.jpg", "new");
    EXPECT_EQ(MoveFolderNoReplace(tree.Path("scan/vol1"), tree.Path("done/vol1")).error, EEXIST);
    // A folder cannot be moved into itself. The check asks only for failure, not for a particular
    // error.
    tree.MakeDir("scan/vol1/inner");
    EXPECT_FALSE(
        MoveFolderNoReplace(tree.Path("scan/vol1"), tree.Path("scan/vol1/inner/vol1")).Done());
    EXPECT_EQ(Read(tree.Path("scan/vol1/p1.jpg")), "new");

    auto other = OtherFileSystem(tree);
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    // Unlike files, folders are not copied when the target lies on another file system; the caller
    // gets EXDEV and the source stays whole.
    EXPECT_EQ(MoveFolderNoReplace(tree.Path("scan/vol1"), other->filePath("vol1")).error, EXDEV);
    EXPECT_EQ(Read(tree.Path("scan/vol1/p1.jpg")), "new");
    EXPECT_TRUE(Entries(other->path()).isEmpty());
}

// Where the target is: another folder here, a small tmpfs, a FAT volume.
struct VolumeCase {
    // Also used as the suffix of the test name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    // A function and not a ready volume, so that each test sets up its own when it runs.
    std::function<std::unique_ptr<Volume>()> make;
    // False for FAT, where the comparison of permission bits is left out.
    bool keepsPermissions;
    int timeSlackSeconds; // FAT keeps modification times to 2 s
};

// A failing row names its file system, not its bytes.
void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << c.name;
}

class OnEveryFileSystem : public ::testing::TestWithParam<VolumeCase> {};

QDateTime ModifiedAt(const QString& path) {
    return QFileInfo(path).lastModified();
}

// The moves and copies a reader makes, onto a file system of each kind and
// within it: done, never replacing, keeping times and bits, nothing left over.
TEST_P(OnEveryFileSystem, MovesAndCopiesNeverReplaceAndKeepTimes) {
    const VolumeCase& c = GetParam();
    const std::unique_ptr<Volume> volume = c.make();
    // An empty path means the volume could not be set up, and Why supplies the reason for the
    // skip.
    if (volume->Path().isEmpty()) GTEST_SKIP() << c.name << ": " << volume->Why().toStdString();
    TempTree tree;
    const QByteArray bytes(150000, 's');
    const QString page = tree.MakeFile("book/p1.jpg", bytes);
    QFile::setPermissions(page, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A time more than a year back, so a copy stamped with the present time misses it by far more
    // than the allowed slack.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-400).addSecs(-7);
    {
        // The inner scope closes the file before it is copied, so no open handle can touch the
        // time afterwards.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir().mkpath(volume->Path("keep")));

    // Copied across file systems: the same bytes, time and bits.
    EXPECT_DONE(CopyFileNoReplace(page, volume->Path("keep/p1.jpg")));
    EXPECT_EQ(Read(volume->Path("keep/p1.jpg")), bytes);
    // secsTo counts whole seconds, so a slack of 0 still accepts a difference below one second. On
    // FAT a stamp at an odd second may come back one second off, which the slack of 2 covers.
    EXPECT_LE(std::abs(ModifiedAt(volume->Path("keep/p1.jpg")).secsTo(stamp)), c.timeSlackSeconds);
    if (c.keepsPermissions) {
        EXPECT_EQ(QFile::permissions(volume->Path("keep/p1.jpg")), QFile::permissions(page));
    }
    // The name is taken now: refused, nothing changes.
    const QString other = tree.MakeFile("book2/p1.jpg", "other");
    // Copy and move are both tried on the taken name, and one check of the two files afterwards
    // covers both refusals.
    EXPECT_EQ(CopyFileNoReplace(other, volume->Path("keep/p1.jpg")).error, EEXIST);
    EXPECT_EQ(MoveFileNoReplace(other, volume->Path("keep/p1.jpg")).error, EEXIST);
    EXPECT_EQ(Read(other), "other");
    EXPECT_EQ(Read(volume->Path("keep/p1.jpg")), bytes);

    // Moved across, then within the volume, then back.
    EXPECT_DONE(MoveFileNoReplace(page, volume->Path("keep/p2.jpg")));
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_LE(std::abs(ModifiedAt(volume->Path("keep/p2.jpg")).secsTo(stamp)), c.timeSlackSeconds);
    ASSERT_TRUE(QDir().mkpath(volume->Path("later")));
    // Source and target are now on the same volume. The taken name in the next step must be
    // refused here as well, not only when data is copied across.
    EXPECT_DONE(MoveFileNoReplace(volume->Path("keep/p2.jpg"), volume->Path("later/p2.jpg")));
    EXPECT_EQ(MoveFileNoReplace(volume->Path("later/p2.jpg"), volume->Path("keep/p1.jpg")).error,
              EEXIST);
    EXPECT_EQ(Read(volume->Path("later/p2.jpg")), bytes);
    // The original name is free since the first move, so the page can return to it.
    EXPECT_DONE(MoveFileNoReplace(volume->Path("later/p2.jpg"), page));
    EXPECT_EQ(Read(page), bytes);

    // A folder within the volume; to another file system it is refused.
    tree.MakeFile("series/vol1/p1.jpg", "1");
    ASSERT_TRUE(QDir().mkpath(volume->Path("shelf/vol1")));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(volume->Path("shelf/vol1/a.jpg")).open(QIODevice::WriteOnly);
    // The target here is an existing folder, which must be neither replaced nor moved into.
    EXPECT_EQ(MoveFolderNoReplace(volume->Path("shelf/vol1"), volume->Path("keep")).error, EEXIST);
    EXPECT_DONE(MoveFolderNoReplace(volume->Path("shelf/vol1"), volume->Path("done")));
    EXPECT_TRUE(QFile::exists(volume->Path("done/a.jpg")));
    EXPECT_EQ(MoveFolderNoReplace(tree.Path("series/vol1"), volume->Path("vol1")).error, EXDEV);
    EXPECT_EQ(Read(tree.Path("series/vol1/p1.jpg")), "1");

    // Nothing left over: no temporary, no reserved name.
    EXPECT_EQ(Entries(volume->Path("keep")), QStringList{"p1.jpg"});
    EXPECT_TRUE(Entries(volume->Path("later")).isEmpty());
}

// A disk that fills half-way: the source stays, no partial file.
TEST_P(OnEveryFileSystem, AFullDiskLeavesTheSourceAndNoPartialFile) {
    const VolumeCase& c = GetParam();
    const std::unique_ptr<Volume> volume = c.make();
    if (volume->Path().isEmpty()) GTEST_SKIP() << c.name << ": " << volume->Why().toStdString();
    TempTree tree;
    // Larger than the free space left below.
    const QByteArray bytes(3 << 20, 'b');
    const QString page = tree.MakeFile("book/big.jpg", bytes);
    const QString filler = volume->Path("filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 16, 'f');
        // Writes 64 KiB blocks until one fails. The flush matters because QFile buffers its
        // writes, and a full disk may only show once the data is handed to the system.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    // Freed to a little under the page's size.
    QFile(filler).resize(QFileInfo(filler).size() - (1 << 20));
    // Taken with the filler in place, so the later comparison reports only what the failed calls
    // left behind.
    const QStringList before = Entries(volume->Path());
    EXPECT_EQ(CopyFileNoReplace(page, volume->Path("big.jpg")).error, ENOSPC);
    // The move meets the same lack of space after the failed copy, and must not remove the page
    // when its own copy fails.
    EXPECT_EQ(MoveFileNoReplace(page, volume->Path("big.jpg")).error, ENOSPC);
    EXPECT_EQ(Read(page), bytes);
    EXPECT_EQ(Entries(volume->Path()), before);
}

// The last two values are the permission flag and the time slack: tmpfs must keep bits and whole
// seconds, FAT is excused from the bits and may be 2 seconds off. The final function names the
// tests by volume instead of by number.
INSTANTIATE_TEST_SUITE_P(
    Volumes, OnEveryFileSystem,
    ::testing::Values(VolumeCase{"tmpfs", [] { return Volume::Tmpfs(8 << 10); }, true, 0},
                      VolumeCase{"FAT", [] { return Volume::Fat(8); }, false, 2}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

} // namespace
