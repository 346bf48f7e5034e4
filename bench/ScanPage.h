#pragma once

#include <QImage>

// A 2480x3508 (A4 at 300 dpi) page of text lines with scanner noise; the
// seed picks the text.
QImage ScanPage(int seed);

// Writes the page as folder/name.suffix: jpg and png through Qt; webp, avif
// and jxl through the packages' encoders. The path, or empty on failure.
QString SaveScanPage(int seed, const QString& folder, const QString& name, const QString& suffix);
