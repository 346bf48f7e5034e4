/*
 * Builds a synthetic scanned page in memory and writes it to disk in a chosen format. The page is
 * drawn first, then either saved by Qt or passed through a temporary PNG to a command-line
 * encoder.
 */
#include "ScanPage.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>

QImage ScanPage(int seed) {
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    QPainter p(&page);
    QFont font;
    font.setPixelSize(38);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    // One seeded generator supplies first the letters and then the noise, so a seed repeats its
    // page exactly; drawing more or fewer letters also moves the noise.
    QRandomGenerator rng{quint32(seed)};
    for (int y = 200; y < 3300; y += 56) {
        QString line;
        for (int i = 0; i < 70; ++i) line += QChar(char16_t('a' + rng.bounded(26)));
        p.drawText(180, y, line);
    }
    p.end();
    for (int i = 0; i < 400000; ++i) {
        const int x = int(rng.bounded(2480)), y = int(rng.bounded(3508));
        page.setPixel(x, y, qRgb(200, 200, 200));
    }
    return page;
}

QString SaveScanPage(int seed, const QString& folder, const QString& name, const QString& suffix) {
    const QString out = QDir(folder).filePath(name + QLatin1Char('.') + suffix);
    struct Encoder {
        const char* suffix;
        const char* tool;
        QStringList args;
    };
    // IN and OUT are placeholders, replaced by the real paths in a copy of the arguments, since
    // this table is shared by later calls.
    static const Encoder encoders[] = {
        {"webp", "cwebp", {"-quiet", "-q", "85", "IN", "-o", "OUT"}},
        {"avif", "avifenc", {"-s", "8", "IN", "OUT"}},
        {"jxl", "cjxl", {"IN", "OUT", "--quiet"}},
    };
    const QImage page = ScanPage(seed);
    for (const Encoder& e : encoders) {
        if (suffix != QLatin1String(e.suffix)) continue;
        const QString in = QDir(folder).filePath(name + QStringLiteral(".source.png"));
        if (!page.save(in)) return {};
        QProcess process;
        process.start(e.tool, QStringList(e.args).replaceInStrings("IN", in).replaceInStrings("OUT", out));
        // False also when the tool cannot start or runs past ten minutes (600000 ms).
        const bool made = process.waitForFinished(600000) && process.exitCode() == 0;
        QFile::remove(in);
        if (!made) std::fprintf(stderr, "%s made no %s: is it installed?\n", e.tool, qPrintable(out));
        return made ? out : QString();
    }
    // With no format given, Qt picks it from the file's suffix.
    return page.save(out, nullptr, 90) ? out : QString();
}
