#pragma once

#include "common/ReadingPlace.h"

#include <QList>
#include <QString>

#include <optional>

// Every book's place, in an SQLite file (WAL: two viewers share it without
// losing a write). Paths are kept by their bytes. The store opens only its
// own file: a regular file of the user's, made private (0600) by the store
// itself; a link at its name or at its log's is left alone and places are
// kept in memory for this run. A file that is not a database, is damaged,
// holds another's tables or sits beside a log that would make it so is set
// aside with its log (renamed, never rewritten nor deleted) before anything
// is written; one that cannot be written leaves the store unusable, except
// where its folder or file is read-only: it is read, and nothing is kept.
// Trouble() says why once.
class PlaceStore {
public:
    // mayRepair false: a look, read-only; a damaged file is only reported,
    // never set aside, and a link is only reported (a look from another
    // thread leaves both to the store that keeps).
    explicit PlaceStore(const QString& file, bool mayRepair = true);
    ~PlaceStore();
    PlaceStore(const PlaceStore&) = delete;
    PlaceStore& operator=(const PlaceStore&) = delete;

    bool Usable() const { return usable_; }
    // Why the store cannot be used, handed over once; empty afterwards.
    QString TakeTrouble();

    std::optional<ReadingPlace> Find(const QString& book);
    // The place read last among the books inside folder.
    std::optional<ReadingPlace> FindWithin(const QString& folder);
    bool Keep(const ReadingPlace& place);
    // The books read last, the latest first.
    QList<ReadingPlace> Recent(int count);
    // A book or a folder of books moved: its places (and those of the
    // books inside it) go along.
    bool Moved(const QString& from, const QString& to);
    bool Clear();

private:
    bool Open();
    // Makes the file where none was, private, never through a link.
    bool CreateNew();
    // Places are kept for this run only; why says so.
    bool InMemory(const QString& why);
    // Whether the log beside the file would make it another's, or not whole.
    bool LogIsForeign() const;
    // The file and its log renamed aside, and the reader told.
    void SetAsideOrSay();
    QString SetAside() const;
    // Whether the store is read-only (said once, when a write is refused).
    bool ReadOnly();
    // A failed statement: the store is given up; a damaged file is set aside.
    void Failed(const class QSqlError& error);
    std::optional<ReadingPlace> FindOne(const QString& sql, const QList<QVariant>& values);

    QString file_;
    bool mayRepair_ = true;
    QString connection_;
    bool usable_ = false;
    bool readOnly_ = false;
    bool toldReadOnly_ = false;
    QString trouble_;
};
