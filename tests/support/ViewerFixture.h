#pragma once

#include "app/Viewer.h"

#include "support/FakeDialogs.h"
#include "support/FakeHost.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

#include <QPainter>

#include <memory>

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

// A viewer over a book of pages, painted into an image the size of its
// client area.
class ViewerFixture : public PageBook {
protected:
    FakeHost host;
    FakeDialogs dialogs;
    std::unique_ptr<Viewer> viewer;

    void MakeViewer() { viewer = std::make_unique<Viewer>(host, dialogs); }
    void Open(int page = 0) {
        MakeViewer();
        viewer->InitialUpdate(PagePath(page));
    }
    // From now on every repaint paints at the host's client size, as the
    // window does; the offsets seen after each paint are recorded.
    void PaintOnRepaint() {
        host.onRepaint = [this] {
            lastFrame = Paint(host.clientSize);
            offsets << viewer->Scroll().Offset();
        };
    }
    QImage lastFrame;
    QList<int> offsets;

    QImage Paint(QSize client) {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(Qt::white); // anything not painted stays white
        QPainter painter(&canvas);
        viewer->Paint(painter, client);
        return canvas;
    }
};
