#include "ScanPage.h"

#include <QPainter>
#include <QRandomGenerator>

QImage ScanPage(int seed) {
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    QPainter p(&page);
    QFont font;
    font.setPixelSize(38);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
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
