/*
 * Pins down the rules of folder scanning: how paths are joined and cut, which names count as
 * images, what one listing yields, and which folder a tree search settles on. The text rules run
 * on plain strings; the rest run on real trees built by TempTree, whose Path() gives the full path
 * to hand to a scan. Scans add to lists owned by the caller and count overlong folders in a
 * ScanNotes, which may be null. A search that finds no images returns std::nullopt. The switch set
 * by SetMoreFormats outlives a test, so whoever turns it on must turn it off again.
 */
#include "imagelist/FolderScan.h"

#include "support/TempTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A QString rather than the bare separator, so that + with a literal joins text.
QString Sep() {
    return QString(PathSeparator());
}

TEST(JoinPath, TheRootTakesNoSecondSeparator) {
    EXPECT_EQ(JoinPath(Sep(), "lib"), Sep() + "lib");
    EXPECT_EQ(JoinPath("", "lib"), Sep() + "lib"); // the root as an empty folder text
    EXPECT_EQ(JoinPath(Sep() + "a", "b"), Sep() + "a" + Sep() + "b");
}

TEST(FolderOf, CutsAtTheLastSeparator) {
    EXPECT_EQ(FolderOf("/a/b/c.jpg"), "/a/b");
    EXPECT_EQ(FolderOf("/c.jpg"), ""); // the root
    // Same empty result as for a file in the root, where the cut falls at index 0. HasSeparator is
    // what tells the two apart.
    EXPECT_EQ(FolderOf("c.jpg"), "");
    EXPECT_FALSE(HasSeparator("c.jpg"));
}

struct NameCase {
    const char* text;
    bool image;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Without it a failing case would be shown as the raw bytes of the struct, pointer
// included.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.text;
}

class IsImageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IsImageNameTest, MatchesAnExtensionAfterTheFirstCharacter) {
    EXPECT_EQ(IsImageName(GetParam().text), GetParam().image) << GetParam().text;
}

// The match may lie anywhere after the first character, even in a folder part: "/my.gifts/folder"
// counts because of ".gif". ".jpg" fails because its dot is the first character, and "x.jpeg"
// because "jpe" is not "jpg".
INSTANTIATE_TEST_SUITE_P(Cases, IsImageNameTest,
                         ::testing::Values(NameCase{"/x/a.jpg", true}, NameCase{"/x/A.PNG", true},
                                           NameCase{"/my.gifts/folder", true},
                                           NameCase{".jpg", false}, NameCase{"x.jpeg", false},
                                           NameCase{"/x/folder", false}, NameCase{"===.tiff", true},
                                           NameCase{"===.jpe", false}));

class ExtensionTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExtensionTest, UsesTheTextAfterTheLastDot) {
    EXPECT_EQ(HasImageExtension(GetParam().text), GetParam().image) << GetParam().text;
    // Same answer as the name test on "===." plus the extension.
    const QString name = GetParam().text;
    const qsizetype dot = name.lastIndexOf('.');
    // With no dot, lastIndexOf gives -1 and mid(0) would pass the whole name off as an extension.
    if (dot >= 0) {
        EXPECT_EQ(IsImageName("===." + name.mid(dot + 1)), GetParam().image);
    }
}

// A longer extension counts when it begins with a base one, as "tiff" and "icon" do; "jpeg" does
// not begin with "jpg". Only the last dot matters, so "archive.jpg.zip" is judged by "zip".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionTest,
    ::testing::Values(NameCase{"a.png", true}, NameCase{"b.JPG", true}, NameCase{"e.tiff", true},
                      NameCase{"i.icon", true}, NameCase{"d.jpeg", false}, NameCase{"d.jpe", false},
                      NameCase{"d.jfif", false}, NameCase{"d.dib", false}, NameCase{"c.txt", false},
                      NameCase{"noext", false}, NameCase{"archive.jpg.zip", false},
                      NameCase{"x.gif", true}, NameCase{"x.bmp", true}, NameCase{"x.jp", false}));

