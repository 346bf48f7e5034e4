#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// sRGB bytes to linear light and back. Whatever averages pixels (a shrink,
// a reduced decode) averages light, as the eye does from afar: averaged as
// bytes, a screen of fine dots comes out far darker than it looks.
struct LightTables {
    float toLinear[256];
    std::uint8_t toSrgb[65536]; // linear light 0..1 in 65536 steps

    // The byte for linear light v (0..1, clamped).
    std::uint8_t Srgb(float v) const { return toSrgb[std::clamp(int(v * 65535.0f + 0.5f), 0, 65535)]; }

    LightTables() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            toLinear[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        for (int i = 0; i < 65536; ++i) {
            const double l = i / 65535.0;
            const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
            toSrgb[i] = std::uint8_t(std::clamp(std::lround(c * 255), 0L, 255L));
        }
    }
};

// Made once, on first use from any thread.
inline const LightTables& Light() {
    static const LightTables tables;
    return tables;
}
