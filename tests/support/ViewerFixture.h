#pragma once

#include "app/Viewer.h"

#include "support/FakeDialogs.h"
#include "support/FakeHost.h"
#include "support/PageBook.h"

#include <QPainter>

#include <memory>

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
            offsets << viewer->Reading().Scroll().Offset();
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
