/*
 * Turns stored numbers into backdrops and sizes the checker squares.
 */
#include "render/Backdrop.h"

#include <algorithm>

Backdrop BackdropFromNumber(int number) {
    return number >= 0 && number <= int(Backdrop::Checker) ? Backdrop(number) : Backdrop::White;
}

int CheckerCell(QSize image) {
    // The floor of 8 keeps BackdropAt's divisor above zero.
    return std::max(8, std::max(image.width(), image.height()) / 48);
}
