/*
 * Checks the INI reader and writer on documents built by calls, parsed from bytes or loaded from
 * disk. Names are matched without regard to case, output is sorted and uses CRLF line ends, and
 * bytes that are not UTF-8 must come out as they went in. The save tests make writing fail in
 * several ways and check that Save reports it and that an existing file keeps its content.
 */
#include "settings/IniFile.h"
#include "common/SettingsPath.h"

#include "support/FullDisk.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Parses within one expression: in Parsed(bytes).ini.Serialize() the temporary lives until the
// full expression ends. Where a test takes a reference to ini, the Parsed object must be a named
// variable that outlives it.
struct Parsed {
    explicit Parsed(const QByteArray& bytes) { ini.Parse(bytes); }
    IniFile ini;
};

TEST(IniFile, RoundTripGivesTheSameDocumentAndBytes) {
    TempTree tree;
    IniFile ini;
    ini.SetValue("keysetting", "su", "38");
    ini.SetValue("displaysetting", "currentimgpath",
                 QString::fromUtf16(u"/b\u00FCcher/\u6F2B\u753B.png"));
    ini.SetValue("displaysetting", "key2", " spaced value\t");
    ini.SetValue("displaysetting", "key10", "");
    ini.GetOrAddSection("empty");
    const QString path = tree.Path("config.ini");
    ASSERT_TRUE(ini.Save(path));
    const QByteArray first = ReadAll(path);
    // The literal is split after \\xBC because the c of \"cher\" is a hex digit and would join the
    // escape. key10 stands before key2 because keys sort as text, and an empty section still gets
    // its header.
    EXPECT_EQ(first,
              QByteArray("[displaysetting]\r\ncurrentimgpath=/b\xC3\xBC"
                         "cher/\xE6\xBC\xAB\xE7\x94\xBB.png\r\n"
                         "key10=\r\nkey2= spaced value\t\r\n[empty]\r\n[keysetting]\r\nsu=38\r\n"));

    IniFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.GetValue("displaysetting", "key2"), " spaced value\t");
    ASSERT_TRUE(again.Save(path));
    EXPECT_EQ(ReadAll(path), first);
}

TEST(IniFile, HeadersMergeWithoutRegardToCase) {
    // The second header differs only in case, so its lines go into the first section. There a=2
    // replaces the value of A but not its spelling.
    Parsed parsed("[displaysetting]\nA=1\nb=1\n[DisplaySetting]\na=2\nc=3\n");
    IniFile& ini = parsed.ini;
    ASSERT_EQ(ini.Sections().size(), 1u);
    EXPECT_EQ(ini.Sections()[0]->Name(), "displaysetting");
    EXPECT_EQ(ini.GetValue("DISPLAYSETTING", "a"), "2");
    EXPECT_EQ(ini.Sections()[0]->Entries()[0]->Key(), "A"); // first spelling kept
    EXPECT_EQ(ini.Serialize(), QByteArray("[displaysetting]\r\nA=2\r\nb=1\r\nc=3\r\n"));
}

TEST(IniFile, KeysAreTrimmedAndValuesKept) {
    Parsed parsed(" \t key \t=  value  \n" // before any header: ignored
                  "[keysetting]  \t\n"
                  " \t key \t=  value  \r\n");
    IniFile& ini = parsed.ini;
    EXPECT_EQ(ini.GetValue("keysetting", "key"), "  value  ");
    // Lookup names are trimmed like the names in the file, while the spaces around a value belong
    // to it.
    EXPECT_EQ(ini.GetValue(" keysetting\t", "\tkey "), "  value  ");
    EXPECT_EQ(ini.Serialize(), QByteArray("[keysetting]\r\nkey=  value  \r\n"));
}

