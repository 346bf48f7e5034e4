/*
 * Keeps the strip's offset in device pixels and converts it where window units come in or go out.
 * What depends on a page's height waits for Place, which settles it in a fixed order: kept share,
 * bottom alignment, stored offset.
 */
#include "input/StripModel.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

int StripModel::ToDevice(double units) const {
    return TruncateToInt(units * ratio_);
}

int StripModel::LogicalOffset() const {
    return ScrollModel::Clamp(std::llround(scroll_.Offset() / ratio_));
}

void StripModel::SetOffset(int offset) {
    scroll_.SetOffset(offset);
    storedUnchecked_ = false;
}

void StripModel::SetStoredOffset(int units) {
    scroll_.SetOffset(ScrollModel::Clamp(std::llround(units * ratio_)));
    storedUnchecked_ = true;
}

ScrollResult StripModel::ScrollBy(int d, const StripView& strip) {
    storedUnchecked_ = false;
    return scroll_.ScrollBy(d, strip);
}

bool StripModel::SetRatio(double ratio, bool pageShown) {
    if (!std::isfinite(ratio) || ratio <= 0 || ratio == ratio_) return false;
    const double change = ratio / ratio_;
    ratio_ = ratio;
    // Pan adds, so the rescaled value goes in as a difference: a pan of 30 from ratio 1 to 2 adds
    // 30.
    scroll_.Pan(ScrollModel::Clamp(std::llround(scroll_.PanX() * change)) - scroll_.PanX());
    // The bottom-align request is a marker, not a distance, so it must not be scaled.
    if (!pageShown && !scroll_.BottomAlignRequested())
        scroll_.SetOffset(ScrollModel::Clamp(std::llround(scroll_.Offset() * change)));
    return true;
}

void StripModel::KeepPlace(const QString& path, int pageHeight) {
    if (!kept_ && pageHeight > 0 && !scroll_.BottomAlignRequested())
        kept_ = KeptPlace{path, scroll_.Offset(), double(scroll_.Offset()) / pageHeight};
}

void StripModel::Place(const QString& path, int pageHeight, int clientHeight) {
    // The share counts only while the offset is the one it was taken from: -500 on a page of 1000
    // becomes -800 at 1600.
    if (kept_ && kept_->path == path && kept_->offset == scroll_.Offset() && pageHeight > 0)
        scroll_.SetOffset(ScrollModel::Clamp(std::llround(kept_->share * pageHeight)));
    kept_.reset();
    scroll_.ResolveBottomAlign(clientHeight, pageHeight);
    if (!storedUnchecked_ || pageHeight <= 0) return;
    storedUnchecked_ = false;
    // At least a row of the page stays in the window.
    const int low = ScrollModel::Clamp(1 - std::int64_t(pageHeight));
    // Page 1000 in a window of 800: the range is -999 to 799. The inner max keeps the upper bound
    // from falling below low, which std::clamp requires.
    scroll_.SetOffset(std::clamp(scroll_.Offset(), low, std::max(low, clientHeight - 1)));
}
