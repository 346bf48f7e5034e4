#pragma once

#include <QList>
#include <QString>

// One row of bookmark.ini: the texts as stored.
struct Bookmark {
    QString name, path, offsetText;
};

inline const char* const kBookmarkSection = "bookmark";

// The bookmarks of bookmark.ini in their numbered order; none when the file
// is missing or cannot be read.
QList<Bookmark> ReadBookmarks();

enum class AddOutcome { Added, FileUnreadable };
// Appends a bookmark as number count + 1, keeping everything else of the
// file. An existing file that cannot be read is never replaced: the add is
// refused.
AddOutcome AddBookmark(const QString& name, const QString& path, int offset);

// Removes bookmark row (0-based) and renumbers the ones after it. A file
// that cannot be read is left as it is.
void DeleteBookmark(int row);

// The name proposed for the image at path, position index in its folder:
// the two folders above it and the position, "Series Vol 01  5".
QString DefaultBookmarkName(const QString& path, int index);

// A number read as C's atoi reads it: blanks, a sign, digits; 0 without.
int LeadingInteger(const QString& text);
