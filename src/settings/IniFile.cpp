#include "settings/IniFile.h"

#include "common/AsciiFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool IsLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QString TrimName(const QString& name) {
    qsizetype begin = 0, end = name.size();
    while (begin < end && IsBlank(name[begin])) ++begin;
    while (end > begin && IsBlank(name[end - 1])) --end;
    return (begin == 0 && end == name.size()) ? name : name.mid(begin, end - begin);
}

// Finds the first element not ordered before name.
template <typename Item, typename NameOf>
auto LowerBound(const std::vector<std::unique_ptr<Item>>& items, const QString& name,
                NameOf nameOf) {
    return std::lower_bound(items.begin(), items.end(), name,
                            [&](const std::unique_ptr<Item>& item, const QString& n) {
                                return CompareIniNames(nameOf(*item), n) < 0;
                            });
}

// Bytes that are not UTF-8 are kept as the lone surrogates U+DC80..U+DCFF
// and written back as the same bytes, so a store never loses what it could
// not read.
bool IsEscapedByte(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

void AppendUtf8(QByteArray& out, const QString& text) {
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool afterHigh = i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (IsEscapedByte(c) && !afterHigh) {
            out.append(char(c - 0xDC00));
        } else { // surrogate halves too: each unit on its own
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
}

// Decodes UTF-8; every byte of an invalid sequence becomes an escaped byte.
QString DecodeUtf8(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = p + bytes.size();
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            text.append(QChar(char16_t(b)));
            p += 1;
            continue;
        }
        if (b >= 0xC2 && b < 0xE0 && cont(1)) {
            text.append(QChar(char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F))));
            p += 2;
            continue;
        }
        if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            const bool afterHigh = !text.isEmpty() && text.back().isHighSurrogate();
            // Not overlong, and not a lone unit that would read as an escape.
            if (c >= 0x800 && (!IsEscapedByte(c) || afterHigh)) {
                text.append(QChar(c));
                p += 3;
                continue;
            }
        } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
            // Not written by this program; read as a surrogate pair.
            const char32_t c = char32_t(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                        ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            if (c >= 0x10000 && c <= 0x10FFFF) {
                text.append(QChar::highSurrogate(c));
                text.append(QChar::lowSurrogate(c));
                p += 4;
                continue;
            }
        }
        text.append(QChar(char16_t(0xDC00 + b)));
        p += 1;
    }
    return text;
}

