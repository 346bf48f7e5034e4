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

void AppendUtf8(QByteArray& out, const QString& text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else { // surrogate halves too: each unit on its own
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
}

// Decodes until the first invalid sequence, which ends the text.
QString DecodeUtf8Prefix(const QByteArray& bytes) {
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
        } else if (b >= 0xC2 && b < 0xE0 && cont(1)) {
            text.append(QChar(char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F))));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (c < 0x800) break; // overlong
            text.append(QChar(c));
            p += 3;
        } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
            // Not written by this program; read as a surrogate pair.
            const char32_t c = char32_t(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                        ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            if (c < 0x10000 || c > 0x10FFFF) break;
            text.append(QChar::highSurrogate(c));
            text.append(QChar::lowSurrogate(c));
            p += 4;
        } else {
            break;
        }
    }
    return text;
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
    const QString text = DecodeUtf8Prefix(bytes);
    IniSection* current = nullptr;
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
                current = &GetOrAddSection(text.mid(begin + 1, last - 1 - (begin + 1)));
                continue;
            }
        }
        const qsizetype found = QStringView(text).mid(begin, end - begin).indexOf(QLatin1Char('='));
        if (found <= 0 || !current) continue; // no "=", or "=" first
        const qsizetype eq = begin + found;
        current->GetOrAddEntry(text.mid(begin, eq - begin)).value = text.mid(eq + 1, end - eq - 1);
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
