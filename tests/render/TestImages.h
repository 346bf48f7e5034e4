#pragma once

#include "app/Viewer.h"

#include "support/FakeHost.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

#include <QPainter>

// A viewer over a folder of solid-coloured pages, painted into an image the
// size of its client area, so tests read back what was drawn where.
class ViewerFixture : public SettingsFolderTest {
protected:
    FakeHost host;
    TempTree tree;
    std::unique_ptr<Viewer> viewer;

    // Pages p1..pN of the given sizes, each in its own colour (see ColourOf).
    void MakeBook(const std::vector<QSize>& sizes) {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            tree.MakeImage(QString("book/p%1.png").arg(i + 1), sizes[i].width(), sizes[i].height(),
                           ColourOf(int(i)));
    }
    static QColor ColourOf(int page) {
        return QColor(QColor::fromHsv((page * 47) % 360, 255, 255).rgb()); // 8-bit exact
    }

    void Open(int page = 0) {
        viewer = std::make_unique<Viewer>(host);
        viewer->InitialUpdate(tree.Path(QString("book/p%1.png").arg(page + 1)));
    }
    QImage Paint(QSize client) {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(Qt::white); // anything not painted stays white
        QPainter painter(&canvas);
        viewer->Paint(painter, client);
        return canvas;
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
