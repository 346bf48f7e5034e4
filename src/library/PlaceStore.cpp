#include "library/PlaceStore.h"

#include "common/ViewerTexts.h"
#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <atomic>

namespace {

QByteArray Bytes(const QString& path) {
    return NativePath(path);
}

QString Text(const QVariant& bytes) {
    return DecodeKeepingBytes(bytes.toByteArray());
}

// The keys that sort after every path inside folder and before the next:
// the folder's bytes and a separator, then the same with the byte after it.
std::pair<QByteArray, QByteArray> Inside(const QString& folder) {
    QByteArray low = Bytes(folder) + Bytes(QString(PathSeparator()));
    QByteArray high = low;
    high.back() = char(high.back() + 1);
    return {low, high};
}

const char* const kColumns = "book, page, offset, page_number, pages, read_at";

ReadingPlace PlaceOf(const QSqlQuery& q) {
    return {Text(q.value(0)), Text(q.value(1)), q.value(2).toInt(), q.value(3).toInt(),
            q.value(4).toInt(), q.value(5).toLongLong()};
}

} // namespace

PlaceStore::PlaceStore(const QString& file, bool mayRepair) : file_(file), mayRepair_(mayRepair) {
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("places-%1").arg(next.fetch_add(1));
    usable_ = Open();
}

PlaceStore::~PlaceStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QString PlaceStore::TakeTrouble() {
    return std::exchange(trouble_, QString());
}

bool PlaceStore::Open() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        trouble_ = ViewerTexts::tr("Book places are not kept: the SQLite driver of Qt is missing.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file_);
    // Two viewers at once: one waits for the other's write, never fails it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        trouble_ = ViewerTexts::tr("Book places are not kept: %1 cannot be opened (%2).")
                       .arg(DisplayName(file_), db.lastError().text());
        return false;
    }
    QSqlQuery q(db);
    // The busy timeout does not cover every lock: two openings of a new file
    // at once both turn on write-ahead logging, and SQLite answers one of
    // them "locked" at once rather than wait (it could deadlock). Tried
    // again for as long as the timeout would have waited.
    const auto run = [&q](const char* statement) {
        QElapsedTimer waited;
        waited.start();
        while (!q.exec(QString::fromLatin1(statement))) {
            const QString code = q.lastError().nativeErrorCode();
            const bool busy = code == QLatin1String("5") || code == QLatin1String("6");
            if (!busy || waited.hasExpired(3000)) return false;
            QThread::msleep(5);
        }
        return true;
    };
    for (const char* statement :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
          "CREATE TABLE IF NOT EXISTS places (book BLOB PRIMARY KEY, page BLOB NOT NULL, "
          "offset INTEGER NOT NULL, page_number INTEGER NOT NULL, pages INTEGER NOT NULL, "
          "read_at INTEGER NOT NULL)",
          "CREATE INDEX IF NOT EXISTS places_read_at ON places (read_at)"}) {
        if (!run(statement)) {
            usable_ = true; // for Failed, which gives it up
            Failed(q.lastError());
            return false;
        }
    }
    return true;
}

void PlaceStore::Failed(const QSqlError& error) {
    if (!usable_) return;
    usable_ = false;
    const QString code = error.nativeErrorCode();
    // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26): the file is kept aside
    // under another name, for the reader to look at, and never read again.
    const bool damaged = code == QLatin1String("11") || code == QLatin1String("26");
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    if (damaged && !mayRepair_) {
        trouble_ = ViewerTexts::tr("Book places are not kept: %1 is damaged.").arg(DisplayName(file_));
        return;
    }
    if (damaged) {
        const QString aside = file_ + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const bool moved = QFile::rename(file_, aside);
        for (const char* part : {"-wal", "-shm"})
            if (QFileInfo::exists(file_ + QLatin1String(part)))
                QFile::rename(file_ + QLatin1String(part), aside + QLatin1String(part));
        trouble_ = moved ? ViewerTexts::tr("Book places are not kept this time: %1 is damaged and was put aside as %2.")
                               .arg(DisplayName(file_), DisplayName(aside))
                         : ViewerTexts::tr("Book places are not kept: %1 is damaged.").arg(DisplayName(file_));
        return;
    }
    trouble_ = ViewerTexts::tr("Book places are not kept: %1 cannot be written (%2).")
                   .arg(DisplayName(file_), error.text());
}

