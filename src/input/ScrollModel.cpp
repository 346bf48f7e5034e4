#include "input/ScrollModel.h"

#include <algorithm>
#include <limits>

int ScrollModel::Clamp(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

ScrollResult ScrollModel::ScrollBy(int d, const StripView& s) {
    using Action = ScrollResult::Action;
    ScrollResult result;
    const int old = offset_;
    // 64-bit sums: an offset from a hand-edited file may stand at the limits.
    std::int64_t off = std::int64_t(offset_) + d;
    const std::int64_t H = s.clientHeight;
    int index = s.index;

    if (index == 0 && d > 0 && off > 0) off = 0; // the first image's top stays at the top
    offset_ = Clamp(off);
    if (endReached_) {
        endReached_ = false;
        result.action = Action::NextFolder;
        result.index = index;
        return result;
    }
    if (topReached_) {
        topReached_ = false;
        result.action = Action::PreviousImage;
        result.index = index;
        return result;
    }
    auto atEnd = [&](std::int64_t bottomAligned) {
        if (s.loop) {
            endReached_ = false;
            off = 0;
            index = 0;
            result.action = Action::LoopToFirst;
        } else {
            off = bottomAligned;
            endReached_ = true;
        }
    };
    if (d > 0 && index == 0 && offset_ == old) {
        if (s.loop) {
            topReached_ = false;
            off = kBottomAlign;
            index = s.count - 1;
            result.action = Action::LoopToLast;
        } else {
            topReached_ = true;
        }
    }
    const std::int64_t hc = s.currentHeight, hn = s.nextHeight, hp = s.previousHeight;
    if (s.nextEmpty && d < 0 && index == s.count - 1 && hc + off < H) atEnd(H - hc);
    if (s.count >= 2 && index >= s.count - 2 && !s.nextEmpty && d < 0 && hc + hn + off < H)
        atEnd(H - hc - hn);

    // Crossings: at most two, each with the heights taken at the start, so
    // that the index names the page at the top of the window, also when a
    // page's edge lands exactly on it. A wrap of loop mode lands where it
    // says: those heights are the old ends'.
    const bool wrapped =
        result.action == Action::LoopToFirst || result.action == Action::LoopToLast;
    if (!wrapped && d < 0) {
        for (int n = 0; n < 2 && index + 1 < s.count &&
                        (off < -hc || (hc > 0 && off == -hc) || off + hc + hn < H);
             ++n) {
            off += hc;
            ++index;
            ++result.crossedForward;
        }
    } else if (!wrapped && d > 0) {
        for (int n = 0; n < 2 && index > 0 && (off > H || off - hp > 0 || (hp > 0 && off == hp));
             ++n) {
            --index;
            off -= hp;
            ++result.crossedBack;
        }
    }
    offset_ = Clamp(off);
    result.index = index;
    return result;
}
