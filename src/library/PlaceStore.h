#pragma once

#include "common/ReadingPlace.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class PlaceBackend;

// Every book's place, in an SQLite file (WAL: two viewers share it without
// losing a write). Paths are kept by their bytes. The store opens only its
// own file: a regular file of the user's, made private (0600) by the store
// itself; a link at its name or at its log's is left alone and places are
// kept in memory for this run. A file that is not a database, is damaged,
// holds another's tables or sits beside a log that would make it so is set
// aside with its log (renamed, never rewritten nor deleted) before anything
// is written; one that cannot be written leaves the store unusable, except
// where its folder or file is read-only: it is read, and nothing is kept.
// Trouble() says why once. A write never waits for the disk: the log is
// synced and checkpointed into the file on a thread of the store's own.
// The store lives in the places module, loaded with the first store made.
class PlaceStore {
public:
    // mayRepair false: a look, read-only; a damaged file is only reported,
    // never set aside, and a link is only reported (a look from another
    // thread leaves both to the store that keeps).
    explicit PlaceStore(const QString& file, bool mayRepair = true);
    ~PlaceStore();
    PlaceStore(const PlaceStore&) = delete;
    PlaceStore& operator=(const PlaceStore&) = delete;

    bool Usable() const;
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
    // Returns once what was kept is synced into the file.
    void Settle();

private:
    std::unique_ptr<PlaceBackend> store_; // none without the module
    QString trouble_;                      // why there is none
};
