/*
 * Splits an amount into growing steps, the last cut to fit: amount 10 with increment 2 gives 1, 5,
 * 4, signed on return.
 */
#include "input/Glide.h"

int Glide::NextStep() {
    if (!Running()) return 0;
    acc_ += increment_;
    n_ += 1;
    long long step = moved_ + (static_cast<long long>(acc_) * n_) / 2;
    if (step <= 0) step = 1; // never a glide that does not move
    if (moved_ + step > total_) step = total_ - moved_;
    moved_ += static_cast<int>(step);
    return sign_ * static_cast<int>(step);
}

int Glide::TakeRest() {
    const int rest = total_ - moved_;
    moved_ = total_;
    return sign_ * rest;
}
