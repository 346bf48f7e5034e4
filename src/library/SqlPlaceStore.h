#pragma once

#include "library/PlaceBackend.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class BackgroundJobs;

// The places module's store (PlaceStore.h says what each call does).
class SqlPlaceStore final : public PlaceBackend {
public:
    SqlPlaceStore(const QString& file, bool mayRepair);
    ~SqlPlaceStore() override;
    SqlPlaceStore(const SqlPlaceStore&) = delete;
    SqlPlaceStore& operator=(const SqlPlaceStore&) = delete;

    bool Usable() const override { return usable_; }
    QString TakeTrouble() override;
    std::optional<ReadingPlace> Find(const QString& book) override;
    std::optional<ReadingPlace> FindWithin(const QString& folder) override;
    bool Keep(const ReadingPlace& place) override;
    QList<ReadingPlace> Recent(int count) override;
    bool Moved(const QString& from, const QString& to) override;
    bool Clear() override;
    void Settle() override;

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
    // A write went in: the checkpoint thread is told. True.
    bool Written();
    void CheckpointSoon();
    void Checkpoint(); // on the checkpoint thread
    void Close();

    QString file_;
    bool mayRepair_ = true;
    QString connection_;
    bool usable_ = false;
    bool readOnly_ = false;
    bool toldReadOnly_ = false;
    bool inMemory_ = false;
    QString trouble_;
    std::atomic<bool> checkpointQueued_{false};
    std::unique_ptr<BackgroundJobs> checkpoints_; // made at the first write
};
