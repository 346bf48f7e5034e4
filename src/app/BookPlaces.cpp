/*
 * Tracks the current reading position and writes it to a place store, and answers where a path
 * should open. Reading only fills pending_; Flush moves it to the store when the timer fires,
 * another book begins, or a question or move needs the store up to date. The last place written
 * stays in memory so that an unchanged position is not queued again. AheadLookUp gives a function
 * that shares nothing with the object but an atomic flag.
 */
#include "app/BookPlaces.h"

#include "book/Book.h"
#include "book/Page.h"
#include "common/ImageNames.h"
#include "common/Paths.h"
#include "common/SettingsPath.h"
#include "library/PlaceStore.h"

#include <QDateTime>

namespace {

// At most this long after a change, the place is kept.
constexpr int kKeepWithinMs = 2000;

} // namespace

BookPlaces::BookPlaces() {
    timer_.setSingleShot(true);
    timer_.setInterval(kKeepWithinMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Flush(); });
}

// Without this, a change made since the timer last fired would be lost on exit.
BookPlaces::~BookPlaces() {
    Flush();
}

// The flush comes first so that the place reached before switching off is still kept; Flush itself
// does not look at enabled_.
void BookPlaces::SetEnabled(bool on) {
    if (!on) Flush();
    enabled_ = on;
}

// Opens the store on first use and gives null when it is unusable, so each caller tests the
// result.
PlaceStore* BookPlaces::Store() {
    if (!store_) store_ = std::make_unique<PlaceStore>(SettingsFilePath(QStringLiteral("places.db")));
    return store_->Usable() ? store_.get() : nullptr;
}

QString BookPlaces::BookOf(const Page& page) {
    if (const std::shared_ptr<const Book> book = page.BookNow()) return book->Path();
    return FolderOf(page.path);
}

bool BookPlaces::AsksForPlace(const QString& path) {
    // An explicit page wins; a chapter inside a book opens as asked.
    if (path.isEmpty() || IsPagePath(path)) return false;
    const std::optional<BookPlace> inBook = FindBook(path);
    return !inBook || inBook->entry.isEmpty();
}

// Trailing separators are cut, except from a lone "/", so that the key matches a stored path. An
// exact place wins; only a path that is not a book name falls back to the places inside it.
std::optional<ReadingPlace> BookPlaces::LookUp(PlaceStore& store, const QString& path) {
    QString book = path;
    while (book.size() > 1 && book.endsWith(PathSeparator())) book.chop(1);
    if (std::optional<ReadingPlace> place = store.Find(book)) return place;
    if (IsBookName(book)) return std::nullopt;
    return store.FindWithin(book);
}

std::optional<ReadingPlace> BookPlaces::PlaceFor(const QString& path) {
    if (!enabled_ || !AsksForPlace(path)) return std::nullopt;
    Flush(); // the place of the book being left first: it may be this one
    PlaceStore* store = Store();
    return store ? LookUp(*store, path) : std::nullopt;
}

std::function<std::optional<std::pair<QString, int>>(const QString&)> BookPlaces::AheadLookUp() const {
    if (!enabled_) return {};
    // Captures the path and the shared flag by value, not this, so the function can run on another
    // thread and outlive the object.
    return [file = SettingsFilePath(QStringLiteral("places.db")), troubled = aheadTroubled_](const QString& path)
               -> std::optional<std::pair<QString, int>> {
        if (!AsksForPlace(path)) return std::nullopt;
        PlaceStore store(file, false);
        // Trouble seen by the look is for the keeping store to settle and
        // say at once, with the first page.
        if (!store.TakeTrouble().isEmpty()) troubled->store(true);
        if (!store.Usable()) return std::nullopt;
        const std::optional<ReadingPlace> place = LookUp(store, path);
        if (!place) return std::nullopt;
        return std::pair{place->page, place->offset};
    };
}

void BookPlaces::Reading(const Page& page, int offsetUnits, int index, int count) {
    if (!enabled_ || page.path.isEmpty()) return;
    // A repeat of the waiting position changes nothing, not even its index, count or time.
    if (pending_ && pending_->page == page.path && pending_->offset == offsetUnits) return;
    const QString book = (pending_ && pending_->page == page.path) ? pending_->book : BookOf(page);
    // Another book: the one left is kept now, as it was left.
    if (pending_ && pending_->book != book) Flush();
    // Already kept at this very place: queuing it again would only write it with a newer time.
    if (!pending_ && book == lastBook_ && lastPage_ == page.path && lastOffset_ == offsetUnits) return;
    pending_ = ReadingPlace{book, page.path, offsetUnits, index + 1, count,
                            QDateTime::currentSecsSinceEpoch()};
    // A running timer is not restarted, so steady scrolling cannot put off the write: changes at 0
    // and 1.5 seconds are both covered by the write at 2 seconds.
    if (!timer_.isActive()) timer_.start();
}

void BookPlaces::Flush() {
    timer_.stop();
    if (!pending_) return;
    const ReadingPlace place = *std::exchange(pending_, std::nullopt);
    lastBook_ = place.book;
    lastPage_ = place.page;
    lastOffset_ = place.offset;
    if (PlaceStore* store = Store()) store->Keep(place);
}

void BookPlaces::Moved(const QString& from, const QString& to) {
    Flush();
    if (PlaceStore* store = Store()) store->Moved(from, to);
    // Forgetting the last book makes the next Reading queue its place even at an unchanged page
    // and offset.
    lastBook_.clear();
}

QList<ReadingPlace> BookPlaces::Recent(int count) {
    Flush();
    PlaceStore* store = Store();
    return store ? store->Recent(count) : QList<ReadingPlace>();
}

void BookPlaces::ClearHistory() {
    // Dropped, not flushed: a waiting place would otherwise come back into the cleared history.
    pending_.reset();
    timer_.stop();
    if (PlaceStore* store = Store()) store->Clear();
}

QString BookPlaces::TakeTrouble() {
    // The exchange takes the flag down, so the store is opened once for it; the next line then
    // collects what that opening reported.
    if (!store_ && enabled_ && aheadTroubled_->exchange(false)) Store();
    return store_ ? store_->TakeTrouble() : QString();
}
