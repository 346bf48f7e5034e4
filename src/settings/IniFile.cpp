/*
 * Reads INI text into sections and entries, looks them up by name, and writes them back out. Parse
 * turns bytes into sections held in the order of CompareIniNames, which the binary searches behind
 * the find, add and remove methods rely on. Load feeds Parse from a file, and Save hands the text
 * from Serialize to the file writer. Because the order is by name and not by position, a file that
 * is loaded and saved comes back sorted, with repeated names merged.
 */
#include "settings/IniFile.h"

#include "common/AsciiFold.h"
#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool IsLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Cuts spaces and tabs off both ends only. Stored names and looked-up names both pass through
// here, so " count " and "count" reach the same entry.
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
    // The binary search is right only while items are sorted by CompareIniNames. The result may be
    // the end or a different name, so callers compare again before using it.
    return std::lower_bound(items.begin(), items.end(), name,
                            [&](const std::unique_ptr<Item>& item, const QString& n) {
                                return CompareIniNames(nameOf(*item), n) < 0;
                            });
}

// Section, key and value texts that hold a line end cannot be written: the
// next read would see other lines (or other keys) than were stored.
bool HoldsLineEnd(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

// Compares code unit by code unit with ASCII case folded, and a name that is a prefix of another
// comes first. Digits are not read as numbers: "bookmark10" sorts before "bookmark2", since '1' is
// below '2'. Sorting and searching must both use this order.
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
    // Inserting at the lower bound keeps the list sorted. Entries are held by pointer, so
    // references to other entries stay valid when the vector moves its elements.
    return **entries_.insert(it, std::make_unique<IniEntry>(*this, name));
}

IniSection* IniFile::FindSection(const QString& name) const {
    const QString trimmed = TrimName(name);
    auto it = LowerBound(sections_, trimmed,
                         [](const IniSection& s) -> const QString& { return s.Name(); });
    return (it != sections_.end() && CompareIniNames((*it)->Name(), trimmed) == 0) ? it->get()
                                                                                   : nullptr;
}

// Destroys the section with its entries, so pointers obtained from it earlier must not be used
// afterwards. An absent name changes nothing.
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

// A missing section or key gives an empty string, as an empty value does; a caller that must tell
// them apart uses FindSection and FindEntry.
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
    const QString text = DecodeKeepingBytes(bytes, true); // written each half apart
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
    // Points into gathered, which may reallocate as it grows, so it is set again after each
    // push_back. While it is null, before the first header, key lines are dropped.
    Gathered* current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) lf = text.size();
        qsizetype begin = start, end = lf;
        // Moved on before the line is examined, so that each continue below goes to the next line.
        start = lf + 1;

        while (begin < end && IsBlank(text[begin])) ++begin;
        while (end > begin && IsLineEnd(text[end - 1])) --end;
        if (begin == end) continue;

        if (text[begin] == QLatin1Char('[')) {
            // Blanks after the closing bracket are allowed for a header, but end itself stays put:
            // a key line keeps the trailing blanks of its value.
            qsizetype last = end;
            while (last > begin && (IsBlank(text[last - 1]) || IsLineEnd(text[last - 1]))) --last;
            // The bracket must come after the opening one, so "[" alone is no header while "[]"
            // opens a section with an empty name. A line without the closing bracket falls through
            // and is tried as a key line.
            if (last - 1 > begin && text[last - 1] == QLatin1Char(']')) {
                gathered.push_back({TrimName(text.mid(begin + 1, last - 1 - (begin + 1))), {}});
                current = &gathered.back();
                continue;
            }
        }
        // Splits at the first "=": "a=b=c" gives key "a" and value "b=c". The key is trimmed, the
        // value is not.
        const qsizetype found = QStringView(text).mid(begin, end - begin).indexOf(QLatin1Char('='));
        if (found <= 0 || !current) continue; // no "=", or "=" first
        const qsizetype eq = begin + found;
        current->lines.push_back(
            {TrimName(text.mid(begin, eq - begin)), text.mid(eq + 1, end - eq - 1)});
    }

    // Same names merge: the first spelling stays, a later value wins.
    auto before = [](const QString& a, const QString& b) { return CompareIniNames(a, b) < 0; };
    std::vector<std::size_t> order(gathered.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than the sections. Stability keeps sections of equal name in file
    // order, which decides whose spelling and whose value win.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return before(gathered[a].name, gathered[b].name);
    });
    for (std::size_t i = 0; i < order.size();) {
        IniSection* section = nullptr;
        std::vector<Line*> lines;
        std::size_t j = i;
        for (; j < order.size() &&
               CompareIniNames(gathered[order[j]].name, gathered[order[i]].name) == 0;
             ++j) {
            // These pointers stay good because gathered no longer changes after the reading loop.
            for (Line& line : gathered[order[j]].lines) lines.push_back(&line);
        }
        sections_.push_back(std::make_unique<IniSection>(*this, gathered[order[i]].name));
        section = sections_.back().get();
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const Line* a, const Line* b) { return before(a->key, b->key); });
        for (std::size_t k = 0; k < lines.size();) {
            std::size_t m = k;
            // Runs to the last line of an equal key: "Key=1" followed by "key=2" is stored as Key
            // with value 2.
            while (m + 1 < lines.size() && CompareIniNames(lines[m + 1]->key, lines[k]->key) == 0)
                ++m;
            section->AppendSorted(lines[k]->key, lines[m]->value);
            k = m + 1;
        }
        i = j;
    }
}

// Writes only what the sections hold, so lines Parse skipped, such as those without "=", do not
// return. No blanks are put around "=", as the next read would take one after it for part of the
// value.
QByteArray IniFile::Serialize() const {
    QByteArray out;
    for (const auto& section : sections_) {
        out.append('[');
        out.append(EncodeKeepingBytes(section->Name(), true));
        out.append("]\r\n");
        for (const auto& entry : section->Entries()) {
            out.append(EncodeKeepingBytes(entry->Key(), true));
            out.append('=');
            out.append(EncodeKeepingBytes(entry->value, true));
            out.append("\r\n");
        }
    }
    return out;
}

// A file that cannot be opened returns before Parse, leaving the contents held so far untouched.
bool IniFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    Parse(file.readAll());
    return true;
}

bool IniFile::Save(const QString& path) const {
    // Everything is checked before any writing, so a refused text leaves the file on disk as it
    // was.
    for (const auto& section : sections_) {
        if (HoldsLineEnd(section->Name())) return false;
        for (const auto& entry : section->Entries()) {
            if (HoldsLineEnd(entry->Key()) || HoldsLineEnd(entry->value)) return false;
        }
    }
    // Never through a link planted at the name: the file it points to is
    // another's. A settings file keeps the mode it had.
    return WriteFileWhole(path, Serialize(), FileAccess::AsBefore) == WriteOutcome::Written;
}
