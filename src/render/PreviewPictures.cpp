/*
 * Entries go from wanted to made in one short queue, under one mutex. Want adds an entry and tells
 * its caller to make the picture, and Made fills the entry in. Find then hands the picture out for
 * as long as the entry stays.
 */
#include "render/PreviewPictures.h"

#include <algorithm>

// The caller holds mutex_; the pointer is good only until entries_ next changes.
PreviewPictures::Entry* PreviewPictures::EntryFor(const QString& path) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&path](const Entry& entry) { return entry.path == path; });
    return found == entries_.end() ? nullptr : &*found;
}

QImage PreviewPictures::Find(const QString& path) const {
    const std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&path](const Entry& entry) { return entry.path == path; });
    return found == entries_.end() ? QImage() : found->picture;
}

bool PreviewPictures::Want(const QString& path, bool shown) {
    const std::lock_guard lock(mutex_);
    if (Entry* entry = EntryFor(path)) {
        // A ring once asked for stays, even when a later call has shown false.
        entry->ring = entry->ring || (shown && !entry->made);
        return false;
    }
    entries_.push_back({path, {}, false, shown});
    // The oldest go first; one on its way is let go too, its picture then
    // dropped as it arrives.
    while (entries_.size() > kKept) entries_.pop_front();
    return true;
}

bool PreviewPictures::Wanted(const QString& path) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&path](const Entry& entry) { return entry.path == path && !entry.made; });
}

bool PreviewPictures::Made(const QString& path, QImage picture) {
    const std::lock_guard lock(mutex_);
    Entry* entry = EntryFor(path);
    if (!entry || entry->made) return false;
    // A null picture counts as made too, so Want does not ask again while the entry stays.
    entry->made = true;
    entry->picture = std::move(picture);
    return entry->ring && !entry->picture.isNull();
}

int PreviewPictures::Count() const {
    const std::lock_guard lock(mutex_);
    return int(entries_.size());
}
