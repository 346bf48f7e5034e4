// Sorting realistic page paths naturally, beside a plain code-unit sort.
#include "common/NaturalOrder.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Makes 100,000 page paths with mixed case and mixed zero padding, then times SortPathList and a
// plain std::sort on copies of the same list. The generator's seed is fixed, so each run sorts the
// same names in the same starting order.
QStringList RealisticNames(int count) {
    QRandomGenerator rng(1234);
    const QStringList series{"One Piece", "berserk", "Vagabond", "GANTZ", "slam_dunk", "Monster"};
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString s = series.at(int(rng.bounded(series.size())));
        const int vol = int(rng.bounded(1, 40));
        const int page = int(rng.bounded(1, 250));
        // One choice pads both numbers: volume 7, page 14 gives Vol 07 and p014, or Vol 7 and p14.
        const bool pad = rng.bounded(2) == 0;
        names << QStringLiteral("/home/reader/Comics/%1/Vol %2/%3 - p%4.jpg")
                     .arg(s)
                     .arg(vol, pad ? 2 : 1, 10, QLatin1Char('0'))
                     .arg(rng.bounded(2) ? s.toUpper() : s)
                     .arg(page, pad ? 3 : 1, 10, QLatin1Char('0'));
    }
    return names;
}

const QStringList& Names() {
    static const QStringList names = RealisticNames(100000);
    return names;
}

void BM_SortPathList(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QStringList copy = Names();
        // The copy shares its data with Names() until it is changed. Detaching here keeps that
        // deep copy out of the timed sort.
        copy.detach();
        state.ResumeTiming();
        SortPathList(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_CodeUnitSort(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QStringList copy = Names();
        copy.detach();
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

BENCHMARK(BM_SortPathList)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_CodeUnitSort)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
