#pragma once

#include <thread>

// Reads the font configuration on a worker while Qt starts: the first text
// the window measures would otherwise wait for it (about 7 ms). Where Qt
// does not use fontconfig this does nothing.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread worker_;
};
