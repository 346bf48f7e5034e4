#include "common/Paths.h"

#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

enum class Standing { None, Regular, LinkToFile, DanglingLink, Folder };

// What stands at the name decides: a missing or regular file is written
// whole (a private one 0600 whatever it was, a settings file keeping its
// mode); a link, to a file or to nothing, is left as it is with its target,
// and nothing is made where it points; a folder there is not written over.
// No temporary file is left either way.
TEST(WriteFileWhole, WritesOverAFileButNeverThroughALink) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* name;
        Standing standing;
        FileAccess access;
        mode_t oldMode;
        WriteOutcome outcome;
        mode_t mode; // of the file at the name afterwards, when written
    } cases[] = {
        {"a new private file", Standing::None, FileAccess::Private, 0, WriteOutcome::Written, 0600},
        {"a private file that was open to all", Standing::Regular, FileAccess::Private, 0644, WriteOutcome::Written, 0600},
        {"a settings file keeps its mode", Standing::Regular, FileAccess::AsBefore, 0640, WriteOutcome::Written, 0640},
        {"a new settings file", Standing::None, FileAccess::AsBefore, 0, WriteOutcome::Written, mode_t(0666 & ~mask)},
        {"a link to another's file", Standing::LinkToFile, FileAccess::Private, 0644, WriteOutcome::Link, 0},
        {"a link to another's settings", Standing::LinkToFile, FileAccess::AsBefore, 0644, WriteOutcome::Link, 0},
        {"a link to nothing", Standing::DanglingLink, FileAccess::AsBefore, 0, WriteOutcome::Link, 0},
        {"a folder", Standing::Folder, FileAccess::AsBefore, 0, WriteOutcome::Failed, 0},
    };
    const QByteArray theirs = "somebody's notes\n", ours = "[section]\r\nkey=value\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, elsewhere;
        const QString path = dir.filePath("config.ini"), target = elsewhere.filePath("notes.txt");
        switch (c.standing) {
        case Standing::None: break;
        case Standing::Regular:
            if (c.oldMode != 0) Write(path, theirs, c.oldMode);
            break;
        case Standing::LinkToFile:
            Write(target, theirs, c.oldMode);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case Standing::DanglingLink: ASSERT_TRUE(QFile::link(target, path)); break;
        case Standing::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
        }
        const QStringList before = Names(dir.path());
        EXPECT_EQ(WriteFileWhole(path, ours, c.access), c.outcome);
        if (c.outcome == WriteOutcome::Written) {
            EXPECT_EQ(Read(path), ours);
            EXPECT_EQ(ModeOf(path), c.mode);
            EXPECT_EQ(Names(dir.path()), QStringList{"config.ini"});
            continue;
        }
        EXPECT_EQ(Names(dir.path()), before); // nothing new, nothing gone
        if (c.standing == Standing::LinkToFile) {
            EXPECT_EQ(QFile::symLinkTarget(path), target);
            EXPECT_EQ(Read(target), theirs);
            EXPECT_EQ(ModeOf(target), c.oldMode);
        }
        if (c.standing == Standing::DanglingLink) {
            EXPECT_FALSE(QFile::exists(target));
        }
        if (c.standing == Standing::Folder) {
            EXPECT_TRUE(QFileInfo(path).isDir());
        }
    }
}

// A write that fails half-way (a full disk) leaves the old file as it was
// and no temporary file beside it.
TEST(WriteFileWhole, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bookmark.ini");
    Write(path, "old", 0600);
    {
        FullDisk full(64);
        if (!full.Active()) GTEST_SKIP() << "the file size limit cannot be set here";
        EXPECT_EQ(WriteFileWhole(path, QByteArray(4096, 'x'), FileAccess::AsBefore), WriteOutcome::Failed);
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(dir.path()), QStringList{"bookmark.ini"});
}

} // namespace
