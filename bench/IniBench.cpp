// A 10 MB config.ini read and written whole, as every settings store does.
#include "settings/IniFile.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Makes up a settings text of 10 MB, writes it once, then times loading it into a fresh IniFile,
// changing one value and saving to the same path. Later rounds load what the round before saved.
QByteArray TenMegabytes() {
    QByteArray text("[displaysetting]\r\nfit_w=1\r\n");
    for (int i = 0; text.size() < 10 * 1024 * 1024; ++i) {
        if (i % 1000 == 0) text += "[section" + QByteArray::number(i / 1000) + "]\r\n";
        // i ends near 250,000, so the product stays near 1.98 billion, within an int; a much
        // longer text would overflow it.
        text +=
            "key" + QByteArray::number(i * 7919 % 1000003) + "=some value of a hand-made file\r\n";
    }
    return text;
}

void BM_IniLoadStore10MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(TenMegabytes());
    }
    for (auto _ : state) {
        IniFile ini;
        ini.Load(path);
        ini.SetValue(QStringLiteral("displaysetting"), QStringLiteral("fit_w"),
                     QStringLiteral("0"));
        benchmark::DoNotOptimize(ini.Save(path));
    }
}

} // namespace

BENCHMARK(BM_IniLoadStore10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
