// The viewer's reading: key dispatch, image and folder steps, scrolling.
#include "app/Viewer.h"

#include "app/ViewHost.h"
#include "common/NumberText.h"
#include "input/WheelRules.h"

#include <QThread>

#include <cstdlib>

namespace {

// The bindings in the order the dispatcher compares them, with the action
// each one runs.
struct KeyRoute {
    // A member pointer rather than a code: the value is read from keys_ at each comparison, so the
    // table follows whatever bindings are in force.
    quint32 KeyBindings::*code;
    KeyAction action;
};
constexpr KeyRoute kDispatchOrder[] = {
    {&KeyBindings::iu, KeyAction::PreviousImage},
    {&KeyBindings::id, KeyAction::NextImage},
    {&KeyBindings::su, KeyAction::ScrollUp},
    {&KeyBindings::sd, KeyAction::ScrollDown},
    {&KeyBindings::fu, KeyAction::PreviousFolder},
    {&KeyBindings::fd, KeyAction::NextFolder},
    {&KeyBindings::pu, KeyAction::PageUp},
    {&KeyBindings::pd, KeyAction::PageDown},
    {&KeyBindings::fs, KeyAction::ToggleFullScreen},
    {&KeyBindings::mpa, KeyAction::MoveFileToPathA},
    {&KeyBindings::cpa, KeyAction::CopyFileToPathA},
    {&KeyBindings::mpb, KeyAction::MoveFileToPathB},
    {&KeyBindings::cpb, KeyAction::CopyFileToPathB},
    {&KeyBindings::mfpa, KeyAction::MoveFolderToPathA},
    {&KeyBindings::mfpb, KeyAction::MoveFolderToPathB},
};

// What each action does, in KeyAction order.
constexpr void (Viewer::*kActionRuns[])() = {
    &Viewer::PreviousImage,   &Viewer::NextImage,         &Viewer::ScrollUp,
    &Viewer::ScrollDown,      &Viewer::PreviousFolder,    &Viewer::NextFolder,
    &Viewer::PageUp,          &Viewer::PageDown,          &Viewer::FullScreenCommand,
    &Viewer::MoveFileToPathA, &Viewer::CopyFileToPathA,   &Viewer::MoveFileToPathB,
    &Viewer::CopyFileToPathB, &Viewer::MoveFolderToPathA, &Viewer::MoveFolderToPathB,
};
// Compares the counts only. RunKeyAction indexes by the action's numeric value, so a new action
// also needs its run at the matching place.
static_assert(std::size(kActionRuns) == std::size(kDispatchOrder));

} // namespace

// The wheel, the slider and the quick commands send their actions through DispatchKey as this
// code, so another action bound to the same code runs with them.
quint32 Viewer::KeyFor(KeyAction action) const {
    for (const KeyRoute& route : kDispatchOrder) {
        if (route.action == action) return keys_.*route.code;
    }
    return 0;
}

void Viewer::RunKeyAction(KeyAction action) {
    if (auto run = kActionRuns[std::size_t(action)]) (this->*run)();
}

void Viewer::DispatchKey(quint32 code) {
    // Each binding is compared on its own: a code bound to several actions
    // runs them all, each on the state the earlier ones left.
    for (const KeyRoute& route : kDispatchOrder) {
        if (keys_.*route.code == code) RunKeyAction(route.action);
    }
    // Compared after the bindings and besides them: if End is also bound to an action, that action
    // runs first. When LastIndex is negative, index 0 is asked for.
    if (code == kKeyEnd) {
        ShowImageAt(qMax(0, Images().LastIndex()), kBottomAlign);
    } else if (code == kKeyHome) {
        ShowImageAt(0, 0);
    }
}

void Viewer::NextImage() {
    Show(walk_.NextImage(loopInFolder_));
    ReportScanNotes();
}

void Viewer::PreviousImage() {
    Show(walk_.PreviousImage(loopInFolder_));
    ReportScanNotes();
}

