#pragma once

#include "support/SettingsFolder.h"
#include "support/TempTree.h"

#include <QColor>
#include <QImage>

#include <vector>

// A temporary folder of solid-coloured pages, each in its own colour, so
// tests read back which page was drawn where.
class PageBook : public SettingsFolderTest {
protected:
    TempTree tree;

    // Pages p1..pN of the given sizes in folder (see ColourOf).
    void MakeBook(const std::vector<QSize>& sizes, const QString& folder = "book") {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            tree.MakeImage(QString("%1/p%2.png").arg(folder).arg(i + 1), sizes[i].width(),
                           sizes[i].height(), ColourOf(int(i)));
    }
    static QColor ColourOf(int page) {
        return QColor(QColor::fromHsv((page * 47) % 360, 255, 255).rgb()); // 8-bit exact
    }
    QString PagePath(int page, const QString& folder = "book") const {
        return tree.Path(QString("%1/p%2.png").arg(folder).arg(page + 1));
    }
    // Which page's colour a pixel shows: -1 for black, -2 for anything else.
    static int PageAt(const QImage& canvas, int x, int y) {
        const QColor c = canvas.pixelColor(x, y);
        if (c == Qt::black) return -1;
        for (int i = 0; i < 64; ++i) {
            if (c == ColourOf(i)) return i;
        }
        return -2;
    }
};