std::optional<ReadingPlace> PlaceStore::FindOne(const QString& sql, const QList<QVariant>& values) {
    if (!usable_) return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        Failed(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return PlaceOf(q);
}

std::optional<ReadingPlace> PlaceStore::Find(const QString& book) {
    return FindOne(QStringLiteral("SELECT %1 FROM places WHERE book = ?").arg(QLatin1String(kColumns)),
                   {Bytes(book)});
}

std::optional<ReadingPlace> PlaceStore::FindWithin(const QString& folder) {
    const auto [low, high] = Inside(folder);
    return FindOne(QStringLiteral("SELECT %1 FROM places WHERE book >= ? AND book < ? "
                                  "ORDER BY read_at DESC LIMIT 1")
                       .arg(QLatin1String(kColumns)),
                   {low, high});
}

bool PlaceStore::Keep(const ReadingPlace& place) {
    if (!usable_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO places (%1) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(kColumns)));
    for (const QVariant& v : {QVariant(Bytes(place.book)), QVariant(Bytes(place.page)), QVariant(place.offset),
                              QVariant(place.pageNumber), QVariant(place.pages), QVariant(place.readAt)})
        q.addBindValue(v);
    if (q.exec()) return true;
    Failed(q.lastError());
    return false;
}

QList<ReadingPlace> PlaceStore::Recent(int count) {
    QList<ReadingPlace> list;
    if (!usable_) return list;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT %1 FROM places ORDER BY read_at DESC LIMIT ?").arg(QLatin1String(kColumns)));
    q.addBindValue(count);
    if (!q.exec()) {
        Failed(q.lastError());
        return list;
    }
    while (q.next()) list << PlaceOf(q);
    return list;
}

bool PlaceStore::Moved(const QString& from, const QString& to) {
    if (!usable_) return false;
    if (from == to) return true;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const QByteArray old = Bytes(from), now = Bytes(to);
    const auto [low, high] = Inside(from);
    // The book itself and every book inside it: the part of each path that
    // was from becomes to. A place already kept under the new name gives
    // way (the book that stood there is gone: a move never replaces).
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO places (book, page, offset, page_number, pages, read_at) "
        "SELECT CAST(? || substr(book, ?) AS BLOB), CAST(? || substr(page, ?) AS BLOB), offset, "
        "page_number, pages, read_at FROM places WHERE book = ? OR (book >= ? AND book < ?)"));
    for (const QVariant& v : {QVariant(now), QVariant(old.size() + 1), QVariant(now), QVariant(old.size() + 1),
                              QVariant(old), QVariant(low), QVariant(high)})
        q.addBindValue(v);
    QSqlQuery drop(db);
    drop.prepare(QStringLiteral("DELETE FROM places WHERE book = ? OR (book >= ? AND book < ?)"));
    for (const QVariant& v : {QVariant(old), QVariant(low), QVariant(high)}) drop.addBindValue(v);
    if (!db.transaction()) {
        Failed(db.lastError());
        return false;
    }
    // Copied first, then the old rows dropped, in one transaction.
    if (!q.exec() || !drop.exec()) {
        const QSqlError error = q.lastError().isValid() ? q.lastError() : drop.lastError();
        db.rollback();
        Failed(error);
        return false;
    }
    if (!db.commit()) {
        Failed(db.lastError());
        return false;
    }
    return true;
}

bool PlaceStore::Clear() {
    if (!usable_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("DELETE FROM places"))) return true;
    Failed(q.lastError());
    return false;
}