// More Formats adds six extensions, whole and in any case, to the rule; off,
// they are no images. Raw bytes and UTF-16 give the same answer.
TEST(MoreFormats, AddsSixExtensionsWhole) {
    // The added extensions must match to their end: "p.webpx" is no image, although "i.icon" is
    // one under the base rule. "webp" has no dot, and in "/x.webp/p" the dot belongs to the
    // folder.
    const struct {
        const char* name;
        bool on; // with the mode on; off, only the six base extensions count
    } cases[] = {{"p.jpeg", true}, {"p.JPE", true},   {"p.jfif", true},  {"p.WebP", true},
                 {"p.avif", true}, {"p.jxl", true},   {"p.webpx", false}, {"p.jxlx", false},
                 {"p.jp", false},  {"p.avi", false},  {"webp", false},    {"p.png", true},
                 {"/x.webp/p", false}};
    for (bool on : {false, true}) {
        SetMoreFormats(on);
        for (const auto& c : cases) {
            // With the mode off the row's flag is ignored: "p.png" is the only row with a base
            // extension, so the rest must all be refused.
            const bool expected = on ? c.on : HasImageExtension(QString("x.png")) && QString(c.name).endsWith(".png");
            const QByteArray bytes(c.name);
            EXPECT_EQ(HasImageExtension(QString(c.name)), expected) << c.name << on;
            EXPECT_EQ(HasImageExtension(bytes.constData(), std::size_t(bytes.size())), expected) << c.name << on;
            EXPECT_EQ(IsImageName(QString("/f/") + c.name), expected) << c.name << on;
        }
    }
    // The loop ends with the mode on. Left so, a later scan would also list "d.jpeg", which the
    // next test expects to be left out.
    SetMoreFormats(false);
}

TEST(ScanImageFiles, ListsImageFilesOnly) {
    TempTree tree;
    for (const char* name : {"b.JPG", "a.png", "c.txt", "d.jpeg", "e.tiff", "noext", "z.jpg.zip"})
        tree.MakeFile(QString("f/") + name);
    // This folder's name passes the image test, so only its type can keep it out of the list.
    tree.MakeDir("f/f.jpg");
    QStringList list{"kept"};
    ScanNotes notes;
    ScanImageFiles(list, tree.Path("f"), "*.*", &notes);
    // Drops the entry that was there before and sorts the rest, so the test does not depend on the
    // order in which the scan appends.
    QStringList sorted = list.mid(1);
    SortPathList(sorted);
    EXPECT_EQ(list.first(), "kept"); // appends, never clears
    EXPECT_EQ(sorted,
              (QStringList{tree.Path("f/a.png"), tree.Path("f/b.JPG"), tree.Path("f/e.tiff")}));
    EXPECT_EQ(notes.tooLong, 0);
}

TEST(ScanImageFiles, MissingFolderYieldsNothingSilently) {
    QStringList list;
    ScanNotes notes;
    ScanImageFiles(list, "/no/such/folder", "*.*", &notes);
    ScanSubfolders("/no/such/folder", list, &notes);
    EXPECT_TRUE(list.isEmpty());
    // A missing folder is not counted: tooLong is for length alone.
    EXPECT_EQ(notes.tooLong, 0);
}

TEST(ScanImageFiles, RefusesAFolderLongerThan260Characters) {
    TempTree tree;
    QString folder = tree.Path();
    // If the tree's path has 40 characters, one separator and 219 letters bring it to 260. The
    // folder is never made on disk; at 260 it is merely missing, which leaves the count at 0.
    folder += Sep() + QString(259 - folder.size(), 'd'); // exactly 260: accepted
    ASSERT_EQ(folder.size(), 260);
    ScanNotes notes;
    QStringList list;
    ScanImageFiles(list, folder, "*.*", &notes);
    EXPECT_EQ(notes.tooLong, 0);
    ScanImageFiles(list, folder + "d", "*.*", &notes);
    ScanSubfolders(folder + "d", list, &notes);
    // At 261 characters each of the two scans refuses the folder and adds one.
    EXPECT_EQ(notes.tooLong, 2);
}

TEST(ScanSubfolders, AppendsFoldersThenSortsTheWholeList) {
    TempTree tree;
    tree.MakeDir("r/ch10");
    tree.MakeDir("r/ch9");
    tree.MakeFile("r/ch1.jpg");
    QStringList list{tree.Path("r/ch2")};
    // The entry already in the list is sorted along with the new ones. Numbers compare by value,
    // so ch9 comes before ch10, where plain text order would put ch10 first. The file ch1.jpg is
    // not a folder and stays out.
    ScanSubfolders(tree.Path("r"), list, nullptr);
    EXPECT_EQ(list, (QStringList{tree.Path("r/ch2"), tree.Path("r/ch9"), tree.Path("r/ch10")}));
}

TEST(ListFolder, OrdersNamesByCodeUnit) {
    TempTree tree;
    for (const char* name : {"b", "B", "a", "_"}) tree.MakeFile(QString("l/") + name);
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(tree.Path("l"), entries));
    QStringList names;
    for (const auto& e : entries) names << e.name;
    // The code units are B 0x42, _ 0x5F, a 0x61 and b 0x62. This is plain order, unlike the
    // number-aware order of ScanSubfolders.
    EXPECT_EQ(names, (QStringList{"B", "_", "a", "b"}));
}

