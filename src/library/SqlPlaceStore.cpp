#include "library/SqlPlaceStore.h"

#include "common/BackgroundJobs.h"
#include "common/ModuleExport.h"
#include "common/ViewerTexts.h"
#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <iterator>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

const char* const kTable = "CREATE TABLE IF NOT EXISTS places (book BLOB PRIMARY KEY, page BLOB NOT NULL, "
                           "offset INTEGER NOT NULL, page_number INTEGER NOT NULL, pages INTEGER NOT NULL, "
                           "read_at INTEGER NOT NULL)";
const char* const kIndex = "CREATE INDEX IF NOT EXISTS places_read_at ON places (read_at)";

// What a store holds besides its rows.
enum class Schema {
    Empty,   // nothing yet: a new store
    Own,     // the viewer's tables, or a part of them being made by another viewer
    Foreign, // anything else: another program's database
    Unread,  // not read: the error says why
};

bool Run(QSqlQuery& q, const QString& statement) {
    return q.exec(statement);
}

#ifndef _WIN32
// Held while a store is opened: openings in this process and in other
// viewers' take turns on the store's folder. The busy timeout does not
// cover every lock: two openings of a new file at once both turn on
// write-ahead logging, and SQLite answers one of them "locked" at once
// rather than wait (it could deadlock).
class OpeningTurn {
public:
    explicit OpeningTurn(const QString& folder)
        : fd_(::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) < 0 && errno == EINTR) {
            }
    }
    ~OpeningTurn() {
        if (fd_ >= 0) ::close(fd_); // and the turn with it
    }
    OpeningTurn(const OpeningTurn&) = delete;
    OpeningTurn& operator=(const OpeningTurn&) = delete;

private:
    int fd_;
};
#endif

// The rows of sqlite_master against the viewer's own: checked before
// anything is written, so that no table is ever added to another's file.
Schema SchemaOf(const QSqlDatabase& db, QSqlError* error) {
    const auto stored = [](const char* create) {
        return QString::fromLatin1(create).replace(QLatin1String("IF NOT EXISTS "), QString());
    };
    const struct {
        QString type, name, sql;
    } own[] = {{QStringLiteral("table"), QStringLiteral("places"), stored(kTable)},
               {QStringLiteral("index"), QStringLiteral("sqlite_autoindex_places_1"), QString()},
               {QStringLiteral("index"), QStringLiteral("places_read_at"), stored(kIndex)}};
    QSqlQuery q(db);
    if (!Run(q, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"))) {
        if (error) *error = q.lastError();
        return Schema::Unread;
    }
    int rows = 0;
    while (q.next()) {
        ++rows;
        const bool known = std::any_of(std::begin(own), std::end(own), [&q](const auto& row) {
            return q.value(0).toString() == row.type && q.value(1).toString() == row.name &&
                   q.value(2).toString() == QLatin1String("places") && q.value(3).toString() == row.sql;
        });
        if (!known) return Schema::Foreign;
    }
    return rows == 0 ? Schema::Empty : Schema::Own;
}

// How a file is found where the store keeps one of its own.
enum class Standing { Missing, Own, Link, Another };

Standing StandingOf(const QString& path) {
#ifdef _WIN32
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction()) return Standing::Link;
    if (!info.exists()) return Standing::Missing;
    return info.isFile() ? Standing::Own : Standing::Another;
#else
    struct stat st {};
    if (::lstat(Bytes(path).constData(), &st) != 0) return Standing::Missing;
    // A second name of the same file is a link too: SQLite writes it in place.
    if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)) return Standing::Link;
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid() ? Standing::Own : Standing::Another;
#endif
}

qint64 SizeOf(const QString& path) {
    return QFileInfo(path).size();
}

// A name SQLite takes as a URI: "file:" and the path's bytes, those that
// could be read as a URI's own marks percent-encoded.
QString UriOf(const QString& path) {
    QByteArray uri = "file:";
    for (const char c : Bytes(path)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        }
    }
    return QString::fromLatin1(uri);
}

