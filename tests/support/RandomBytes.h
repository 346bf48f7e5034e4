#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Deterministic random input for the readers that take outside text.
inline QByteArray RandomBytes(QRandomGenerator& rng, int maxSize) {
    // Biased toward what INI text is made of, with any byte now and then.
    static const char kAlphabet[] = "[]=\r\n \t09az.#;\xc3\xa9\xff\x80\xed\xf0";
    QByteArray bytes;
    const int size = int(rng.bounded(maxSize + 1));
    for (int i = 0; i < size; ++i) {
        bytes.append(rng.bounded(4) == 0 ? char(rng.bounded(256))
                                         : kAlphabet[rng.bounded(int(sizeof kAlphabet) - 1)]);
    }
    return bytes;
}
