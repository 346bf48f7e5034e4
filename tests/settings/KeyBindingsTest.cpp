/*
 * Drives LoadKeyBindings, StoreKeyBindings and DefaultKeyBindings with a small table of its own,
 * and checks VirtualKeyName separately. Loading reads config.ini in the fixture's temporary folder
 * and falls back to the table row by row; storing writes one line per row into the same file, so a
 * load afterwards must give back an equal record. The name tests need no file: they pass a code
 * and compare the text.
 */
#include "settings/KeyBindings.h"

#include "support/SettingsFolder.h"

namespace {

// A few bindings as the app's table gives them.
constexpr KeyBindingEntry kEntries[] = {
    {KeyAction::ScrollUp, "su", 38},         {KeyAction::ScrollDown, "sd", 40},
    {KeyAction::PreviousImage, "iu", 37},    {KeyAction::NextImage, "id", 39},
    {KeyAction::MoveFileToPathA, "mpa", 65}, {KeyAction::MoveFileToPathB, "mpb", 83},
    {KeyAction::CopyFileToPathA, "cpa", 90}, {KeyAction::MoveFolderToPathA, "mfpa", 81},
};

using KeyBindingsTest = SettingsFolderTest;

TEST_F(KeyBindingsTest, FirstStartGivesTheDefaults) {
    const KeyBindings r = LoadKeyBindings(kEntries);
    for (const KeyBindingEntry& entry : kEntries)
        EXPECT_EQ(r[entry.action], entry.defaultCode) << entry.key;
    EXPECT_EQ(r, DefaultKeyBindings(kEntries));
    EXPECT_EQ(r[KeyAction::PageUp], 0u); // no row: no binding
}

TEST_F(KeyBindingsTest, MissingZeroAndBadCodesTakeTheirOwnDefaults) {
    // Reading takes the leading number and drops what follows. " +70" counts as 70 and not as the
    // default 90, "abc" has no number and takes 83, and id=0 counts as unset and takes 39. iu=40
    // stands although sd, absent here, also defaults to 40.
    WriteConfig("[keysetting]\nsu=87\nid=0\niu=40\nmpa=65abc\nmpb=abc\ncpa= +70\n");
    const KeyBindings r = LoadKeyBindings(kEntries);
    EXPECT_EQ(r[KeyAction::ScrollUp], 87u);
    EXPECT_EQ(r[KeyAction::NextImage], 39u);
    EXPECT_EQ(r[KeyAction::PreviousImage], 40u);
    EXPECT_EQ(r[KeyAction::MoveFileToPathA], 65u);
    EXPECT_EQ(r[KeyAction::MoveFileToPathB], 83u);
    EXPECT_EQ(r[KeyAction::CopyFileToPathA], 70u);
    EXPECT_EQ(r[KeyAction::ScrollDown], 40u);
}

TEST_F(KeyBindingsTest, StoreWritesUnsignedCodesAndKeepsTheDisplaySection) {
    WriteConfig("[displaysetting]\r\nsoffset=-7\r\n");
    KeyBindings r = DefaultKeyBindings(kEntries);
    // 300 does not fit in a byte, so a store that cut codes to eight bits would write 44.
    r[KeyAction::ScrollUp] = 300;
    StoreKeyBindings(r, kEntries);
    const QByteArray bytes = ReadConfig();
    EXPECT_TRUE(bytes.startsWith("[displaysetting]\r\nsoffset=-7\r\n[keysetting]\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nsu=300\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nmfpa=81\r\n"));
    EXPECT_EQ(LoadKeyBindings(kEntries), r);
}

struct NameCase {
    quint32 code;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.code;
}

class VirtualKeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VirtualKeyNameTest, NamesTheCode) {
    EXPECT_EQ(VirtualKeyName(GetParam().code), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualKeyNameTest,
    ::testing::Values(NameCase{65, "A"}, NameCase{90, "Z"}, NameCase{49, "1"},
                      NameCase{38, "VK_UP"}, NameCase{112, "VK_F1"}, NameCase{135, "VK_F24"},
                      NameCase{0, ""}, NameCase{1, "VK_LBUTTON"}, NameCase{21, "VK_KANA"},
                      NameCase{25, "VK_KANJI"}, NameCase{146, "VK_OEM_NEC_EQUAL"},
                      NameCase{97, "VK_NUMPAD1"}, NameCase{186, "VK_OEM_1"},
                      NameCase{231, "VK_PACKET"}, NameCase{95, "VK_SLEEP"},
                      NameCase{183, "VK_LAUNCH_APP2"},
                      // Not in the table: the character of the low byte.
                      NameCase{7, "\x07"}, NameCase{94, "^"}, NameCase{256, ""},
                      NameCase{0x141, "A"}, NameCase{0x180, "\u20AC"}, NameCase{0xE9, "\u00E9"}));

TEST(VirtualKeyName, NamesExactlyTheCoveredCodes) {
    int named = 0;
    // A match adds 1. Letters, digits and the low-byte characters lack the prefix, so they add
    // nothing.
    for (quint32 code = 0; code < 256; ++code) named += VirtualKeyName(code).startsWith("VK_");
    EXPECT_EQ(named, 134);
}

} // namespace
