#pragma once

#include "app/Viewer.h"

#include "support/FakeDialogs.h"
#include "support/FakeHost.h"
#include "support/PageBook.h"

// The tests look into the reading, its slots and strip, and the modes.
#include "app/Reader.h"
#include "input/StripModel.h"
#include "render/ImageSlots.h"
#include "render/ViewModes.h"

#include <QCoreApplication>
#include <QPainter>

#include <chrono>
#include <memory>
#include <thread>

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
    // Lets the workers decode everything the reading wants around the page,
    // with the window's paints between (PaintOnRepaint).
    void Settle() {
        for (int i = 0; i < 100; ++i) {
            viewer->Reading().SettlePrefetch();
            if (!viewer->Reading().Slots().NeedsReload()) return;
            host.Repaint();
        }
    }

    // Runs the loop until a smooth scroll under way has glided to its end,
    // a frame at a time, as the window's loop does.
    void Glide() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (viewer->Gliding() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Paints until the page asked for is shown, and the pages beside it in
    // full rather than as previews, as the window's paints follow pages on
    // their way.
    QImage Paint(QSize client) {
        QImage canvas = PaintOnce(client);
        const auto onItsWay = [this] {
            return viewer->Reading().Slots().PagePending() || viewer->Reading().Slots().ShowsPreview();
        };
        for (int i = 0; i < 20000 && onItsWay(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            canvas = PaintOnce(client);
        }
        return canvas;
    }
    QImage PaintOnce(QSize client) {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(Qt::white); // anything not painted stays white
        QPainter painter(&canvas);
        // What the window's loop does between paints: the pages finished
        // meanwhile are taken in.
        viewer->Prepare(client, 1.0);
        viewer->Paint(painter, client);
        return canvas;
    }
};
