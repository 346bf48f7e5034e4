#pragma once

#include <QString>
#include <QStringList>

// Entries found undecodable: count entries from position on, as the list
// stood after the drops reported before them.
struct DroppedEntries {
    int position = 0;
    int count = 0;
};

// The image files of the current folder in natural order and the position of
// the current one. Readers go through the bounds-checked accessors, so an
// index outside the list reads nothing.
class ImageList {
public:
    const QStringList& Paths() const { return imagePaths_; }
    int Count() const { return int(imagePaths_.size()); }
    bool IsEmpty() const { return imagePaths_.isEmpty(); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    bool HasCurrent() const { return Has(currentIndex_); }
    // The entry at index, or an empty text outside the list.
    QString PathAt(int index) const { return Has(index) ? imagePaths_.at(index) : QString(); }
    QString CurrentPath() const { return PathAt(currentIndex_); }
    int CurrentIndex() const { return currentIndex_; }
    int LastIndex() const { return Count() - 1; }
    // A path inside the current folder: where folder steps start from.
    const QString& AnchorPath() const { return anchorPath_; }

    void SetPaths(QStringList paths) { imagePaths_ = std::move(paths); }
    void Clear() { imagePaths_.clear(); }
    void SetCurrentIndex(int index) { currentIndex_ = index; }
    void SetAnchorPath(const QString& path) { anchorPath_ = path; }
    // Drops count entries from position on (files that did not decode); the
    // entries behind them move up.
    void RemoveAt(int position, int count = 1);
    void RemoveAt(const DroppedEntries& dropped) { RemoveAt(dropped.position, dropped.count); }

private:
    QStringList imagePaths_;
    int currentIndex_ = 0;
    QString anchorPath_;
};

inline void ImageList::RemoveAt(int position, int count) {
    if (position < 0 || count <= 0 || position >= Count()) return;
    imagePaths_.remove(position, qMin(count, Count() - position));
}
