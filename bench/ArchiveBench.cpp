// A book of 150 A4 scans as a folder, as a stored zip and as a deflated zip:
// opening it to its first page and turning to a page in the middle; and
// listing a zip of 2,000 entries.
#include "ScanPage.h"

#include "imagelist/ArchiveBooks.h"
#include "imagelist/FolderWalk.h"
#include "render/Image.h"

#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kPages = 150;

QByteArray Jpeg(int seed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ScanPage(seed).save(&buffer, "JPEG", 85);
    return bytes;
}

void WriteZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries,
              bool stored) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (stored) archive_write_set_option(a, "zip", "compression", "store");
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(a, entry);
        archive_write_data(a, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

struct Library {
    QTemporaryDir dir;
    QString folder, stored, deflated, listing;
    Library() {
        folder = dir.filePath(QStringLiteral("book"));
        QDir().mkpath(folder);
        std::vector<std::pair<QByteArray, QByteArray>> pages;
        for (int i = 1; i <= kPages; ++i) {
            const QByteArray name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            // A few distinct scans, repeated: the decode is what counts.
            const QByteArray bytes = Jpeg(i % 4);
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            pages.emplace_back(name, bytes);
        }
        stored = dir.filePath(QStringLiteral("book-stored.cbz"));
        deflated = dir.filePath(QStringLiteral("book-deflated.cbz"));
        WriteZip(stored, pages, true);
        WriteZip(deflated, pages, false);
        std::vector<std::pair<QByteArray, QByteArray>> many;
        for (int i = 1; i <= 2000; ++i)
            many.emplace_back(QStringLiteral("ch%1/p%2.jpg").arg(i / 100).arg(i).toUtf8(), "x");
        listing = dir.filePath(QStringLiteral("many.cbz"));
        WriteZip(listing, many, true);
    }
};

const Library& Books() {
    static const Library library;
    return library;
}

// Opening the book as the viewer does, and decoding its first page.
void OpenToFirstPage(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        FolderWalk walk;
        walk.OpenPath(path);
        Image page;
        page.Load(walk.Images().PathAt(0));
        benchmark::DoNotOptimize(page.Width());
    }
}

void TurnToMiddle(benchmark::State& state, const QString& path) {
    FolderWalk walk;
    walk.OpenPath(path);
    const QString middle = walk.Images().PathAt(kPages / 2);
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
    for (auto _ : state) benchmark::DoNotOptimize(ListArchive(Books().listing).pages.size());
}

} // namespace

BENCHMARK(BM_OpenBookFolder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenBookStoredZip)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenBookDeflatedZip)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PageFolder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PageDeflatedZip)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ListZip2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
