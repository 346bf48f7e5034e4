// A book of 150 A4 scans as a folder, as a stored zip and as a deflated zip:
// opening it to its first page and turning to a page in the middle; and
// listing a zip of 2,000 entries.
#include "ScanPage.h"

#include "book/Book.h"
#include "imagelist/FolderWalk.h"
#include "render/Image.h"

#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

// Builds one 150-page book in a temporary directory as a folder, two zips and a 7z, plus a zip of
// tiny entries, then times opening, page turns, listing and reading through. Books() makes these
// files at its first call and the benchmarks share them. Three helpers do the timed work on a
// path, and most BM_ functions only pair a helper with one form of the book. For a cold start the
// archive cache is cleared while the timer is paused; TurnToMiddle leaves it alone.
constexpr int kPages = 150;

QByteArray Jpeg(int seed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ScanPage(seed).save(&buffer, "JPEG", 85);
    return bytes;
}

// DeflatedZip sets no option in WriteArchive and so takes the zip writer's default compression;
// the other two name theirs.
enum class Kind { StoredZip, DeflatedZip, Solid7z };

// Writes the entries in the order of the vector, each as a name and its bytes. The format and its
// options have to be set before the archive is opened for writing.
void WriteArchive(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries,
                  Kind kind) {
    archive* a = archive_write_new();
    if (kind == Kind::Solid7z) {
        // One deflated stream for the whole book: every page needs the
        // stream from its start.
        archive_write_set_format_7zip(a);
        archive_write_set_option(a, "7zip", "compression", "deflate");
    } else {
        archive_write_set_format_zip(a);
        if (kind == Kind::StoredZip) archive_write_set_option(a, "zip", "compression", "store");
    }
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size goes in before the header is written: libarchive takes no more data for an
        // entry than its header declares.
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(a, entry);
        archive_write_data(a, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(entry);
    }
    // Closing writes the index at the end of the archive, without which the file could not be
    // listed.
    archive_write_close(a);
    archive_write_free(a);
}

// The constructor does all the writing, and the QTemporaryDir removes the files when the object is
// destroyed, so the paths are good only as long as it lives.
struct Library {
    QTemporaryDir dir;
    QString folder, stored, deflated, solid, listing;
    Library() {
        folder = dir.filePath(QStringLiteral("book"));
        QDir().mkpath(folder);
        std::vector<std::pair<QByteArray, QByteArray>> pages;
        for (int i = 1; i <= kPages; ++i) {
            // Padded to three digits, so that order by name is page order: 7 gives p007.jpg, ahead
            // of p010.jpg.
            const QByteArray name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            // A few distinct scans, repeated: the decode is what counts.
            const QByteArray bytes = Jpeg(i % 4);
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            // The archives get the very bytes of the folder's files, so the forms differ only in
            // their container.
            pages.emplace_back(name, bytes);
        }
        stored = dir.filePath(QStringLiteral("book-stored.cbz"));
        deflated = dir.filePath(QStringLiteral("book-deflated.cbz"));
        solid = dir.filePath(QStringLiteral("book-solid.cb7"));
        WriteArchive(stored, pages, Kind::StoredZip);
        WriteArchive(deflated, pages, Kind::DeflatedZip);
        WriteArchive(solid, pages, Kind::Solid7z);
        std::vector<std::pair<QByteArray, QByteArray>> many;
        // i / 100 spreads the entries over folders ch0 to ch20: 250 becomes ch2/p250.jpg. One byte
        // each is enough, as this zip is listed and its pages are not decoded.
        for (int i = 1; i <= 2000; ++i)
            many.emplace_back(QStringLiteral("ch%1/p%2.jpg").arg(i / 100).arg(i).toUtf8(), "x");
        listing = dir.filePath(QStringLiteral("many.cbz"));
        WriteArchive(listing, many, Kind::StoredZip);
    }
};

// A function's static is built at the first call and kept until the program exits, so a run that
// needs no book writes none.
const Library& Books() {
    static const Library library;
    return library;
}

