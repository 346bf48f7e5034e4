#include "library/PlaceStore.h"

#include "common/NativeNames.h"

#include "support/Volumes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Runs statements on an SQLite file of another program's; with the log
// kept, the file's write-ahead log as it stands before the connection
// closes (a close writes it into the file and removes it).
QByteArray OtherDatabase(const QString& file, const QStringList& statements, bool keepLog = false) {
    QByteArray log;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements) EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        if (keepLog) log = Bytes(file + "-wal");
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
    return log;
}

class PlaceStoreTest : public ::testing::Test {
protected:
    QString File() const { return dir.filePath("places.db"); }
    static ReadingPlace Place(const QString& book, int page, qint64 at, int offset = -40) {
        return {book, book + "/p" + QString::number(page) + ".png", offset, page, 40, at};
    }
    QTemporaryDir dir;
};

// The rows of the store's file alone, its log left unread, or -1 when it
// cannot be read.
int RowsInTheFileAlone(const QString& file) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alone");
        db.setDatabaseName("file:" + file + "?immutable=1");
        db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        QSqlQuery q(db);
        if (db.open() && q.exec("SELECT count(*) FROM places") && q.next()) rows = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase("alone");
    return rows;
}

// The window's connection only writes the log; the store's own thread
// copies every write into the file while the store is still open, and a
// store opened afterwards reads them back.
TEST_F(PlaceStoreTest, WritesReachTheFileWhileTheStoreIsOpen) {
    {
        PlaceStore store(File());
        ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(store.Keep(Place("/lib/b" + QString::number(i), i, 100 + i)));
        ASSERT_TRUE(store.Moved("/lib/b3", "/lib/moved"));
        store.Settle();
        EXPECT_EQ(RowsInTheFileAlone(File()), 30);
        ASSERT_TRUE(store.Keep(Place("/lib/late", 1, 500)));
    }
    EXPECT_EQ(RowsInTheFileAlone(File()), 31); // the last close took the rest in
    PlaceStore again(File());
    ASSERT_TRUE(again.Usable());
    EXPECT_TRUE(again.Find("/lib/moved"));
    EXPECT_FALSE(again.Find("/lib/b3"));
    EXPECT_TRUE(again.Find("/lib/late"));
    EXPECT_EQ(again.Recent(100).size(), 31);
}

// A place comes back as it was kept, its paths byte for byte (a name that
// is not UTF-8 included); the place read last inside a folder is found
// for the folder; the history is the latest first.
TEST_F(PlaceStoreTest, KeepsEveryBooksPlaceByItsBytes) {
    PlaceStore store(File());
    ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
    const QString odd = DecodeKeepingBytes(QByteArray("/lib/Caf\xe9 \xff.cbz"));
    const ReadingPlace places[] = {Place(odd, 14, 100), Place("/lib/Series/v01", 3, 200),
                                   Place("/lib/Series/v02", 7, 300), Place("/lib/Series2/v01", 9, 400)};
    for (const ReadingPlace& p : places) ASSERT_TRUE(store.Keep(p));
    const std::optional<ReadingPlace> found = store.Find(odd);
    ASSERT_TRUE(found);
    EXPECT_EQ(NativePath(found->page), NativePath(odd) + "/p14.png");
    EXPECT_EQ(found->offset, -40);
    EXPECT_EQ(found->pageNumber, 14);
    EXPECT_EQ(found->pages, 40);
    EXPECT_FALSE(store.Find("/lib/Series"));
    EXPECT_EQ(store.FindWithin("/lib/Series")->book, "/lib/Series/v02"); // not Series2
    EXPECT_FALSE(store.FindWithin("/lib/Ser"));
    // Kept again: the newer place stands.
    ASSERT_TRUE(store.Keep(Place("/lib/Series/v01", 5, 500, 0)));
    const QList<ReadingPlace> recent = store.Recent(3);
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent[0].page, "/lib/Series/v01/p5.png");
    EXPECT_EQ(recent[1].book, "/lib/Series2/v01");
    EXPECT_EQ(store.Recent(20).size(), 4);
    // A folder of books moved: every place inside it goes along.
    ASSERT_TRUE(store.Moved("/lib/Series", "/done/Series"));
    EXPECT_FALSE(store.Find("/lib/Series/v02"));
    EXPECT_EQ(store.Find("/done/Series/v02")->page, "/done/Series/v02/p7.png");
    EXPECT_EQ(store.Find("/lib/Series2/v01")->pageNumber, 9); // a name that only begins the same stays
    ASSERT_TRUE(store.Moved(odd, "/back.cbz"));
    EXPECT_EQ(store.Find("/back.cbz")->page, "/back.cbz/p14.png");
    ASSERT_TRUE(store.Clear());
    EXPECT_TRUE(store.Recent(20).isEmpty());
}

