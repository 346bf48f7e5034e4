#pragma once

// ASCII capital letters become small ones; every other code unit stays, so
// names compare without ASCII case but with every other letter's case.
constexpr char16_t FoldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
