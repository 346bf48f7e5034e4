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

#include <thread>

#include <unistd.h>

namespace {

class PlaceStoreTest : public ::testing::Test {
protected:
    QString File() const { return dir.filePath("places.db"); }
    static ReadingPlace Place(const QString& book, int page, qint64 at, int offset = -40) {
        return {book, book + "/p" + QString::number(page) + ".png", offset, page, 40, at};
    }
    QTemporaryDir dir;
};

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

} // namespace
