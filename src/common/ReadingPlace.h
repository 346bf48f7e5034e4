#pragma once

#include <QString>

// Where the reader left a book: the page and the offset on it. The store
// below the app keeps it; the widgets list it in the history menu.
struct ReadingPlace {
    QString book;        // an archive, or the folder that holds the pages
    QString page;        // the page read
    int offset = 0;      // in window units, as the resume position
    int pageNumber = 0;  // 1-based, among pages, for the history
    int pages = 0;
    qint64 readAt = 0;   // seconds since the epoch
};