// Two viewers writing at once, each from its own thread and connection:
// no write is lost, none fails.
TEST_F(PlaceStoreTest, TwoWritersAtOnceLoseNothing) {
    constexpr int kEach = 150;
    std::atomic<int> failed{0};
    auto writer = [&](QString prefix) {
        PlaceStore store(File());
        if (!store.Usable()) {
            failed += kEach;
            ADD_FAILURE() << store.TakeTrouble().toStdString();
            return;
        }
        for (int i = 0; i < kEach; ++i)
            if (!store.Keep(Place(prefix + QString::number(i), i + 1, i))) {
                ++failed;
                ADD_FAILURE() << store.TakeTrouble().toStdString();
                return;
            }
    };
    std::thread a(writer, QStringLiteral("/a/book")), b(writer, QStringLiteral("/b/book"));
    a.join();
    b.join();
    EXPECT_EQ(failed.load(), 0);
    PlaceStore store(File());
    EXPECT_EQ(store.Recent(1000).size(), 2 * kEach);
}

// A file that is not a database, or is damaged, is put aside under another
// name (never deleted) and the reading goes on without places; a store
// that cannot be opened says why.
TEST_F(PlaceStoreTest, ABadFileIsPutAsideNeverDeleted) {
    const QByteArray junk = "these are someone's notes, not a database\n" + QByteArray(5000, 'x');
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    {
        PlaceStore store(File());
        EXPECT_FALSE(store.Usable());
        EXPECT_TRUE(store.TakeTrouble().contains("put aside")) << File().toStdString();
        EXPECT_TRUE(store.TakeTrouble().isEmpty()); // said once
        EXPECT_FALSE(store.Keep(Place("/x", 1, 1)));
    }
    EXPECT_FALSE(QFile::exists(File()));
    const QStringList aside = QDir(dir.path()).entryList({"places.db.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
    // The next start makes a new store.
    PlaceStore fresh(File());
    EXPECT_TRUE(fresh.Usable());

    // A folder that cannot hold it: no store, and a reason.
    QFile blocker(dir.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PlaceStore nowhere(dir.filePath("notafolder/places.db"));
    EXPECT_FALSE(nowhere.Usable());
    EXPECT_TRUE(nowhere.TakeTrouble().contains("cannot be")) << "said why";
}

// A store on a volume that became read-only (a card's lock, a full mount
// gone read-only): it gives up and says so, and is never set aside.
TEST_F(PlaceStoreTest, AReadOnlyStoreGivesUpAndSaysSo) {
    const std::unique_ptr<Volume> volume = Volume::Tmpfs(1024);
    if (volume->Path().isEmpty()) GTEST_SKIP() << volume->Why().toStdString();
    const QString file = volume->Path("places.db");
    {
        PlaceStore store(file);
        ASSERT_TRUE(store.Keep(Place("/a", 1, 1)));
    }
    if (!volume->MakeReadOnly()) GTEST_SKIP() << "remounting read-only is not permitted here";
    PlaceStore store(file);
    const bool kept = store.Usable() && store.Keep(Place("/b", 2, 2));
    EXPECT_FALSE(kept);
    EXPECT_TRUE(store.TakeTrouble().contains("cannot be")) << "said why";
    EXPECT_TRUE(QFile::exists(file)); // never set aside: it is not damaged
}

// Run only as the child of the next test: writes places as fast as it can
// until it is killed.
TEST(PlaceStoreWriter, WritesUntilKilled) {
    const QString file = qEnvironmentVariable("FOLVANE_PLACE_WRITER");
    if (file.isEmpty()) GTEST_SKIP() << "the child of KillDuringAWriteLosesNothingKept";
    PlaceStore store(file);
    for (int i = 0;; ++i)
        store.Keep({"/w/book" + QString::number(i % 500), "/w/p.png", i, 1, 1, i});
}

// Run only as a child of the next test: opens the store named and keeps one
// place in it.
TEST(PlaceStoreOpener, OpensAndKeeps) {
    const QString file = qEnvironmentVariable("FOLVANE_PLACE_OPENER");
    if (file.isEmpty()) GTEST_SKIP() << "a child of ViewersStartingAtOnceAllKeepTheirPlaces";
    PlaceStore store(file);
    ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
    const QString book = "/v/" + qEnvironmentVariable("FOLVANE_PLACE_BOOK");
    ASSERT_TRUE(store.Keep({book, book + "/p1.png", 0, 1, 1, 1}));
}

// Viewers started at once on a new store: each opens it and keeps its
// place, none answered "locked" while another turns on its log.
TEST_F(PlaceStoreTest, ViewersStartingAtOnceAllKeepTheirPlaces) {
    constexpr int kViewers = 8, kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = dir.filePath(QString("round%1").arg(round)), file = folder + "/places.db";
        QDir().mkpath(folder);
        std::vector<std::unique_ptr<QProcess>> viewers;
        for (int i = 0; i < kViewers; ++i) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("FOLVANE_PLACE_OPENER", file);
            env.insert("FOLVANE_PLACE_BOOK", QString::number(i));
            child->setProcessEnvironment(env);
            child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlaceStoreOpener.OpensAndKeeps"});
            viewers.push_back(std::move(child));
        }
        for (const auto& child : viewers) {
            ASSERT_TRUE(child->waitForFinished(30000));
            EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
        }
        PlaceStore store(file);
        EXPECT_EQ(store.Recent(100).size(), kViewers) << round;
    }
}

// A writer killed (SIGKILL) in the middle of its writes leaves a store that
// opens, passes SQLite's check, and holds what was written before.
TEST_F(PlaceStoreTest, AKillDuringAWriteLosesNothingKept) {
    {
        PlaceStore store(File());
        ASSERT_TRUE(store.Keep(Place("/before", 3, 1)));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FOLVANE_PLACE_WRITER", File());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlaceStoreWriter.WritesUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    int seen = 0;
    while (clock.elapsed() < 10000 && seen < 300) {
        QThread::msleep(20);
        PlaceStore peek(File());
        seen = int(peek.Recent(1000).size());
    }
    child.kill(); // SIGKILL, whatever it is doing
    child.waitForFinished();
    ASSERT_GE(seen, 300) << "the child wrote";
    PlaceStore store(File());
    ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
    EXPECT_EQ(store.Find("/before")->pageNumber, 3);
    EXPECT_GE(store.Recent(1000).size(), seen);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(File());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
        EXPECT_EQ(q.value(0).toString(), "ok");
    }
    QSqlDatabase::removeDatabase("check");
}

// The store opens only its own file: a link at its name or at its log's
// (to another program's database, or to nothing) is left alone, the file
// it points to byte for byte and a dangling one's target never made, and
// places are kept in memory for this run, which the reader is told.
TEST_F(PlaceStoreTest, ALinkInPlaceOfTheStoreIsLeftAlone) {
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath("theirs.sqlite");
    OtherDatabase(theirs, {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('keep me')"});
    const QByteArray theirBytes = Bytes(theirs);
    const struct {
        const char* name;
        const char* linked; // the name made a link
        bool dangling;
    } cases[] = {
        {"the store, to another's database", "places.db", false},
        {"the store, to nothing", "places.db", true},
        {"its log, to another's database", "places.db-wal", false},
        {"its log's index, to nothing", "places.db-shm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        const QString file = here.filePath("places.db"), link = here.filePath(c.linked);
        const QString target = c.dangling ? elsewhere.filePath("none.sqlite") : theirs;
        ASSERT_TRUE(QFile::link(target, link));
        {
            PlaceStore look(file, false);
            EXPECT_FALSE(look.Usable());
            EXPECT_FALSE(look.TakeTrouble().isEmpty()) << "the look tells the keeper";
            PlaceStore store(file);
            ASSERT_TRUE(store.Usable());
            EXPECT_TRUE(store.TakeTrouble().contains("for this run only"));
            ASSERT_TRUE(store.Keep(Place("/lib/a", 4, 10)));
            EXPECT_EQ(store.Find("/lib/a")->pageNumber, 4);
        }
        EXPECT_EQ(QFile::symLinkTarget(link), target);
        EXPECT_EQ(Bytes(theirs), theirBytes);
        EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("none.sqlite")));
        EXPECT_EQ(QDir(here.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{c.linked});
    }
}

// A log of another database put beside the store never replaces the
// reader's places: the store and that log are set aside as they were,
// byte for byte, and the reader is told at the opening; a log of the
// store's own (a viewer killed before it wrote the log into the file) is
// taken in.
TEST_F(PlaceStoreTest, ALogOfAnotherDatabaseNeverReplacesThePlaces) {
    QTemporaryDir elsewhere;
    const struct {
        const char* name;
        QStringList statements; // the other database's
    } cases[] = {
        {"another program's tables", {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                                      "CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('x')"}},
        {"an empty database", {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0", "PRAGMA user_version=7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        const QString file = here.filePath("places.db");
        {
            PlaceStore store(file);
            for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.Keep(Place("/lib/b" + QString::number(i), 2, i)));
        }
        ASSERT_FALSE(QFile::exists(file + "-wal")) << "a store closed last leaves no log";
        const QByteArray places = Bytes(file);
        const QByteArray log = OtherDatabase(elsewhere.filePath(QString("other%1.db").arg(&c - cases)),
                                             c.statements, true);
        ASSERT_GT(log.size(), 32);
        {
            QFile planted(file + "-wal");
            ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
            planted.write(log);
        }
        {
            PlaceStore look(file, false);
            EXPECT_FALSE(look.Usable());
            EXPECT_FALSE(look.TakeTrouble().isEmpty());
            PlaceStore store(file);
            EXPECT_FALSE(store.Usable());
            EXPECT_TRUE(store.TakeTrouble().contains("put aside"));
        }
        // The file and its log (and the log's index, which SQLite makes anew).
        const QStringList aside = QDir(here.path()).entryList({"places.db.damaged-*"}, QDir::Files, QDir::Name);
        ASSERT_GE(aside.size(), 2) << aside.join(' ').toStdString();
        EXPECT_EQ(Bytes(here.filePath(aside[0])), places);
        EXPECT_EQ(Bytes(here.filePath(aside[0]) + "-wal"), log);
        EXPECT_FALSE(QFile::exists(file + "-wal"));
        PlaceStore fresh(file);
        EXPECT_TRUE(fresh.Usable());
        EXPECT_FALSE(fresh.Find("/lib/b1")) << "a new store, the old one aside";
    }

    // The store's own log, left by a viewer that was killed: read, not set aside.
    QTemporaryDir here;
    const QString file = here.filePath("places.db");
    {
        PlaceStore store(file);
        ASSERT_TRUE(store.Keep(Place("/lib/c", 5, 1)));
        const QByteArray own = Bytes(file + "-wal");
        ASSERT_FALSE(own.isEmpty());
        QFile::copy(file + "-wal", here.filePath("kept-wal"));
    }
    QFile::remove(file + "-wal");
    ASSERT_TRUE(QFile::rename(here.filePath("kept-wal"), file + "-wal"));
    PlaceStore store(file);
    ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
    EXPECT_EQ(store.Find("/lib/c")->pageNumber, 5);
}

// A file at the store's name that holds another program's tables gets no
// table of the viewer's: it is set aside as it was.
TEST_F(PlaceStoreTest, AnotherProgramsDatabaseGetsNoTableAdded) {
    OtherDatabase(File(), {"CREATE TABLE notes (text TEXT)", "INSERT INTO notes VALUES ('keep me')"});
    const QByteArray theirs = Bytes(File());
    PlaceStore store(File());
    EXPECT_FALSE(store.Usable());
    EXPECT_TRUE(store.TakeTrouble().contains("put aside"));
    const QStringList aside = QDir(dir.path()).entryList({"places.db.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(Bytes(dir.filePath(aside[0])), theirs);
}

// The store is the reader's alone: made 0600, and its log with it.
TEST_F(PlaceStoreTest, TheStoreIsPrivate) {
    const mode_t mask = ::umask(022);
    PlaceStore store(File());
    ::umask(mask);
    ASSERT_TRUE(store.Keep(Place("/lib/a", 1, 1)));
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_EQ(ModeOf(File() + "-wal"), 0600u);
}

// A store in a folder that cannot be written is read, by a look made ahead
// and by the store that keeps, which keeps nothing and says so once.
TEST_F(PlaceStoreTest, AStoreInAReadOnlyFolderIsRead) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    for (const bool logLeft : {false, true}) {
        SCOPED_TRACE(logLeft ? "its log left beside it" : "no log");
        QTemporaryDir here;
        const QString file = here.filePath("places.db");
        {
            PlaceStore store(file);
            ASSERT_TRUE(store.Keep(Place("/lib/a", 6, 1)));
            if (logLeft) QFile::copy(file + "-wal", here.filePath("kept-wal"));
        }
        if (logLeft) {
            ASSERT_TRUE(QFile::rename(here.filePath("kept-wal"), file + "-wal"));
        }
        QFile::setPermissions(here.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QStringList before = QDir(here.path()).entryList(QDir::Files);
        for (const bool keeper : {false, true}) {
            PlaceStore store(file, keeper);
            ASSERT_TRUE(store.Usable()) << store.TakeTrouble().toStdString();
            ASSERT_TRUE(store.Find("/lib/a"));
            EXPECT_EQ(store.Find("/lib/a")->pageNumber, 6);
            if (!keeper) continue;
            EXPECT_FALSE(store.Keep(Place("/lib/b", 2, 2)));
            EXPECT_TRUE(store.TakeTrouble().contains("not kept"));
            EXPECT_FALSE(store.Keep(Place("/lib/b", 3, 3)));
            EXPECT_TRUE(store.TakeTrouble().isEmpty()) << "said once";
        }
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files), before);
        QFile::setPermissions(here.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace
