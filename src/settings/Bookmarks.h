#pragma once

#include <QList>
#include <QString>

// One row of bookmark.ini: the texts as stored.
struct Bookmark {
    QString name, path, offsetText;
};

inline const char* const kBookmarkSection = "bookmark";

// Rows read at most: a file of a few bytes ("[bookmark999999999]") never
// makes a list of millions of empty rows.
inline constexpr int kMaxBookmarks = 10000;

// The bookmarks of bookmark.ini in their numbered order; none when the file
// is missing or cannot be read. The stored count is believed only up to the
// highest numbered section the file holds, and kMaxBookmarks; without a
// count, the sections up to the highest numbered one are listed.
QList<Bookmark> ReadBookmarks();
// The same from a document already read.
class IniFile;
QList<Bookmark> BookmarksIn(const IniFile& ini);

// How a change of bookmark.ini went. Done: stored. Otherwise the file is as
// it was: it cannot be read, or written (NotStored), a text holds a line
// break (LineBreak), the file holds something else than bookmarks
// (NotBookmarks), the row is no longer the one shown (Changed), or the file
// holds as many bookmarks as are read (Full).
enum class BookmarkOutcome { Done, FileUnreadable, NotStored, LineBreak, NotBookmarks, Changed, Full };
// Appends a bookmark as number count + 1, keeping everything else of the
// file.
BookmarkOutcome AddBookmark(const QString& name, const QString& path, int offset);

// Removes bookmark row (0-based), when the file still holds shown there, and
// renumbers the ones after it.
BookmarkOutcome DeleteBookmark(int row, const Bookmark& shown);

// The name proposed for the image at path, position index in its folder:
// the two folders above it and the position, "Series Vol 01  5".
QString DefaultBookmarkName(const QString& path, int index);

// A number read as C's atoi reads it: blanks, a sign, digits; 0 without.
int LeadingInteger(const QString& text);
