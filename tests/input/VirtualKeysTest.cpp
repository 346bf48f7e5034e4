/*
 * Checks a table that turns a Qt key and its modifiers into a Windows virtual key code. Each row
 * is one call of VirtualKeyFromQt, which keeps no state visible here, so the order of the rows
 * does not matter. Letters and digits expect one code whether or not Shift is involved, and an
 * unknown key expects 0.
 */
#include "input/VirtualKeys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One key press and the code expected for it. The modifiers belong to the input because Qt gives
// the digit 1 the same key value on the main row and on the keypad.
struct QtKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 code;
};

// Printed in hex, the base in which Qt's key values are usually written; the special keys are
// large numbers that are hard to recognise in decimal.
void PrintTo(const QtKeyCase& c, std::ostream* os) {
    *os << std::hex << "0x" << c.key;
}

class VirtualKeyFromQtTest : public ::testing::TestWithParam<QtKeyCase> {};

// The key is added to the failure message because the two compared codes alone would not tell
// which row failed.
TEST_P(VirtualKeyFromQtTest, MapsToTheWindowsCode) {
    EXPECT_EQ(VirtualKeyFromQt(GetParam().key, GetParam().modifiers), GetParam().code)
        << std::hex << GetParam().key;
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Tells keys apart that share a Qt value: Key_1 gives 49 without it and 97 with it, Key_Slash 191
// and 111. Key_End gives 35 either way.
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
