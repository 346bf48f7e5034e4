#include "render/BufferPool.h"

#include <algorithm>

QImage BufferPool::Take(QSize size) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(kept_.begin(), kept_.end(), [size](const QImage& image) {
            return image.size() == size && image.format() == QImage::Format_RGB32;
        });
        if (it != kept_.end()) {
            QImage image = std::move(*it);
            kept_.erase(it);
            return image;
        }
    }
    return QImage(size, QImage::Format_RGB32);
}

void BufferPool::Give(QImage&& image) {
    if (image.isNull() || !image.isDetached()) return;
    std::lock_guard lock(mutex_);
    if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(image));
}

void BufferPool::Clear() {
    std::lock_guard lock(mutex_);
    kept_.clear();
}
