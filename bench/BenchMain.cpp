#include "app/MemoryTuning.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TuneAllocator(); // as the viewer runs
    QGuiApplication app(argc, argv);
    // Five repetitions unless asked otherwise (bench/compare.sh asks for
    // more, interleaved): the benchmarks leave the count to the command line.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    bool given = false;
    for (char* arg : args) given = given || std::strncmp(arg, repetitions, 23) == 0;
    if (!given) args.insert(args.begin() + 1, repetitions);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
