#pragma once

#include <QByteArray>

#include <vector>

class QIODevice;

// The chain of image directories of a TIFF file (classic or big, either
// byte order), read from the headers alone: no picture is decoded here.

// Whether head (the file's first 4 bytes or more) begins as a TIFF does.
bool LooksLikeTiff(const QByteArray& head);

// The pages a chain lists: the directories that are images of their own,
// not a reduced copy or a mask of another, each by its place in the chain
// (as a decoder jumps to it).
struct TiffChain {
    std::vector<int> pages;
    // The chain ended at damage: a directory reached twice (a loop), an
    // offset outside the file, or a directory cut short. The pages before
    // it stand.
    bool damaged = false;
};

// At most this many directories are walked, whatever the file claims.
inline constexpr int kMaxTiffDirectories = 10000;

// Reads the chain of file from its start, stopping once maxPages pages are
// found; leaves file at its start. Nothing when file is no TIFF.
TiffChain ReadTiffChain(QIODevice& file, int maxPages = kMaxTiffDirectories);