// One look at the store on a connection of its own, which is removed
// afterwards. Read-only: it never checkpoints a log into the file.
template <typename Look>
void LookAt(const QString& connection, const QString& name, const QString& options, Look look) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        look(db, db.open());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

namespace {

// Stores opened and closed one at a time in the process: rare, and Qt's
// registry of connections is guarded by Qt's own locks, which the thread
// sanitizer does not see.
std::mutex g_openings;

} // namespace

SqlPlaceStore::SqlPlaceStore(const QString& file, bool mayRepair) : file_(file), mayRepair_(mayRepair) {
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("places-%1").arg(next.fetch_add(1));
    const std::lock_guard lock(g_openings);
    usable_ = Open();
}

SqlPlaceStore::~SqlPlaceStore() {
    checkpoints_.reset(); // the last checkpoint is done
    const std::lock_guard lock(g_openings);
    Close();
    QSqlDatabase::removeDatabase(connection_);
}

void SqlPlaceStore::Close() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isValid()) return;
    // The last connection to close checkpoints the log into the file: with
    // the syncs that make it safe, never a file written over unsynced.
    if (db.isOpen()) QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    db.close();
}

void SqlPlaceStore::CheckpointSoon() {
    if (!checkpoints_) checkpoints_ = std::make_unique<BackgroundJobs>();
    if (checkpointQueued_.exchange(true)) return; // the one queued takes this write in too
    checkpoints_->Post([this] { Checkpoint(); });
}

void SqlPlaceStore::Checkpoint() {
    checkpointQueued_ = false;
    // A connection of the checkpoint thread's own, to the file the store
    // opened (never made anew): it syncs the log, copies it into the file
    // and syncs that, while the window's connection writes on.
    const QString name = connection_ + QStringLiteral("-checkpoint");
    {
        const std::lock_guard lock(g_openings);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(UriOf(file_) + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000;QSQLITE_OPEN_URI"));
    }
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
        db.close();
    }
    const std::lock_guard lock(g_openings);
    QSqlDatabase::removeDatabase(name);
}

void SqlPlaceStore::Settle() {
    if (checkpoints_) checkpoints_->Drain();
}

QString SqlPlaceStore::TakeTrouble() {
    return std::exchange(trouble_, QString());
}

bool SqlPlaceStore::Open() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        trouble_ = ViewerTexts::tr("Book places are not kept: the SQLite driver of Qt is missing.");
        return false;
    }
    // The store opens only its own file: a link (or another's file) at its
    // name or its log's is left alone, and places are kept for this run.
    const QString wal = file_ + QStringLiteral("-wal"), shm = file_ + QStringLiteral("-shm");
    Standing standing = StandingOf(file_);
    for (const QString& part : {file_, wal, shm}) {
        const Standing s = part == file_ ? standing : StandingOf(part);
        if (s == Standing::Link)
            return InMemory(ViewerTexts::tr("Book places are kept for this run only: %1 is a link.").arg(DisplayName(part)));
        if (s == Standing::Another)
            return InMemory(ViewerTexts::tr("Book places are kept for this run only: %1 is not the viewer's own file.")
                                .arg(DisplayName(part)));
    }
    const QString folder = QFileInfo(file_).absolutePath();
#ifndef _WIN32
    const OpeningTurn turn(folder);