// Comics: Vol1 (ch1, ch2 with images), Vol2 (images), and images of its own.
class ComicsTree : public ::testing::Test {
protected:
    void SetUp() override {
        tree.MakeImage("Comics/Vol1/ch1/p1.png");
        tree.MakeImage("Comics/Vol1/ch2/p1.png");
        tree.MakeImage("Comics/Vol2/p1.png");
        tree.MakeImage("Comics/cover.png");
        // Vol1 holds only this text file of its own, so a search must pass over Vol1 itself and
        // settle on one of its chapters.
        tree.MakeFile("Comics/Vol1/notes.txt");
    }
    TempTree tree;
};

TEST_F(ComicsTree, FindsTheFirstFolderInPostOrder) {
    // Sub-folders come before their parent's own images, so cover.png at the top does not win.
    EXPECT_EQ(FindImageFolder(tree.Path("Comics"), +1, nullptr), tree.Path("Comics/Vol1/ch1"));
}

TEST_F(ComicsTree, FindsTheLastFolderInPostOrder) {
    EXPECT_EQ(FindImageFolder(tree.Path("Comics"), -1, nullptr), tree.Path("Comics"));
    // Backward, the top folder's own images come first. Once the cover is gone, the search has to
    // go down, starting with the last sub-folder.
    QFile::remove(tree.Path("Comics/cover.png"));
    EXPECT_EQ(FindImageFolder(tree.Path("Comics"), -1, nullptr), tree.Path("Comics/Vol2"));
}

TEST_F(ComicsTree, OneListingGivesThePagesAndTheSubfolders) {
    tree.MakeFile("Comics/readme.txt");
    // The name ends in ".png", so the entry's type has to rule it out. A reader that opened the
    // pipe could block waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Path("Comics/pipe.png")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path("Comics/Vol2")).constData(),
                        QFile::encodeName(tree.Path("Comics/Vol3")).constData()),
              0);
    QStringList files, folders;
    ScanNotes notes;
    ASSERT_TRUE(ScanFolder(tree.Path("Comics"), files, folders, &notes));
    EXPECT_EQ(files, QStringList{tree.Path("Comics/cover.png")}); // no FIFO, no text
    EXPECT_EQ(folders, QStringList({tree.Path("Comics/Vol1"), tree.Path("Comics/Vol2"),
                                    tree.Path("Comics/Vol3")})); // a link to a folder too
    // A folder given with its separator (as the root is) takes no second one.
    QStringList sameFiles, sameFolders;
    ASSERT_TRUE(ScanFolder(tree.Path("Comics") + "/", sameFiles, sameFolders, &notes));
    EXPECT_EQ(sameFiles, files);
    EXPECT_EQ(sameFolders, folders);
    EXPECT_FALSE(ScanFolder(tree.Path("missing"), files, folders, &notes));
    EXPECT_EQ(notes.tooLong, 0);
}

TEST_F(ComicsTree, ALongSearchSaysWhereItIs) {
    QStringList told;
    // With zeros here every folder entered is reported, which lets the lists below be exact.
    SearchProgress progress{[&](const QString& folder) { told << folder; }, 0, 0};
    EXPECT_EQ(FindImageFolder(tree.Path("Comics"), -1, nullptr, &progress), tree.Path("Comics"));
    // Comics has an image of its own, so the backward search ends there without entering a
    // sub-folder.
    EXPECT_EQ(told, QStringList({tree.Path("Comics")}));
    told.clear();
    EXPECT_EQ(FindImageFolder(tree.Path("Comics"), +1, nullptr, &progress),
              tree.Path("Comics/Vol1/ch1"));
    // Folders are reported on entry, parents first, although the result is chosen in post-order.
    EXPECT_EQ(told, QStringList({tree.Path("Comics"), tree.Path("Comics/Vol1"),
                                 tree.Path("Comics/Vol1/ch1")}));

    // A search shorter than the delay says nothing.
    told.clear();
    // One minute, far longer than a search of this small tree takes.
    progress.firstAfterMs = 60'000;
    FindImageFolder(tree.Path("Comics"), +1, nullptr, &progress);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(ComicsTree, FindsNothingInATreeWithoutImages) {
    // MakeDir both creates the folders and returns the path to search. The next line needs the
    // Empty folder made here.
    EXPECT_EQ(FindImageFolder(tree.MakeDir("Empty/a/b"), +1, nullptr), std::nullopt);
    EXPECT_EQ(FindImageFolder(tree.Path("Empty"), -1, nullptr), std::nullopt);
    EXPECT_EQ(FindImageFolder(tree.Path("missing"), +1, nullptr), std::nullopt);
}

TEST(FindImageFolder, DoesNotFollowALinkLoop) {
    TempTree tree;
    tree.MakeDir("top/a/b");
    // b/up points back at top: following it would never end.
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path("top")).constData(),
                        QFile::encodeName(tree.Path("top/a/b/up")).constData()),
              0);
    EXPECT_EQ(FindImageFolder(tree.Path("top"), +1, nullptr), std::nullopt);
    EXPECT_EQ(FindImageFolder(tree.Path("top"), -1, nullptr), std::nullopt);

    // A link to a folder outside the current path is still searched.
    tree.MakeImage("elsewhere/p.png");
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path("elsewhere")).constData(),
                        QFile::encodeName(tree.Path("top/a/z")).constData()),
              0);
    // The result keeps the path through the link, top/a/z, not the folder it points at. The search
    // reaches z only after b, whose loop must have been left by then.
    EXPECT_EQ(FindImageFolder(tree.Path("top"), +1, nullptr), tree.Path("top/a/z"));
}

