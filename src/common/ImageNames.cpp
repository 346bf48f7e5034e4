/*
 * Decides from a name alone whether it means an image: the six built-in extensions count at once,
 * the added ones only while a process-wide flag is on.
 */
#include "common/ImageNames.h"

#include <atomic>

namespace {
std::atomic<bool> moreFormats{false};
} // namespace

void SetMoreFormats(bool on) {
    // Relaxed order is enough, as the flag publishes no other data.
    moreFormats.store(on, std::memory_order_relaxed);
}

bool MoreFormats() {
    return moreFormats.load(std::memory_order_relaxed);
}

bool IsImageName(const QString& text) {
    QString lower = text;
    for (QChar& c : lower) c = QChar(FoldAscii(c.unicode()));
    for (const char16_t* ext : kImageExtensions) {
        const QString dotted = QLatin1Char('.') + QString::fromUtf16(ext);
        // Found anywhere past index 0: "a.jpg/b" passes, a bare ".jpg" does not.
        if (lower.indexOf(dotted) >= 1) return true;
    }
    if (!MoreFormats()) return false;
    for (const char16_t* ext : kMoreImageExtensions) {
        const QString dotted = QLatin1Char('.') + QString::fromUtf16(ext);
        // The added ones must end the text, with something before the dot.
        if (lower.size() > dotted.size() && lower.endsWith(dotted)) return true;
    }
    return false;
}

QString MoreFormatName(const QString& fileName) {
    const QString ext = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (ext == QLatin1String("webp")) return QStringLiteral("WebP");
    if (ext == QLatin1String("avif")) return QStringLiteral("AVIF");
    if (ext == QLatin1String("jxl")) return QStringLiteral("JPEG XL");
    if (ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") || ext == QLatin1String("jfif"))
        return QStringLiteral("JPEG");
    // "jpg" lands here too, being no added extension.
    return {};
}

bool HasImageExtension(const QString& fileName) {
    // Two arguments select the template, so this does not call itself.
    return HasImageExtension(reinterpret_cast<const char16_t*>(fileName.utf16()),
                             std::size_t(fileName.size()));
}
