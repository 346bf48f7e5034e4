#include "common/NaturalOrder.h"

#include "common/AsciiFold.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

namespace {

inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Value of the digit run [begin, end) as the nearest double, as a decimal
// text-to-double conversion gives it.
double DigitRunValue(const char16_t* begin, const char16_t* end) {
    while (begin < end && *begin == u'0') ++begin;
    const auto digits = end - begin;
    if (digits <= 19) { // exact in 64 bits, so one rounding to double
        std::uint64_t v = 0;
        for (const char16_t* p = begin; p < end; ++p) v = v * 10 + std::uint64_t(*p - u'0');
        return double(v);
    }
    std::string text(begin, end); // rare: very long runs
    double v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec == std::errc::result_out_of_range) return HUGE_VAL;
    return v;
}

inline int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

int CompareNatural(const QString& a, const QString& b) {
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    const char16_t* const ea = pa + a.size();
    const char16_t* const eb = pb + b.size();

    for (;;) {
        if (pa == ea && pb == eb) return 0;
        const bool da = pa < ea && IsDigit(*pa);
        const bool db = pb < eb && IsDigit(*pb);
        if (da && db) {
            const char16_t* ra = pa;
            const char16_t* rb = pb;
            while (ra < ea && IsDigit(*ra)) ++ra;
            while (rb < eb && IsDigit(*rb)) ++rb;
            const double va = DigitRunValue(pa, ra);
            const double vb = DigitRunValue(pb, rb);
            if (va < vb) return -1;
            if (va > vb) return 1;
            pa = ra;
            pb = rb;
            continue;
        }
        if (da != db) {
            // A digit run against a text run or an empty run: the runs differ
            // in their first unit, or the empty one comes first.
            if (pa == ea) return -1;
            if (pb == eb) return 1;
            return Sign(int(FoldAscii(*pa)) - int(FoldAscii(*pb)));
        }
        // Two text runs (either may be empty): unit by unit, a prefix first.
        for (;;) {
            const bool endA = pa == ea || IsDigit(*pa);
            const bool endB = pb == eb || IsDigit(*pb);
            if (endA || endB) {
                if (endA && !endB) return -1;
                if (endB && !endA) return 1;
                break; // equal runs
            }
            const char16_t ca = FoldAscii(*pa);
            const char16_t cb = FoldAscii(*pb);
            if (ca != cb) return ca < cb ? -1 : 1;
            ++pa;
            ++pb;
        }
    }
}

bool CSortStringArray::ExchangeIfGreater(int index) {
    // Out of range is refused in every build, not only where asserts run.
    if (index < 0 || index + 1 >= size() || m_originIndex.size() != size()) return false;
    if (CompareNatural(at(index), at(index + 1)) <= 0) return false;
    swapItemsAt(index, index + 1);
    m_originIndex.swapItemsAt(index, index + 1);
    return true;
}

// Appends a key whose plain byte order is the natural order of the text, so
// that a sort compares each pair with one memcmp instead of parsing runs.
// Symbols are 16-bit big-endian: 0 ends a text run (below every unit, so a
// shorter run sorts first); a text unit below '0' is itself + 1; a digit run
// is 0x31 followed by the eight bytes of its value, which order like the
// value for non-negative doubles; a text unit above '9' is itself - 8 (text
// runs hold no digits, so these stay apart). The key ends where the text ends.
void AppendNaturalKey(std::string& key, const QString& text) {
    auto put = [&key](std::uint32_t symbol) {
        key.push_back(char(symbol >> 8));
        key.push_back(char(symbol));
    };
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (IsDigit(*p)) {
            const char16_t* runEnd = p;
            while (runEnd < end && IsDigit(*runEnd)) ++runEnd;
            std::uint64_t bits = 0;
            const double value = DigitRunValue(p, runEnd);
            std::memcpy(&bits, &value, sizeof bits);
            put(0x31);
            for (int shift = 56; shift >= 0; shift -= 8) key.push_back(char(bits >> shift));
            p = runEnd;
        } else {
            for (; p < end && !IsDigit(*p); ++p) {
                const std::uint32_t c = FoldAscii(*p);
                put(c < u'0' ? c + 1 : c - 8);
            }
            put(0);
        }
    }
}



void CSortStringArray::SortNatural() {
    const int n = int(size());
    Q_ASSERT(m_originIndex.isEmpty()); // one array per sort
    for (int i = 0; i < n; ++i) m_originIndex.append(i);
    if (n <= 1) return;

    // Any stable sort under the natural comparison gives the same order as
    // repeated exchange passes: keys once per string, then O(n log n), ties
    // kept in input order by the index.
    struct Key {
        std::size_t offset, length;
        int index;
    };
    thread_local std::string arena; // kept: fresh large buffers cost page faults
    arena.clear();
    std::vector<Key> keys;
    keys.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const std::size_t offset = arena.size();
        AppendNaturalKey(arena, at(i));
        keys.push_back({offset, arena.size() - offset, i});
    }
    const char* base = arena.data();
    std::sort(keys.begin(), keys.end(), [base](const Key& x, const Key& y) {
        const int c = std::string_view(base + x.offset, x.length)
                          .compare(std::string_view(base + y.offset, y.length));
        return c != 0 ? c < 0 : x.index < y.index;
    });

    QStringList sorted;
    sorted.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int from = keys[std::size_t(i)].index;
        sorted.append(std::move((*this)[from]));
        m_originIndex[i] = from;
    }
    QStringList::operator=(std::move(sorted));
}

void SortPathList(QStringList& paths) {
    CSortStringArray array;
    array.QStringList::operator=(std::move(paths));
    array.SortNatural();
    paths = std::move(static_cast<QStringList&>(array));
}

void SortEntriesByName(std::vector<FolderEntry>& entries) {
    CSortStringArray array;
    array.reserve(qsizetype(entries.size()));
    for (const FolderEntry& e : entries) array.append(e.name);
    array.SortNatural();
    std::vector<FolderEntry> copy = std::move(entries);
    entries.clear();
    entries.reserve(copy.size());
    for (int origin : array.m_originIndex) entries.push_back(std::move(copy[std::size_t(origin)]));
}