TEST(FindImageFolder, DoesNotEnterAnotherFileSystem) {
    TempTree tree;
    QTemporaryDir other(QStringLiteral("/dev/shm/folvane-XXXXXX"));
    FolderId here, there;
    // The identities are filled in from left to right before the devices are compared. If the tree
    // itself lies in /dev/shm, the devices are equal and the test is skipped.
    if (!other.isValid() || !IdentifyFolder(tree.Path(), here) ||
        !IdentifyFolder(other.path(), there) || here.device == there.device)
        GTEST_SKIP() << "no second file system at /dev/shm";
    QImage page(4, 4, QImage::Format_RGB32);
    page.fill(Qt::red);
    // A real image must be there; otherwise finding nothing would not show that the folder was
    // left alone.
    ASSERT_TRUE(page.save(other.filePath("p.png")));
    tree.MakeDir("top");
    ASSERT_EQ(::symlink(QFile::encodeName(other.path()).constData(),
                        QFile::encodeName(tree.Path("top/mounted")).constData()),
              0);
    EXPECT_EQ(FindImageFolder(tree.Path("top"), +1, nullptr), std::nullopt);
    EXPECT_EQ(FindImageFolder(tree.Path("top"), -1, nullptr), std::nullopt);
}

TEST(FindImageFolder, ADiamondOfLinksIsWalkedOnce) {
    // 20 levels, each with two links to the next: 2^20 paths to one folder.
    TempTree tree;
    const int levels = 20;
    for (int i = 0; i < levels; ++i) tree.MakeDir(QString("d/l%1").arg(i));
    // Stops one short, so the last level has no links and ends the chain.
    for (int i = 0; i + 1 < levels; ++i) {
        for (const char* link : {"a", "b"}) {
            ASSERT_EQ(
                ::symlink(
                    QFile::encodeName(tree.Path(QString("d/l%1").arg(i + 1))).constData(),
                    QFile::encodeName(tree.Path(QString("d/l%1/%2").arg(i).arg(link))).constData()),
                0);
        }
    }
    EXPECT_EQ(FindImageFolder(tree.Path("d/l0"), +1, nullptr), std::nullopt); // and returns at all
    tree.MakeImage(QString("d/l%1/p.png").arg(levels - 1));
    // One "a" for each of the 19 links from l0 to l19; "a" is taken because it sorts before "b".
    // The search before this one visited the same folders and found nothing, so what it remembered
    // must not carry over to this one.
    EXPECT_EQ(FindImageFolder(tree.Path("d/l0"), +1, nullptr),
              tree.Path(QString("d/l0/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a")));
}

TEST(FindImageFolder, PassesOverATooLongSubfolder) {
    TempTree tree;
    const QString base = tree.Path("t");
    // With a base of 42 characters this gives 219 letters: 42 + 1 + 219 = 262, over the limit of
    // 260.
    const QString longName(qMax(1, 262 - int(base.size()) - 1), 'x');
    tree.MakeImage("t/" + longName + "/p.png");
    // "zz" sorts after the run of "x", so the search meets the overlong folder first and has to go
    // on past it.
    tree.MakeImage("t/zz/p.png");
    ScanNotes notes;
    EXPECT_EQ(FindImageFolder(base, +1, &notes), tree.Path("t/zz"));
    EXPECT_EQ(notes.tooLong, 1);
}

} // namespace