TEST(IniFile, OddLinesAreSkipped) {
    Parsed parsed("[]\n# comment\n; note\n=novalue\n[open\n#k=v\n\n[s]x\nx\n[s]\n[t=u\n");
    IniFile& ini = parsed.ini;
    // Lines starting with # or ; vanish here only because they contain no \"=\"; \"#k=v\" is an
    // ordinary key. It lands in the section with the empty name, since \"[open\" is no header and
    // starts nothing. \"[s]x\" is no header either, because of the text after the bracket.
    EXPECT_EQ(ini.Serialize(), QByteArray("[]\r\n#k=v\r\n[s]\r\n[t=u\r\n"));
    // "[t=u" is no header but a key line of the section before it.
    EXPECT_EQ(ini.GetValue("s", "[t"), "u");
}

TEST(IniFile, SectionsAndKeysSortAsFoldedText) {
    Parsed parsed("[keysetting]\nsu=1\n[displaysetting]\nk2=a\nK10=b\nk_=c\nkA=d\n");
    IniFile& ini = parsed.ini;
    // k_ comes before kA because folding goes to lower case: \"_\" is 0x5F and \"a\" is 0x61.
    // Folding to upper case would put A (0x41) first and reverse the two.
    EXPECT_EQ(ini.Serialize(),
              QByteArray(
                  "[displaysetting]\r\nK10=b\r\nk2=a\r\nk_=c\r\nkA=d\r\n[keysetting]\r\nsu=1\r\n"));
}

TEST(IniFile, AByteOrderMarkIsNotSkipped) {
    Parsed parsed("\xEF\xBB\xBF[displaysetting]\nlost=1\n[keysetting]\nsu=38\n");
    IniFile& ini = parsed.ini;
    // The mark stands before the bracket, so the line is no header, and \"lost=1\" then precedes
    // any section and is dropped. Reading recovers at the next header.
    EXPECT_EQ(ini.FindSection("displaysetting"), nullptr);
    EXPECT_EQ(ini.GetValue("keysetting", "su"), "38");
    EXPECT_FALSE(ini.Serialize().startsWith("\xEF\xBB\xBF"));
}

TEST(IniFile, BytesThatAreNotUtf8AreKeptAndWrittenBack) {
    // A hand edit in Latin-1: the read goes on past it.
    const QByteArray latin1("[s]\r\na=ok\r\nb=caf\xE9 cr\xE8me\r\nc=later\r\n[t]\r\nd=1\r\n");
    Parsed parsed(latin1);
    IniFile& ini = parsed.ini;
    EXPECT_EQ(ini.GetValue("s", "a"), "ok");
    EXPECT_EQ(ini.GetValue("s", "c"), "later");
    EXPECT_EQ(ini.GetValue("t", "d"), "1");
    EXPECT_EQ(ini.Serialize(), latin1); // byte for byte
    // Overlong forms, a sequence cut short, a lone continuation byte and an encoded surrogate: a
    // strict decoder rejects these, and a replacement character would lose the original bytes.
    for (const char* bad :
         {"[s]\r\na=\xC0\x80\r\n", "[s]\r\na=\xE0\x80\x80\r\n", "[s]\r\na=\xE6\xBC\r\n",
          "[s]\r\na=\x80\r\n", "[s]\r\na=\xED\xB2\x80\r\n"}) {
        EXPECT_EQ(Parsed(bad).ini.Serialize(), QByteArray(bad)) << bad;
    }
}

TEST(IniFile, ValuesWithLineEndsAreNeverWritten) {
    TempTree tree;
    const QByteArray old("[displaysetting]\r\ncurrentimgpath=/book/p1.png\r\n");
    const QString path = tree.MakeFile("config.ini", old);
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    // A file name may hold a line break; written raw it would add keys.
    ini.SetValue("displaysetting", "currentimgpath", "/book/x\n[keysetting]\nsd=65\n.png");
    // SetValue accepts the text; the refusal comes when saving, and it covers the whole file, not
    // just the one entry.
    EXPECT_FALSE(ini.Save(path));
    EXPECT_EQ(ReadAll(path), old);
}

