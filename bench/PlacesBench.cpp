// Every book's place with 100,000 books in the store: finding one, keeping
// one (each a transaction of its own, as the reader's are), and the history.
#include "library/PlaceStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kBooks = 100000;

QString BookName(int i) {
    return QStringLiteral("/home/reader/Library/Series %1/Volume %2.cbz").arg(i / 20).arg(i % 20);
}

// One store for every benchmark of the run, filled once.
PlaceStore& FullStore() {
    static QTemporaryDir dir;
    static std::unique_ptr<PlaceStore> store = [] {
        auto made = std::make_unique<PlaceStore>(dir.filePath(QStringLiteral("places.db")));
        for (int i = 0; i < kBooks; ++i)
            made->Keep({BookName(i), BookName(i) + QStringLiteral("/ch1/p014.jpg"), -420, 14, 40, i});
        return made;
    }();
    return *store;
}

void BM_PlaceFind100k(benchmark::State& state) {
    PlaceStore& store = FullStore();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.Find(BookName((i += 7919) % kBooks)));
}

void BM_PlaceKeep100k(benchmark::State& state) {
    PlaceStore& store = FullStore();
    int i = 0;
    for (auto _ : state) {
        i = (i + 7919) % kBooks;
        benchmark::DoNotOptimize(
            store.Keep({BookName(i), BookName(i) + QStringLiteral("/ch2/p003.jpg"), -10, 3, 40, kBooks + i}));
    }
}

void BM_PlaceRecent20Of100k(benchmark::State& state) {
    PlaceStore& store = FullStore();
    for (auto _ : state) benchmark::DoNotOptimize(store.Recent(20));
}

} // namespace

BENCHMARK(BM_PlaceFind100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceKeep100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceRecent20Of100k)->Unit(benchmark::kMicrosecond);
