#pragma once

#include "book/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

// What a listing found.
struct ArchiveListing {
    // The pages (entries named like images) in reading order: inner
    // folders as chapters, depth first, each folder's sub-folders before its
    // own pages, natural order among siblings. Not the stored order.
    QStringList pages;
    int encrypted = 0;     // image entries passed over: they need a password
    int unreadable = 0;    // image entries passed over: what they claim cannot be so
    bool damaged = false;  // the listing stopped at damage; the pages before it stand
    bool locked = false;   // even its names need a password: nothing can be listed
    QString error;         // why it could not be read at all, else empty
};

// Where a page is and how it is read.
struct BookEntry {
    int order = 0;           // its place in the stored order (a PDF's: its page)
    qint64 localHeader = -1; // zip read directly: where its local header is
    qint64 packed = 0;       // zip read directly: its compressed size
    qint64 size = -1;        // its declared size, -1 when not declared
    int method = -1;         // zip read directly: 0 stored, 8 deflated
    quint32 crc = 0;         // zip read directly: the CRC-32 of its bytes
    qint64 modified = -1;    // when it was last changed, in seconds since the epoch; -1 unknown
};

// A book's listing and where each page lies, made once for the contents
// its stamp names and the page-name rule in force then.
struct BookIndex {
    FileStamp stamp;
    bool moreFormats = false; // the page-name rule it was listed under
    ArchiveListing listing;
    std::unordered_map<QString, BookEntry> entries; // the pages, by entry path
    bool direct = false; // the zip's pages are read from its central directory
};

// A listing entry before it is kept: its stored name, type and place.
struct RawEntry {
    QByteArray name;
    bool utf8 = false;
    bool regular = true;
    bool encrypted = false;
    bool refused = false; // cannot be what it claims: passed over and counted
    BookEntry where;
};

// Keeps the image entries of raw in the index, in reading order: inner
// folders as chapters, depth first, sub-folders before their parent's own
// pages, natural order among siblings; duplicate names: the first stands.
void KeepPages(const std::vector<RawEntry>& raw, BookIndex& index);

// The entry name of page number (0-based) of a book of count pages whose
// pages are numbered rather than named (a PDF's, a TIFF's): "p" and the
// number, padded so that the names sort in page order ("p001" to "p300");
// and back, -1 for a name that is no page of such a book.
QString NumberedPageName(int page, int count);
int NumberedPageNumber(const QString& entry, int count);
