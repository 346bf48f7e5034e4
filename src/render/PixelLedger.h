#pragma once

#include <QSize>
#include <QtGlobal>

// One budget for the pixels of every page the viewer holds, whatever holds
// them: each set of slots says what it holds (pages, previews, bands, kept
// buffers), and a decode under way claims what it allocates until its result
// is taken in. A page that can be drawn at any size (a PDF page) is drawn at
// the largest that fits what is left, so that many huge pages together stay
// within what one may take.
inline constexpr qint64 kHeldPixelBudget = qint64(1) << 30;
// What a page is always granted, held pages or not: a page shown too coarse
// is better than no page.
inline constexpr qint64 kPixelFloor = qint64(32) << 20;

// What one holder (a set of slots) holds, as the budget counts it; nothing
// once it goes. Only a change reaches the count.
class HeldPixels {
public:
    HeldPixels() = default;
    ~HeldPixels() { Set(0); }
    HeldPixels(const HeldPixels&) = delete;
    HeldPixels& operator=(const HeldPixels&) = delete;
    void Set(qint64 bytes);

private:
    qint64 bytes_ = 0;
};
// The budget less what is held and claimed, never below nothing.
qint64 PixelRoom();
// size, shrunk in proportion to fit in max(room, kPixelFloor) bytes of RGB32.
QSize WithinRoom(QSize size, qint64 room);

// Bytes claimed by decodes under way; let go when the claim goes.
class PixelClaim {
public:
    PixelClaim() = default;
    ~PixelClaim();
    PixelClaim(const PixelClaim&) = delete;
    PixelClaim& operator=(const PixelClaim&) = delete;
    void Add(qint64 bytes);

private:
    qint64 bytes_ = 0;
};

// While it lives, the decodes of this thread claim into claim (a worker's
// mailbox, which lives until its result is taken in).
class ClaimScope {
public:
    explicit ClaimScope(PixelClaim* claim);
    ~ClaimScope();
    ClaimScope(const ClaimScope&) = delete;
    ClaimScope& operator=(const ClaimScope&) = delete;

private:
    PixelClaim* previous_;
};
// Claims bytes for this thread's decode: into the scope's claim, or into
// local when no scope is open (a decode on the window's thread, taken in at
// once).
void ClaimPixels(PixelClaim& local, qint64 bytes);
