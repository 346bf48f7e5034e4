#include "book/TiffDirectory.h"

#include <QIODevice>

#include <algorithm>
#include <unordered_set>

namespace {

// The two layouts of a directory: its entry count, its entries and the
// offset of the next one are 2, 12 and 4 bytes in a classic TIFF, 8, 20
// and 8 in a big one.
struct Layout {
    int countBytes, entryBytes, offsetBytes, firstOffsetAt;
};
constexpr Layout kClassic{2, 12, 4, 4};
constexpr Layout kBig{8, 20, 8, 8};

// Tags that say a directory is no page of its own.
constexpr quint16 kNewSubfileType = 254; // bit 0: a reduced copy, bit 2: a mask
constexpr quint16 kSubfileType = 255;    // 2: a reduced copy, in the older form
constexpr quint32 kReducedOrMask = 0x1 | 0x4;

// The subfile tags come first, as tags are stored in ascending order: a
// directory's first few entries say whether it is a page.
constexpr int kEntriesLooked = 8;

class Reader {
public:
    Reader(QIODevice& file, bool little) : file_(file), little_(little) {}

    // The unsigned number of bytes bytes at offset; false past the end.
    bool Number(qint64 offset, int bytes, quint64& value) {
        char raw[8];
        if (!file_.seek(offset) || file_.read(raw, bytes) != bytes) return false;
        value = Decode(raw, bytes);
        return true;
    }

    quint64 Decode(const char* raw, int bytes) const {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint64 byte = static_cast<unsigned char>(raw[little_ ? i : bytes - 1 - i]);
            value |= byte << (8 * i);
        }
        return value;
    }

    QByteArray Bytes(qint64 offset, qint64 count) {
        if (!file_.seek(offset)) return {};
        return file_.read(count);
    }

private:
    QIODevice& file_;
    bool little_;
};

// Whether the directory whose first entries are entries (count of them) is
// a page: not a reduced copy of another image, nor a mask.
bool IsPage(const Reader& reader, const Layout& layout, const QByteArray& entries, int count) {
    for (int i = 0; i < count; ++i) {
        const char* entry = entries.constData() + qsizetype(i) * layout.entryBytes;
        const quint64 tag = reader.Decode(entry, 2);
        const quint64 type = reader.Decode(entry + 2, 2);
        // The value sits in the entry's last field, left-aligned.
        const char* value = entry + 4 + layout.offsetBytes;
        const quint64 number = type == 3 ? reader.Decode(value, 2) : reader.Decode(value, 4);
        if (tag == kNewSubfileType && (number & kReducedOrMask)) return false;
        if (tag == kSubfileType && number == 2) return false;
        if (tag > kSubfileType) break;
    }
    return true;
}

} // namespace

bool LooksLikeTiff(const QByteArray& head) {
    return head.startsWith(QByteArrayLiteral("II*\0")) ||
           head.startsWith(QByteArrayLiteral("MM\0*")) ||
           head.startsWith(QByteArrayLiteral("II+\0")) ||
           head.startsWith(QByteArrayLiteral("MM\0+"));
}

TiffChain ReadTiffChain(QIODevice& file, int maxPages) {
    TiffChain chain;
    const QByteArray head = file.peek(8);
    if (!LooksLikeTiff(head)) return chain;
    const bool little = head.at(0) == 'I';
    const Layout& layout = head.at(2) == '+' || head.at(3) == '+' ? kBig : kClassic;
    Reader reader(file, little);
    const qint64 size = file.size();
    quint64 offset = 0;
    if (!reader.Number(layout.firstOffsetAt, layout.offsetBytes, offset)) chain.damaged = true;
    std::unordered_set<quint64> seen;
    for (int directory = 0; !chain.damaged && offset != 0 && directory < kMaxTiffDirectories;
         ++directory) {
        // A directory reached again is a loop; one past the end, or whose
        // entries would run past it, is damage: the walk ends at either,
        // whatever count a directory claims.
        quint64 count = 0;
        if (!seen.insert(offset).second || offset >= quint64(size) ||
            !reader.Number(qint64(offset), layout.countBytes, count) || count == 0 ||
            count > quint64(size) / quint64(layout.entryBytes)) {
            chain.damaged = true;
            break;
        }
        const quint64 next =
            offset + quint64(layout.countBytes) + count * quint64(layout.entryBytes);
        const int looked = int(std::min<quint64>(count, kEntriesLooked));
        const QByteArray entries =
            reader.Bytes(qint64(offset) + layout.countBytes, qint64(looked) * layout.entryBytes);
        quint64 following = 0;
        if (entries.size() != qsizetype(looked) * layout.entryBytes ||
            !reader.Number(qint64(next), layout.offsetBytes, following)) {
            chain.damaged = true;
            break;
        }
        if (IsPage(reader, layout, entries, looked)) {
            chain.pages.push_back(directory);
            if (int(chain.pages.size()) >= maxPages) break;
        }
        offset = following;
    }
    file.seek(0);
    return chain;
}