void Viewer::NextFolder() {
    Apply(walk_.NextFolder());
}

void Viewer::PreviousFolder() {
    Apply(walk_.PreviousFolder());
}

// A positive d moves the picture down, towards earlier images, a negative one towards later ones.
// The strip is described as it stands before the move; scroll_ works out what the move crosses,
// and the list index and the slots then follow its result.
void Viewer::ScrollBy(int d) {
    slots_.FitPending(); // the crossings need the heights of the fit
    const ImageList& images = Images();
    StripView strip;
    strip.index = images.CurrentIndex();
    strip.count = images.Count();
    strip.previousHeight = slots_.Previous().Height();
    strip.currentHeight = slots_.Current().Height();
    strip.nextHeight = slots_.Next().Height();
    strip.nextEmpty = slots_.Next().IsEmpty();
    strip.clientHeight = host_.ClientSize().height();
    strip.loop = loopInFolder_;

    const ScrollResult result = scroll_.ScrollBy(d, strip);
    using Action = ScrollResult::Action;
    switch (result.action) {
    // Here the step goes out as a key action, and the index and slots are not touched by this
    // method.
    case Action::NextFolder: DispatchKey(KeyFor(KeyAction::NextFolder)); return;
    case Action::PreviousImage: DispatchKey(KeyFor(KeyAction::PreviousImage)); return;
    case Action::LoopToLast:
    case Action::LoopToFirst:
        // After a jump to the other end of the folder the slots hold the wrong neighbours, so they
        // are dropped.
        walk_.Images().SetCurrentIndex(result.index);
        DropSlots();
        break;
    case Action::None:
        walk_.Images().SetCurrentIndex(result.index);
        // One crossing shifts the slots by a place, which keeps the images still near; without a
        // crossing they already fit.
        if (result.crossedForward + result.crossedBack == 1) {
            if (result.crossedForward)
                slots_.MovedForward();
            else
                slots_.MovedBack();
        } else if (result.crossedForward + result.crossedBack == 2) {
            DropSlots(); // a shift of one place would leave the slots out of line
        }
        break;
    }
    host_.Repaint();
}

// With smooth scrolling on, breaks the amount into growing steps for ScrollBy. For 100 they are 2,
// 12, 36 and then 50, cut down from 90 so that the sum is exact; for 0 nothing scrolls.
void Viewer::SmoothScroll(int amount) {
    if (!input_.smoothScroll) {
        ScrollBy(amount);
        return;
    }
    // While it runs the strip scrolls continuously: the paints decode the
    // next image on the worker.
    const int keptMode = autoSliderMode_;
    autoSliderMode_ = 2;
    const int total = std::abs(amount);
    const int increment = amount >= 300 ? 40 : 5;
    int acc = 0, n = 0, moved = 0;
    while (moved < total) {
        acc += increment;
        n += 1;
        int step = moved + (acc * n) / 2;
        if (moved + step > total) step = total - moved;
        ScrollBy(amount >= 0 ? step : -step);
        moved += step;
        // Sleeps on the calling thread, so the method returns only after the last step.
        QThread::msleep(1);
    }
    autoSliderMode_ = keptMode;
}

void Viewer::ScrollUp() {
    SmoothScroll(Truncate16(TruncateToInt(input_.step)));
}

void Viewer::ScrollDown() {
    // Widened before the sign change, as negating the smallest int would overflow.
    SmoothScroll(Truncate16(-(long long)TruncateToInt(input_.step)));
}

void Viewer::PageUp() {
    // With a window height of 900 and an overlap of 100 this scrolls by 800, so 100 rows of the
    // old view stay in sight. PageDown sends the same amount negated.
    SmoothScroll(Truncate16((long long)host_.ClientSize().height() - input_.overlap));
}

void Viewer::PageDown() {
    SmoothScroll(Truncate16((long long)input_.overlap - host_.ClientSize().height()));
}
