/*
 * Tells three picture formats apart by their leading bytes and passes each decode to a function
 * table held by a separately loaded module. Sniffing does not need the module; the three decode
 * wrappers share one cached table pointer.
 */
#include "render/ModernDecode.h"

#include "common/Modules.h"

#include <QtGlobal>

ModernFormat SniffModernFormat(const QByteArray& head) {
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return ModernFormat::Webp;
    // ISO media: a "ftyp" box whose brands name AVIF.
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        // Major brand, minor version and up to six compatible brands, 4 bytes each; a 20-byte head
        // leaves 12 to search.
        const QByteArray brands = head.mid(8, qMin<qsizetype>(head.size() - 8, 32));
        if (brands.contains("avif") || brands.contains("avis")) return ModernFormat::Avif;
    }
    // JPEG XL: a bare codestream, or its container.
    if (head.startsWith(QByteArray("\xff\x0a", 2))) return ModernFormat::Jxl;
    // The explicit length keeps the leading zero bytes, at which a plain literal would end.
    if (head.startsWith(QByteArray("\0\0\0\x0cJXL \r\n\x87\n", 12))) return ModernFormat::Jxl;
    return ModernFormat::None;
}

namespace {

const FolvaneFormatDecoders* Decoders() {
    // Set once even when threads race here; a null result is kept too, so a failed lookup is not
    // retried.
    static const FolvaneFormatDecoders* const decoders = [] {
        using Table = const FolvaneFormatDecoders* (*)();
        const auto table = reinterpret_cast<Table>(LoadModuleSymbol("folvane_formats", kFormatsSymbol));
        if (!table) qWarning("folvane: the more-formats module is missing: WebP, AVIF and JPEG XL pages are not shown");
        return table ? table() : nullptr;
    }();
    return decoders;
}

} // namespace

bool DecodeWebp(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    const FolvaneFormatDecoders* d = Decoders();
    // Without a table this returns false before accept is called.
    return d && d->webp(data, accept, notes);
}

bool DecodeAvif(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    const FolvaneFormatDecoders* d = Decoders();
    return d && d->avif(data, accept, notes);
}

bool DecodeJxl(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    const FolvaneFormatDecoders* d = Decoders();
    return d && d->jxl(data, accept, notes);
}
