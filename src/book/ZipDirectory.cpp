#include "book/ZipDirectory.h"

#include <libdeflate.h>

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Little-endian fields of a zip structure.
quint32 U16(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8;
}
quint32 U32(const uchar* p) {
    return U16(p) | U16(p + 2) << 16;
}
quint64 U64(const uchar* p) {
    return quint64(U32(p)) | quint64(U32(p + 4)) << 32;
}

// An MS-DOS date and time (local time, two-second steps) in seconds since
// the epoch; -1 when it names no day.
qint64 DosTime(quint32 date, quint32 time) {
    const QDate day(1980 + int(date >> 9), int((date >> 5) & 15), int(date & 31));
    const QTime at(int(time >> 11), int((time >> 5) & 63), int(time & 31) * 2);
    if (!day.isValid() || !at.isValid()) return -1;
    return QDateTime(day, at).toSecsSinceEpoch();
}

// Deflate gives at most 1032 bytes for one.
constexpr qint64 kMaxDeflateRatio = 1032;

// Entries that cannot be what they claim are refused before anything is
// read: data inside or past the directory, a size deflate cannot reach
// from the bytes given, and every entry after the first that shares its
// data with another (the overlapping entries of a bomb: each read would
// inflate the same bytes again).
void RefuseWhatLies(std::vector<RawEntry>& raw, qint64 directoryAt) {
    std::vector<std::pair<qint64, std::size_t>> starts;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        BookEntry& where = raw[i].where;
        if (!raw[i].regular) continue;
        if (where.localHeader >= directoryAt ||
            (where.method == 8 && where.size > where.packed * kMaxDeflateRatio + 1024) ||
            (where.method == 0 && where.size != where.packed))
            raw[i].refused = true;
        starts.push_back({where.localHeader, i});
    }
    // In stored order among equal starts: the first keeps the bytes.
    std::sort(starts.begin(), starts.end());
    for (std::size_t k = 1; k < starts.size(); ++k)
        if (starts[k].first == starts[k - 1].first) raw[starts[k].second].refused = true;
}

} // namespace

bool LooksLikeZip(const QString& path, QFile& file) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("cbz") && suffix != QLatin1String("zip")) {
        // A zip under another name is still read as one.
        return file.peek(4) == QByteArray("PK\x03\x04", 4);
    }
    return true;
}

