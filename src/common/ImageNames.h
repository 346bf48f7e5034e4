#pragma once

#include "common/AsciiFold.h"

#include <QString>

#include <cstddef>

// The extensions that make a file an image, ASCII case aside.
inline constexpr const char16_t* kImageExtensions[] = {u"jpg", u"bmp", u"png",
                                                       u"gif", u"tif", u"ico"};

// The formats read only when the reader asks for them (More Formats).
inline constexpr const char16_t* kMoreImageExtensions[] = {u"jpeg", u"jpe", u"jfif",
                                                           u"webp", u"avif", u"jxl"};
// Whether those are images too; off until set. Safe on any thread.
void SetMoreFormats(bool on);
bool MoreFormats();

// True when the ASCII-lower-cased text holds one of the six image extensions
// (with its dot) after its first character, or, with More Formats on, ends
// with one of the others.
bool IsImageName(const QString& text);

// True when the text after the last "." of a file name begins with one of the
// six image extensions, or, with More Formats on, is one of the others.
// Works on UTF-16 units and on raw file-name bytes.
template <typename Char> std::size_t ExtensionStart(const Char* name, std::size_t length) {
    std::size_t dot = length;
    while (dot > 0 && name[dot - 1] != Char('.')) --dot;
    return dot;
}

// True when the text after the last "." is one of the extensions More
// Formats adds, whether it is on or not.
template <typename Char> bool HasMoreImageExtension(const Char* name, std::size_t length) {
    const std::size_t dot = ExtensionStart(name, length);
    if (dot == 0) return false;
    for (const char16_t* candidate : kMoreImageExtensions) {
        std::size_t i = 0;
        while (dot + i < length && candidate[i] != 0 && FoldAscii(char16_t(name[dot + i])) == candidate[i]) ++i;
        if (dot + i == length && candidate[i] == 0) return true;
    }
    return false;
}

template <typename Char> bool HasImageExtension(const Char* name, std::size_t length) {
    const std::size_t dot = ExtensionStart(name, length);
    if (dot == 0 || length - dot < 3) return false;
    const Char* ext = name + dot;
    for (const char16_t* candidate : kImageExtensions) {
        if (FoldAscii(char16_t(ext[0])) == candidate[0] &&
            FoldAscii(char16_t(ext[1])) == candidate[1] &&
            FoldAscii(char16_t(ext[2])) == candidate[2])
            return true;
    }
    return MoreFormats() && HasMoreImageExtension(name, length);
}
bool HasImageExtension(const QString& fileName);

// The format a file name's extension names among those More Formats adds
// ("WebP", "AVIF", "JPEG XL", "JPEG"), or empty.
QString MoreFormatName(const QString& fileName);