#endif
    readOnly_ = !mayRepair_ || !QFileInfo(folder).isWritable() ||
                (standing == Standing::Own && !QFileInfo(file_).isWritable());
    if (standing == Standing::Missing) {
        if (!mayRepair_) return false; // a look finds nothing in a store never made
        if (!CreateNew()) return false;
        standing = Standing::Own;
    }
    // A log left beside the store (a viewer that was killed, or one of
    // another database put there) is looked at before SQLite takes it in:
    // a read-write connection would write it into the file at its close.
    if (SizeOf(wal) > 0 && LogIsForeign()) {
        SetAsideOrSay();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // Two viewers at once: one waits for the other's write, never fails it.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
    db.setDatabaseName(file_);
    if (readOnly_) {
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // In a folder that cannot be written SQLite cannot make the log nor
        // its index; without them there nothing else writes the file either,
        // so it is read as it stands.
        if (!QFileInfo(folder).isWritable() && (!QFileInfo::exists(wal) || !QFileInfo::exists(shm))) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            db.setDatabaseName(UriOf(file_) + QStringLiteral("?immutable=1"));
        }
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        trouble_ = ViewerTexts::tr("Book places are not kept: %1 cannot be opened (%2).")
                       .arg(DisplayName(file_), db.lastError().text());
        return false;
    }
    QSqlError error;
    switch (SchemaOf(db, &error)) {
    case Schema::Unread:
        usable_ = true; // for Failed, which gives it up
        Failed(error);
        return false;
    case Schema::Foreign:
        db.close();
        SetAsideOrSay();
        return false;
    case Schema::Empty:
        if (readOnly_) return false; // a store never written: nothing to find
        break;
    case Schema::Own:
        if (readOnly_) return true;
        break;
    }
    QSqlQuery q(db);
    // The window's connection never syncs nor checkpoints: a commit is in
    // the log once written (a viewer that is killed loses nothing), and the
    // checkpoint thread syncs the log and copies it into the file.
    for (const char* statement : {"PRAGMA synchronous=OFF", "PRAGMA wal_autocheckpoint=0", "PRAGMA journal_mode=WAL",
                                  kTable, kIndex}) {
        if (!Run(q, QString::fromLatin1(statement))) {
            usable_ = true; // for Failed, which gives it up
            Failed(q.lastError());
            return false;
        }
    }
    return true;
}

