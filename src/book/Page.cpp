/*
 * Pairs a path with its book and entry, or leaves it a plain page file when no entry is found.
 */
#include "book/Page.h"

#include "book/Book.h"

Page PageIn(const std::shared_ptr<const Book>& book, const QString& path) {
    if (!book) return Page(path);
    QString entry = book->EntryOf(path);
    if (entry.isEmpty()) return Page(path);
    return Page(path, book, std::move(entry));
}

Page ResolvePage(const QString& path) {
    std::optional<BookPlace> place = FindBook(path);
    if (!place || place->entry.isEmpty()) return Page(path);
    return Page(path, std::move(place->book), std::move(place->entry));
}

std::shared_ptr<const Book> Page::BookNow() const {
    return book ? book->Current() : nullptr;
}

bool IsDrawnPage(const Page& page) {
    // Held here because Current may return a newly listed book that page itself does not keep.
    const std::shared_ptr<const Book> book = page.BookNow();
    return book && book->PagesDrawn();
}
