#pragma once

#include "common/ReadingPlace.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class PlaceStore;
struct Page;

// The reading place of every book: looked up when a book is opened on
// purpose, kept when the reader leaves it and at most two seconds after
// each change while reading (a crash loses no more). The store opens when
// it is first needed.
class BookPlaces {
public:
    BookPlaces();
    ~BookPlaces();

    bool Enabled() const { return enabled_; }
    // Off: nothing is looked up nor kept (the history stays).
    void SetEnabled(bool on);

    // The book a page belongs to: its archive, or its folder.
    static QString BookOf(const Page& page);
    // Where to open path, a folder or a book opened on purpose: its place,
    // or for a folder the place read last among the books inside it.
    std::optional<ReadingPlace> PlaceFor(const QString& path);
    // The same question asked on another thread, of a store of its own,
    // for an opening read ahead; empty when places are off.
    std::function<std::optional<std::pair<QString, int>>(const QString&)> AheadLookUp() const;
    // The reading is at page (index of count) at offset window units.
    void Reading(const Page& page, int offsetUnits, int index, int count);
    // What is waiting is kept now (an exit, a book left).
    void Flush();
    // A book or a folder of books moved by the file actions.
    void Moved(const QString& from, const QString& to);
    QList<ReadingPlace> Recent(int count);
    void ClearHistory();
    // Why places are not kept, once; empty otherwise. Trouble the look made
    // ahead met is asked for here, so it is said with the first page.
    QString TakeTrouble();

private:
    PlaceStore* Store();
    // Whether path is a folder or a book opened on purpose whose place is
    // asked for (not a page, not a chapter inside a book).
    static bool AsksForPlace(const QString& path);
    static std::optional<ReadingPlace> LookUp(PlaceStore& store, const QString& path);

    bool enabled_ = true;
    std::unique_ptr<PlaceStore> store_;
    // The look made ahead met trouble (a damaged store, a link): the
    // keeping store opens at the next question for trouble, to settle and say it.
    std::shared_ptr<std::atomic<bool>> aheadTroubled_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<ReadingPlace> pending_; // changed, not yet kept
    QString lastBook_, lastPage_; // the place kept last
    int lastOffset_ = 0;
    QTimer timer_;
};