bool SqlPlaceStore::CreateNew() {
#ifdef _WIN32
    return true; // SQLite makes it
#else
    // Made here, private, where no name was: never through a link.
    const int fd = ::open(Bytes(file_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Another viewer made it a moment ago: it is looked at as any other.
    if (errno == EEXIST && StandingOf(file_) == Standing::Own) return true;
    trouble_ = ViewerTexts::tr("Book places are not kept: %1 cannot be opened (%2).")
                   .arg(DisplayName(file_), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
#endif
}

bool SqlPlaceStore::InMemory(const QString& why) {
    trouble_ = why;
    // A look from another thread finds nothing: the keeper says why.
    if (!mayRepair_) return false;
    readOnly_ = false;
    inMemory_ = true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(QStringLiteral(":memory:"));
    QSqlQuery q(db);
    return db.open() && q.exec(QString::fromLatin1(kTable)) && q.exec(QString::fromLatin1(kIndex));
}

bool SqlPlaceStore::LogIsForeign() const {
    // Read through the log, the store must be the viewer's, whole; a log
    // that empties it must find it empty without the log too (read then as
    // it stands in the file: an immutable file's log is never looked at).
    Schema throughLog = Schema::Unread;
    bool whole = false;
    LookAt(connection_ + QStringLiteral("-log"), file_,
           QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000;QSQLITE_OPEN_READONLY"),
           [&](const QSqlDatabase& db, bool open) {
               if (!open) return;
               throughLog = SchemaOf(db, nullptr);
               QSqlQuery q(db);
               whole = throughLog != Schema::Unread && Run(q, QStringLiteral("PRAGMA quick_check")) &&
                       q.next() && q.value(0).toString() == QLatin1String("ok");
           });
    if (throughLog == Schema::Foreign || (throughLog == Schema::Own && !whole)) return true;
    if (throughLog != Schema::Empty) return false; // unread: the opening says why
    Schema alone = Schema::Unread;
    LookAt(connection_ + QStringLiteral("-file"), UriOf(file_) + QStringLiteral("?immutable=1"),
           QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"),
           [&](const QSqlDatabase& db, bool open) {
               if (open) alone = SchemaOf(db, nullptr);
           });
    return alone == Schema::Own;
}

void SqlPlaceStore::SetAsideOrSay() {
    if (!mayRepair_) {
        trouble_ = ViewerTexts::tr("Book places are not kept: %1 is damaged.").arg(DisplayName(file_));
        return;
    }
    const QString aside = SetAside();
    trouble_ = !aside.isEmpty()
                   ? ViewerTexts::tr("Book places are not kept this time: %1 is damaged and was put aside as %2.")
                         .arg(DisplayName(file_), DisplayName(aside))
                   : ViewerTexts::tr("Book places are not kept: %1 is damaged.").arg(DisplayName(file_));
}

QString SqlPlaceStore::SetAside() const {
    // Renamed, never rewritten: the file and its log as they were, for the
    // reader to look at, and never read again.
    const QString aside = file_ + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(file_, aside)) return QString();
    for (const char* part : {"-wal", "-shm"})
        if (QFileInfo::exists(file_ + QLatin1String(part)))
            QFile::rename(file_ + QLatin1String(part), aside + QLatin1String(part));
    return aside;
}

void SqlPlaceStore::Failed(const QSqlError& error) {
    if (!usable_) return;
    usable_ = false;
    const QString code = error.nativeErrorCode();
    // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26): the file is kept aside
    // under another name, for the reader to look at, and never read again.
    const bool damaged = code == QLatin1String("11") || code == QLatin1String("26");
    Close();
    if (damaged) {
        SetAsideOrSay();
        return;
    }
    trouble_ = ViewerTexts::tr("Book places are not kept: %1 cannot be written (%2).")
                   .arg(DisplayName(file_), error.text());
}

std::optional<ReadingPlace> SqlPlaceStore::FindOne(const QString& sql, const QList<QVariant>& values) {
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

std::optional<ReadingPlace> SqlPlaceStore::Find(const QString& book) {
    return FindOne(QStringLiteral("SELECT %1 FROM places WHERE book = ?").arg(QLatin1String(kColumns)),
                   {Bytes(book)});
}

std::optional<ReadingPlace> SqlPlaceStore::FindWithin(const QString& folder) {
    const auto [low, high] = Inside(folder);
    return FindOne(QStringLiteral("SELECT %1 FROM places WHERE book >= ? AND book < ? "
                                  "ORDER BY read_at DESC LIMIT 1")
                       .arg(QLatin1String(kColumns)),
                   {low, high});
}

bool SqlPlaceStore::ReadOnly() {
    if (!readOnly_) return false;
    // Said once: the places are still read.
    if (!std::exchange(toldReadOnly_, true))
        trouble_ = ViewerTexts::tr("Book places are read but not kept: %1 cannot be written.").arg(DisplayName(file_));
    return true;
}

bool SqlPlaceStore::Keep(const ReadingPlace& place) {
    if (!usable_ || ReadOnly()) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO places (%1) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(QLatin1String(kColumns)));
    for (const QVariant& v : {QVariant(Bytes(place.book)), QVariant(Bytes(place.page)), QVariant(place.offset),
                              QVariant(place.pageNumber), QVariant(place.pages), QVariant(place.readAt)})
        q.addBindValue(v);
    if (q.exec()) return Written();
    Failed(q.lastError());
    return false;
}

QList<ReadingPlace> SqlPlaceStore::Recent(int count) {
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

bool SqlPlaceStore::Moved(const QString& from, const QString& to) {
    if (!usable_ || ReadOnly()) return false;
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
    return Written();
}

bool SqlPlaceStore::Clear() {
    if (!usable_ || ReadOnly()) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("DELETE FROM places"))) return Written();
    Failed(q.lastError());
    return false;
}

bool SqlPlaceStore::Written() {
    // A store in memory has no file to checkpoint.
    if (!inMemory_) CheckpointSoon();
    return true;
}

extern "C" FOLVANE_EXPORT PlaceBackend* folvane_places(const QString& file, bool mayRepair) {
    return new SqlPlaceStore(file, mayRepair);
}
