#pragma once

#include <QByteArray>
#include <QImage>

// A BMP of 16 bits a pixel (5-6-5 or 5-5-5) is read by Qt's reader with
// its channels multiplied up, so that 5 bits of white come out as 248. Its
// channels are made full bytes again by repeating their top bits, as
// every decoder that widens a channel does: white stays white.

// The bytes of a BMP's start that tell its channels.
inline constexpr int kBmpHeaderBytes = 70;
// Widens the channels of image, as Qt's reader decoded it from the BMP that
// begins with head; any other file or depth is left as it is.
void ExpandBmpChannels(const QByteArray& head, QImage& image);
