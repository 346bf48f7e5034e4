#include "book/BookIndex.h"

#include "book/NameGuess.h"
#include "common/ImageNames.h"
#include "common/NativeNames.h"
#include "common/NaturalOrder.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Folders another system leaves in archives (resource forks under
// "__MACOSX", "."-named caches) hold no pages, as hidden folders on disk.
bool InPassedOverFolder(const QString& path, qsizetype slash) {
    for (qsizetype from = 0; from < slash;) {
        qsizetype to = path.indexOf(QLatin1Char('/'), from);
        if (to < 0 || to > slash) to = slash;
        const QStringView part = QStringView(path).mid(from, to - from);
        const bool dots = part == QLatin1String(".") || part == QLatin1String("..");
        if ((part.startsWith(QLatin1Char('.')) && !dots) || part == QLatin1String("__MACOSX"))
            return true;
        from = to + 1;
    }
    return false;
}

} // namespace

void KeepPages(const std::vector<RawEntry>& raw, BookIndex& index) {
    NameGuess guess;
    for (const RawEntry& e : raw)
        if (!e.utf8) guess.Add(e.name);
    // Depth-first post-order as one byte key per page, compared whole: each
    // folder part (marked 1, ended by 0, below any continuation of a longer
    // name), then the name (marked 2): a deeper page sorts before its
    // parent's own pages. The book's own top-level pages (marked 0) come
    // first: a cover, then the chapters.
    struct Page {
        QString path;
        std::size_t offset = 0, length = 0;
    };
    std::vector<Page> pages;
    std::string keys;
    for (const RawEntry& e : raw) {
        if (!e.regular) continue;
        const QString path = CleanEntryPath(e.utf8 ? DecodeKeepingBytes(e.name) : guess.Decode(e.name));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString last = path.mid(slash + 1);
        if (last.isEmpty() || !HasImageExtension(last.utf16(), std::size_t(last.size()))) continue;
        if (InPassedOverFolder(path, slash)) continue;
        if (e.encrypted) {
            ++index.listing.encrypted;
            continue;
        }
        if (e.refused) {
            ++index.listing.unreadable;
            continue;
        }
        if (!index.entries.emplace(path, e.where).second) continue;
        Page page{path, keys.size(), 0};
        for (qsizetype from = 0; from < slash;) {
            qsizetype to = path.indexOf(QLatin1Char('/'), from);
            if (to < 0 || to > slash) to = slash;
            if (to > from) {
                keys.append({'\0', '\1'});
                AppendNaturalKey(keys, path.mid(from, to - from));
                keys.append({'\0', '\0'});
            }
            from = to + 1;
        }
        keys.append({'\0', slash < 0 ? '\0' : '\2'});
        AppendNaturalKey(keys, last);
        page.length = keys.size() - page.offset;
        pages.push_back(std::move(page));
    }
    const auto before = [&keys](const Page& a, const Page& b) {
        return std::string_view(keys).substr(a.offset, a.length) <
               std::string_view(keys).substr(b.offset, b.length);
    };
    std::stable_sort(pages.begin(), pages.end(), before);
    index.listing.pages.reserve(qsizetype(pages.size()));
    for (const Page& p : pages) index.listing.pages << p.path;
}

namespace {

int Digits(int count) {
    int digits = 1;
    for (int n = count; n >= 10; n /= 10) ++digits;
    return std::max(3, digits);
}

} // namespace

QString NumberedPageName(int page, int count) {
    return QLatin1Char('p') + QString::number(page + 1).rightJustified(Digits(count), QLatin1Char('0'));
}

int NumberedPageNumber(const QString& entry, int count) {
    if (entry.size() != Digits(count) + 1 || !entry.startsWith(QLatin1Char('p'))) return -1;
    bool number = false;
    const int page = entry.mid(1).toInt(&number) - 1;
    return number && page >= 0 && page < count ? page : -1;
}
