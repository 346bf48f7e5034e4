/*
 * Checks that key codes are read as leading signed integers, with zero for plain text and a cap at
 * 2147483647.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseKeyCode, ReadsLikeAtoi) {
    EXPECT_EQ(ParseKeyCode("65abc"), 65u);
    EXPECT_EQ(ParseKeyCode("abc"), 0u);
    EXPECT_EQ(ParseKeyCode("  -1"), 4294967295u);
    EXPECT_EQ(ParseKeyCode("99999999999"), 2147483647u);
}

} // namespace
