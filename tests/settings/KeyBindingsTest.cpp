#include "settings/KeyBindings.h"
#include "common/NumberText.h"
#include "input/VirtualKeys.h"

#include "support/SettingsFolder.h"

namespace {

using KeyBindingsTest = SettingsFolderTest;

TEST_F(KeyBindingsTest, FirstStartGivesTheDefaults) {
    KeyBindings r;
    r.su = 1;
    LoadKeyBindings(r);
    for (const KeyBindingInfo& info : KeyBindingTable()) {
        EXPECT_EQ(r.*info.code, info.defaultCode) << info.key;
        EXPECT_EQ(KeyBindings().*info.code, info.defaultCode) << info.key;
    }
    EXPECT_EQ(r.fu, 97u);
    EXPECT_EQ(r.mfpb, 87u);
}

TEST_F(KeyBindingsTest, MissingZeroAndBadCodesTakeTheirOwnDefaults) {
    WriteConfig("[keysetting]\nsu=87\nid=0\niu=40\nmpa=65abc\nmpb=abc\ncpa= +70\n");
    KeyBindings r;
    LoadKeyBindings(r);
    EXPECT_EQ(r.su, 87u);
    EXPECT_EQ(r.id, 39u);
    EXPECT_EQ(r.iu, 40u);
    EXPECT_EQ(r.mpa, 65u);
    EXPECT_EQ(r.mpb, 83u);
    EXPECT_EQ(r.cpa, 70u);
    EXPECT_EQ(r.sd, 40u);
}

TEST_F(KeyBindingsTest, StoreWritesUnsignedCodesAndKeepsTheDisplaySection) {
    WriteConfig("[displaysetting]\r\nsoffset=-7\r\n");
    KeyBindings r;
    r.su = 300;
    StoreKeyBindings(r);
    const QByteArray bytes = ReadConfig();
    EXPECT_TRUE(bytes.startsWith("[displaysetting]\r\nsoffset=-7\r\n[keysetting]\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nsu=300\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nmfpa=81\r\n"));
    KeyBindings back;
    LoadKeyBindings(back);
    EXPECT_EQ(back.su, 300u);
}

TEST(ParseKeyCode, ReadsLikeAtoi) {
    EXPECT_EQ(ParseKeyCode("65abc"), 65u);
    EXPECT_EQ(ParseKeyCode("abc"), 0u);
    EXPECT_EQ(ParseKeyCode("  -1"), 4294967295u);
    EXPECT_EQ(ParseKeyCode("99999999999"), 2147483647u);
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
    for (quint32 code = 0; code < 256; ++code) named += VirtualKeyName(code).startsWith("VK_");
    EXPECT_EQ(named, 134);
}

struct QtKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 code;
};

void PrintTo(const QtKeyCase& c, std::ostream* os) {
    *os << std::hex << "0x" << c.key;
}

class VirtualKeyFromQtTest : public ::testing::TestWithParam<QtKeyCase> {};

TEST_P(VirtualKeyFromQtTest, MapsToTheWindowsCode) {
    EXPECT_EQ(VirtualKeyFromQt(GetParam().key, GetParam().modifiers), GetParam().code)
        << std::hex << GetParam().key;
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualKeyFromQtTest,
    ::testing::Values(
        QtKeyCase{Qt::Key_A, kNone, 65}, QtKeyCase{Qt::Key_Z, Qt::ShiftModifier, 90},
        QtKeyCase{Qt::Key_1, kNone, 49}, QtKeyCase{Qt::Key_1, kPad, 97},
        QtKeyCase{Qt::Key_2, kPad, 98}, QtKeyCase{Qt::Key_0, kPad, 96},
        QtKeyCase{Qt::Key_End, kPad, 35}, QtKeyCase{Qt::Key_Clear, kPad, 12},
        QtKeyCase{Qt::Key_Asterisk, kPad, 106}, QtKeyCase{Qt::Key_Plus, kPad, 107},
        QtKeyCase{Qt::Key_Minus, kPad, 109}, QtKeyCase{Qt::Key_Period, kPad, 110},
        QtKeyCase{Qt::Key_Slash, kPad, 111}, QtKeyCase{Qt::Key_Enter, kPad, 13},
        QtKeyCase{Qt::Key_Left, kNone, 37}, QtKeyCase{Qt::Key_Up, kNone, 38},
        QtKeyCase{Qt::Key_Right, kNone, 39}, QtKeyCase{Qt::Key_Down, kNone, 40},
        QtKeyCase{Qt::Key_PageUp, kNone, 33}, QtKeyCase{Qt::Key_PageDown, kNone, 34},
        QtKeyCase{Qt::Key_Home, kNone, 36}, QtKeyCase{Qt::Key_End, kNone, 35},
        QtKeyCase{Qt::Key_Insert, kNone, 45}, QtKeyCase{Qt::Key_Delete, kNone, 46},
        QtKeyCase{Qt::Key_F1, kNone, 112}, QtKeyCase{Qt::Key_F24, kNone, 135},
        QtKeyCase{Qt::Key_Semicolon, kNone, 186}, QtKeyCase{Qt::Key_Plus, kNone, 187},
        QtKeyCase{Qt::Key_Equal, kNone, 187}, QtKeyCase{Qt::Key_Comma, kNone, 188},
        QtKeyCase{Qt::Key_Minus, kNone, 189}, QtKeyCase{Qt::Key_Period, kNone, 190},
        QtKeyCase{Qt::Key_Question, kNone, 191}, QtKeyCase{Qt::Key_QuoteLeft, kNone, 192},
        QtKeyCase{Qt::Key_BracketLeft, kNone, 219}, QtKeyCase{Qt::Key_Bar, kNone, 220},
        QtKeyCase{Qt::Key_BraceRight, kNone, 221}, QtKeyCase{Qt::Key_Apostrophe, kNone, 222},
        // The shifted forms share their key's code.
        QtKeyCase{Qt::Key_Colon, kNone, 186}, QtKeyCase{Qt::Key_Less, kNone, 188},
        QtKeyCase{Qt::Key_Underscore, kNone, 189}, QtKeyCase{Qt::Key_Greater, kNone, 190},
        QtKeyCase{Qt::Key_Slash, kNone, 191}, QtKeyCase{Qt::Key_AsciiTilde, kNone, 192},
        QtKeyCase{Qt::Key_BraceLeft, kNone, 219}, QtKeyCase{Qt::Key_Backslash, kNone, 220},
        QtKeyCase{Qt::Key_BracketRight, kNone, 221}, QtKeyCase{Qt::Key_QuoteDbl, kNone, 222},
        QtKeyCase{Qt::Key_Exclam, kNone, 49}, QtKeyCase{Qt::Key_Shift, kNone, 16},
        QtKeyCase{Qt::Key_Control, kNone, 17}, QtKeyCase{Qt::Key_Alt, kNone, 18},
        QtKeyCase{Qt::Key_Meta, kNone, 91}, QtKeyCase{Qt::Key_Escape, kNone, 27},
        QtKeyCase{Qt::Key_Return, kNone, 13}, QtKeyCase{Qt::Key_Tab, kNone, 9},
        QtKeyCase{Qt::Key_Space, kNone, 32}, QtKeyCase{Qt::Key_Backspace, kNone, 8},
        QtKeyCase{Qt::Key_unknown, kNone, 0}));

} // namespace
