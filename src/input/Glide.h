#pragma once

// The steps of a smooth scroll: a short accelerating series that sums to
// the amount, one step a frame.
class Glide {
public:
    Glide() = default;
    // increment: how fast the steps grow (device pixels).
    Glide(int amount, int increment) : sign_(amount < 0 ? -1 : 1), total_(amount < 0 ? -amount : amount), increment_(increment) {}

    bool Running() const { return moved_ < total_; }
    // The next step, signed as the amount; 0 once it has run.
    int NextStep();
    // What is left of the amount, signed; the glide has then run.
    int TakeRest();

private:
    int sign_ = 1;
    int total_ = 0, increment_ = 0;
    int moved_ = 0, acc_ = 0, n_ = 0;
};