// Opening the book as the viewer does, and decoding its first page; the
// book's listing is made afresh each time.
void OpenToFirstPage(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        ClearArchiveCache();
        state.ResumeTiming();
        FolderWalk walk;
        walk.OpenPath(path);
        Image page;
        page.Load(walk.Images().PageAt(0));
        benchmark::DoNotOptimize(page.Width());
    }
}

void TurnToMiddle(benchmark::State& state, const QString& path) {
    FolderWalk walk;
    walk.OpenPath(path);
    const Page middle = walk.Images().PageAt(kPages / 2);
    for (auto _ : state) {
        Image page;
        page.Load(middle);
        benchmark::DoNotOptimize(page.Width());
    }
}

void BM_OpenBookFolder(benchmark::State& state) {
    OpenToFirstPage(state, Books().folder);
}
void BM_OpenBookStoredZip(benchmark::State& state) {
    OpenToFirstPage(state, Books().stored);
}
void BM_OpenBookDeflatedZip(benchmark::State& state) {
    OpenToFirstPage(state, Books().deflated);
}
void BM_PageFolder(benchmark::State& state) {
    TurnToMiddle(state, Books().folder);
}
void BM_PageDeflatedZip(benchmark::State& state) {
    TurnToMiddle(state, Books().deflated);
}
void BM_ListZip2000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ClearArchiveCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ListArchive(Books().listing).pages.size());
    }
}

// Reading every page's bytes in order, from the cold: a folder's files, a
// deflated zip (what a book adds to a page turn, beside the decode), and a
// solid 7z, which should be decompressed once however many pages it has.
// slowestMs is the slowest single page; decodeMs one page's decode, for
// scale.
// With decode, each page is decoded too, as reading does, and limits
// set how far the solid book is unpacked ahead of the reader meanwhile.
void ReadThrough(benchmark::State& state, const QString& path, bool decode = false,
                 const ArchiveCacheLimits& limits = {}) {
    FolderWalk walk;
    walk.OpenPath(path);
    std::vector<Page> pages;
    while (pages.size() < std::size_t(kPages)) {
        for (int i = 0; i < walk.Images().Count(); ++i) pages.push_back(walk.Images().PageAt(i));
        if (walk.NextFolder() == ListChange::Unchanged) break;
    }
    double slowest = 0;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearArchiveCache(limits);
        ListArchive(path);
        state.ResumeTiming();
        for (const Page& page : pages) {
            const auto start = std::chrono::steady_clock::now();
            qint64 size = 0;
            if (decode) {
                Image image;
                image.Load(page);
                size = image.Width();
            } else if (page.book) {
                size = page.book->Read(page.entry, qint64(1) << 30).value_or(QByteArray()).size();
            } else {
                QFile file(page.path);
                file.open(QIODevice::ReadOnly);
                size = file.readAll().size();
            }
            benchmark::DoNotOptimize(size);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
        }
        passes = ArchiveCacheInUse().passes;
    }
    Image page;
    const auto start = std::chrono::steady_clock::now();
    page.Load(pages.size() > std::size_t(kPages / 2) ? pages[kPages / 2] : Page());
    state.counters["decodeMs"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["slowestMs"] = slowest;
    state.counters["passes"] = passes;
    state.counters["pages"] = double(pages.size());
}
void BM_ReadThroughFolder(benchmark::State& state) {
    ReadThrough(state, Books().folder);
}
void BM_ReadThroughDeflatedZip(benchmark::State& state) {
    ReadThrough(state, Books().deflated);
}
void BM_ReadThroughSolid7z(benchmark::State& state) {
    ReadThrough(state, Books().solid);
}
// Read and decoded through, the book unpacked ahead (ahead:8, the default)
// or only as each page is asked for (ahead:0).
void BM_DecodeThroughSolid7z(benchmark::State& state) {
    ArchiveCacheLimits limits;
    limits.ahead = int(state.range(0));
    ReadThrough(state, Books().solid, true, limits);
}

} // namespace

BENCHMARK(BM_OpenBookFolder)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_OpenBookStoredZip)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_OpenBookDeflatedZip)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_PageFolder)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_PageDeflatedZip)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_ReadThroughFolder)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_ReadThroughDeflatedZip)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_ReadThroughSolid7z)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_DecodeThroughSolid7z)
    ->ArgName("ahead")
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ListZip2000)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