// Section, key and value texts that hold a line end cannot be written: the
// next read would see other lines (or other keys) than were stored.
bool HoldsLineEnd(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

int CompareIniNames(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = FoldAscii(a[i].unicode());
        const char16_t cb = FoldAscii(b[i].unicode());
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

IniEntry* IniSection::FindEntry(const QString& key) const {
    const QString name = TrimName(key);
    auto it =
        LowerBound(entries_, name, [](const IniEntry& e) -> const QString& { return e.Key(); });
    return (it != entries_.end() && CompareIniNames((*it)->Key(), name) == 0) ? it->get() : nullptr;
}

IniEntry& IniSection::GetOrAddEntry(const QString& key) {
    const QString name = TrimName(key);
    auto it =
        LowerBound(entries_, name, [](const IniEntry& e) -> const QString& { return e.Key(); });
    if (it != entries_.end() && CompareIniNames((*it)->Key(), name) == 0) return **it;
    return **entries_.insert(it, std::make_unique<IniEntry>(*this, name));
}

IniSection* IniFile::FindSection(const QString& name) const {
    const QString trimmed = TrimName(name);
    auto it = LowerBound(sections_, trimmed,
                         [](const IniSection& s) -> const QString& { return s.Name(); });
    return (it != sections_.end() && CompareIniNames((*it)->Name(), trimmed) == 0) ? it->get()
                                                                                   : nullptr;
}

void IniFile::RemoveSection(const QString& name) {
    const QString trimmed = TrimName(name);
    auto it = LowerBound(sections_, trimmed,
                         [](const IniSection& s) -> const QString& { return s.Name(); });
    if (it != sections_.end() && CompareIniNames((*it)->Name(), trimmed) == 0) sections_.erase(it);
}

IniSection& IniFile::GetOrAddSection(const QString& name) {
    const QString trimmed = TrimName(name);
    auto it = LowerBound(sections_, trimmed,
                         [](const IniSection& s) -> const QString& { return s.Name(); });
    if (it != sections_.end() && CompareIniNames((*it)->Name(), trimmed) == 0) return **it;
    return **sections_.insert(it, std::make_unique<IniSection>(*this, trimmed));
}

QString IniFile::GetValue(const QString& section, const QString& key) const {
    const IniSection* s = FindSection(section);
    const IniEntry* e = s ? s->FindEntry(key) : nullptr;
    return e ? e->value : QString();
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    GetOrAddSection(section).GetOrAddEntry(key).value = value;
}

void IniFile::Parse(const QByteArray& bytes) {
    Clear();
    const QString text = DecodeUtf8(bytes);
    // Gathered in file order, then sorted once: inserting into the ordered
    // lists line by line would make a large file quadratic.
    struct Line {
        QString key, value;
    };
    struct Gathered {
        QString name;
        std::vector<Line> lines;
    };
    std::vector<Gathered> gathered;
    Gathered* current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) lf = text.size();
        qsizetype begin = start, end = lf;
        start = lf + 1;

        while (begin < end && IsBlank(text[begin])) ++begin;
        while (end > begin && IsLineEnd(text[end - 1])) --end;
        if (begin == end) continue;

        if (text[begin] == QLatin1Char('[')) {
            qsizetype last = end;
            while (last > begin && (IsBlank(text[last - 1]) || IsLineEnd(text[last - 1]))) --last;
            if (last - 1 > begin && text[last - 1] == QLatin1Char(']')) {
                gathered.push_back({TrimName(text.mid(begin + 1, last - 1 - (begin + 1))), {}});
                current = &gathered.back();
                continue;
            }
        }
        const qsizetype found = QStringView(text).mid(begin, end - begin).indexOf(QLatin1Char('='));
        if (found <= 0 || !current) continue; // no "=", or "=" first
        const qsizetype eq = begin + found;
        current->lines.push_back({TrimName(text.mid(begin, eq - begin)), text.mid(eq + 1, end - eq - 1)});
    }

    // Same names merge: the first spelling stays, a later value wins.
    auto before = [](const QString& a, const QString& b) { return CompareIniNames(a, b) < 0; };
    std::vector<std::size_t> order(gathered.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return before(gathered[a].name, gathered[b].name);
    });
    for (std::size_t i = 0; i < order.size();) {
        IniSection* section = nullptr;
        std::vector<Line*> lines;
        std::size_t j = i;
        for (; j < order.size() && CompareIniNames(gathered[order[j]].name, gathered[order[i]].name) == 0; ++j) {
            for (Line& line : gathered[order[j]].lines) lines.push_back(&line);
        }
        sections_.push_back(std::make_unique<IniSection>(*this, gathered[order[i]].name));
        section = sections_.back().get();
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const Line* a, const Line* b) { return before(a->key, b->key); });
        for (std::size_t k = 0; k < lines.size();) {
            std::size_t m = k;
            while (m + 1 < lines.size() && CompareIniNames(lines[m + 1]->key, lines[k]->key) == 0) ++m;
            section->AppendSorted(lines[k]->key, lines[m]->value);
            k = m + 1;
        }
        i = j;
    }
}

QByteArray IniFile::Serialize() const {
    QByteArray out;
    for (const auto& section : sections_) {
        out.append('[');
        AppendUtf8(out, section->Name());
        out.append("]\r\n");
        for (const auto& entry : section->Entries()) {
            AppendUtf8(out, entry->Key());
            out.append('=');
            AppendUtf8(out, entry->value);
            out.append("\r\n");
        }
    }
    return out;
}

bool IniFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    Parse(file.readAll());
    return true;
}

bool IniFile::Save(const QString& path) const {
    for (const auto& section : sections_) {
        if (HoldsLineEnd(section->Name())) return false;
        for (const auto& entry : section->Entries()) {
            if (HoldsLineEnd(entry->Key()) || HoldsLineEnd(entry->value)) return false;
        }
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write (full disk) shows in write()'s result;
    // a buffered QSaveFile can commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = Serialize();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
#ifndef _WIN32
    // On disk before the rename replaces the old file.
    if (::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    return file.commit();
}
