#pragma once

#include <QImage>

// A 2480x3508 (A4 at 300 dpi) page of text lines with scanner noise; the
// seed picks the text.
QImage ScanPage(int seed);
