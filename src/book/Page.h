#pragma once

#include <QString>

#include <memory>

class Book;

// One page as a listing hands it out: its full path, and the book it is in
// with its entry there, resolved once, when its folder or book was listed.
// What reads, shows or acts on a page asks it, never the path again.
struct Page {
    Page() = default;
    // A page file, in no book.
    explicit Page(QString file) : path(std::move(file)) {}
    Page(QString full, std::shared_ptr<const Book> in, QString inner)
        : path(std::move(full)), book(std::move(in)), entry(std::move(inner)) {}

    // The book as its file is now (Book::Current): null for a page file,
    // and for a page whose book file is gone, which then reads as the path
    // it is, as it did before its book was known.
    std::shared_ptr<const Book> BookNow() const;

    QString path;
    std::shared_ptr<const Book> book; // as listed; null for a page file
    QString entry;                    // "/"-separated; empty for a page file
};

// The page at path of a listing of book's pages (null: a folder's files):
// its entry is the rest of path past the book's own, without a lookup.
Page PageIn(const std::shared_ptr<const Book>& book, const QString& path);
// The page a path from outside names (a command line, a tool), its book
// looked up once.
Page ResolvePage(const QString& path);
// Whether the page is drawn rather than decoded (a PDF's), which takes as
// long as its strokes do, whatever its size says.
bool IsDrawnPage(const Page& page);
