#include "book/Book.h"

#include "support/ArchiveMaker.h"
#include "support/TempTree.h"

#include <QRandomGenerator>

#include <barrier>
#include <thread>

namespace {

// A solid book of pages unlike each other, made in a folder of the test's
// own; a page's bytes are poorly compressible text, so that unpacking
// takes a while.
class SolidBook {
public:
    SolidBook(int count, int pageBytes) {
        QRandomGenerator rng(quint32(count) * 7919u + quint32(pageBytes));
        for (int i = 0; i < count; ++i) {
            QByteArray bytes(pageBytes, Qt::Uninitialized);
            for (char& c : bytes) c = char('a' + rng.bounded(16));
            items_.push_back({QString("p%1.png").arg(i, 3, 10, QChar('0')).toUtf8(), bytes});
        }
        path_ = tree_.Path("solid.cb7");
        made_ = MakeArchive(path_, ArchiveKind::SevenZip, items_);
        if (made_) listed_ = ListArchive(path_).pages;
    }

    bool Made() const { return made_ && listed_.size() == int(items_.size()); }
    int Count() const { return int(items_.size()); }
    qint64 PageBytes() const { return items_.front().bytes.size(); }
    // Whether page i reads back as it was written.
    bool ReadsRight(int i) const {
        return ReadArchiveEntry(path_, listed_[i], 1 << 24) == std::optional(items_[std::size_t(i)].bytes);
    }
    std::optional<QByteArray> Read(int i) const { return ReadArchiveEntry(path_, listed_[i], 1 << 24); }

private:
    TempTree tree_;
    QString path_;
    std::vector<ArchiveItem> items_;
    QStringList listed_;
    bool made_ = false;
};

// Forward, back one page now and then, and forward again: each entry is
// unpacked once, by one pass, whether the pages passed wait in memory or
// in the spill, and whether the read-ahead or the reader unpacks them.
TEST(StreamCache, ReadingOnWithStepsBackUnpacksEachEntryOnce) {
    const SolidBook book(16, 4000);
    ASSERT_TRUE(book.Made());
    const qint64 page = book.PageBytes();
    const struct {
        const char* name;
        ArchiveCacheLimits limits;
        bool spills;
    } rows[] = {
        {"in memory, read ahead", {.ahead = 4}, false},
        {"in memory, no read-ahead", {.ahead = 0}, false},
        {"spilled past memory, read ahead", {.memory = 3 * page, .ahead = 4}, true},
        {"spilled past memory, no read-ahead", {.memory = 3 * page, .ahead = 0}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearArchiveCache(row.limits);
        for (int i = 0; i < book.Count(); ++i) {
            EXPECT_TRUE(book.ReadsRight(i)) << i;
            if (i % 3 == 2) {
                EXPECT_TRUE(book.ReadsRight(i - 1)) << i - 1;
            }
        }
        for (int i : {0, book.Count() - 1, book.Count() / 2}) EXPECT_TRUE(book.ReadsRight(i)) << i;
        SettleArchiveReadAhead();
        const ArchiveCacheUse use = ArchiveCacheInUse();
        EXPECT_EQ(use.passes, 1);
        EXPECT_EQ(use.unpacked, book.Count());
        EXPECT_LE(use.memory, row.limits.memory);
        EXPECT_EQ(use.disk > 0, row.spills);
    }
    ClearArchiveCache();
}

// Threads asking for pages of one book at once share its one pass: one
// reads it forward, the other from its last page back, each meeting the
// stream where the other left it.
TEST(StreamCache, ThreadsReadingOneBookShareOnePass) {
    const SolidBook book(24, 4000);
    ASSERT_TRUE(book.Made());
    const struct {
        const char* name;
        ArchiveCacheLimits limits;
    } rows[] = {
        {"read ahead", {.ahead = 4}},
        {"spilled, no read-ahead", {.memory = 2 * book.PageBytes(), .ahead = 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearArchiveCache(row.limits);
        std::barrier start(2);
        int wrong[2] = {0, 0};
        const auto reader = [&](int which) {
            start.arrive_and_wait();
            for (int n = 0; n < book.Count(); ++n)
                if (!book.ReadsRight(which == 0 ? n : book.Count() - 1 - n)) ++wrong[which];
        };
        std::thread forward(reader, 0), backward(reader, 1);
        forward.join();
        backward.join();
        SettleArchiveReadAhead();
        EXPECT_EQ(wrong[0], 0);
        EXPECT_EQ(wrong[1], 0);
        EXPECT_EQ(ArchiveCacheInUse().passes, 1);
        EXPECT_EQ(ArchiveCacheInUse().unpacked, book.Count());
    }
    ClearArchiveCache();
}

// Once the process is to end, the pass under way stops: the entry at work
// is given up, no entry is unpacked after it, and a page not yet kept is
// not read; pages kept still are. Emptying the cache reads again.
TEST(StreamCache, APassStopsWhenReadsEnd) {
    const SolidBook book(40, 64 << 10);
    ASSERT_TRUE(book.Made());
    ClearArchiveCache({.ahead = 1000});
    ASSERT_TRUE(book.ReadsRight(0)); // the read-ahead now unpacks the rest
    EndArchiveReads();
    const int atEnd = ArchiveCacheInUse().unpacked;
    SettleArchiveReadAhead();
    const int settled = ArchiveCacheInUse().unpacked;
    EXPECT_LE(settled, atEnd + 1); // at most the entry at work, given up
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);
    if (settled < book.Count()) {
        EXPECT_EQ(book.Read(book.Count() - 1), std::nullopt);
    }
    EXPECT_EQ(ArchiveCacheInUse().unpacked, settled);
    EXPECT_TRUE(book.ReadsRight(0));

    ClearArchiveCache();
    EXPECT_TRUE(book.ReadsRight(book.Count() - 1));
    ClearArchiveCache();
}

} // namespace