TEST(IniFile, ReadingAndWritingAreLinear) {
    // 200,000 keys in one section, in falling order, and as many sections:
    // sorted line by line this took minutes.
    QByteArray big("[s]\r\n");
    for (int i = 200000; i > 0; --i) big += "k" + QByteArray::number(i) + "=v\r\n";
    for (int i = 200000; i > 0; --i) big += "[s" + QByteArray::number(i) + "]\r\n";
    Parsed parsed(big);
    EXPECT_EQ(parsed.ini.FindSection("s")->Entries().size(), 200000u);
    // The count is [s] itself plus [s1] to [s200000].
    EXPECT_EQ(parsed.ini.Sections().size(), 200001u);
    EXPECT_EQ(parsed.ini.GetValue("s", "K17"), "v");
}

TEST(IniFile, SurrogatesAreEncodedOneUnitAtATime) {
    IniFile ini;
    const QString clef = QString::fromUtf16(u"\U0001D11E"); // two UTF-16 units
    ini.SetValue("s", "k", clef);
    const QByteArray bytes = ini.Serialize();
    // U+1D11E is the pair D834 DD1E, and each half becomes three bytes: ED A0 B4 and ED B4 9E. The
    // four-byte form read below would therefore be written back as six bytes.
    EXPECT_EQ(bytes, QByteArray("[s]\r\nk=\xED\xA0\xB4\xED\xB4\x9E\r\n"));
    EXPECT_EQ(Parsed(bytes).ini.GetValue("s", "k"), clef);
    // A four-byte sequence from another program reads as the same pair.
    EXPECT_EQ(Parsed("[s]\nk=\xF0\x9D\x84\x9E").ini.GetValue("s", "k"), clef);
}

TEST(IniFile, LookupsCreateNothing) {
    IniFile ini;
    EXPECT_EQ(ini.GetValue("s", "k"), "");
    EXPECT_TRUE(ini.Sections().empty());
    IniSection& s = ini.GetOrAddSection("s");
    EXPECT_EQ(s.FindEntry("k"), nullptr);
    IniEntry& e = s.GetOrAddEntry("k");
    // Asking again in another case must return the same object, not a second entry, so references
    // handed out earlier still name the one in use.
    EXPECT_EQ(&s.GetOrAddEntry("K"), &e);
    EXPECT_EQ(&e.Section(), &s);
    EXPECT_EQ(&s.File(), &ini);
}

TEST(IniFile, LoadAndSaveReportFailures) {
    TempTree tree;
    IniFile ini;
    ini.SetValue("s", "k", "v");
    EXPECT_FALSE(ini.Load(tree.Path("missing.ini")));
    EXPECT_EQ(ini.GetValue("s", "k"), "v"); // untouched by the failed load
    // Save does not create missing folders; that counts as a failure, as does a target that is
    // itself a folder.
    EXPECT_FALSE(ini.Save(tree.Path("no/such/folder/x.ini")));
    EXPECT_FALSE(ini.Save(tree.MakeDir("a-folder")));
}

TEST(IniFile, AFailedWriteLeavesTheOldFileWhole) {
    TempTree tree;
    const QByteArray old("[old]\r\nk=v\r\n");
    const QString path = tree.MakeFile("config.ini", old);
    IniFile ini;
    ini.SetValue("s", "k", QString(4096, 'x'));

    // Starts as true so that only a Save that really reports failure can satisfy the check, which
    // waits until FullDisk has gone out of scope.
    bool result = true;
    {
        FullDisk full;
        ASSERT_TRUE(full.Active());
        result = ini.Save(path);
    }

    EXPECT_FALSE(result);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(tree.Path()).entryList(QDir::Files), QStringList{"config.ini"}); // no leftovers
}

TEST(SettingsFilePath, JoinsTheFolderAndName) {
    // The settings folder is shared by the whole process, so the old value is kept and put back
    // for later tests.
    const QString before = SettingsFolder();
    SetSettingsFolder("/opt/folvane");
    EXPECT_EQ(SettingsFilePath("config.ini"),
              QString("/opt/folvane") + PathSeparator() + "config.ini");
    SetSettingsFolder(before);
}

} // namespace
