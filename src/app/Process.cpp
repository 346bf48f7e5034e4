/*
 * Passes the end-of-run calls on to the decode workers and the archive reader, and derives the
 * window title's name for a folder.
 */
#include "app/Process.h"

#include "book/Book.h"
#include "common/Paths.h"
#include "render/ImageSlots.h"

int RunningDecodes() {
    return ImageSlots::RunningWorkers();
}

void JoinDecodeWorkers() {
    ImageSlots::JoinWorkers();
}

void EndDecodeWaits() {
    ImageSlots::EndWaits();
    EndArchiveReads(); // a solid book being unpacked would hold the end
}

QString DocumentName(const QString& folder) {
    QString name = folder;
    while (name.size() > 1 && name.endsWith(PathSeparator())) name.chop(1);
    // A book itself has an empty entry and falls through to its plain file name.
    if (const std::optional<BookPlace> place = FindBook(name); place && !place->entry.isEmpty()) {
        const QString& book = place->book->Path();
        return book.mid(book.lastIndexOf(PathSeparator()) + 1) + QLatin1Char('/') + place->entry;
    }
    // Without a separator lastIndexOf gives -1, so the whole name is kept.
    return name.mid(name.lastIndexOf(PathSeparator()) + 1);
}