bool ListZipDirectory(QFile& file, BookIndex& index) {
    const qint64 fileSize = file.size();
    // The end record is in the last 64 KiB and 22 bytes (its comment).
    const qint64 tail = qMin<qint64>(fileSize, 65535 + 22);
    if (tail < 22 || !file.seek(fileSize - tail)) return false;
    const QByteArray end = file.read(tail);
    if (end.size() != tail) return false;
    const auto* e = reinterpret_cast<const uchar*>(end.constData());
    qsizetype at = end.size() - 22;
    while (at >= 0 && U32(e + at) != 0x06054b50) --at;
    if (at < 0) return false;
    const qint64 endAt = fileSize - tail + at;
    quint64 count = U16(e + at + 10);
    quint64 cdSize = U32(e + at + 12);
    quint64 cdOffset = U32(e + at + 16);
    if (cdOffset == 0xffffffffu || cdSize == 0xffffffffu || count == 0xffff) {
        // Zip64: the locator just before the end record names the real one.
        if (endAt < 20 || !file.seek(endAt - 20)) return false;
        const QByteArray locator = file.read(20);
        const auto* l = reinterpret_cast<const uchar*>(locator.constData());
        if (locator.size() != 20 || U32(l) != 0x07064b50) return false;
        if (!file.seek(qint64(U64(l + 8)))) return false;
        const QByteArray record = file.read(56);
        const auto* r = reinterpret_cast<const uchar*>(record.constData());
        if (record.size() != 56 || U32(r) != 0x06064b50) return false;
        count = U64(r + 32);
        cdSize = U64(r + 40);
        cdOffset = U64(r + 48);
    }
    if (cdSize > quint64(kMaxCentralDirectory) || cdOffset + cdSize > quint64(endAt)) return false;
    // Bytes before the archive proper (a self-extractor) move every offset.
    const qint64 shift = endAt - qint64(cdOffset + cdSize);
    if (shift < 0 || !file.seek(qint64(cdOffset) + shift)) return false;
    const QByteArray cd = file.read(qint64(cdSize));
    if (cd.size() != qsizetype(cdSize)) return false;
    const auto* c = reinterpret_cast<const uchar*>(cd.constData());
    std::vector<RawEntry> raw;
    raw.reserve(std::min<quint64>(count, cdSize / 46));
    qsizetype p = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (p + 46 > cd.size() || U32(c + p) != 0x02014b50) {
            index.listing.damaged = true; // what came before stands
            break;
        }
        const quint32 madeBy = U16(c + p + 4) >> 8;
        const quint32 flags = U16(c + p + 8);
        const quint32 nameLength = U16(c + p + 28), extraLength = U16(c + p + 30),
                      commentLength = U16(c + p + 32);
        const quint32 mode = U32(c + p + 38) >> 16;
        if (p + 46 + qsizetype(nameLength + extraLength + commentLength) > cd.size()) {
            index.listing.damaged = true;
            break;
        }
        RawEntry entry;
        entry.name = QByteArray(cd.constData() + p + 46, nameLength);
        entry.utf8 = flags & 0x800;
        entry.encrypted = flags & 1;
        // Unix-made entries say what they are; a link or a folder is no page.
        const bool unixMade = madeBy == 3 || madeBy == 19;
        entry.regular = !entry.name.endsWith('/') && !entry.name.endsWith('\\') &&
                        !(unixMade && (mode & 0170000) != 0 && (mode & 0170000) != 0100000);
        entry.where.order = int(i);
        entry.where.method = int(U16(c + p + 10));
        entry.where.crc = U32(c + p + 16);
        entry.where.modified = DosTime(U16(c + p + 14), U16(c + p + 12));
        quint64 packed = U32(c + p + 20), size = U32(c + p + 24), local = U32(c + p + 42);
        // Zip64 sizes and offset, each present only where its field is full.
        const uchar* x = c + p + 46 + nameLength;
        for (const uchar* xe = x + extraLength; x + 4 <= xe;) {
            const quint32 id = U16(x), length = U16(x + 2);
            if (x + 4 + length > xe) break;
            if (id == 0x5455 && length >= 5 && (x[4] & 1)) // the exact time, in UTC
                entry.where.modified = qint64(qint32(U32(x + 5)));
            if (id == 1) {
                const uchar* v = x + 4;
                const uchar* ve = v + length;
                for (quint64* field : {&size, &packed, &local}) {
                    if (*field != 0xffffffffu) continue;
                    if (v + 8 > ve) break;
                    *field = U64(v);
                    v += 8;
                }
            }
            x += 4 + length;
        }
        entry.where.packed = qint64(qMin<quint64>(packed, quint64(fileSize)));
        entry.where.size = qint64(qMin<quint64>(size, quint64(1) << 62));
        entry.where.localHeader = local < quint64(fileSize) ? qint64(local) + shift : -1;
        if (entry.where.localHeader < 0) entry.regular = false;
        raw.push_back(std::move(entry));
        p += 46 + qsizetype(nameLength + extraLength + commentLength);
    }
    if (raw.empty() && index.listing.damaged) return false;
    RefuseWhatLies(raw, qint64(cdOffset) + shift);
    KeepPages(raw, index);
    return true;
}

std::optional<QByteArray> ReadZipEntry(const QString& path, const BookEntry& where, qint64 maxBytes) {
    if (where.size > maxBytes) return std::nullopt; // declared too large: not inflated at all
    QFile file;
    if (!OpenByBytes(path, file)) return std::nullopt;
    if (!file.seek(where.localHeader)) return std::nullopt;
    const QByteArray header = file.read(30);
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    if (header.size() != 30 || U32(h) != 0x04034b50) return std::nullopt;
    const qint64 dataAt = where.localHeader + 30 + U16(h + 26) + U16(h + 28);
    if (where.packed > file.size() - dataAt || !file.seek(dataAt)) return std::nullopt;
    // A page whose bytes are not those stored (bit rot, a cut copy) is
    // refused like a damaged one.
    const auto checked = [&where](QByteArray bytes) -> std::optional<QByteArray> {
        if (libdeflate_crc32(0, bytes.constData(), std::size_t(bytes.size())) != where.crc)
            return std::nullopt;
        return bytes;
    };
    if (where.method == 0) {
        if (where.packed > maxBytes) return std::nullopt;
        QByteArray bytes = file.read(where.packed);
        if (bytes.size() != where.packed) return std::nullopt;
        return checked(std::move(bytes));
    }
    // Deflated: read whole, then inflated in one call into exactly the
    // declared size; a stream that would give more (a header that
    // understates a bomb) fails, and nothing past the cap is ever allocated.
    if (where.packed > maxBytes) return std::nullopt;
    const QByteArray packed = file.read(where.packed);
    if (packed.size() != where.packed) return std::nullopt;
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return std::nullopt;
    QByteArray out(qsizetype(where.size), Qt::Uninitialized);
    std::size_t produced = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.constData(), std::size_t(packed.size()),
                                      out.data(), std::size_t(out.size()), &produced) != LIBDEFLATE_SUCCESS ||
        qint64(produced) != where.size)
        return std::nullopt;
    return checked(std::move(out));
}

